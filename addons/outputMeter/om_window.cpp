#include "addons/outputMeter/om_window.h"

#include "addons/shared/sh_meter_binding.h"
#include "addons/shared/sh_meter_cells.h"
#include "addons/shared/sh_panel_frame.h"
#include "platform/memapi/mem_notifier.h"

namespace {
const CMeterWindow_qarn3::Form kOutputForm = {
    .objectName = "outputMeter",
    .background = "qarn_metr_bak_output.png",
    .popupName = "popup_meterpoint",
    .popupLabels = "PRE EQ;PRE FADER;POST ON;",
    .popupAddress = "00kSetupMeterSetup/kMeterSetupOutPoint",
    .peakHoldName = "onoff_peakhold2",
};
} // namespace

using namespace NS_Meter;

outputMeterIEditorExtensions::outputMeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CMeterWindow_qarn3(addOn, kOutputForm, parent)
{
    finishForm();
    meterLayoutOut1 buses(base());
    connect(&buses, &meterLayoutOut1::outputCreated, this, &outputMeterIEditorExtensions::appendCell);
    buses.build();
    meterLayoutOut2 masters(base());
    connect(&masters, &meterLayoutOut2::outputCreated, this, &outputMeterIEditorExtensions::appendCell);
    masters.build();
    // The fader levels are bound with the window.
    for (int i = 0; i < kFirstMonitorCell; ++i) {
        const char* key = i < kFirstMatrixCell   ? "kMixFader/kFader"
                          : i < kFirstStereoCell ? "kMatrixFader/kFader"
                                                 : "kStereoFader/kFader";
        const int first = i < kFirstMatrixCell ? 0 : i < kFirstStereoCell ? kFirstMatrixCell : kFirstStereoCell;
        setFaderText(i, channelPrefix(i - first) + QLatin1String(key));
    }
}

void outputMeterIEditorExtensions::attached(IMemAPI* model)
{
    // Each notifier reports the current point at once, which binds the meters.
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupOutPoint"), 0,
                                  SLOT(handle_meterModeOutputChange(int)), nullptr, nullptr);
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupMeterSetup/kMeterSetupCuePoint"), 0,
                                  SLOT(handle_meterModeCueChange(int)), nullptr, nullptr);
}

void outputMeterIEditorExtensions::handle_meterModeOutputChange(int point)
{
    selectMeterPoint(attachedModel(), cells(), point, eBusMeters);
}

void outputMeterIEditorExtensions::handle_meterModeCueChange(int value)
{
    selectMeterPoint(attachedModel(), cells(), value, eMonitorCueMeters);
}
