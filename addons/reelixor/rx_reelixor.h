#pragma once
// Reelixor: the editor of the modelled tape deck. Two deck sections whose
// deck type (one of four) chooses the picture, the knobs' image set and the
// label colour; the VU meters and the level meters follow the active deck
// (the right one while recording, else the left); VU adjust mode puts the
// VU adjust knob in place of the lower meters; recording rebinds the level
// meters; the tape strip plays the old or the new tape at full or half
// speed, read from the add-on's folder.

#include "addons/shared/effect/sh_effect_editor.h"

class CMovieWidget_qarn3;

class Reelixor : public CEffectModelForm_qarn3 {
    Q_OBJECT
public:
    static constexpr bool kClosesOnUtility = true;
    static constexpr int kWidth = 530, kHeight = 270;
    static constexpr int kFirstWhiteDeck = 2; // "Swiss 85", "America 70"

    explicit Reelixor(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    bool speedToggleOn() const;
    bool vuAdjustMode() const { return m_vuAdjust; }
    int recordState() const { return m_record; }
    int leftDeck() const { return m_leftDeck; }
    int rightDeck() const { return m_rightDeck; }
    CMovieWidget_qarn3* tapeMovie() const;

public slots:
    int setCurrentImage(int n);
    void setLeftImage(int n);
    void setRightImage(int n);
    void handleRecord(bool on);
    void doVUChange();
    void updateVUControls();
    void setLeftFontColor(int deck);
    void setRightFontColor(int deck);
    void meterModeChange(int mode);
    void setPlaybackSpeed(bool on);
    void postInitialize(IMemAPI* model);
    void languageChange();

signals:
    void updateLeftView(int);
    void updateRightView(int);

private:
    void init();
    void colourLabels(std::initializer_list<const char*> labels, int deck);

    bool m_vuAdjust = false;
    int m_record = 0;
    int m_leftDeck = 1, m_rightDeck = 1;
};
