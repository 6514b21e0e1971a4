#include "addons/common/ac_editor_window.h"

#include "utilities/utl_helpers.h"

CEditorWindow_qarn3::CEditorWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : QWidget(parent), m_addOn(addOn)
{
}

CEditorWindow_qarn3::~CEditorWindow_qarn3() = default;

HRESULT CEditorWindow_qarn3::Attach(IMemAPI* model)
{
    if (model == m_model)
        return S_OK;
    m_model = model;
    if (model) {
        bindWidgets(model);
        attached(model);
        stackContentAfterObjects();
    }
    return S_OK;
}

void CEditorWindow_qarn3::stackContentAfterObjects()
{
    // The notifiers and helpers that attaching made are children of the
    // window listed after its content: each repaint of a control walks them.
    // The content widget stacked last (above no other widget than before)
    // leaves them out of that walk.
    const QObjectList& children = this->children();
    for (qsizetype i = children.size() - 1; i >= 0; --i) {
        auto* w = qobject_cast<QWidget*>(children.at(i));
        if (w && !w->isWindow()) {
            NS_Utilities::stackLastWhereNothingCoversIt(w);
            return;
        }
    }
}

HRESULT CEditorWindow_qarn3::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}
