#pragma once
// The output meter window: the level and overload meters and the fader
// levels of the 16 mixes, 8 matrices and the stereo and mono buses, and the
// level meters of the monitor and cue outputs, at the meter point the
// console's meter setup selects. It is shown as a page of the meter tab.

#include "addons/shared/meter/sh_meter_window.h"

class outputMeterIEditorExtensions : public CMeterWindow_qarn3 {
    Q_OBJECT
public:
    explicit outputMeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

public slots:
    void handle_meterModeOutputChange(int point);
    void handle_meterModeCueChange(int value);

protected:
    void attached(IMemAPI* model) override;
};
