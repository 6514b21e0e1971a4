#pragma once
// The editors of the second compressor model. VTX has two strips (channel 1
// on parameters 1-6, channel 2 on 7-12) and the link of the pair (parameter
// 13), shown by an LED and a button on each strip; VTXS has one strip for a
// channel pair. A knee button steps its channel's knee 0 -> 1 -> 2 -> 0.
// A new window only shows 0 on its knee and link displays until their
// parameters arrive: opening it writes nothing.

#include "addons/shared/effect/sh_effect_editor.h"

class CVantlerForm_qarn3 : public CEffectModelForm_qarn3 {
    Q_OBJECT
public:
    static constexpr bool kClosesOnUtility = true;
    static constexpr int kWidth = 530;
    static constexpr int kKneeValues = 3;

    CVantlerForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags);

protected:
    // Writes the knee after the one the display shows.
    void stepKnee(const char* display);
    // Writes a value through a state display (only while it is bound).
    void writeThrough(const char* display, int value);
    // The end of construction: the unit, the fixed size, 0 shown on these.
    void initVantler(std::initializer_list<const char*> displays);
};

class VTX : public CVantlerForm_qarn3 {
    Q_OBJECT
public:
    explicit VTX(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

public slots:
    void kneeButtonPushed() { stepKnee("stateDisplayWidget1"); }
    void kneeButton2Pushed() { stepKnee("stateDisplayWidget2"); }
    void updateKneeDisplay2(int n) { writeThrough("stateDisplayWidget2", n); }
    void linkButtonPushed();
};

class VTXS : public CVantlerForm_qarn3 {
    Q_OBJECT
public:
    explicit VTXS(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

public slots:
    void kneeButtonPushed() { stepKnee("stateDisplayWidget"); }
    void updateKneeDisplay(int n) { writeThrough("stateDisplayWidget", n); }
};
