#pragma once
// CSelectButton_qarn3: the "SEL" key of a channel strip. One parameter
// (channel 0) holds the number of the console's selected channel, counted
// over inputs, mixes, matrices and stereo channels; the button is lit while
// that is its own channel's number, and a click selects its channel. It
// blinks while the selected channel is linked with its own: in the same
// channel group, or its pair partner while its channel is paired. It blinks
// in the model's shared phase and repaints when the model announces a turn
// of it, through the repaint limit: once per turn, never between.

#include <QPointer>

#include "widgets/controls/wdg_onoff_button.h"

class CSelectButton_qarn3 : public COnOffButton_qarn3 {
    Q_OBJECT
    Q_PROPERTY(uint selBaseOffset READ selBaseOffset WRITE setselBaseOffset)
public:
    explicit CSelectButton_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSelectButton_qarn3() override;

    uint selBaseOffset() const { return m_selBaseOffset; }
    quint16 selectNumber() const { return m_selectNumber; }
    bool blinkingMode() const override { return m_blinking; }
    bool pairMode() const { return m_pairMode; }

    // TMemProxy_qarn3
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* payload, int type, quint32 flags) override;
    void handleStateChanged(int state) override;
    void setselBaseOffset(uint offset) { m_selBaseOffset = quint16(offset); }
    void pairModeChanged(int value);
    void chGroupChanged(int value);
    void selGroupChanged(int value);
    void checkBlinkState();
    void doBlink();
    void stopBlinking();

private:
    int selectedChannel() const;
    bool blinkPhase() const;
    void showBlinkState();
    void startBlinking();
    void deleteNotifiers();

    quint16 m_selectNumber = 0x7FFF;
    quint16 m_selBaseOffset = 0;
    bool m_blinking = false;
    bool m_blinkPhase = false; // the phase the button was last asked to show
    bool m_pairMode = false;
    QPointer<CSimpleNotifier_qarn3> m_pairNotifier, m_ownGroupNotifier, m_selGroupNotifier;
};
