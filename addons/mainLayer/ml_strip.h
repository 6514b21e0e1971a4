#pragma once
// CLayerChannel: one input channel of the input channel overview: input
// patch, head amp, high-pass filter, insert and direct out, EQ, two
// dynamics, the 16 mix sends (or the 8 matrix sends), pan and the fader
// section. The head-amp group shows only while the input patch has a head
// amp; in the console's sends-on-fader mode the on button and the fader
// become the send to the selected mix or matrix, coloured by its number.

#include "addons/shared/overview/sh_input_strip.h"

class CLayerChannel : public CInputStrip_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {54, 648};

    explicit CLayerChannel(QWidget* parent = nullptr);

public slots:
    void postInitialize() override;
    void changeEnabledStatus4gain(bool show);
    void handle_Dyna1(int type);
};
