#include "addons/libtemplate/lt_extensions.h"

#include <QTimer>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/librarylist/wdg_paired_list.h"

namespace NSLibTemplate {

namespace {

// The protect preference (index 14 of the preferences): the lock column follows it.
const char kProtectPreference[] = "0EkSetupPreference/kPreference";
constexpr int kProtectPreferenceIndex = 14;

// The steps every editor class takes on a new memory interface; false when
// the interface is the one already attached.
template <class Window> bool attachWindow(Window* window, TEditorLink& link, IMemAPI* model, bool ownBinding)
{
    if (model == link.model)
        return false;
    link.model = model;
    if (!model)
        return false;
    model->MAPI_connectWidgetTree(window, 0);
    if constexpr (requires { window->connectToModel(); })
        window->connectToModel();
    model->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), window, SLOT(handle_libAttrChanged(int, int, int)),
                           true);
    if (ownBinding)
        CSimpleNotifier_qarn3::Create(*model, window, QString::fromLatin1(kProtectPreference), kProtectPreferenceIndex,
                                      SLOT(handle_updateProtectMark(int)), nullptr, nullptr);
    return true;
}

// A library change: the first of a burst starts the repaint timer.
template <class Window> void gather(Window* window, TEditorLink& link)
{
    if (link.pending++ == 0)
        QTimer::singleShot(kRefreshDelayMs, window, SLOT(post_triggerUpdate()));
}

} // namespace

HRESULT getAddOn(const TEditorLink& link, IGenericEditorPluginInterface_qarn3** out)
{
    if (!out || !link.addOn)
        return E_FAIL;
    *out = link.addOn;
    return S_OK;
}

} // namespace NSLibTemplate

using namespace NSLibTemplate;

// ---- LibTemplateExtensions ----

LibTemplateExtensions::LibTemplateExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                                             QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CLibTemplate(parent, name, flags)
{
    m_link.addOn = addOn;
    m_link.services = services;
}

HRESULT LibTemplateExtensions::Attach(IMemAPI* model)
{
    attachWindow(this, m_link, model, true);
    return S_OK;
}

void LibTemplateExtensions::handle_libAttrChanged(int, int, int) { gather(this, m_link); }

void LibTemplateExtensions::post_triggerUpdate()
{
    m_link.pending = 0;
    ++m_link.refreshes;
    consoleList()->viewport()->update();
}

void LibTemplateExtensions::handle_updateProtectMark(int)
{
    if (consoleList())
        consoleList()->viewport()->update();
}

// ---- LibTemplateExtensions2 ----

LibTemplateExtensions2::LibTemplateExtensions2(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                                               QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CLibTemplate2(parent, name, flags)
{
    m_link.addOn = addOn;
    m_link.services = services;
}

HRESULT LibTemplateExtensions2::Attach(IMemAPI* model)
{
    attachWindow(this, m_link, model, true);
    return S_OK;
}

void LibTemplateExtensions2::handle_libAttrChanged(int, int, int) { gather(this, m_link); }

void LibTemplateExtensions2::post_triggerUpdate()
{
    m_link.pending = 0;
    ++m_link.refreshes;
    consoleList()->viewport()->update();
    consoleList()->slotSelectionChanged();
}

void LibTemplateExtensions2::handle_updateProtectMark(int)
{
    if (consoleList())
        consoleList()->viewport()->update();
}

// ---- EventTemplateExtensions ----

EventTemplateExtensions::EventTemplateExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                                                 QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CEventTemplate(parent, name, flags)
{
    m_link.addOn = addOn;
    m_link.services = services;
}

HRESULT EventTemplateExtensions::Attach(IMemAPI* model)
{
    attachWindow(this, m_link, model, false);
    return S_OK;
}

void EventTemplateExtensions::handle_libAttrChanged(int, int, int)
{
    ++m_link.refreshes;
    eventList()->viewport()->update();
}
