/*
 * Turns a list of effect types into window kinds, nine per type, and registers each with the model
 * as the editor of one effect unit. The kind tables are a base class listed first, so the rows are
 * filled before the entry receives them. Kinds and instances both count from 1: the quotient by
 * nine picks the type, the remainder the unit. A new window stays on unit 0 until its instance is
 * selected or its private data is restored.
 */
#include "addons/shared/effect/sh_effect_model_entry.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"

namespace {
constexpr short kEffect = 127;
constexpr short kEffectType = 10;

// A model without the extended interface counts as no model.
bool hasExtendedModel(IMemAPI* model) { return model && model->MAPI_xtnd(nullptr); }
} // namespace

TEffectModelKinds_qarn3::TEffectModelKinds_qarn3(std::span<const TEffectModel_qarn3> types_,
                                                 const TEffectModelStyle_qarn3& style_)
    : types(types_.begin(), types_.end()), style(style_)
{
    const unsigned count = unsigned(types.size()) * kUnits;
    titles.reserve(count);
    rows.resize(count);
    for (unsigned i = 0; i < count; ++i) {
        const unsigned kind = i + 1;
        titles.push_back(style.kindTitle ? QString::fromLatin1(style.kindTitle).arg(kind).toLatin1()
                                         : QByteArray(types[i / kUnits].effectName));
        // The row keeps a bare pointer into the title's bytes, so the titles must live as long as
        // the rows and not be modified later.
        rows[i].title = titles.back().constData();
        rows[i].editorKind = style.kindInRecord ? int32_t(kind) : 0;
        rows[i].create = nullptr; // set by the entry, which knows its create function
        if (style.needsModel)
            rows[i].available = &hasExtendedModel;
    }
}

CEffectModelAddOn_qarn3::CEffectModelAddOn_qarn3(const TEffectModel_qarn3& model)
    : CEffectModelAddOn_qarn3(std::span<const TEffectModel_qarn3>(&model, 1), {})
{
}

// At least one type is required, because front() on an empty span is undefined.
CEffectModelAddOn_qarn3::CEffectModelAddOn_qarn3(std::span<const TEffectModel_qarn3> types_,
                                                 const TEffectModelStyle_qarn3& style_)
    : TEffectModelKinds_qarn3(types_, style_), CAddOnEntry_qarn3(types_.front().entryClass, types_.front().classId,
                                                                 rows, {.unknownKind = EUnknownKind_qarn3::Fail})
{
    for (TAddOnKind_qarn3& row : rows)
        row.create = &CEffectModelAddOn_qarn3::createKind;
}

const TEffectModel_qarn3* CEffectModelAddOn_qarn3::typeOfKind(unsigned kind) const
{
    if (kind < 1 || kind > rows.size())
        return nullptr;
    // Kind 9 gives 8 / 9 = 0, the first type; kind 10 gives 9 / 9 = 1, the second.
    return &types[(kind - 1) / kUnits];
}

QWidget* CEffectModelAddOn_qarn3::createKind(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto& self = static_cast<CEffectModelAddOn_qarn3&>(addOn);
    const TEffectModel_qarn3* type = self.typeOfKind(kind);
    return type ? type->create(self, *type) : nullptr;
}

HRESULT CEffectModelAddOn_qarn3::Initialise(IMemAPI* model, IClientServices* services)
{
    CAddOnEntry_qarn3::Initialise(model, services);
    if (!model)
        return S_OK;
    const QUuid id = classId().toQUuid();
    // The count runs on across types, so the second type's unit 0 registers instance 10, the same
    // number as its kind.
    int instance = 0;
    for (const TEffectModel_qarn3& type : types)
        for (unsigned unit = 0; unit < kUnits; ++unit)
            model->MAPI_associateEditor(kEffect, kEffectType, short(unit), type.listPosition, id, ++instance);
    return S_OK;
}

IEditorExtensions_qarn3* CEffectModelAddOn_qarn3::GetEditorExtensions(const QWidget* window, int* hr)
{
    IEditorExtensions_qarn3* ext =
        window ? dynamic_cast<IEditorExtensions_qarn3*>(const_cast<QWidget*>(window)) : nullptr;
    if (hr)
        *hr = ext ? S_OK : E_UNEXPECTED;
    return ext;
}

HRESULT CEffectModelAddOn_qarn3::SelectEditorInstance(QWidget* window, unsigned instance)
{
    // With lockedInstances, instance 12 selects unit 11 % 9 = 2 and the title number 3; without
    // it, 12 is refused.
    if (!window || instance < 1 || (!style.lockedInstances && instance > kUnits) || !model())
        return E_FAIL;
    const int unit = int((instance - 1) % kUnits);
    for (const TEffectModel_qarn3& type : types) {
        // Null means the window belongs to another type, so the search goes on; when no type
        // claims it, the call fails.
        CEffectModelForm_qarn3* form = type.formOf(window);
        if (!form)
            continue;
        if (style.lockedInstances)
            type.markCaption(window, unit + 1);
        CEffectModelFormAccess::setUnit(*form, unit);
        return S_OK;
    }
    return E_FAIL;
}
