#pragma once
// Keseq: the editor of the branded six-band equalizer effect. Every control
// is bound to the effect unit the hosting effect window shows (instance FE).
// Bands 1 and 6 lose their gain for the filter types 0 and 1; the flat
// button flattens the curve on its press (one undo step restores it) and,
// held for a second or more, sets every parameter to its default each
// second until it is released; the close bar folds the graph away.

#include <QTimer>

#include "addons/shared/effect/sh_effect_editor.h"

class Keseq : public CEffectModelForm_qarn3 {
    Q_OBJECT
public:
    static constexpr bool kClosesOnUtility = true;
    static constexpr int kWidth = 530, kHeight = 400;
    static constexpr int kGraphFold = 192; // the height the graph takes
    static constexpr int kFlatRepeatMs = 1000;

    explicit Keseq(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    QTimer* flatTimer() const { return m_flatTimer; }
    bool collapsed() const { return m_collapsed; }

public slots:
    void init();
    void updateSize();
    void handleCloseBar();
    void translateControls();
    void setFlatTimer();
    void resetFlatTimer();
    void handleChageLowFilterType(int type);
    void handleChangeHighFilterType(int type);
    void startFlatSeq();
    void languageChange();
    void typeButtonPushed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBandGainEnabled(const char* dial, const char* label, bool on);

    QTimer* m_flatTimer = nullptr;
    int m_openHeight = kHeight;
    int m_collapsedHeight = kHeight - kGraphFold;
    int m_currentHeight = kHeight;
    bool m_collapsed = false;
    bool m_laidOut = true;
};
