// The output insert patch add-on: one window kind without a menu item of its
// own (the patch tab window shows it as a page): the insert sends (INSERT
// OUT, insert output values "INS MIX1" = 127 to "INS M(C)" = 153) and insert
// returns (INSERT IN) of the 27 buses: mixes 1-16, matrices 1-8, stereo L, R
// and mono (C).

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_insert_patch_window.h"

namespace {

constexpr int kFirstBusInsert = 127; // "INS MIX1" among the output sources

QString insertBusText(const CPatchWindow_qarn3& window, int row)
{
    return window.valueText(NSPatchCommon::kTableOutputSources, row + kFirstBusInsert);
}

const TInsertPatchKind kOutputInsertPatch {
    .formName = "OI_Patch",
    .layoutName = "OI_PatchLayout",
    .rowLayoutName = "layout8",
    .caption = "Output Insert Patch",
    .siteNames = {"patch_l_site", "patch_r_site"},
    .siteMinimum = QSize(),
    .titleSpacers = {218, 209},
    .minimumWindow = QSize(685, 521),
    .rows = {27, 27, 27},
    .outputRows = true,
    .followsPairMode = false,
    .insertOutOffset = kFirstBusInsert,
    .insertInAddress =
        "FEkPatchInInsertMix/kPatchIn;08FEkPatchInInsertMatrix/kPatchIn;03FEkPatchInInsertStereo/kPatchIn",
    .insertInRows = {{"kPatchInInsertMix/kPatchIn", 16},
                     {"kPatchInInsertMatrix/kPatchIn", 8},
                     {"kPatchInInsertStereo/kPatchIn", 3}},
    .images = {.corner = QStringLiteral("qarn_ptch_bak_outputinsert_corner.png"),
               .columnHeader = QStringLiteral("qarn_outputinsert_patch_upperframe_out.png"),
               .rowHeader = QStringLiteral("qarn_ptch_bak_outputinsert_row_headings.png"),
               .ball = QStringLiteral("qarn_ptch_bal_orange.png"),
               .cursorOff = QStringLiteral("qarn_outputinsert_patch_port_off.png"),
               .cursorOn = QStringLiteral("qarn_outputinsert_patch_port_on.png")},
    .columnHeaderEs = "qarn_outputinsert_patch_upperframe_out_es.png",
    .cursorOffEs = "qarn_outputinsert_patch_port_off_es.png",
    .cursorOnEs = "qarn_outputinsert_patch_port_on_es.png",
    .insertInHeader = "qarn_outputinsert_patch_upperframe_in.png",
    .insertInHeaderEs = "qarn_outputinsert_patch_upperframe_in_es.png",
    .cursorLine = QColor(255, 214, 135),
    .normal = kOutputRows,
    .highlight = kOutputRowHighlight,
    .rowText = insertBusText,
};

QWidget* createOutputInsertPatch(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new CInsertPatchWindow_qarn3(&addOn, kOutputInsertPatch);
}

const TAddOnKind_qarn3 kOutputInsertPatchKinds[] = {
    {.title = "OutputInsert Editor", .flags = 0, .create = createOutputInsertPatch},
};

} // namespace

class OutputInsertPatchAddOn : public TPatchAddOn {
public:
    OutputInsertPatchAddOn()
        : TPatchAddOn("OutputInsertPatchAddOn", OutputInsertPatchEditorGuid, kOutputInsertPatchKinds)
    {
    }
};

QARN_ADDON_FACTORY(OutputInsertPatchAddOn)
