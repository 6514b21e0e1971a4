#include "genericeditor/ge_property_page.h"
#include "genericeditor/ge_marshal.h"
#include "genericeditor/ge_plugin.h"
#include "genericeditor/ge_ui_server.h"
#include "platform/appserver/appserver.h"
#include "platform/memapi/imemapi.h"
#include "utilities/utl_com.h"
#include "utilities/utl_console_fonts.h"
#include "utilities/utl_helpers.h"

#include <QMainWindow>
#include <QMenuBar>

#include <cstdlib>

CompIPropertyPage::CompIPropertyPage() : TComPattern_qarn3(nullptr, nullptr, IPropertyPageUUID, "CompIPropertyPage")
{
    CAppServer_qarn3::Instance();
}

CompIPropertyPage::~CompIPropertyPage() { CAppServer_qarn3::release(); }

HRESULT CompIPropertyPage::SetPageSite(IUnknown*) { return S_OK; }

HRESULT CompIPropertyPage::SetObjects(unsigned count, IUnknown** objects)
{
    if (count == 1 && objects && objects[0]) {
        // The host hands the plug-in object (or one of its interfaces).
        void* p = nullptr;
        if (objects[0]->QueryInterface(IMPInitialiseUUID, &p) == S_OK && p) {
            // Only our own plug-in object is taken; another object that
            // answers the interface is not.
            auto* initialise = static_cast<IMPInitialise*>(p);
            if (auto* plugin = dynamic_cast<CompIMPInitialise*>(initialise))
                m_plugin = plugin;
            initialise->Release(); // not reference-counted
        }
    }
    return S_OK;
}

HRESULT CompIPropertyPage::GetPageInfo(PROPPAGEINFO* info)
{
    if (!info)
        return E_INVALIDARG;
    info->cb = sizeof(PROPPAGEINFO);
    info->pszTitle = CreateOLEString(QStringLiteral("QARN V3"));
    info->size.cx = m_plugin ? m_plugin->Width() : 996;
    info->size.cy = m_plugin ? m_plugin->Height() : 716;
    info->pszDocString = CreateOLEString(QString(""));
    info->pszHelpFile = CreateOLEString(QString(""));
    info->dwHelpContext = 0;
    return S_OK;
}

HRESULT CompIPropertyPage::Activate(HostWindowHandle parent, const RECT* rect, bool)
{
    if (!NS_Utilities::mainThreadRunning()) {
        RECT r = rect ? *rect : RECT {0, 0, 0, 0};
        if (!rect)
            return S_OK;
        return TSimpleMarshaller::Post(new IPropertyPage_Activate_params(static_cast<IPropertyPage*>(this), parent, r));
    }
    if (!m_plugin || m_frame || !rect || m_busy > 0)
        return S_OK;
    // Building the frame runs pending events, among them a removal that the
    // host queued meanwhile (a quit right after start): it waits until the
    // frame is complete and then takes it down.
    TBusyScope busy(this);
    // The forms' font families, before the first window is made.
    NS_Utilities::installConsoleFonts();
    CompIMPInitialise* plugin = m_plugin;
    const QPoint pos(rect->left, rect->top);
    const QSize size(rect->right - rect->left, rect->bottom - rect->top);
    auto* frame = new CForeignWindowWrapper_qarn3(parent, &pos, &size);
    m_frame = frame;
    CUserInterfaceServer* server = plugin->UIServer();
    // The host may also take its window, and the frame with it, away meanwhile.
    auto going = [this] { return m_removePending || !m_frame; };
    if (server) {
        QMdiArea* ws = plugin->Workspace(frame);
        if (going())
            return S_OK;
        frame->setCentralWidget(ws);
        server->SetWorkspace(frame->menuBar(), ws);
        if (going())
            return S_OK;
        plugin->BuildAddOnMenus(server);
        if (going())
            return S_OK;
        frame->show();
        if (ws)
            ws->show();
    }
    return S_OK;
}

CompIPropertyPage::TBusyScope::TBusyScope(CompIPropertyPage* page) : m_page(page), m_plugin(page->m_plugin)
{
    // The page and its plug-in object stay alive until the scope ends.
    m_page->AddRef();
    ++m_page->m_busy;
    if (m_plugin)
        m_plugin->SetUIBusy(true);
}

CompIPropertyPage::TBusyScope::~TBusyScope()
{
    if (--m_page->m_busy == 0 && m_page->m_removePending) {
        m_page->m_removePending = false;
        m_page->removeUI();
    }
    if (m_plugin)
        m_plugin->SetUIBusy(false);
    m_page->Release();
}

