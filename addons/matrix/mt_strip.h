#pragma once
// MatrixChannelStrip: one matrix output of the MATRIX overview: the sends
// that feed the matrix (sixteen at a time from the source chosen for the
// whole window, or the eight stereo-input sends), the sends of the stereo
// and mono buses, EQ, dynamics, insert and the fader section. The matrix is
// the strip's channel ("FE"); the editor numbers the matrices 72-79. Each
// send finds its parameter relative to the strip's matrix ("@").

#include "addons/shared/overview/sh_form_strip.h"
#include "platform/sdk/console_facts.h"

class MatrixChannelStrip : public CFormStrip_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {54, 561};
    static constexpr int kFirstMatrixChannel = ConsoleFacts::kFirstMatrixChannel;
    enum ESendState { eMix = 0, eCh1to16 = 1, eCh17to32 = 2, eCh33to48 = 3, eStereoInputs = 4 };

    explicit MatrixChannelStrip(QWidget* parent = nullptr);

public slots:
    void handle_sendStateSelectionChanged(int index);
    void setSendState(int state);
    void updateFaderThumb(int on);

signals:
    void sendStateChanged(int state);
};
