#pragma once
// CStin1_4: one stereo input of the ST IN overview: a pair of input
// channels, left ("FC", the strip's channel) and right ("FB"). Patch, head
// amps, high-pass filter, EQ, both dynamics, the 16 mix sends (or 8 matrix
// sends), balance and the fader section; in the console's sends-on-fader
// mode the on button and the fader operate the left channel's send to the
// selected mix or matrix.

#include <QHash>

#include "addons/shared/sh_layer_window.h"

class CFader_qarn3;
class CCompositeAux_qarn3;

class CStin1_4 : public CStripBase_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {108, 648};

    explicit CStin1_4(QWidget* parent = nullptr);

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    CCompositeAux_qarn3* sends() const;
    int stripNumber() const { return m_number; }
    void setLayerNumber(int number) override;

public slots:
    void postInitialize() override;
    void setupNameEdit();
    void changeEnabledStatus4gain(bool);
    void handle_clickSendStateDisp(int);
    void setSendState(int state);
    void handle_LCRmode(int mode);
    void handle_Dynamics1(int type);
    void handle_selChLinkChanged();
    void updateOnOffButtonPixmap();

signals:
    void sendStateDispClicked();

private:
    CFader_qarn3* fader() const;

    QHash<QString, QWidget*> m_controls;
    int m_number = 0;
};