HRESULT CompIPropertyPage::Show(int command)
{
    if (!NS_Utilities::mainThreadRunning())
        return TSimpleMarshaller::Post(new IPropertyPage_Show_params(static_cast<IPropertyPage*>(this), command));
    if (!m_frame)
        return E_UNEXPECTED;
    if (command == kShowNormal || command == kShowShow) {
        if (m_busy > 0)
            return S_OK;
        TBusyScope busy(this); // reopening runs pending events
        m_frame->show();
        if (m_plugin && m_plugin->UIServer())
            m_plugin->UIServer()->RestoreKeptEditorWindows();
        return S_OK;
    }
    if (command == kShowHide) {
        m_frame->hide();
        return S_OK;
    }
    return E_INVALIDARG;
}

HRESULT CompIPropertyPage::Move(const RECT* rect)
{
    if (!rect)
        return E_INVALIDARG;
    if (!NS_Utilities::mainThreadRunning())
        return TSimpleMarshaller::Post(new IPropertyPage_Move_params(static_cast<IPropertyPage*>(this), *rect));
    const int w = rect->right - rect->left;
    const int h = rect->bottom - rect->top;
    if (m_plugin)
        m_plugin->SetSize(w, h);
    if (m_frame)
        m_frame->resize(w, h);
    return S_OK;
}

HRESULT CompIPropertyPage::Deactivate()
{
    removeUI();
    return S_OK;
}

void CompIPropertyPage::removeUI()
{
    if (!NS_Utilities::mainThreadRunning()) {
        TSimpleMarshaller::Post(new IPropertyPage_removeUI_params(static_cast<IPropertyPage*>(this)));
        return;
    }
    // A removal that runs again inside the first one (the teardown processes
    // pending events) leaves the work to the first; one that runs while the
    // frame is being built or shown is done when that ends.
    if (m_tearingDown)
        return;
    if (m_busy > 0) {
        m_removePending = true;
        return;
    }
    CompIMPInitialise* plugin = m_plugin;
    if (plugin)
        plugin->SetUIBusy(true);
    teardownUI();
    if (m_frame)
        delete m_frame.data();
    m_frame.clear();
    m_plugin = nullptr;
    if (plugin)
        plugin->SetUIBusy(false);
}

void CompIPropertyPage::teardownUI()
{
    if (!m_tearingDown && m_frame) {
        m_tearingDown = true;
        IMemAPI* model = m_plugin ? m_plugin->Model() : nullptr;
        if (model)
            model->MAPI_setIgnoreIntermediateChanges(true);
        m_frame->hide();
        if (CUserInterfaceServer* server = m_plugin ? m_plugin->UIServer() : nullptr) {
            server->destroyHiddenWindows();
            server->KeepEditorWindows();
            server->doCloseAllWindows();
            server->SetWorkspace(nullptr, nullptr);
        }
        if (m_plugin) {
            m_plugin->NotifyAddOns(1);
            // The frame must not take the workspace with it.
            if (auto* mw = qobject_cast<QMainWindow*>(m_frame.data()))
                if (mw->centralWidget() == m_plugin->Workspace(mw) && mw->centralWidget())
                    mw->takeCentralWidget();
            m_plugin->Workspace(nullptr);
        }
        if (model)
            model->MAPI_setIgnoreIntermediateChanges(false);
        m_tearingDown = false;
    }
    if (auto* wrapper = qobject_cast<CForeignWindowWrapper_qarn3*>(m_frame.data()))
        if (wrapper->isAttached())
            wrapper->mySetParent(0, nullptr, nullptr, false);
}

void CompIPropertyPage::Teardown()
{
    // The last release: remove the user interface first. Off the GUI thread
    // the removal is posted; the carrier's reference keeps the page alive and
    // its release on the GUI thread brings the count to 0 again.
    if (!m_released) {
        m_released = true;
        if (!NS_Utilities::mainThreadRunning()) {
            if (m_frame || m_plugin) {
                // The carrier's reference brings the count from 0 to 1.
                TSimpleMarshaller::Post(new IPropertyPage_removeUI_params(static_cast<IPropertyPage*>(this)));
                return;
            }
            // Nothing to remove. (removeUI() would post a removal off the GUI
            // thread, whose carrier could delete the page there before this
            // thread is done with it.)
        } else {
            removeUI();
        }
    }
    if (UseCount() == 0)
        delete this;
}

HRESULT CompISpecifyPropertyPages::GetPages(CAUUID* pages)
{
    if (!pages)
        return E_OUTOFMEMORY;
    pages->cElems = 0;
    pages->pElems = static_cast<CFUUIDBytes*>(std::malloc(sizeof(CFUUIDBytes)));
    if (!pages->pElems)
        return E_OUTOFMEMORY;
    pages->cElems = 1;
    pages->pElems[0] = PropertyPageClassId;
    return S_OK;
}
