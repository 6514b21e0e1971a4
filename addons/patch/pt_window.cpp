/*
 * Implements the tabbed window that gathers six patch editors, with one table fixing their order
 * and titles. The constructor registers the pages from it; the model comes later through Attach,
 * which connects the widget tree.
 */
#include "addons/patch/pt_window.h"

#include "addons/common/ac_editor_guids.h"

namespace {

constexpr QSize kWindowSize {860, 594};

// The pages, in tab order.
const struct {
    const W_GUID_qarn3& editor;
    const char* title;
} kPages[] = {
    {InputPatchEditorGuid, "INPUT PATCH"},
    {OutputPatchEditorGuid, "OUTPUT PATCH"},
    {InputInsertPatchEditorGuid, "INPUT INSERT PATCH"},
    {OutputInsertPatchEditorGuid, "OUTPUT INSERT PATCH"},
    {DirectOutPatchEditorGuid, "DIRECT OUT PATCH"},
    {PatchListEditorGuid, "PATCH LIST"},
};

} // namespace

// The base class is given the number of pages, so adding one takes just a row in the table. Page
// indices follow that table's order.
PatchIEditorExtensions::PatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                                               QWidget* parent)
    : CTabDialog(std::size(kPages), services, parent, "PatchEditorWindow"), m_addOn(addOn)
{
    setObjectName(QStringLiteral("PatchEditorWindow"));
    setWindowTitle(tr("Patch Editor"));
    for (const auto& page : kPages)
        addPage(page.editor, QLatin1String(page.title));
    setGeometry(0, 0, kWindowSize.width(), kWindowSize.height());
    setMinimumSize(kWindowSize);
}

// A null model or the one already attached is accepted without connecting the tree again.
HRESULT PatchIEditorExtensions::Attach(IMemAPI* model)
{
    if (!model || model == m_model)
        return S_OK;
    m_model = model;
    model->MAPI_connectWidgetTree(this, 0);
    return S_OK;
}

HRESULT PatchIEditorExtensions::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out || !m_addOn)
        return E_FAIL;
    *out = m_addOn;
    return S_OK;
}
