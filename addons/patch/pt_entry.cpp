// The patch tab add-on: one window with the six patch editors as its pages,
// reached by six menu items under "Patch Editor" that bring their page to
// the front.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/patch/pt_window.h"

namespace {

QWidget* createPatchTab(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto* window = new PatchIEditorExtensions(&addOn, addOn.clientServices());
    window->showPage(int(kind) - 1);
    return window;
}

// Every kind opens the one window (editor kind 1, single instance); the host
// then selects the kind's page.
#define QARN_PATCH_TAB_KIND(n, name, key)                                                                              \
    {                                                                                                                  \
        .title = "Patch Editor -" name, .menuPath = "&Windows[/]Patch Editor[/]" name, .shortcut = key,                \
        .windowTag = "PTCHEDIT", .menuGroup = 300, .menuOrder = 600 + n, .editorKind = 1,                              \
        .windowControlNumber = n - 1, .windowControlParam = n - 1, .create = createPatchTab                            \
    }

const TAddOnKind_qarn3 kPatchTabKinds[] = {
    QARN_PATCH_TAB_KIND(1, "Input Patch", "Ctrl+5"),       QARN_PATCH_TAB_KIND(2, "Output Patch", nullptr),
    QARN_PATCH_TAB_KIND(3, "Input Insert Patch", nullptr), QARN_PATCH_TAB_KIND(4, "Output Insert Patch", nullptr),
    QARN_PATCH_TAB_KIND(5, "Direct Out Patch", nullptr),   QARN_PATCH_TAB_KIND(6, "Patch List", nullptr),
};
#undef QARN_PATCH_TAB_KIND

} // namespace

class PatchAddOn : public CAddOnEntry_qarn3 {
public:
    PatchAddOn() : CAddOnEntry_qarn3("PatchAddOn", PatchTabEditorGuid, kPatchTabKinds) { }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
        if (!window && hr)
            *hr = E_FAIL;
        return window;
    }
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override
    {
        auto* tab = dynamic_cast<PatchIEditorExtensions*>(window);
        if (!tab || instance < 1 || instance > std::size(kPatchTabKinds))
            return E_FAIL;
        tab->showPage(int(instance) - 1);
        return S_OK;
    }
};

QARN_ADDON_FACTORY(PatchAddOn)
