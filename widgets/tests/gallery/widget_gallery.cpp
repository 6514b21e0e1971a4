// The widget gallery: one of each control of the widget library, bound to
// console parameters of the real model and drawn from the editor's images,
// written as one PNG per state (values low, middle and high, pressed,
// disabled, the open popup list) into the folder given on the command line.
// Fails when a control does not bind, an image is missing or a file cannot
// be written.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <cstdio>

#include "platform/memapi/memapi.h"
#include "tests/support/recording_memapi.h"
#include "utilities/utl_helpers.h"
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
#include "widgets/tests/gallery/display_gallery.h"

namespace {

constexpr int kChannelIndex = 0;
int g_failures = 0;

void fail(const QString& what)
{
    std::fprintf(stderr, "widget_gallery: %s\n", qPrintable(what));
    ++g_failures;
}

QPixmap image(const char* name)
{
    const QPixmap pm = NS_Utilities::loadPixmap(QString::fromLatin1(name));
    if (pm.isNull())
        fail(QStringLiteral("image %1 is missing").arg(QLatin1String(name)));
    return pm;
}

// A caption under each control.
QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(7);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #9aa4b0"));
    l->move(x, y);
    return l;
}

struct Gallery {
    RecordingMemAPI::Ptr model = RecordingMemAPI::create();
    QWidget window;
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

    void build()
    {
        window.setFixedSize(420, 220);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(40, 42, 50));
        pal.setColor(QPalette::WindowText, QColor(220, 224, 230));
        window.setPalette(pal);

        eqGain = new CDial_qarn3(&window, "eqGain");
        eqGain->setCombinedImage(image("qarn_slch_knob_eq_61.png"));
        eqGain->setnSubImages(61);
        eqGain->setTableId(-5); // tenths of a dB
        eqGain->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
        eqGain->move(16, 16);
        caption(&window, QStringLiteral("EQ1 gain"), 10, 44);
        gainText = new CLabelDisplay_qarn3(&window, "gainText");
        gainText->setcombinedImage(image("qarn_slch_txtbox_m.png"));
        gainText->setGeometry(2, 58, 55, 9);
        QObject::connect(eqGain, &CDial_qarn3::textualValueChange, gainText, &CLabelDisplay_qarn3::setText);

        pan = new CDial_qarn3(&window, "pan");
        pan->setCombinedImage(image("qarn_slch_knob_pan_61.png"));
        pan->setnSubImages(61);
        pan->setNamedAddress(QStringLiteral("FEkInputPan/kChannelPan"));
        pan->move(76, 16);
        caption(&window, QStringLiteral("pan"), 80, 44);

        auto* scale = new QLabel(&window);
        scale->setPixmap(image("qarn_slch_bak_slider.png"));
        scale->setGeometry(360, 10, 49, 147);
        fader = new CFader_qarn3(&window);
        fader->setThumbImage(image("qarn_slch_knob_fader.png"));
        fader->setnSubImages(1);
        fader->setFlipValues(true);
        fader->setTableId(3);
        fader->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
        fader->setGeometry(378, 10, 12, 147);
        faderText = new CLabelDisplay_qarn3(&window, "faderText");
        faderText->setcombinedImage(image("qarn_slch_txtbox_m.png"));
        faderText->setGeometry(357, 162, 55, 9);
        QObject::connect(fader, &CFader_qarn3::textualValueChange, faderText, &CLabelDisplay_qarn3::setText);
        caption(&window, QStringLiteral("fader"), 372, 174);

        // Strips of on, off and a third frame: pressed, or disabled for the lastdisabled images.
        auto button = [&](const char* objectName, const char* picture, const char* address, int x, int y,
                          bool disabledFrame) {
            auto* b = new COnOffButton_qarn3(&window, objectName);
            b->setCombinedImage(image(picture));
            b->setnSubImages(3);
            b->setHasDisableImage(disabledFrame);
            b->setNamedAddress(QString::fromLatin1(address));
            b->move(x, y);
            return b;
        };
        on = button("on", "qarn_slch_btn_on.png", "FEkInputOn/kChannelOn", 140, 16, true);
        phase = button("phase", "qarn_slch_btn_phase.png", "FEkInputPhase/kPhase", 172, 16, true);
        cue = button("cue", "qarn_slch_btn_fader_cue.png", "FEkInputEQ/kEQOn", 204, 16, false);
        caption(&window, QStringLiteral("on / phase / EQ on"), 140, 36);

        eqType = new CPopup_qarn3(&window);
        eqType->setLabels(QStringLiteral("PEAK;SHELF"));
        eqType->setColumnsCount(2);
        eqType->setLabelSize(QSize(44, 14));
        eqType->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1Type"));
        eqType->setGeometry(140, 58, 60, 14);
        QPalette popupPalette = eqType->palette();
        popupPalette.setColor(QPalette::Button, QColor(24, 26, 32));
        eqType->setPalette(popupPalette);
        caption(&window, QStringLiteral("EQ1 type"), 206, 58);

        panMode = new StateDisplayWidget_qarn3(&window);
        panMode->setCombinedImage(image("qarn_slch_txt_pan_balance.png"));
        panMode->setnSubImages(3);
        panMode->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
        panMode->move(140, 90);
        caption(&window, QStringLiteral("state of the attenuator"), 196, 90);

