/*
 * Ties a meter window of 56 input cells to the console's memory model in two stages. The
 * constructor adds the cells and binds the fader texts, neither of which depends on the meter
 * point. Once a model is attached, a watch on the point address drives the slot that rebinds the
 * meters, and the console model then decides the background and which cells stay visible.
 */
#include "addons/inputMeter/im_window.h"

#include "addons/shared/meter/sh_meter_binding.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"

namespace {
const CMeterWindow_qarn3::Form kInputForm = {
    .objectName = "inputMeter",
    .background = "qarn_metr_bak_input.png",
    .popupName = "popup_inpoint",
    .popupLabels = "PRE HPF;PRE FADER;POST ON;",
    .popupAddress = "00kSetupMeterSetup/kMeterSetupInpPoint",
    .peakHoldName = "onoff_peakhold",
    .privateData = E_NOTIMPL,
};
constexpr int kInputCells = 56;
// The cells that a 32-channel console does not have (channels 33-48).
constexpr int kFirst48ChannelCell = 32, kLast48ChannelCell = 47;
constexpr int kFaderTextPoints = 8;
} // namespace

using namespace NS_Meter;

inputMeterIEditorExtensions::inputMeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CMeterWindow_qarn3(addOn, kInputForm, parent)
{
    addCells(&meterLayout1::inputCreated);
    // The fader levels are bound with the window, in the small dot font.
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    f.setPointSize(NS_Utilities::adjustFontSizeForMac(kFaderTextPoints));
    setFaderTexts(0, kInputCells, "kInputFader/kFader", &f);
}

void inputMeterIEditorExtensions::attached(IMemAPI*)
{
    // The notifier reports the current point at once, which binds the meters.
    watchMeterPoint(kInputForm.popupAddress, SLOT(handle_meterModeInputChange(int)));
    postInitialize();
}

void inputMeterIEditorExtensions::handle_meterModeInputChange(int point)
{
    // Point 0 is PRE HPF, 1 is PRE FADER and 2 is POST ON, in the order of popupLabels. Any other
    // value keeps the current binding.
    selectMeterPoint(attachedModel(), cells(), point, eInputMeters);
}

void inputMeterIEditorExtensions::postInitialize()
{
    IMemAPIxtnd* xtnd = attachedModel() ? attachedModel()->MAPI_xtnd(nullptr) : nullptr;
    // Without a model or its extended interface the window keeps the full 56-cell form.
    if (!xtnd || xtnd->MAPI_isModel48orES(nullptr)) {
        base()->setBackgroundImage(QStringLiteral("qarn_metr_bak_input.png"));
        return;
    }
    base()->setBackgroundImage(QStringLiteral("qarn_metr_bak_input_32.png"));
    for (int i = kFirst48ChannelCell; i <= kLast48ChannelCell && i < cells().size(); ++i)
        cells()[i]->hide();
}
