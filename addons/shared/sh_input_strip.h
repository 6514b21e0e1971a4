#pragma once
// CInputStrip_qarn3: an input channel strip of the input overviews. Its
// composite holds the channel's 16 mix sends or, switched by the window,
// its 8 matrix sends; a click on its send display asks the window to switch.
// In the console's sends-on-fader mode its on button and fader become the
// channel's send to the selected mix or matrix. The images are the strip's
// own, by prefix ("<images>_btn_on.png"); the channel is the address prefix
// of the input channel whose on switch and sends-on-fader it follows.

#include "addons/shared/sh_form_strip.h"

class CThresholdMeter_qarn3;

class CInputStrip_qarn3 : public CFormStrip_qarn3 {
    Q_OBJECT
public:
    CCompositeAux_qarn3* sends() const;

public slots:
    void handle_clickSendStateDisp(int);
    // 0 the mix sends, 1 the matrix sends.
    void setSendState(int state);
    void updateOnOffButtonPixmap();

signals:
    void sendStateDispClicked();

protected:
    CInputStrip_qarn3(QWidget* parent, const TNames& names, QSize outlineSize, const char* images, const char* channel);

    // The sections top to bottom, from the input patch section (the control
    // named patch) to the pan section (the menu's name pan), then the fader.
    void appendInputLayers(const char* patch, const char* pan);
    // The gate meter, bound at channel, for dynamics type `type` (0 the gate,
    // 1-3 a compressor; any other leaves its images as they are).
    void showDynamicsType(CThresholdMeter_qarn3* meter, int type, int channel) const;
    QString image(const char* name) const;

private:
    const char* m_images;
};
