#pragma once
// The editor's property page: the host activates, shows, moves and
// deactivates it inside a window of its own. Activation builds the editor's
// frame there, places the workspace in it and builds the menus; showing
// reopens the editor windows; deactivation keeps the window list, closes the
// windows and parks the workspace.

#include "platform/sdk/com_pattern.h"
#include "platform/sdk/host_interfaces.h"

#include <QPointer>
#include <QWidget>

class CompIMPInitialise;

class CompIPropertyPage : public TComPattern_qarn3<IPropertyPage> {
public:
    CompIPropertyPage();

    HRESULT SetPageSite(IUnknown* site) override;
    HRESULT Activate(HostWindowHandle parent, const RECT* rect, bool modal) override;
    HRESULT Deactivate() override;
    HRESULT GetPageInfo(PROPPAGEINFO* info) override;
    HRESULT SetObjects(unsigned count, IUnknown** objects) override;
    HRESULT Show(int command) override;
    HRESULT Move(const RECT* rect) override;
    HRESULT IsPageDirty() override { return S_OK; }
    HRESULT Apply() override { return S_OK; }
    HRESULT Help(const unsigned short*) override { return S_OK; }
    HRESULT TranslateAccelerator(void*) override { return E_NOTIMPL; }

    // The work of Deactivate; posted to the GUI thread when called elsewhere.
    void removeUI();

    QWidget* Frame() const { return m_frame.data(); }
    CompIMPInitialise* Plugin() const { return m_plugin; }

protected:
    void Teardown() override;

private:
    ~CompIPropertyPage() override;
    void teardownUI();

    // While the page builds or shows its frame: a removal is put off until
    // the outermost scope ends.
    class TBusyScope {
    public:
        explicit TBusyScope(CompIPropertyPage* page);
        ~TBusyScope();
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;

    private:
        CompIPropertyPage* m_page;
        CompIMPInitialise* m_plugin;
    };

    QPointer<QWidget> m_frame;
    CompIMPInitialise* m_plugin = nullptr;
    bool m_tearingDown = false;
    bool m_released = false;
    int m_busy = 0;
    bool m_removePending = false;
};

class CompISpecifyPropertyPages : public TComPattern_qarn3<ISpecifyPropertyPages> {
public:
    CompISpecifyPropertyPages(IUnknown* outer, TComOuter_qarn3* outerCount)
        : TComPattern_qarn3(outer, outerCount, ISpecifyPropertyPagesUUID, "CompISpecifyPropertyPages")
    {
    }
    HRESULT GetPages(CAUUID* pages) override;
};
