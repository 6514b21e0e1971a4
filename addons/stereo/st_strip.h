#pragma once
// CStin1_4: one stereo input of the ST IN overview: a pair of input
// channels, left ("FC", the strip's channel) and right ("FB"). Patch, head
// amps, high-pass filter, EQ, both dynamics, the 16 mix sends (or 8 matrix
// sends), balance and the fader section; in the console's sends-on-fader
// mode the on button and the fader operate the left channel's send to the
// selected mix or matrix.

#include "addons/shared/overview/sh_input_strip.h"

class CStin1_4 : public CInputStrip_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {108, 648};

    explicit CStin1_4(QWidget* parent = nullptr);

public slots:
    void postInitialize() override;
    void setupNameEdit();
    void changeEnabledStatus4gain(bool);
    void handle_Dynamics1(int type);
};
