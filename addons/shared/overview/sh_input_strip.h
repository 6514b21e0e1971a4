#pragma once
// CInputStrip_qarn3: an input channel strip of the input overviews. Its
// composite holds the channel's 16 mix sends or, switched by the window,
// its 8 matrix sends; a click on its send display asks the window to switch.
// In the console's sends-on-fader mode its on button and fader become the
// channel's send to the selected mix or matrix. The channel is the address
// prefix of the input channel whose on switch and sends-on-fader it follows.

#include "addons/shared/overview/sh_form_strip.h"

class CThresholdMeter_qarn3;

class CInputStrip_qarn3 : public CFormStrip_qarn3 {
    Q_OBJECT
public:
    // The strip's own images.
    struct TImages {
        const char* mixSends; // the send control's background with the mix sends
        const char* matrixSends; // with the matrix sends
        const char* onButton; // the on button and fader knob while sends on fader is off
        const char* knob;
        const char* gateMeter; // the gate meter for a gate
        const char* compMeter; // for a compressor
    };

    CCompositeAux_qarn3* sends() const;

public slots:
    void handle_clickSendStateDisp(int);
    // 0 the mix sends, 1 the matrix sends.
    void setSendState(int state);
    void updateOnOffButtonPixmap();

signals:
    void sendStateDispClicked();

protected:
    CInputStrip_qarn3(QWidget* parent, const TNames& names, QSize outlineSize, const TImages& images,
                      const char* channel);

    // The sections top to bottom, from the input patch section (the control
    // named patch) to the pan section (the menu's name pan), then the fader.
    void appendInputLayers(const char* patch, const char* pan);
    // The gate meter, bound at channel, for dynamics type `type` (0 the gate,
    // 1-3 a compressor; any other leaves its images as they are).
    void showDynamicsType(CThresholdMeter_qarn3* meter, int type, int channel) const;

private:
    TImages m_images;
};
