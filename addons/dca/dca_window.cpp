/*
 * Describes the DCA group window as data, one grid record inside one form record, and passes it to
 * CGroupGridWindow_qarn3, which the window class extends with little more than the initial state
 * of its row heads.
 */
#include "addons/dca/dca_window.h"

namespace {

const TGroupGrid kDcaGrids[] = {
    {.frame = "in_frame",
     .title = "in_label",
     .group = "dcag_in_group",
     .area = "dcag_in_grid",
     .right = "frame11",
     .grid = "dcag_in_cGrid",
     .header = "dcag_in_label",
     .clearButton = "dcag_in_clear%1",
     .question = "Clear DCA %1 Assigns?",
     .channelsOff = "qarn_dca_mute_ch_list_off.png",
     .channelsOn = "qarn_dca_mute_ch_list_on.png",
     .groupsOff = "qarn_dca_mute_group_num_list_off.png",
     .groupsOn = "qarn_dca_mute_group_num_list_on.png",
     .channels = 56,
     .scrollTrim = 16,
     .rowHead = "dcag_in_name%1",
     .rowHeadName = "kDCAName/kNameShort1",
     .inputs = true},
};

constexpr TGroupGridForm kDcaForm = {.name = "DCAMuteGroupAssign",
                                     .caption = "DCA Group",
                                     .form = ":/qarn/forms/dca_form.tsv",
                                     .size = {709, 550},
                                     .grids = kDcaGrids};

} // namespace

DCAIEditorExtensions::DCAIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : CGroupGridWindow_qarn3(addOn, kDcaForm)
{
    // The base class has been built from kDcaForm by now; the heads start unlit because no row has
    // the cursor yet.
    for (int row = 0; row < kGroups; ++row)
        setHeaderSelected(row, false);
}
