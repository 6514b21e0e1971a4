#pragma once
// The entry object of the add-ons that publish the editors of the console's
// modelled effects (the reverbs, the branded equalizer, the compressor
// models, the tape deck): nine alike window kinds per effect type, one per
// effect unit, without a menu item.
//
// At Initialise the add-on tells the model that, while an effect unit's
// effect type stands at a type's effect list position, the unit's editor is
// the add-on's class with the instance of the unit's kind (kinds 1-9 the
// first type's units 0-8, 10-18 the second type's, ...); the effect editor
// window of the rack asks the model for it and opens and embeds it. Every
// kind of a type makes the same window (the effect's name as object name);
// the host then selects the instance, which sets the window's unit.
//
// An add-on of one type is one description and one line:
//     QARN_EFFECT_MODEL_ADDON(Keseq_AddOn, Keseq, KeseqEditorGuid, "KESEQUALIZER", 52)
// or, for an add-on that adds to the entry, a class derived from
// CEffectModelAddOn_qarn3 built on TEffectModelOf<Form>::model(...); an
// add-on of several types hands the entry their descriptions and its style.

#include "addons/common/ac_addon_entry.h"
#include "addons/shared/effect/sh_effect_editor.h"

#include <QByteArray>

#include <span>
#include <vector>

class CEffectModelAddOn_qarn3;
struct TEffectModel_qarn3;

// What an effect model add-on's kinds are like.
struct TEffectModelStyle_qarn3 {
    // The title of every kind, "%1" the kind number; null: the effect's name.
    const char* kindTitle = nullptr;
    // Whether a kind's editor record carries its kind number.
    bool kindInRecord = false;
    // Whether every instance from 1 on selects unit (instance - 1) mod 9 and
    // marks the window's title with it once; otherwise only instances 1-9
    // select, units 0-8, and the title stays.
    bool lockedInstances = false;
    // Whether a window is made only once the add-on has a model (with its
    // extended interface).
    bool needsModel = false;
};

// One effect type an effect model add-on edits.
struct TEffectModel_qarn3 {
    const char* entryClass; // traces, "Keseq_AddOn"
    W_GUID_qarn3 classId;
    const char* effectName; // editor title and window object name, "KESEQUALIZER"
    int listPosition; // the effect's position in the console's effect type list
    // A new window of the type's form (parentless, delete-on-close).
    QWidget* (*create)(CEffectModelAddOn_qarn3& addOn, const TEffectModel_qarn3& type);
    // The window's form when it is a window of this type, else null.
    CEffectModelForm_qarn3* (*formOf)(QWidget* window);
    // Marks the title of a window of this type with its unit number 1-9.
    void (*markCaption)(QWidget* window, int unitNumber);
};

// The kind rows, built before the entry that refers to them.
struct TEffectModelKinds_qarn3 {
    static constexpr unsigned kUnits = 9;
    TEffectModelKinds_qarn3(std::span<const TEffectModel_qarn3> types, const TEffectModelStyle_qarn3& style);
    std::vector<TEffectModel_qarn3> types;
    TEffectModelStyle_qarn3 style;
    std::vector<QByteArray> titles;
    std::vector<TAddOnKind_qarn3> rows;
};

class CEffectModelAddOn_qarn3 : private TEffectModelKinds_qarn3, public CAddOnEntry_qarn3 {
public:
    using TEffectModelKinds_qarn3::kUnits;
    explicit CEffectModelAddOn_qarn3(const TEffectModel_qarn3& model);
    // Several types of one class id and entry class, nine kinds each.
    CEffectModelAddOn_qarn3(std::span<const TEffectModel_qarn3> types, const TEffectModelStyle_qarn3& style);

    // Keeps the model and the host; registers the editor for the nine units
    // of every type.
    HRESULT Initialise(IMemAPI* model, IClientServices* services) override;
    // A window that is none of the add-on's: null and E_UNEXPECTED.
    IEditorExtensions_qarn3* GetEditorExtensions(const QWidget* window, int* hr) override;
    // Sets the window's unit from the instance (see the style); E_FAIL for
    // a window of another add-on, an instance that selects no unit or before
    // a model.
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override;

    // The first (for most add-ons the only) type.
    const TEffectModel_qarn3& effectModel() const { return types.front(); }
    // The type of a kind 1..n, or null.
    const TEffectModel_qarn3* typeOfKind(unsigned kind) const;

private:
    static QWidget* createKind(CAddOnEntry_qarn3& addOn, unsigned kind);
};

// The form-specific part of a type's description.
template <class Form> struct TEffectModelOf {
    using Window = AddOnEffect_IEditorExtensions<Form>;
    static QWidget* create(CEffectModelAddOn_qarn3& addOn, const TEffectModel_qarn3& type)
    {
        return new Window(&addOn, nullptr, type.effectName);
    }
    static CEffectModelForm_qarn3* formOf(QWidget* window) { return dynamic_cast<Window*>(window); }
    static void markCaption(QWidget* window, int unitNumber)
    {
        if (auto* w = dynamic_cast<Window*>(window))
            w->setLockedCaption(unitNumber);
    }
    static TEffectModel_qarn3 model(const char* entryClass, const W_GUID_qarn3& classId, const char* effectName,
                                    int listPosition)
    {
        return {entryClass, classId, effectName, listPosition, &create, &formOf, &markCaption};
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
