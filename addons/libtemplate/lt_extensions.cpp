/*
 * Connects the slots of the editor classes to the shared code of TEditorExtensions; they stand in
 * the concrete classes because moc does not accept Q_OBJECT in a class template.
 */
#include "addons/libtemplate/lt_extensions.h"

#include "widgets/controls/librarylist/wdg_paired_list.h"

namespace NSLibTemplate {

HRESULT getAddOn(const TEditorLink& link, IGenericEditorPluginInterface_qarn3** out)
{
    // On failure the caller's pointer is left untouched.
    if (!out || !link.addOn)
        return E_FAIL;
    *out = link.addOn;
    return S_OK;
}

} // namespace NSLibTemplate

// ---- LibTemplateExtensions ----

void LibTemplateExtensions::handle_libAttrChanged(int, int, int) { gatherChange(); }

void LibTemplateExtensions::post_triggerUpdate() { repaintConsoleList(); }

void LibTemplateExtensions::handle_updateProtectMark(int) { updateProtectMarks(); }

// ---- LibTemplateExtensions2 ----

void LibTemplateExtensions2::handle_libAttrChanged(int, int, int) { gatherChange(); }

void LibTemplateExtensions2::post_triggerUpdate()
{
    repaintConsoleList();
    consoleList()->slotSelectionChanged();
}

void LibTemplateExtensions2::handle_updateProtectMark(int) { updateProtectMarks(); }

// ---- EventTemplateExtensions ----

void EventTemplateExtensions::handle_libAttrChanged(int, int, int)
{
    // Repaints at once for each change, without the burst timer, so pending stays 0 here.
    ++m_link.refreshes;
    eventList()->viewport()->update();
}
