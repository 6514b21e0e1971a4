/*
 * Describes the input and output grids as constant tables and hands them to the group grid base
 * class through its constructor. The code of its own deals with the input mute safes: an id from 0
 * to 55 becomes a button's object name, the name finds the control, and the same id becomes the
 * instance prefix of the button's address. This runs in the constructor body, after the base class
 * is built, because the lookup relies on the form's controls.
 */
#include "addons/mute/mt_window.h"

#include "widgets/controls/wdg_onoff_button.h"

namespace {

// kStereoInputs counts pairs, so the ids come to 48 + 2 * 4 = 56.
constexpr int kMonoInputs = 48, kStereoInputs = 4;

// The order is the grid number: entry 0 must stay the input grid and entry 1 the output grid, to
// match kInputGrid and kOutputGrid.
const TGroupGrid kMuteGrids[] = {
    {.frame = "in_frame",
     .title = "mutg_in_display",
     .group = "mutg_in_group",
     .area = "mutg_in_grid",
     .right = "frame24",
     .grid = "mutg_in_cGrid",
     .header = "mutg_in_label",
     .clearButton = "mutg_in_clear%1",
     .question = "Clear MUTE MASTER %1 Assigns?",
     .channelsOff = "qarn_mute_ch_list_off.png",
     .channelsOn = "qarn_mute_ch_list_on.png",
     .groupsOff = "qarn_mute_group_num_list_off.png",
     .groupsOn = "qarn_mute_group_num_list_on.png",
     .channels = MuteIEditorExtensions::kInputs,
     .scrollTrim = 21, // the mute safe row's height
     .inputs = true,
     .inputButton = "mutg_in_safe_%1"},
    {.frame = "out_frame",
     .title = "mutg_out_display",
     .group = "mutg_out_group",
     .area = "mutg_out_grid",
     .right = "frame25",
     .grid = "mutg_out_cGrid",
     .header = "mutg_out_label",
     .clearButton = "mutg_out_clear%1",
     .question = "Clear MUTE MASTER %1 Assigns?",
     .channelsOff = "qarn_mute_ch_list_off_output.png",
     .channelsOn = "qarn_mute_ch_list_on_output.png",
     .groupsOff = "qarn_mute_group_num_list_off.png",
     .groupsOn = "qarn_mute_group_num_list_on.png",
     .channels = 27},
};

constexpr TGroupGridForm kMuteForm = {.name = "MuteGroupAssign",
                                      .caption = "Mute Group",
                                      .form = ":/qarn/forms/mt_form.tsv",
                                      .size = {753, 550},
                                      .grids = kMuteGrids};

// The input mute safes in id order: inputs 1-48, then 1L, 1R ... 4L, 4R.
QString inputMuteSafeName(int id)
{
    if (id < kMonoInputs)
        return QStringLiteral("mutg_in_safe_%1").arg(id + 1);
    // Id 50 gives 2, hence pair 2 / 2 + 1 = 2 and an even remainder: "mutg_in_safe_2L". Id 55
    // gives 7, hence "4R".
    const int stereo = id - kMonoInputs;
    return QStringLiteral("mutg_in_safe_%1%2")
        .arg(stereo / 2 + 1)
        .arg(stereo % 2 ? QLatin1Char('R') : QLatin1Char('L'));
}

} // namespace

MuteIEditorExtensions::MuteIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : CGroupGridWindow_qarn3(addOn, kMuteForm)
{
    static_assert(kMonoInputs + 2 * kStereoInputs == kInputs);
    initInputMuteSafeButtons();
}

QWidget* MuteIEditorExtensions::inputMuteSafe(int id) const
{
    // The range is checked first because the name function accepts every number: id 56 would yield
    // the name "5L".
    return id >= 0 && id < kInputs ? control(inputMuteSafeName(id)) : nullptr;
}

void MuteIEditorExtensions::initInputMuteSafeButtons()
{
    // Two lower-case hex digits with a space for a leading zero (" 5"): the
    // address parser reads the space as 0.
    for (int id = 0; id < kInputs; ++id)
        if (auto* button = qobject_cast<COnOffButton_qarn3*>(inputMuteSafe(id)))
            button->setNamedAddress(QString::asprintf("%2x", unsigned(id)) +
                                    QStringLiteral("kMuteSafeInput/kMuteSafeOn"));
}
