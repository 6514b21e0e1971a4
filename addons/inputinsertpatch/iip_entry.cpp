// The input insert patch add-on: one window kind without a menu item of its
// own (the patch tab window shows it as a page): where each input channel's
// insert send goes (INSERT OUT, insert output values "INS CH1" = 79 on) and
// where its insert return comes from (INSERT IN).

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/patch/sh_insert_patch_window.h"

namespace {

constexpr int kTableInsertChannels = 18; // "INS CH1" at entry 1

QString insertChannelText(const CPatchWindow_qarn3& window, int row)
{
    return window.valueText(kTableInsertChannels, row + 1);
}

const TInsertPatchKind kInputInsertPatch {
    .formName = "II_Patch",
    .layoutName = "II_PatchLayout",
    .rowLayoutName = "layout16",
    .caption = "Input Insert Patch",
    .siteNames = {"patch_l_Site", "patch_r_Site"},
    .siteMinimum = QSize(280, 400),
    .titleSpacers = {220, 220},
    .minimumWindow = QSize(692, 538),
    .rows = {32, 48, 48},
    .outputRows = false,
    .followsPairMode = true,
    .insertOutOffset = 79,
    .insertInAddress = "FEkPatchInInsertInput/kPatchIn",
    .insertInRows = {{"kPatchInInsertInput/kPatchIn", 0}, {nullptr, 0}, {nullptr, 0}},
    .images = {.corner = QStringLiteral("qarn_ptch_bak_inputinsert_corner.png"),
               .columnHeader = QStringLiteral("qarn_inputinsert_patch_upperframe_out.png"),
               .rowHeader = QStringLiteral("qarn_ptch_bak_inputinsert_row_headings.png"),
               .ball = QStringLiteral("qarn_ptch_bal_blue.png"),
               .cursorOff = QStringLiteral("qarn_inputinsert_patch_port_off.png"),
               .cursorOn = QStringLiteral("qarn_inputinsert_patch_port_on.png")},
    .columnHeaderEs = "qarn_inputinsert_patch_upperframe_out_es.png",
    .cursorOffEs = "qarn_inputinsert_patch_port_off_es.png",
    .cursorOnEs = "qarn_inputinsert_patch_port_on_es.png",
    .insertInHeader = "qarn_inputinsert_patch_upperframe_in.png",
    .insertInHeaderEs = "qarn_inputinsert_patch_upperframe_in_es.png",
    .cursorLine = QColor(177, 204, 255),
    .normal = kInputRows,
    .highlight = kInputRowHighlight,
    .rowText = insertChannelText,
};

QWidget* createInputInsertPatch(CAddOnEntry_qarn3& addOn, unsigned)
{
    return new CInsertPatchWindow_qarn3(&addOn, kInputInsertPatch);
}

const TAddOnKind_qarn3 kInputInsertPatchKinds[] = {
    {.title = "InputInsert Editor", .flags = 0, .create = createInputInsertPatch},
};

} // namespace

class InputInsertPatchAddOn : public TPatchAddOn {
public:
    InputInsertPatchAddOn() : TPatchAddOn("InputInsertPatchAddOn", InputInsertPatchEditorGuid, kInputInsertPatchKinds)
    {
    }
};

QARN_ADDON_FACTORY(InputInsertPatchAddOn)
