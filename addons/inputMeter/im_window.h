#pragma once
// The input meter window: the level and overload meters and the fader
// levels of the 56 input channels at the meter point the console's meter
// setup selects for inputs. On a 32-channel console the cells of channels
// 33-48 are hidden (the console model is read once, when attached). It is
// shown as a page of the meter tab.

#include "addons/shared/meter/sh_meter_window.h"

class inputMeterIEditorExtensions : public CMeterWindow_qarn3 {
    Q_OBJECT
public:
    explicit inputMeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

public slots:
    void handle_meterModeInputChange(int point);

protected:
    void attached(IMemAPI* model) override;

private:
    void postInitialize();
};
