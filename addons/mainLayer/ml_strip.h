#pragma once
// CLayerChannel: one input channel of the input channel overview: input
// patch, head amp, high-pass filter, insert and direct out, EQ, two
// dynamics, the 16 mix sends (or the 8 matrix sends), pan and the fader
// section. The head-amp group shows only while the input patch has a head
// amp; in the console's sends-on-fader mode the on button and the fader
// become the send to the selected mix or matrix, coloured by its number.

#include <QHash>

#include "addons/shared/sh_layer_window.h"

class CFader_qarn3;
class CCompositeAux_qarn3;

class CLayerChannel : public CStripBase_qarn3 {
    Q_OBJECT
public:
    static constexpr QSize kSize {54, 648};

    explicit CLayerChannel(QWidget* parent = nullptr);

    QWidget* control(const QString& name) const { return m_controls.value(name); }
    void setLayerNumber(int number) override;

public slots:
    void postInitialize() override;
    void updateOnOffButtonPixmap();
    void changeEnabledStatus4gain(bool show);
    void handle_selChLinkChanged();
    void setupNameEdit();
    void handle_clickSendStateDisp(int);
    void setSendState(int state);
    void handle_LCRmode(int mode);
    void handle_Dyna1(int type);

signals:
    void sendStateDispClicked();

private:
    CFader_qarn3* fader() const;
    CCompositeAux_qarn3* sends() const;

    QHash<QString, QWidget*> m_controls;
};
