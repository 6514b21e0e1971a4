// The first group of the widget gallery: knobs, fader, on/off buttons, the
// popup and its list, value labels, state display, pixmap switcher, name
// editor, radio buttons and tab widget, in one panel: bound, at low, middle
// and high values, pressed, disabled, and the open popup list.

#include <QLabel>
#include <QTest>

#include "platform/memapi/memapi.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/controls/wdg_tab_widget.h"
#include "widgets/tests/gallery/gallery.h"

namespace {

constexpr int kChannelIndex = 0;

// Only points at its widgets: they are children of window, which the gallery owns. The struct can
// therefore go out of scope at the end of the group while the panel lives on.
struct ControlsPanel {
    QWidget* window = nullptr;
    CDial_qarn3* eqGain = nullptr;
    CDial_qarn3* pan = nullptr;
    CFader_qarn3* fader = nullptr;
    COnOffButton_qarn3* on = nullptr;
    COnOffButton_qarn3* phase = nullptr;
    COnOffButton_qarn3* cue = nullptr;
    CPopup_qarn3* eqType = nullptr;
    CLabelDisplay_qarn3* gainText = nullptr;
    CLabelDisplay_qarn3* faderText = nullptr;
    StateDisplayWidget_qarn3* panMode = nullptr;
    CPixmapSwitcher_qarn3* sendCaption = nullptr;
    CNameEditor_qarn3* name = nullptr;
    CRadioButton_qarn3* att[3] = {};
    CTabWidget_qarn3* tabs = nullptr;

