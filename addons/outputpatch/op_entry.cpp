// The output patch add-on: one window kind, the output patch grid, without
// a menu item of its own (the patch tab window shows it as a page). Rows are
// the bus sources (mixes, matrices, stereo, mono, the monitor outputs), a
// port parameter holds the bus number 1-30; ports fed by direct, insert or
// cascade outputs show no ball. The monitor rows cannot feed the rack inputs.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "addons/shared/patch/sh_port_patch_window.h"

namespace {

constexpr int kBusRows = 27; // the monitor rows follow
constexpr int kBusNameShift = 56; // the channel list names the buses from entry 56 on

// Omni outputs 1-16 (ES-network: ES 1-24 and omni 1-8), slot outputs, rack
// inputs and the two-track outputs. A stored source above the direct outputs
// (78; ES-network: above the insert outputs, 153) counts as none here.
NSPatchPorts::TPortColumns& outputPorts(bool es)
{
    static NSPatchPorts::TPortColumns narrow({{"kPatchOutOmniOutSrc/kOmniOut", 0, 16, 1, 1, 78},
                                              {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0},
                                              {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0},
                                              {"kPatchOutD2trSrc/kD2trOut", 0, 2, 1, 97, 0}});
    static NSPatchPorts::TPortColumns wide({{"kPatchOutOmniOutSrc/kOmniOut", 0, 32, 1, 1, 153},
                                            {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0},
                                            {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0},
                                            {"kPatchOutD2trSrc/kD2trOut", 0, 2, 1, 97, 0}});
    return es ? wide : narrow;
}

QString busText(const CPatchWindow_qarn3& window, int row)
{
    if (row >= kBusRows)
        return NSPatchCommon::monitorName(row - kBusRows);
    return window.valueText(NSPatchCommon::kTableChannelCaption, row + kBusNameShift);
}

const TPortPatchKind kOutputPatch {
    .formName = "O_Patch",
    .layoutName = "O_PatchLayout",
    .caption = "Output Patch",
    .rows = {30, 30, 30},
    .outputRows = true,
    .followsPairMode = false,
    .valueOffset = 1,
    .ignoreAlternative = true,
    .ports = outputPorts,
    .images = {.corner = QStringLiteral("qarn_ptch_bak_output_corner.png"),
               .columnHeader = QStringLiteral("qarn_ptch_bak_output_l_upperframe.png"),
               .rowHeader = QStringLiteral("qarn_ptch_bak_output_row_headings.png"),
               .ball = QStringLiteral("qarn_ptch_bal_orange.png"),
               .cursorOff = QStringLiteral("qarn_output_patch_port_off.png"),
               .cursorOn = QStringLiteral("qarn_output_patch_port_on.png")},
    .columnHeaderEs = "qarn_ptch_bak_output_l_upperframe_es.png",
    .cursorOffEs = "qarn_output_patch_port_off_es.png",
    .cursorOnEs = "qarn_output_patch_port_on_es.png",
    .cursorLine = QColor(255, 214, 135),
    .normal = kOutputRows,
    .highlight = kOutputRowHighlight,
    .lateRow = kBusRows,
    .lateNormal = kMonitorRows,
    .disabledRects = "(64, 27, 16, 3)",
    .disabledRectsEs = "(80, 27, 16, 3)",
    .rowText = busText,
};

QWidget* createOutputPatch(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new CPortPatchWindow_qarn3(&addOn, kOutputPatch);
}

const TAddOnKind_qarn3 kOutputPatchKinds[] = {
    {.title = "OutputPatch Editor", .flags = 0, .create = createOutputPatch},
};

} // namespace

class OutputPatchAddOn : public TPatchAddOn {
public:
    OutputPatchAddOn() : TPatchAddOn("OutputPatchAddOn", OutputPatchEditorGuid, kOutputPatchKinds) { }
};

QARN_ADDON_FACTORY(OutputPatchAddOn)
