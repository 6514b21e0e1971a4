// The effect add-on: the effect editor in nine kinds, 1-8 locked to a unit,
// 9 following the console's effect key selection. No menu item: the windows
// are opened by class id (a rack module window, a reopened window list).

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_lib_helper.h"
#include "addons/effect/fx_effect_window.h"
#include "platform/sdk/result_codes.h"

namespace {

constexpr unsigned kKindMask = 0x3FFF;
constexpr unsigned kKinds = 9;

QWidget* createEditor(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto* w = new EFFECTIEditorExtensions(kind != EFFECT::kFreeKind, &addOn);
    if (QWidget* button = w->control(QStringLiteral("library_button")))
        new NSLibraryCommon::libHelper(w, addOn.clientServices(), button, NSLibraryCommon::kLibraryEffect);
    return w;
}

// "Effect Editor - n" for kind n.
const TAddOnKind_qarn3 kEffectKinds[kKinds] = {
    {.title = "Effect Editor - 1", .create = createEditor}, {.title = "Effect Editor - 2", .create = createEditor},
    {.title = "Effect Editor - 3", .create = createEditor}, {.title = "Effect Editor - 4", .create = createEditor},
    {.title = "Effect Editor - 5", .create = createEditor}, {.title = "Effect Editor - 6", .create = createEditor},
    {.title = "Effect Editor - 7", .create = createEditor}, {.title = "Effect Editor - 8", .create = createEditor},
    {.title = "Effect Editor - 9", .create = createEditor},
};

} // namespace

class EFFECTAddOn : public CAddOnEntry_qarn3 {
public:
    EFFECTAddOn() : CAddOnEntry_qarn3("EFFECTAddOn", EffectEditorGuid, kEffectKinds) { }

    HRESULT Initialise(IMemAPI* model, IClientServices* services) override
    {
        m_model = model;
        CAddOnEntry_qarn3::Initialise(model, services);
        return services ? S_OK : E_FAIL;
    }
    EditorInfo* GetEditorInfo(unsigned index, int* hr) override
    {
        return CAddOnEntry_qarn3::GetEditorInfo(index & kKindMask, hr);
    }
    EditorInfo* GetMenuEditorInfo(unsigned index, int* hr) override { return GetEditorInfo(index, hr); }
    // The locked kinds need the model and the host; kind 9 is made in any case.
    QWidget* CreateEditor(unsigned index, int* hr) override
    {
        const unsigned kind = index & kKindMask;
        if (kind >= 1 && kind < EFFECT::kFreeKind && (!m_model || !clientServices())) {
            if (hr)
                *hr = E_FAIL;
            return nullptr;
        }
        return CAddOnEntry_qarn3::CreateEditor(kind, hr);
    }
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override
    {
        auto* w = dynamic_cast<EFFECTIEditorExtensions*>(window);
        if (!w || instance < 1 || instance >= EFFECT::kFreeKind)
            return E_FAIL;
        w->setInstance(int(instance));
        return S_OK;
    }

private:
    IMemAPI* m_model = nullptr;
};

QARN_ADDON_FACTORY(EFFECTAddOn)
