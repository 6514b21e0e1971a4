/*
 * Creates the cells from two layouts and binds their fader texts by position in the cell list,
 * while the meters wait for a model. Once one is attached, two watched setup values each drive a
 * slot: one rebinds the bus meters, the other the monitor and cue meters.
 */
#include "addons/outputMeter/om_window.h"

#include "addons/shared/meter/sh_meter_binding.h"

namespace {
const CMeterWindow_qarn3::Form kOutputForm = {
    .objectName = "outputMeter",
    .background = "qarn_metr_bak_output.png",
    .popupName = "popup_meterpoint",
    .popupLabels = "PRE EQ;PRE FADER;POST ON;",
    .popupAddress = "00kSetupMeterSetup/kMeterSetupOutPoint",
    .peakHoldName = "onoff_peakhold2",
    .privateData = E_FAIL,
};
constexpr char kCuePointAddress[] = "00kSetupMeterSetup/kMeterSetupCuePoint";
} // namespace

using namespace NS_Meter;

outputMeterIEditorExtensions::outputMeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CMeterWindow_qarn3(addOn, kOutputForm, parent)
{
    // The order is fixed, because the cell numbers used below count through both layouts in turn.
    addCells(&meterLayoutOut1::outputCreated);
    addCells(&meterLayoutOut2::outputCreated);
    // The fader levels are bound with the window.
    setFaderTexts(0, kMixCells, "kMixFader/kFader");
    // The first argument is the starting cell: matrices begin at cell 16, stereo at cell 24.
    setFaderTexts(kFirstMatrixCell, kMatrixCells, "kMatrixFader/kFader");
    setFaderTexts(kFirstStereoCell, kStereoCells, "kStereoFader/kFader");
}

void outputMeterIEditorExtensions::attached(IMemAPI*)
{
    // Each notifier reports the current point at once, which binds the meters.
    watchMeterPoint(kOutputForm.popupAddress, SLOT(handle_meterModeOutputChange(int)));
    watchMeterPoint(kCuePointAddress, SLOT(handle_meterModeCueChange(int)));
}

void outputMeterIEditorExtensions::handle_meterModeOutputChange(int point)
{
    selectMeterPoint(attachedModel(), cells(), point, eBusMeters);
}

void outputMeterIEditorExtensions::handle_meterModeCueChange(int value)
{
    selectMeterPoint(attachedModel(), cells(), value, eMonitorCueMeters);
}
