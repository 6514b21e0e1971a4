// The meter tab add-on: one fixed-size tab window with the input and the
// output meter windows of their own add-ons as its pages, reached by two menu
// items that bring their page to the front. The current page is kept with
// the window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/sh_tab_dialog.h"

namespace {

using NSTabCommon::TTabForm;
using NSTabCommon::TTabPage;

constexpr TTabPage kMeterPages[] = {
    {.editor = InputMeterEditorGuid, .title = "INPUT METER"},
    {.editor = OutputMeterEditorGuid, .title = "OUTPUT METER"},
};

constexpr TTabForm kMeterTab = {.name = "Meter",
                                .pages = kMeterPages,
                                .fixedSize = {1000, 602},
                                .disabledFont = QColor(102, 102, 102),
                                .disabledTab = QColor(0, 0, 0),
                                .page = QColor(51, 51, 51),
                                .tab = QColor(102, 102, 102)};

// Both kinds open the one window; the host then selects the kind's page.
const TAddOnKind_qarn3 kMeterKinds[] = {
    NSTabCommon::tabKind<kMeterTab>(0, "Meter - Input Meter", "&Windows[/]Meter[/]Input Meter", "Ctrl+7", "METER___",
                                    300, 801),
    NSTabCommon::tabKind<kMeterTab>(1, "Meter - Output Meter", "&Windows[/]Meter[/]Output Meter", nullptr, "METER___",
                                    300, 802),
};

// The meter tab answers no host notification.
constexpr TAddOnPolicy_qarn3 kMeterPolicy = {.hostNotify = E_NOTIMPL, .selectInstance = NSTabCommon::selectTabPage};

} // namespace

QARN_ADDON_FACTORY("MeterAddOn", MeterTabEditorGuid, kMeterKinds, kMeterPolicy)
