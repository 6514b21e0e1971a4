// The direct-out patch add-on: one window kind, the direct-out patch grid,
// without a menu item of its own (the patch tab window shows it as a page).
// Rows are the input channels, columns the omni and slot output ports; a
// port parameter holds "DIR CH1".."DIR CH48" (31-78) for the channel whose
// direct output feeds it.

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "addons/shared/patch/sh_port_patch_window.h"

namespace {

constexpr int kTableDirectOuts = 17; // "DIR CH1" stands at entry 37
constexpr int kFirstDirectOutText = 37;

NSPatchPorts::TPortColumns& directOutPorts(bool es)
{
    static NSPatchPorts::TPortColumns narrow(
        {{"kPatchOutOmniOutSrc/kOmniOut", 0, 16, 1, 1, 78}, {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0}});
    static NSPatchPorts::TPortColumns wide(
        {{"kPatchOutOmniOutSrc/kOmniOut", 0, 32, 1, 1, 153}, {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0}});
    return es ? wide : narrow;
}

QString directOutText(const CPatchWindow_qarn3& window, int row)
{
    return window.valueText(kTableDirectOuts, row + kFirstDirectOutText);
}

const TPortPatchKind kDirectOutPatch {
    .formName = "D_Patch",
    .layoutName = "D_PatchLayout",
    .caption = "Direct Out Patch",
    .rows = {32, 48, 48},
    .outputRows = false,
    .followsPairMode = true,
    .valueOffset = 31,
    .ignoreAlternative = false,
    .ports = directOutPorts,
    .images = {.corner = QStringLiteral("qarn_ptch_bak_direct_corner.png"),
               .columnHeader = QStringLiteral("qarn_ptch_bak_directout_upperframe.png"),
               .rowHeader = QStringLiteral("qarn_ptch_bak_direct_row_headings.png"),
               .ball = QStringLiteral("qarn_ptch_bal_blue.png"),
               .cursorOff = QStringLiteral("qarn_directout_patch_port_off.png"),
               .cursorOn = QStringLiteral("qarn_directout_patch_port_on.png")},
    .columnHeaderEs = "qarn_ptch_bak_directout_upperframe_es.png",
    .cursorOffEs = "qarn_directout_patch_port_off_es.png",
    .cursorOnEs = "qarn_directout_patch_port_on_es.png",
    .cursorLine = QColor(177, 204, 255),
    .normal = kInputRows,
    .highlight = kInputRowHighlight,
    .lateRow = -1,
    .lateNormal = {},
    .disabledRects = nullptr,
    .disabledRectsEs = nullptr,
    .rowText = directOutText,
};

QWidget* createDirectOutPatch(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new CPortPatchWindow_qarn3(&addOn, kDirectOutPatch);
}

const TAddOnKind_qarn3 kDirectOutPatchKinds[] = {
    {.title = "DirectOutPatch Editor", .flags = 0, .create = createDirectOutPatch},
};

} // namespace

class DirectOutPatchAddOn : public TPatchAddOn {
public:
    DirectOutPatchAddOn() : TPatchAddOn("DirectOutPatchAddOn", DirectOutPatchEditorGuid, kDirectOutPatchKinds) { }
};

QARN_ADDON_FACTORY(DirectOutPatchAddOn)