        sendCaption = new CPixmapSwitcher_qarn3(&window, "sends");
        sendCaption->setCombinedImage(image("qarn_slch_txt_mix_matrix.png"));
        sendCaption->setnSubImages(3);
        sendCaption->move(10, 205);

        name = new CNameEditor_qarn3(&window, "name");
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        name->setText(QStringLiteral("  Kick In  "));
        name->setGeometry(10, 120, 100, 18);

        const char* strips[] = {"qarn_slch_btn_st.png", "qarn_slch_btn_mono.png", "qarn_slch_btn_lcr_s.png"};
        for (int i = 0; i < 3; ++i) {
            att[i] = new CRadioButton_qarn3(&window);
            att[i]->setCombinedImage(image(strips[i]));
            att[i]->setnSubImages(3);
            att[i]->setOnValue(i);
            att[i]->setNamedAddress(QStringLiteral("FEkInputAttenuator/kAtt"));
            att[i]->setGeometry(140 + 28 * i, 120, 24, 11);
        }
        caption(&window, QStringLiteral("attenuator 0 / 1 / 2"), 140, 134);

        tabs = new CTabWidget_qarn3(&window, "tabs");
        tabs->addTab(new QWidget, QStringLiteral("EQ"));
        tabs->addTab(new QWidget, QStringLiteral("DYN"));
        tabs->setGeometry(10, 160, 200, 40);

        window.show();
        model->MAPI_connectWidgetTree(&window, kChannelIndex);
        QCoreApplication::processEvents();
        for (TMemProxy_qarn3* p : std::initializer_list<TMemProxy_qarn3*> {eqGain, pan, fader, on, phase, cue, eqType,
                                                                           panMode, att[0], att[1], att[2]})
            if (!p->memAPIReady())
                fail(QStringLiteral("%1 did not bind").arg(p->namedAddress()));
    }

    // Sets every bound parameter to the value at fraction t of its range.
    void setValues(double t)
    {
        for (TMemProxy_qarn3* p :
             std::initializer_list<TMemProxy_qarn3*> {eqGain, pan, fader, on, phase, cue, eqType, att[0]}) {
            const short e = p->boundElement(), par = p->boundParameter(), ch = p->boundChannel();
            const int lo = model->MAPI_getMinimum(e, par, ch, nullptr);
            const int hi = model->MAPI_getMaximum(e, par, ch, nullptr);
            int v = lo + int((hi - lo) * t + 0.5);
            if (p == att[0])
                v = int(t * 2 + 0.5);
            model->MAPI_setValue(e, par, ch, v, MAPI_ALL_CLIENTS, 0);
        }
        model->servicePendingChanges();
        QCoreApplication::processEvents();
        sendCaption->setCurrentImage(int(t * 2 + 0.5));
        QCoreApplication::processEvents();
    }

    void write(const QDir& dir, const QString& state, QWidget* w)
    {
        QCoreApplication::processEvents();
        const QString file = dir.filePath(QStringLiteral("gallery-%1.png").arg(state));
        const QImage picture = w->grab().toImage().scaled(w->size() * 2);
        if (!picture.save(file))
            fail(QStringLiteral("cannot write %1").arg(file));
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir dir;
    if (!dir.mkpath(out)) {
        std::fprintf(stderr, "widget_gallery: cannot create %s\n", qPrintable(out));
        return 1;
    }
    dir.setPath(out);
    {
        Gallery g;
        if (!g.model->model()) {
            std::fprintf(stderr, "widget_gallery: the console model was not built\n");
            return 1;
        }
        g.model->MAPI_task(nullptr)->setPaused(true);
        g.build();
        g.write(dir, QStringLiteral("bound"), &g.window);
        g.setValues(0.0);
        g.write(dir, QStringLiteral("values-low"), &g.window);
        g.setValues(0.5);
        g.write(dir, QStringLiteral("values-mid"), &g.window);
        g.setValues(1.0);
        g.write(dir, QStringLiteral("values-high"), &g.window);
        if (!g.on->isChecked() || g.fader->value() != g.fader->maxValue())
            fail(QStringLiteral("the controls did not follow the model"));

        // Pressed: the buttons held down (their pressed image), a radio in its tracking look.
        for (COnOffButton_qarn3* b : {g.on, g.phase, g.cue})
            QTest::mousePress(b, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mousePress(g.att[1], Qt::LeftButton, {}, QPoint(3, 3));
        g.write(dir, QStringLiteral("pressed"), &g.window);
        for (COnOffButton_qarn3* b : {g.on, g.phase, g.cue})
            QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(3, 3));
        QTest::mouseRelease(g.att[1], Qt::LeftButton, {}, QPoint(3, 3));
        QTest::qWait(150);

        for (QWidget* w : g.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->setEnabled(false);
        g.write(dir, QStringLiteral("disabled"), &g.window);
        for (QWidget* w : g.window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            w->setEnabled(true);

        g.eqType->dynamicPopup();
        if (CPopupItem* list = g.eqType->PopupItem())
            g.write(dir, QStringLiteral("popup-list"), list);
        else
            fail(QStringLiteral("the popup list did not open"));
        g.eqType->cancel();
    }
    g_failures += writeDisplayGallery(dir);
    QCoreApplication::processEvents();
    if (g_failures == 0)
        std::printf("widget_gallery: PNGs written to %s\n", qPrintable(dir.absolutePath()));
    return g_failures == 0 ? 0 : 1;
}
