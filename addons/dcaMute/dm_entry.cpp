// The group and link tab add-on: one window with the DCA group, mute group
// and channel link editors as its pages, reached by three menu items under
// "Group/Link" that bring their page to the front. The current page is kept
// with the window; the hosted editors keep their own colours.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/sh_tab_dialog.h"

namespace {

using NSTabCommon::TTabForm;
using NSTabCommon::TTabPage;

constexpr TTabPage kGroupLinkPages[] = {
    {.editor = DCAGroupEditorGuid, .title = "DCA GROUP ASSIGN"},
    {.editor = MuteGroupEditorGuid, .title = "MUTE GROUP ASSIGN"},
    {.editor = ChannelLinkEditorGuid, .title = "CHANNEL LINK"},
};

constexpr TTabForm kGroupLinkTab = {.name = "DCAMuteGroupAssign",
                                    .caption = "Group/Link",
                                    .pages = kGroupLinkPages,
                                    .minimumSize = {780, 600},
                                    .disabledFont = QColor(102, 102, 102),
                                    .disabledTab = QColor(0, 0, 0),
                                    .page = QColor(51, 51, 51),
                                    .tab = QColor(102, 102, 102),
                                    .tabWidgetName = "cPellorDcaMuteTabWidget",
                                    .tabWidth = 130,
                                    .anchorMarginBottom = 15,
                                    .pageStack = {10, 30, 738, 538},
                                    .firstPageNumber = 1,
                                    .maximumSize = {1320, 600},
                                    .size = {800, 600},
                                    .editorColours = true};

// Every kind opens the one window; the host then selects the kind's page.
#define QARN_GROUP_LINK_KIND(n, name, key)                                                                             \
    NSTabCommon::tabKind<kGroupLinkTab>(n - 1, "DCA/Mute Group -" name, "&Windows[/]Group/Link[/]" name, key,          \
                                        "GR_LINK_", 300, 900 + n)

const TAddOnKind_qarn3 kGroupLinkKinds[] = {
    QARN_GROUP_LINK_KIND(1, "DCA Group", "Ctrl+8"),
    QARN_GROUP_LINK_KIND(2, "Mute Group", nullptr),
    QARN_GROUP_LINK_KIND(3, "Channel Link", nullptr),
};
#undef QARN_GROUP_LINK_KIND

// A kind that is not a page is refused.
constexpr TAddOnPolicy_qarn3 kGroupLinkPolicy = {.unknownKind = EUnknownKind_qarn3::Fail,
                                                 .selectInstance = NSTabCommon::selectTabPage};

} // namespace

QARN_ADDON_FACTORY("DcaMuteAddOn", DcaMuteTabEditorGuid, kGroupLinkKinds, kGroupLinkPolicy)
