#pragma once
// CMasterDCA: the strip of one DCA group: fader with its level as text, ON
// (lit while the DCA is not muted) and CUE, short name, number, a lamp that
// lights at the nominal fader position (0 dB) and the recall-safe indicator
// (lit when the DCA or all DCAs are recall safe). The fader knob turns grey
// while the DCA is muted; the CUE button shows only while the
// selected-channel link option is on. The strip has no foldable sections.

#include "addons/shared/overview/sh_form_strip.h"

class CMasterDCA : public CFormStrip_qarn3 {
    Q_OBJECT
public:
    static constexpr int kDCAs = 8;

    explicit CMasterDCA(QWidget* parent = nullptr);

    int dcaIndex() const { return m_dca; }
    void setLayerNumber(int number) override;

public slots:
    void updateFaderThumb(int muted);
    void handle_safeRecallLogic(int);

private:
    CSimpleNotifier_qarn3* m_safe = nullptr;
    CSimpleNotifier_qarn3* m_safeAll = nullptr;
    int m_dca = -1;
};
