/*
 * Serves nine alike window kinds of one modelled effect and ties each to an effect unit.
 * Construction fills the kind rows, Initialise registers the editor with the model, and createKind
 * builds a window through the function pointer in the stored description. SelectEditorInstance
 * then needs both such a window and a model.
 */
#include "addons/shared/sh_effect_model_entry.h"

#include "platform/memapi/imemapi.h"

namespace {
constexpr short kEffect = 127;
constexpr short kEffectType = 10;
} // namespace

TEffectModelKinds_qarn3::TEffectModelKinds_qarn3(const TEffectModel_qarn3& model)
{
    for (TAddOnKind_qarn3& row : rows) {
        row.title = model.effectName;
        row.create = nullptr; // set by the entry, which knows its create function
    }
}

CEffectModelAddOn_qarn3::CEffectModelAddOn_qarn3(const TEffectModel_qarn3& model)
    : TEffectModelKinds_qarn3(model),
      CAddOnEntry_qarn3(model.entryClass, model.classId, rows, {.unknownKind = EUnknownKind_qarn3::Fail}),
      m_effect(model)
{
    // The entry base has already been given these rows, with create still null; it is filled in
    // here because createKind is private to this class.
    for (TAddOnKind_qarn3& row : rows)
        row.create = &CEffectModelAddOn_qarn3::createKind;
}

QWidget* CEffectModelAddOn_qarn3::createKind(CAddOnEntry_qarn3& addOn, unsigned)
{
    auto& self = static_cast<CEffectModelAddOn_qarn3&>(addOn);
    return self.m_effect.create(self);
}

HRESULT CEffectModelAddOn_qarn3::Initialise(IMemAPI* model, IClientServices* services)
{
    CAddOnEntry_qarn3::Initialise(model, services);
    // Without a model there is nothing to register with, and that still counts as success.
    if (!model)
        return S_OK;
    const QUuid classId = m_effect.classId.toQUuid();
    // Units count from 0 and instances from 1: unit 0 registers instance 1, unit 8 instance 9.
    for (unsigned unit = 0; unit < kUnits; ++unit)
        model->MAPI_associateEditor(kEffect, kEffectType, short(unit), m_effect.listPosition, classId, int(unit) + 1);
    return S_OK;
}

IEditorExtensions_qarn3* CEffectModelAddOn_qarn3::GetEditorExtensions(const QWidget* window, int* hr)
{
    // The const_cast is needed because dynamic_cast cannot remove const; the cast gives null for a
    // window that lacks the interface.
    IEditorExtensions_qarn3* ext =
        window ? dynamic_cast<IEditorExtensions_qarn3*>(const_cast<QWidget*>(window)) : nullptr;
    if (hr)
        *hr = ext ? S_OK : E_UNEXPECTED;
    return ext;
}

HRESULT CEffectModelAddOn_qarn3::SelectEditorInstance(QWidget* window, unsigned instance)
{
    CEffectModelForm_qarn3* form = window ? m_effect.formOf(window) : nullptr;
    if (!form || instance < 1 || instance > kUnits || !model())
        return E_FAIL;
    CEffectModelFormAccess::setUnit(*form, int(instance) - 1);
    return S_OK;
}