    void build(Gallery& g)
    {
        window = g.panel(QSize(420, 220));
        eqGain = new CDial_qarn3(window, "eqGain");
        eqGain->setCombinedImage(g.image("qarn_slch_knob_eq_61.png"));
        eqGain->setnSubImages(61);
        eqGain->setTableId(-5); // tenths of a dB
        eqGain->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
        eqGain->move(16, 16);
        g.caption(window, QStringLiteral("EQ1 gain"), 10, 44);
        gainText = new CLabelDisplay_qarn3(window, "gainText");
        gainText->setcombinedImage(g.image("qarn_slch_txtbox_m.png"));
        gainText->setGeometry(2, 58, 55, 9);
        // Connected before the panel is bound, so that a text the knob sends while it takes its
        // first value already reaches the label.
        QObject::connect(eqGain, &CDial_qarn3::textualValueChange, gainText, &CLabelDisplay_qarn3::setText);

        pan = new CDial_qarn3(window, "pan");
        pan->setCombinedImage(g.image("qarn_slch_knob_pan_61.png"));
        pan->setnSubImages(61);
        pan->setNamedAddress(QStringLiteral("FEkInputPan/kChannelPan"));
        pan->move(76, 16);
        g.caption(window, QStringLiteral("pan"), 80, 44);

        // Made before the fader on purpose of stacking: later children of one parent lie on top,
        // so the thumb is drawn over the scale. Both have the same top and height.
        auto* scale = new QLabel(window);
        scale->setPixmap(g.image("qarn_slch_bak_slider.png"));
        scale->setGeometry(360, 10, 49, 147);
        fader = new CFader_qarn3(window);
        fader->setThumbImage(g.image("qarn_slch_knob_fader.png"));
        fader->setnSubImages(1);
        fader->setFlipValues(true);
        fader->setTableId(3);
        fader->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
        fader->setGeometry(378, 10, 12, 147);
        faderText = new CLabelDisplay_qarn3(window, "faderText");
        faderText->setcombinedImage(g.image("qarn_slch_txtbox_m.png"));
        faderText->setGeometry(357, 162, 55, 9);
        QObject::connect(fader, &CFader_qarn3::textualValueChange, faderText, &CLabelDisplay_qarn3::setText);
        g.caption(window, QStringLiteral("fader"), 372, 174);

        // Strips of on, off and a third frame: pressed, or disabled for the lastdisabled images.
        auto button = [&](const char* objectName, const char* picture, const char* address, int x, int y,
                          bool disabledFrame) {
            auto* b = new COnOffButton_qarn3(window, objectName);
            b->setCombinedImage(g.image(picture));
            b->setnSubImages(3);
            b->setHasDisableImage(disabledFrame);
            b->setNamedAddress(QString::fromLatin1(address));
            b->move(x, y);
            return b;
        };
        on = button("on", "qarn_slch_btn_on.png", "FEkInputOn/kChannelOn", 140, 16, true);
        phase = button("phase", "qarn_slch_btn_phase.png", "FEkInputPhase/kPhase", 172, 16, true);
        // Despite its name and picture this button is bound to the EQ's on switch, which is also
        // what the caption says.
        cue = button("cue", "qarn_slch_btn_fader_cue.png", "FEkInputEQ/kEQOn", 204, 16, false);
        g.caption(window, QStringLiteral("on / phase / EQ on"), 140, 36);

        eqType = new CPopup_qarn3(window);
        eqType->setLabels(QStringLiteral("PEAK;SHELF"));
        eqType->setColumnsCount(2);
        eqType->setLabelSize(QSize(44, 14));
        eqType->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1Type"));
        eqType->setGeometry(140, 58, 60, 14);
        QPalette popupPalette = eqType->palette();
        popupPalette.setColor(QPalette::Button, QColor(24, 26, 32));
        eqType->setPalette(popupPalette);
        g.caption(window, QStringLiteral("EQ1 type"), 206, 58);

        // Shows the attenuator parameter, not a pan mode, and shares it with the three radio
        // buttons below. One write to that parameter therefore has to change all four widgets.
        panMode = new StateDisplayWidget_qarn3(window);
        panMode->setCombinedImage(g.image("qarn_slch_txt_pan_balance.png"));
        panMode->setnSubImages(3);
        panMode->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
        panMode->move(140, 90);
        g.caption(window, QStringLiteral("state of the attenuator"), 196, 90);

        // Has no address, so the model never changes it; setValues() picks its frame by hand, and
        // expectBound() leaves it out.
        sendCaption = new CPixmapSwitcher_qarn3(window, "sends");
        sendCaption->setCombinedImage(g.image("qarn_slch_txt_mix_matrix.png"));
        sendCaption->setnSubImages(3);
        sendCaption->move(10, 205);

        name = new CNameEditor_qarn3(window, "name");
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        name->setText(QStringLiteral("  Kick In  "));
        name->setGeometry(10, 120, 100, 18);

        const char* strips[] = {"qarn_slch_btn_st.png", "qarn_slch_btn_mono.png", "qarn_slch_btn_lcr_s.png"};
        for (int i = 0; i < 3; ++i) {
            att[i] = new CRadioButton_qarn3(window);
            att[i]->setCombinedImage(g.image(strips[i]));
            att[i]->setnSubImages(3);
            // The three buttons share one parameter and each stands for one value of it, 0, 1 or
            // 2, so the on values have to differ for a single button to light up.
            att[i]->setOnValue(i);
            att[i]->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
            att[i]->setGeometry(140 + 28 * i, 120, 24, 11);
        }
        g.caption(window, QStringLiteral("attenuator 0 / 1 / 2"), 140, 134);

        tabs = new CTabWidget_qarn3(window, "tabs");
        tabs->addTab(new QWidget, QStringLiteral("EQ"));
        tabs->addTab(new QWidget, QStringLiteral("DYN"));
        tabs->setGeometry(10, 160, 200, 40);

        window->show();
        // The addresses have to be set by now, since binding goes by them. setValues() in turn
        // needs the bound numbers and may run only after this.
        g.bind(window, kChannelIndex);
        g.expectBound({eqGain, pan, fader, on, phase, cue, eqType, panMode, att[0], att[1], att[2]});
    }

