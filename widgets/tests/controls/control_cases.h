#pragma once
// One case per bound control for the conformance suite: the control as a
// form sets it up on a real console address, a user edit through its own
// input path (and the value that edit must write), whether it shows a model
// value, and two values it can show (neither the parameter's default).

#include <QKeyEvent>
#include <QTest>

#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/controls/wdg_state_display.h"

// What every case shares: the control made by name on its address, and by
// default a control that serves edits and writes every value it takes.
template <class C> struct ControlCase {
    using Control = C;
    static C* create(QWidget* parent, const char* name, const char* address, const QSize& size = QSize())
    {
        auto* c = new C(parent, name);
        if (size.isValid())
            c->resize(size);
        c->setNamedAddress(QString::fromLatin1(address));
        return c;
    }
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = true;
};

// A range control: the user edit is one key step up, and it shows its value.
template <class C> struct KeyStepCase : ControlCase<C> {
    static int userEdit(C* c)
    {
        const int expected = c->value() + 1;
        QTest::keyClick(c, Qt::Key_Up);
        return expected;
    }
    static bool shows(C* c, int v) { return c->value() == v; }
};

struct DialCase : KeyStepCase<CDial_qarn3> {
    static constexpr const char* kAddress = "FEkInputEQ/kEQ1G";
    static Control* make(QWidget* parent) { return create(parent, "eqGain", kAddress); }
    // Values other than the default (0) that the control can show.
    static int valueA() { return 30; }
    static int valueB() { return -60; }
};

struct FaderCase : KeyStepCase<CFader_qarn3> {
    static constexpr const char* kAddress = "FEkInputFader/kFader";
    static Control* make(QWidget* parent)
    {
        auto* c = create(parent, "fader", kAddress, QSize(12, 147));
        c->setFlipValues(true);
        return c;
    }
    static int valueA() { return 300; }
    static int valueB() { return 700; }
};

struct OnOffCase : ControlCase<COnOffButton_qarn3> {
    static constexpr const char* kAddress = "FEkInputOn/kChannelOn";
    static Control* make(QWidget* parent) { return create(parent, "channelOn", kAddress, QSize(24, 11)); }
    // A click toggles the button.
    static int userEdit(Control* c)
    {
        const int expected = c->isChecked() ? 0 : 1;
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
        return expected;
    }
    static bool shows(Control* c, int v) { return c->isChecked() == (v == 1); }
    static int valueA() { return 1; }
    static int valueB() { return 1; }
};

struct PopupCase : ControlCase<CPopup_qarn3> {
    static constexpr const char* kAddress = "FEkInputHA/kHAGain";
    static Control* make(QWidget* parent)
    {
        auto* c = create(parent, "gain", kAddress, QSize(40, 14));
        c->setLabels(QStringLiteral("0;1;2;3;4;5;6;7"));
        return c;
    }
    // Opens the list and clicks the next entry.
    static int userEdit(Control* c)
    {
        const int next = c->currentSelection() + 1;
        c->dynamicPopup();
        QTest::mouseClick(c->PopupItem()->label(next), Qt::LeftButton);
        return next + c->valueOffset();
    }
    static bool shows(Control* c, int v) { return c->currentRawSelection() + c->valueOffset() == v; }
    static int valueA() { return 3; }
    static int valueB() { return 5; }
};

// One button of a selector on the attenuator: it stands for the value 9.
struct RadioCase : ControlCase<CRadioButton_qarn3> {
    static constexpr const char* kAddress = "FEkInputAttenuator/kAtt";
    static constexpr int kOnValue = 9;
    static Control* make(QWidget* parent)
    {
        auto* c = create(parent, "att9", kAddress, QSize(20, 20));
        c->setOnValue(kOnValue);
        return c;
    }
    static int userEdit(Control* c)
    {
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, 5));
        return kOnValue;
    }
    static bool shows(Control* c, int v) { return c->isChecked() == (v == kOnValue); }
    static int valueA() { return 4; }
    static int valueB() { return kOnValue; }
    static constexpr bool kWritesEveryValue = false;
};

// A display: it writes only through setValueFromData, the window's call.
struct StateDisplayCase : ControlCase<StateDisplayWidget_qarn3> {
    static constexpr const char* kAddress = "FEkInputAttenuator/kAtt";
    static Control* make(QWidget* parent)
    {
        auto* c = create(parent, "state", kAddress);
        c->setnSubImages(4);
        return c;
    }
    static int userEdit(Control* c)
    {
        c->setValueFromData(2);
        return 2;
    }
    static bool shows(Control* c, int v) { return c->value() == v; }
    static int valueA() { return 3; }
    static int valueB() { return 1; }
    static constexpr bool kServesEdits = false;
    static constexpr bool kWritesEveryValue = false;
};
