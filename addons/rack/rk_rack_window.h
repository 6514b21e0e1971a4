#pragma once
// Rack: the rack window. Two tabs, "GEQ / EFFECT" and "EXTERNAL HA", whose
// pages are kinds 2 and 4 of this add-on, opened through the host the first
// time their tab is shown and kept for the life of the window. The current
// tab is the window's private data.
//
// The window chooses its first tab once it is attached (postInitialize,
// posted to the event loop, so that a restored tab wins): the tab it has by
// then, else the first.

#include <QMap>

#include "addons/rack/rk_addon.h"

class CVDTabWidget_qarn3;
class QGridLayout;
class QStackedWidget;

class Rack : public CRackWindow {
    Q_OBJECT
public:
    static constexpr QSize kMinimumSize {640, 700};
    static constexpr QSize kSize {640, 704};
    enum Page { kGEQEffectPage = 0, kExternalHAPage = 1 };

    explicit Rack(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    // The current tab index (unsigned).
    HRESULT SavePrivateData(QVariant& out) override;
    // Changes to the saved tab, which creates its page.
    HRESULT LoadPrivateData(const QVariant& in) override;

    int currentPageIndex() const { return m_page; }
    // The editor hosted on a page, or null.
    QWidget* pageEditor(int page) const { return m_editors.value(page); }
    CVDTabWidget_qarn3* tabWidget() const { return m_tab; }
    QStackedWidget* libStack() const { return m_stack; }

    // The tab chosen first: the current one (-1 while none).
    virtual int initialPage() const { return m_page; }
    // Opens kind `kind` of the class through the host (flags 0).
    virtual HRESULT openPageEditor(const W_GUID_qarn3& classId, int kind, QWidget** out);

public slots:
    void postInitialize();
    void goSetupPage(const int kind, QWidget* page);
    void slotTabChanged(int index);
    void slotAboutToShow(int) { }

signals:
    void tabChanged(int index);

protected:
    void attached(IMemAPI*) override;

private:
    CVDTabWidget_qarn3* m_tab;
    QStackedWidget* m_stack;
    QWidget* m_pages[2];
    int m_page = -1;
    QMap<int, QWidget*> m_editors;
    QMap<int, QGridLayout*> m_layouts;
};