    // Sets every bound parameter to the value at fraction t of its range.
    void setValues(Gallery& g, double t)
    {
        // att[0] stands for the attenuator parameter as a whole: the other two radio buttons and
        // the state display are bound to the same one, and writing it again through them would add
        // nothing.
        for (TMemProxy_qarn3* p :
             std::initializer_list<TMemProxy_qarn3*> {eqGain, pan, fader, on, phase, cue, eqType, att[0]}) {
            // Element, parameter and channel are asked of each control, so no numbers have to be
            // kept here in step with the addresses in build().
            const short e = p->boundElement(), par = p->boundParameter(), ch = p->boundChannel();
            const int lo = g.model().MAPI_getMinimum(e, par, ch, nullptr);
            const int hi = g.model().MAPI_getMaximum(e, par, ch, nullptr);
            // Rounds to the nearest step: a range of -180 to 180 gives 0 at t = 0.5, and a switch
            // of 0 to 1 gives int(1.0) = 1, so switches are already on in the middle shot.
            int v = lo + int((hi - lo) * t + 0.5);
            // The radio buttons know only the values 0, 1 and 2, so the parameter's own range is
            // set aside: t of 0, 0.5 and 1 gives 0, 1 and 2, lighting each button once.
            if (p == att[0])
                v = int(t * 2 + 0.5);
            g.model().MAPI_setValue(e, par, ch, v, MAPI_ALL_CLIENTS, 0);
        }
        g.deliver();
        sendCaption->setCurrentImage(int(t * 2 + 0.5));
        QCoreApplication::processEvents();
    }
};

} // namespace

void addControlsGalleryEntries(Gallery& g)
{
    ControlsPanel c;
    c.build(g);
    // Taken before the first write, so it shows the values the model starts with.
    g.shot(QStringLiteral("bound"), c.window);
    c.setValues(g, 0.0);
    g.shot(QStringLiteral("values-low"), c.window);
    c.setValues(g, 0.5);
    g.shot(QStringLiteral("values-mid"), c.window);
    c.setValues(g, 1.0);
    g.shot(QStringLiteral("values-high"), c.window);
    // Relies on setValues() having just written the top of each range: the switch has to be on and
    // the fader at its end. It has to stay ahead of the mouse presses below, which may change the
    // button.
    if (!c.on->isChecked() || c.fader->value() != c.fader->maxValue())
        g.fail(QStringLiteral("the controls did not follow the model"));

    // Pressed: the buttons held down (their pressed image), a radio in its tracking look.
    for (COnOffButton_qarn3* b : {c.on, c.phase, c.cue})
        QTest::mousePress(b, Qt::LeftButton, {}, QPoint(3, 3));
    // The attenuator stands at 2 after the last values, so this is a button that is not the chosen
    // one. The shot has to come before the releases, while the buttons are still held.
    QTest::mousePress(c.att[1], Qt::LeftButton, {}, QPoint(3, 3));
    g.shot(QStringLiteral("pressed"), c.window);
    for (COnOffButton_qarn3* b : {c.on, c.phase, c.cue})
        QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseRelease(c.att[1], Qt::LeftButton, {}, QPoint(3, 3));
    // Keeps the event loop running for 150 ms, so that short timers started by the releases can
    // run out before the next shot.
    QTest::qWait(150);

    // Disabling a widget disables its descendants too, so the direct children are enough. Captions
    // and the fader's scale are among them, and the loop after the shot turns the same set on
    // again for the popup.
    for (QWidget* w : c.window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(false);
    g.shot(QStringLiteral("disabled"), c.window);
    for (QWidget* w : c.window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        w->setEnabled(true);

    // The list is a widget of its own, so it is shot by itself and not as part of the panel. No
    // list after this call counts as a failure, and the group still runs to its end.
    c.eqType->dynamicPopup();
    if (CPopupItem* list = c.eqType->PopupItem())
        g.shot(QStringLiteral("popup-list"), list);
    else
        g.fail(QStringLiteral("the popup list did not open"));
    // Closes the list, so that it does not stay open over the groups that follow.
    c.eqType->cancel();
}
