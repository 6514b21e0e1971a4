#include "addons/common/ac_editor_window.h"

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
    }
    return S_OK;
}

HRESULT CEditorWindow_qarn3::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}
