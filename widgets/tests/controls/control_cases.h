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

struct DialCase {
    using Control = CDial_qarn3;
    static constexpr const char* kAddress = "FEkInputEQ/kEQ1G";
    static Control* make(QWidget* parent)
    {
        auto* c = new CDial_qarn3(parent, "eqGain");
        c->setNamedAddress(QString::fromLatin1(kAddress));
        return c;
    }
    // One key step up.
    static int userEdit(Control* c)
    {
        const int expected = c->value() + 1;
        QTest::keyClick(c, Qt::Key_Up);
        return expected;
    }
    static bool shows(Control* c, int v) { return c->value() == v; }
    // Values other than the default (0) that the control can show.
    static int valueA() { return 30; }
    static int valueB() { return -60; }
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = true;
};

struct OnOffCase {
    using Control = COnOffButton_qarn3;
    static constexpr const char* kAddress = "FEkInputOn/kChannelOn";
    static Control* make(QWidget* parent)
    {
        auto* c = new COnOffButton_qarn3(parent, "channelOn");
        c->resize(24, 11);
        c->setNamedAddress(QString::fromLatin1(kAddress));
        return c;
    }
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
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = true;
};

struct PopupCase {
    using Control = CPopup_qarn3;
    static constexpr const char* kAddress = "FEkInputHA/kHAGain";
    static Control* make(QWidget* parent)
    {
        auto* c = new CPopup_qarn3(parent, "gain");
        c->resize(40, 14);
        c->setLabels(QStringLiteral("0;1;2;3;4;5;6;7"));
        c->setNamedAddress(QString::fromLatin1(kAddress));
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
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = true;
};

struct FaderCase {
    using Control = CFader_qarn3;
    static constexpr const char* kAddress = "FEkInputFader/kFader";
    static Control* make(QWidget* parent)
    {
        auto* c = new CFader_qarn3(parent, "fader");
        c->resize(12, 147);
        c->setFlipValues(true);
        c->setNamedAddress(QString::fromLatin1(kAddress));
        return c;
    }
    // One key step up.
    static int userEdit(Control* c)
    {
        const int expected = c->value() + 1;
        QTest::keyClick(c, Qt::Key_Up);
        return expected;
    }
    static bool shows(Control* c, int v) { return c->value() == v; }
    static int valueA() { return 300; }
    static int valueB() { return 700; }
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = true;
};

// One button of a selector on the attenuator: it stands for the value 9.
struct RadioCase {
    using Control = CRadioButton_qarn3;
    static constexpr const char* kAddress = "FEkInputAttenuator/kAtt";
    static constexpr int kOnValue = 9;
    static Control* make(QWidget* parent)
    {
        auto* c = new CRadioButton_qarn3(parent, "att9");
        c->resize(20, 20);
        c->setOnValue(kOnValue);
        c->setNamedAddress(QString::fromLatin1(kAddress));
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
    static constexpr bool kServesEdits = true;
    static constexpr bool kWritesEveryValue = false;
};

// A display: it writes only through setValueFromData, the window's call.
struct StateDisplayCase {
    using Control = StateDisplayWidget_qarn3;
    static constexpr const char* kAddress = "FEkInputAttenuator/kAtt";
    static Control* make(QWidget* parent)
    {
        auto* c = new StateDisplayWidget_qarn3(parent, "state");
        c->setnSubImages(4);
        c->setNamedAddress(QString::fromLatin1(kAddress));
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
