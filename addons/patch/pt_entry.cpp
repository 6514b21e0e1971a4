// The patch tab add-on: one window with the six patch editors as its pages,
// reached by six menu items under "Patch Editor" that bring their page to
// the front. The current page is kept with the window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/sh_tab_dialog.h"

namespace {

using NSTabCommon::TTabForm;
using NSTabCommon::TTabPage;

constexpr TTabPage kPatchPages[] = {
    {.editor = InputPatchEditorGuid, .title = "INPUT PATCH"},
    {.editor = OutputPatchEditorGuid, .title = "OUTPUT PATCH"},
    {.editor = InputInsertPatchEditorGuid, .title = "INPUT INSERT PATCH"},
    {.editor = OutputInsertPatchEditorGuid, .title = "OUTPUT INSERT PATCH"},
    {.editor = DirectOutPatchEditorGuid, .title = "DIRECT OUT PATCH"},
    {.editor = PatchListEditorGuid, .title = "PATCH LIST"},
};

constexpr TTabForm kPatchTab = {
    .name = "PatchEditorWindow", .caption = "Patch Editor", .pages = kPatchPages, .minimumSize = {860, 594}};

// Every kind opens the one window; the host then selects the kind's page.
#define QARN_PATCH_TAB_KIND(n, name, key)                                                                              \
    NSTabCommon::tabKind<kPatchTab>(n - 1, "Patch Editor -" name, "&Windows[/]Patch Editor[/]" name, key, "PTCHEDIT",  \
                                    300, 600 + n)

const TAddOnKind_qarn3 kPatchTabKinds[] = {
    QARN_PATCH_TAB_KIND(1, "Input Patch", "Ctrl+5"),       QARN_PATCH_TAB_KIND(2, "Output Patch", nullptr),
    QARN_PATCH_TAB_KIND(3, "Input Insert Patch", nullptr), QARN_PATCH_TAB_KIND(4, "Output Insert Patch", nullptr),
    QARN_PATCH_TAB_KIND(5, "Direct Out Patch", nullptr),   QARN_PATCH_TAB_KIND(6, "Patch List", nullptr),
};
#undef QARN_PATCH_TAB_KIND

// A kind that is not a page is refused.
constexpr TAddOnPolicy_qarn3 kPatchTabPolicy = {.unknownKind = EUnknownKind_qarn3::Fail,
                                                .selectInstance = NSTabCommon::selectTabPage};

} // namespace

QARN_ADDON_FACTORY("PatchAddOn", PatchTabEditorGuid, kPatchTabKinds, kPatchTabPolicy)
