#pragma once
// The editor classes of the library-template add-on: each window class with
// the editor-extension interface. Attach binds the window once per memory
// interface (its widget tree at channel 0, then its own model binding), joins
// the model's library-change signal and follows the protect preference. A
// burst of library changes repaints the console list once, 750 ms after the
// first change of the burst.

#include "addons/libtemplate/lt_event_window.h"
#include "addons/libtemplate/lt_lib_window.h"
#include "addons/libtemplate/lt_scene_window.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/addon_interface.h"

#include <QTimer>

class IClientServices;

namespace NSLibTemplate {

// How long a burst of library changes is gathered before the repaint.
constexpr int kRefreshDelayMs = 750;

// What the three editor classes keep besides their window.
struct TEditorLink {
    IMemAPI* model = nullptr;
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    IClientServices* services = nullptr;
    int pending = 0; // library changes since the last repaint
    int refreshes = 0; // repaints so far
};

HRESULT getAddOn(const TEditorLink& link, IGenericEditorPluginInterface_qarn3** out);

// The protect preference (index 14 of the preferences): the lock column follows it.
inline constexpr char kProtectPreference[] = "0EkSetupPreference/kPreference";
constexpr int kProtectPreferenceIndex = 14;

// The editor interface around one window class: the link, its private data
// (none kept: both calls succeed), Attach as the header says (with the
// protect binding where kProtectBinding), and the repaint of a burst.
template <class Window, bool kProtectBinding> class TEditorExtensions : public Window, public IEditorExtensions_qarn3 {
public:
    TEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services, QWidget* parent,
                      const char* name, Qt::WindowFlags flags)
        : Window(parent, name, flags)
    {
        m_link.addOn = addOn;
        m_link.services = services;
    }

    HRESULT SavePrivateData(QVariant&) override { return S_OK; }
    HRESULT LoadPrivateData(const QVariant&) override { return S_OK; }
    HRESULT Attach(IMemAPI* model) override
    {
        if (model == m_link.model)
            return S_OK;
        m_link.model = model;
        if (!model)
            return S_OK;
        model->MAPI_connectWidgetTree(this, 0);
        if constexpr (requires { this->connectToModel(); })
            this->connectToModel();
        model->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(handle_libAttrChanged(int, int, int)),
                               true);
        if constexpr (kProtectBinding)
            CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kProtectPreference),
                                          kProtectPreferenceIndex, SLOT(handle_updateProtectMark(int)), nullptr,
                                          nullptr);
        return S_OK;
    }
    HRESULT Execute() override { return E_NOTIMPL; }
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override { return getAddOn(m_link, out); }
    const TEditorLink& link() const { return m_link; }

protected:
    // A library change: the first of a burst starts the repaint timer.
    void gatherChange()
    {
        if (m_link.pending++ == 0)
            QTimer::singleShot(kRefreshDelayMs, this, SLOT(post_triggerUpdate()));
    }
    // The repaint at the end of a burst.
    void repaintConsoleList()
    {
        m_link.pending = 0;
        ++m_link.refreshes;
        this->consoleList()->viewport()->update();
    }
    void updateProtectMarks()
    {
        if (this->consoleList())
            this->consoleList()->viewport()->update();
    }

    TEditorLink m_link;
};

} // namespace NSLibTemplate

class LibTemplateExtensions : public NSLibTemplate::TEditorExtensions<CLibTemplate, true> {
    Q_OBJECT
    Q_PROPERTY(int dynamicsId READ dynamicsId WRITE setDynamicsId)
public:
    using TEditorExtensions::TEditorExtensions;

    IMemAPI* memApi() const override { return m_link.model; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
    void post_triggerUpdate();
    void handle_updateProtectMark(int val);
};

class LibTemplateExtensions2 : public NSLibTemplate::TEditorExtensions<CLibTemplate2, true> {
    Q_OBJECT
public:
    using TEditorExtensions::TEditorExtensions;

    IMemAPI* memApi() const override { return m_link.model; }

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
    // The repaint also brings the selection's buttons up to date.
    void post_triggerUpdate();
    void handle_updateProtectMark(int val);
};

// The time-code event list with the editor interface; no editor kind makes it.
class EventTemplateExtensions : public NSLibTemplate::TEditorExtensions<CEventTemplate, false> {
    Q_OBJECT
public:
    using TEditorExtensions::TEditorExtensions;

public slots:
    void handle_libAttrChanged(int libKind, int libIndex, int ch);
};
