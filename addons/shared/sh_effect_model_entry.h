#pragma once
// The entry object of the add-ons that publish the editors of the console's
// modelled effects (the branded equalizer, the compressor models, the tape
// deck): nine alike window kinds, one per effect unit, without a menu item.
//
// At Initialise the add-on tells the model that, while an effect unit's
// effect type stands at the add-on's effect list position, the unit's editor
// is the add-on's class with instance unit + 1; the effect editor window of
// the rack asks the model for it and opens and embeds it. Every kind makes
// the same window (the effect's name as object name); the host then selects
// the instance, which sets the window's unit.
//
// An add-on is one description and one line:
//     QARN_EFFECT_MODEL_ADDON(Keseq_AddOn, Keseq, KeseqEditorGuid, "KESEQUALIZER", 52)
// or, for an add-on that adds to the entry, a class derived from
// CEffectModelAddOn_qarn3 built on TEffectModelOf<Form>::model(...).

#include "addons/common/ac_addon_entry.h"
#include "addons/shared/sh_effect_editor.h"

#include <array>

class CEffectModelAddOn_qarn3;

// What an effect model add-on is.
struct TEffectModel_qarn3 {
    const char* entryClass; // traces, "Keseq_AddOn"
    W_GUID_qarn3 classId;
    const char* effectName; // editor title and window object name, "KESEQUALIZER"
    int listPosition; // the effect's position in the console's effect type list
    // A new window of the add-on's form (parentless, delete-on-close).
    QWidget* (*create)(CEffectModelAddOn_qarn3& addOn);
    // The window's form when it is a window of this add-on, else null.
    CEffectModelForm_qarn3* (*formOf)(QWidget* window);
};

// The nine kind rows, built before the entry that refers to them.
struct TEffectModelKinds_qarn3 {
    static constexpr unsigned kUnits = 9;
    explicit TEffectModelKinds_qarn3(const TEffectModel_qarn3& model);
    std::array<TAddOnKind_qarn3, kUnits> rows;
};

class CEffectModelAddOn_qarn3 : private TEffectModelKinds_qarn3, public CAddOnEntry_qarn3 {
public:
    using TEffectModelKinds_qarn3::kUnits;
    explicit CEffectModelAddOn_qarn3(const TEffectModel_qarn3& model);

    // Keeps the model and the host; registers the editor for the nine units.
    HRESULT Initialise(IMemAPI* model, IClientServices* services) override;
    // A window that is none of the add-on's: null and E_UNEXPECTED.
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override;
    // Instance 1-9 sets the window's unit to instance - 1; E_FAIL for a
    // window of another add-on, another instance or before a model.
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override;

    const TEffectModel_qarn3& effectModel() const { return m_effect; }

private:
    static QWidget* createKind(CAddOnEntry_qarn3& addOn, unsigned kind);
    TEffectModel_qarn3 m_effect;
};

// The form-specific part of an add-on's description.
template <class Form> struct TEffectModelOf {
    using Window = AddOnEffect_IEditorExtensions<Form>;
    static QWidget* create(CEffectModelAddOn_qarn3& addOn)
    {
        return new Window(&addOn, nullptr, addOn.effectModel().effectName);
    }
    static CEffectModelForm_qarn3* formOf(QWidget* window) { return dynamic_cast<Window*>(window); }
    static TEffectModel_qarn3 model(const char* entryClass, const W_GUID_qarn3& classId, const char* effectName,
                                    int listPosition)
    {
        return {entryClass, classId, effectName, listPosition, &create, &formOf};
    }
};

#define QARN_EFFECT_MODEL_ADDON(EntryClass, Form, Guid, effectName, listPosition)                                      \
    class EntryClass : public CEffectModelAddOn_qarn3 {                                                                \
    public:                                                                                                            \
        EntryClass()                                                                                                   \
            : CEffectModelAddOn_qarn3(TEffectModelOf<Form>::model(#EntryClass, Guid, effectName, listPosition))        \
        {                                                                                                              \
        }                                                                                                              \
    };                                                                                                                 \
    QARN_ADDON_FACTORY(EntryClass)
