#pragma once
// SSComp: the two-channel editor of the first compressor model, two
// independent control sets and meter selections, 530 x 400.

#include "addons/sscomp/sc_compressor_form.h"

class SSComp : public CCompressorForm_qarn3 {
    Q_OBJECT
public:
    explicit SSComp(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

public slots:
    void VU10Meter1Changed() { showMeters(0, EMeterMode::VU10); }
    void VU10Meter2Changed() { showMeters(1, EMeterMode::VU10); }
    void VU20Meter1Changed() { showMeters(0, EMeterMode::VU20); }
    void VU20Meter2Changed() { showMeters(1, EMeterMode::VU20); }
    void VUGRMeter1Changed() { showMeters(0, EMeterMode::GR); }
    void VUGRMeter2Changed() { showMeters(1, EMeterMode::GR); }
    void VUMeter1Off() { showMeters(0, EMeterMode::Off); }
    void VUMeter2Off() { showMeters(1, EMeterMode::Off); }
};

// SSCompSingle: the single editor, one control set for a channel pair whose
// meter selection moves the left and the right meter together, 530 x 203.
class SSCompSingle : public CCompressorForm_qarn3 {
    Q_OBJECT
public:
    explicit SSCompSingle(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

public slots:
    void VU10MeterChanged() { showMeters(0, EMeterMode::VU10); }
    void VU20MeterChanged() { showMeters(0, EMeterMode::VU20); }
    void VUGRMeterChanged() { showMeters(0, EMeterMode::GR); }
    void VUMeterOff() { showMeters(0, EMeterMode::Off); }
};
