/*
 * Builds one window of curves, meters, a panner and EQ and reverb graphs, drives it through three
 * settings, and reports a display that draws next to nothing or looks the same throughout.
 * addDisplayGalleryEntries() runs it: build() creates and binds the displays, setting() writes
 * values and delivers them, and the picture of the window is cut into one part per display.
 * checkDisplays() compares the parts once the settings are all shot. Failures gather in
 * g_displayFailures, reset at the start and passed to the gallery at the end.
 */
#include "widgets/tests/gallery/gallery.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <cstdio>

#include "platform/memapi/memapi.h"
#include "tests/support/recording_memapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/displays/curves/wdg_comp_curve.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/curves/wdg_gate_curve.h"
#include "widgets/displays/curves/wdg_geq_curve.h"
#include "widgets/displays/meters/wdg_meter.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"
#include "widgets/displays/panner/wdg_surround.h"
#include "widgets/displays/reverb/wdg_reverb_graph.h"
#include "widgets/displays/reverb/wdg_reverb_knob.h"
#include "widgets/displays/visualeq/wdg_veq_graph.h"

namespace {

int g_displayFailures = 0;

// Prints the text at once and keeps only a count, so the gallery later learns how many failures
// there were while the reasons stand on stderr alone.
void fail(const QString& what)
{
    std::fprintf(stderr, "widget_gallery (displays): %s\n", qPrintable(what));
    ++g_displayFailures;
}

QPixmap image(const char* name)
{
    const QPixmap pm = NS_Utilities::loadPixmap(QString::fromLatin1(name));
    if (pm.isNull())
        fail(QStringLiteral("image %1 is missing").arg(QLatin1String(name)));
    return pm;
}

// One frame of a strip of frames stacked vertically.
QPixmap frame(const QPixmap& strip, int frames, int index)
{
    // The division drops a remainder: a strip 100 high with 9 frames gives 11 rows a frame and its
    // last row is never used. index runs from 0 to frames - 1.
    const int h = strip.height() / frames;
    return strip.copy(0, h * index, strip.width(), h);
}

// The parent owns the label. It is not shown here, so captions have to be made before their window
// is shown, as build() does; a child added to a visible window stays hidden.
void caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPointSize(7);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #9aa4b0"));
    l->move(x, y);
}

void feed(TMemProxy_qarn3* meter, int level, int peak)
{
    // Each number is split into two parts of seven bits, the high part first: 93 becomes 0, 93 and
    // 300 would become 2, 44. What setting() feeds stays below 128, so its high bytes are 0.
    const quint8 data[4] = {quint8(level / 128), quint8(level % 128), quint8(peak / 128), quint8(peak % 128)};
    meter->process(data, kProcessValueChanged, 0);
}

// Element and parameter numbers of the settings.
constexpr short kInputDynamics1 = 54, kInputDynamics2 = 57, kInputEQ = 60, kInputHPF = 59, kGEQ = 126;
// build() binds by name while setting() writes by these numbers, so an element changed in one
// place has to be changed in the other as well.
constexpr short kRackMount = 125, kEffect = 127;
// The effect type parameter; the hall, room and plate of the reverb graph, run on effect unit 2.
constexpr short kEffectTypeParam = 10, kReverbUnit = 1;
constexpr int kReverbEffectTypes[] = {58, 59, 60};
constexpr short kDynaType = 1, kDynaRange = 10, kDynaRatio = 13, kDynaGain = 14, kDynaKnee = 15, kDynaThreshold = 16;

// The window owns the displays as its children. Members are destroyed in reverse order, so with
// model declared before window the displays go while this struct still holds the model they are
// bound to.
struct DisplayGallery {
    RecordingMemAPI::Ptr model = RecordingMemAPI::create();
    QWidget window;
    CCompCurve_qarn3* comp = nullptr;
    CGateCurve_qarn3* gate = nullptr;
    CEqCurve_qarn3* eq = nullptr;
    CSurround_qarn3* surround = nullptr;
    CMeter_qarn3* level = nullptr;
    CMeter_qarn3* gr = nullptr;
    CMeter_qarn3* sigma = nullptr;
    CThresholdMeter_qarn3* gateLamp = nullptr;
    CThresholdMeter_qarn3* compLamp = nullptr;
    CPixmapMeter_qarn3* steps = nullptr;
    CGEQCurve_qarn3* geq = nullptr;
    CVEQGraph_qarn3* veq = nullptr;
    CReverbGraph_qarn3* reverb = nullptr;

    void build()
    {
        // Positions are absolute: the reverb graph reaches x 1044 and y 682, with its caption at
        // 684. A display placed beyond this size would be cut off in the shot.
        window.setFixedSize(1060, 700);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(40, 42, 50));
        pal.setColor(QPalette::WindowText, QColor(220, 224, 230));
        window.setPalette(pal);

        comp = new CCompCurve_qarn3(&window);
        setPaletteBackgroundPixmap(comp, image("qarn_slch_grph_dynamics.png"));
        comp->setGeometry(10, 10, 90, 90);
        comp->setNamedAddress(QStringLiteral("FEkInputDynamics2/kDynaThreshold"));
        caption(&window, QStringLiteral("compressor curve"), 10, 102);

        gate = new CGateCurve_qarn3(&window);
        gate->setPixmap(image("qarn_slch_grph_dynamics.png"));
        gate->setGeometry(110, 10, 90, 90);
        gate->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
        caption(&window, QStringLiteral("gate curve"), 110, 102);

        eq = new CEqCurve_qarn3(&window);
        eq->setPixmap(image("qarn_slch_grph_eq.png"));
        eq->setHandleImage(image("qarn_slch_bal_eq.png"));
        eq->setnHandleImages(9);
        eq->setGeometry(210, 10, 192, 178);
        eq->setNamedAddress(QStringLiteral("FEkInputEQ"));
        caption(&window, QStringLiteral("EQ curve"), 210, 190);

        surround = new CSurround_qarn3(&window);
        surround->setPixmapBgnd(image("qarn_slch_grph_dynamics.png"));
        surround->setPixmapMain(frame(image("qarn_slch_bal_eq.png"), 9, 0));
        surround->setGhosts(3);
        surround->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
        surround->move(412, 10);
        caption(&window, QStringLiteral("surround panner"), 412, 102);

        level = new CMeter_qarn3(&window);
        level->setMeterBgndImage(image("qarn_metr_lmt_off.png"));
        level->setMeterImage(image("qarn_metr_lmt_on.png"));
        level->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInPreFader"));
        level->move(520, 10);
        gr = new CMeter_qarn3(&window);
        gr->setMeterSelector(CMeter_qarn3::eMtr_GR_SelCh);
        gr->setMeterBgndImage(image("qarn_slch_lmt_dyna_gr_off.png").copy(1, 1, 3, 69));
        gr->setMeterImage(image("qarn_slch_lmt_dyna_gr_on_comp.png"));
        gr->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN1GR"));
        gr->move(536, 10);
        sigma = new CMeter_qarn3(&window);
        sigma->setMeterSelector(CMeter_qarn3::eMtr_Sigma);
        sigma->setMeterBgndImage(image("qarn_slch_lmt_fader_level_off_sigma.png").copy(1, 1, 6, 5));
        sigma->setMeterImage(image("qarn_slch_lmt_fader_level_on_sigma.png"));
        sigma->setNamedAddress(QStringLiteral("FEkMeterInputSigma/kMeterInPreFader"));
        sigma->move(548, 10);
        caption(&window, QStringLiteral("level / GR / signal"), 510, 150);

        // The two lamps get no address: setting() picks their frame by hand, and the bind check
        // below leaves them out.
        gateLamp = new CThresholdMeter_qarn3(&window);
        gateLamp->setCombinedImage(image("qarn_over_lmt_gate.png"));
        gateLamp->setnSubImages(4);
        gateLamp->adjustParams();
        gateLamp->move(580, 10);
        compLamp = new CThresholdMeter_qarn3(&window);
        compLamp->setCombinedImage(image("qarn_over_lmt_comp.png"));
        compLamp->setnSubImages(7);
        compLamp->adjustParams();
        compLamp->move(580, 30);
        caption(&window, QStringLiteral("gate / comp lamps"), 580, 44);

        steps = new CPixmapMeter_qarn3(&window);
        steps->setCombinedImage(image("qarn_keseq_VEQLevelMeter_L.png"));
        steps->setnSubImages(12);
        // Eleven bounds part the levels into twelve ranges, one for each frame of the strip, so
        // the two counts have to change together.
        steps->setBoundList(QStringLiteral("10;20;30;40;48;56;64;72;80;100;120"));
        steps->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInPreFader"));
        steps->move(640, 10);
        caption(&window, QStringLiteral("step meter"), 630, 90);

        geq = new CGEQCurve_qarn3(&window);
        setPaletteBackgroundPixmap(geq, image("qarn_31b_bak_graph.png"));
        QPalette gp = geq->palette();
        gp.setColor(QPalette::WindowText, QColor(149, 187, 244));
        geq->setPalette(gp);
        geq->setGeometry(10, 210, 571, 81);
        geq->setNamedAddress(QStringLiteral("FEkGEQ/kGEQGainL1"));
        caption(&window, QStringLiteral("graphic EQ curve"), 10, 293);

        veq = new CVEQGraph_qarn3(&window);
        veq->setPixmap(image("qarn_keseq_VEQGraphbackground.png"));
        veq->setGeometry(10, 310, 512, 179);
        veq->setNamedAddress(QStringLiteral("FEkEffect/"));
        caption(&window, QStringLiteral("visual EQ graph"), 10, 492);

        reverb = new CReverbGraph_qarn3(&window);
        reverb->setGeometry(540, 310, 504, 372);
        reverb->setNamedAddress(QStringLiteral("FEkEffect/"));
        caption(&window, QStringLiteral("reverb graph"), 540, 684);

        window.show();
        // Binds the whole tree at index 0, the reverb graph included; the next call then binds
        // that graph again, to its own unit. In the other order it would end up at index 0 beside
        // the visual EQ.
        model->MAPI_connectWidgetTree(&window, 0);
        // The reverb graph shows an effect unit of its own, which runs the reverb.
        model->MAPI_connectWidgetTree(reverb, kReverbUnit);
        QCoreApplication::processEvents();
        for (TMemProxy_qarn3* p :
             std::initializer_list<TMemProxy_qarn3*> {comp, gate, eq, surround, level, gr, steps, geq, veq, reverb})
            if (!p->memAPIReady())
                fail(QStringLiteral("%1 did not bind").arg(p->namedAddress()));
    }

    void set(short element, short parameter, int value, short channel = 0)
    {
        // The model takes the channel before the value, while set() takes it last so that it can
        // default to 0. The displays follow when the pending changes are serviced, not here.
        model->MAPI_setValue(element, parameter, channel, value, MAPI_ALL_CLIENTS, 0);
    }
    // Turns a fraction of a parameter's range into a raw value, rounded to the nearest step: for a
    // range of -10 to 10, 0.75 gives -10 + int(15.5) = 5. Adding the minimum after the cast keeps
    // the rounding right for negative values.
    int rawAt(short parameter, double t) const
    {
        const int lo = model->MAPI_getMinimum(kEffect, parameter, 0, nullptr);
        const int hi = model->MAPI_getMaximum(kEffect, parameter, 0, nullptr);
        return lo + int((hi - lo) * t + 0.5);
    }

    // Setting 0, 1 or 2 of every display.
    void setting(int s)
    {
        // s indexes this table and kReverbEffectTypes unchecked, so it has to be 0, 1 or 2.
        static const int compTypes[] = {2, 3, 4}; // compressor, expander, compander
        set(kInputDynamics2, kDynaType, compTypes[s]);
        set(kInputDynamics2, kDynaThreshold, -100 - 150 * s);
        set(kInputDynamics2, kDynaRatio, 4 + 4 * s);
        set(kInputDynamics2, kDynaGain, 30 * s);
        set(kInputDynamics2, kDynaKnee, s);
        set(kInputDynamics1, kDynaType, s == 1 ? 1 : 0); // gate, ducking
        set(kInputDynamics1, kDynaThreshold, -500 + 150 * s);
        set(kInputDynamics1, kDynaRange, -20 - 15 * s);

        // EQ: all bells, bells boosted and cut, shelves and the high-pass.
        set(kInputEQ, 1, s == 1 ? 1 : 0);
        set(kInputEQ, 3, s == 2 ? 1 : 0);
        set(kInputEQ, 4, s == 2 ? 1 : 0);
        // Each band writes three parameters in a stride of four: band 1 writes 8, 9 and 10, band 4
        // writes 20, 21 and 22. After setting 0 odd bands get 120 and even ones -90.
        for (int b = 1; b <= 4; ++b) {
            set(kInputEQ, short(3 + 4 * b + 1), 10 + 8 * b);
            set(kInputEQ, short(3 + 4 * b + 2), 10 + 28 * b);
            set(kInputEQ, short(3 + 4 * b + 3), s == 0 ? 0 : (b % 2 ? 120 : -90));
        }
        set(kInputHPF, 0, s == 2 ? 1 : 0);
        set(kInputHPF, 1, 20);

        surround->setXY(s == 0 ? 0 : -30 * s, s == 0 ? 0 : 20 * s - 50);

        set(kRackMount, 0, 1);
        // Setting 1 makes a saw from -80 to 120 in steps of 40 that repeats after six bands.
        // Setting 2 scatters cuts: i = 4 gives -148 and i = 5 gives -35.
        for (int i = 0; i < 31; ++i)
            set(kGEQ, short(9 + i), s == 0 ? 0 : (s == 1 ? (i % 6 - 2) * 40 : -((i * 37) % 150)));
        set(kGEQ, 3, s == 2 ? 3 : 0);

        // Visual EQ: flat, then bands on with boosts and cuts.
        for (int b = 0; b < 6; ++b) {
            // Four parameters a band, counted from 11: b = 2 starts at 19 and has its frequency at
            // 20, gain at 21 and on switch at 22.
            const short first = short(11 + 4 * b);
            set(kEffect, short(first + 3), rawAt(short(first + 3), s == 0 ? 0.0 : 1.0)); // on
            set(kEffect, short(first + 1), 32 + 16 * b); // frequency index
            set(kEffect, short(first + 2), rawAt(short(first + 2), s == 0 ? 0.5 : (b % 2 ? 0.75 : 0.3)));
            // The two outer bands are left out because their first parameter, 11 or 31, chooses a
            // filter type; it is set by number after the loop.
            if (b >= 1 && b <= 4)
                set(kEffect, first, rawAt(first, 0.3));
        }
        // Band 1 a high-pass filter and band 6 a second-order shelf in the third setting, shelves otherwise.
        set(kEffect, 11, s == 2 ? 0 : 2);
        set(kEffect, 31, s == 2 ? 3 : 2);
        // The model's task is paused, so this call is what brings the writes to the displays. The
        // events that follow from it run before the reverb is touched.
        model->servicePendingChanges();
        QCoreApplication::processEvents();

        const CReverbGraph_qarn3::revType type =
            s == 0 ? CReverbGraph_qarn3::Large_Hall
                   : (s == 1 ? CReverbGraph_qarn3::Warm_Room : CReverbGraph_qarn3::Plate_1);
        // The graph is told its type directly and its unit gets the matching number. That write is
        // delivered before the knobs move, so what the graph does on hearing of it comes before
        // the preset values, not after them.
        reverb->setReverbType(type);
        set(kEffect, kEffectTypeParam, kReverbEffectTypes[s], kReverbUnit);
        model->servicePendingChanges();
        QCoreApplication::processEvents();
        // The unit holds the preset of its type, written as a drag of each knob writes it.
        for (ReverbKnob* k : reverb->knobs())
            k->setValue(CReverbGraph_qarn3::kPresets[type].values[k->kind()]);
        model->servicePendingChanges();
        QCoreApplication::processEvents();
        reverb->SetParameter(NS_Displays::kReverbKindDiffusion, 3 + 3 * s);
        const QPixmap grid = image("qarn_revb_ReverbGrid1.png");
        // The zoom is read after the preset has been set, and it picks one of nine grid frames, so
        // it has to be 0 to 8.
        reverb->setBackgroundPixmap(frame(grid, 9, reverb->zoom()));

        for (CMeter_qarn3* m : {level, gr, sigma})
            m->onlineChange(true);
        feed(level, s == 0 ? 0 : 60 + 33 * s, 127);
        feed(gr, s == 0 ? 127 : 90 + 15 * s, 0);
        feed(sigma, s == 0 ? 0 : 127, 0);
        feed(steps, 30 * s + 20, 0);
        gateLamp->setCurrentImage(s + 1);
        compLamp->setCurrentImage(2 * s);
        QCoreApplication::processEvents();
    }

    // The displays whose pictures are checked, by their captions.
    QList<std::pair<QWidget*, QString>> displays() const
    {
        // The order gives the second index of the pictures, so the shot loop and the final check
        // both rely on it. The gain reduction and signal meters and the two lamps appear in the
        // shots without a check of their own.
        return {{comp, QStringLiteral("compressor curve")}, {gate, QStringLiteral("gate curve")},
                {eq, QStringLiteral("EQ curve")},           {surround, QStringLiteral("surround panner")},
                {level, QStringLiteral("level meter")},     {steps, QStringLiteral("step meter")},
                {geq, QStringLiteral("graphic EQ curve")},  {veq, QStringLiteral("visual EQ graph")},
                {reverb, QStringLiteral("reverb graph")}};
    }
};

// A display that draws nothing shows a plain box (or what the picture's
// memory held); one that draws only its background shows the same whatever
// the model holds. Each display must show some colours in every setting and
// differ between settings.
void checkDisplays(const QList<std::pair<QWidget*, QString>>& displays, const QList<QList<QImage>>& pictures)
{
    constexpr int kFewestColours = 4;
    for (qsizetype d = 0; d < displays.size(); ++d) {
        bool changes = false;
        for (qsizetype s = 0; s < pictures.size(); ++s) {
            const QImage& picture = pictures[s][d];
            QSet<QRgb> colours;
            for (int y = 0; y < picture.height() && colours.size() < kFewestColours; ++y)
                for (int x = 0; x < picture.width() && colours.size() < kFewestColours; ++x)
                    colours.insert(picture.pixel(x, y) | 0xFF000000u);
            if (colours.size() < kFewestColours)
                fail(QStringLiteral("the %1 draws nothing in setting %2").arg(displays[d].second).arg(s));
            // Setting 0 is the yardstick, and compared with itself it never counts as a change.
            // One later setting that differs from it is enough, even if the two later ones look
            // alike.
            changes = changes || picture != pictures[0][d];
        }
        if (!changes)
            fail(QStringLiteral("the %1 draws the same in every setting").arg(displays[d].second));
    }
}

} // namespace

// The displays as a group of the gallery: their own panels and model, shot
// as the gallery shoots every control, into the group's folder.
void addDisplayGalleryEntries(Gallery& gallery)
{
    g_displayFailures = 0;
    DisplayGallery g;
    if (!g.model->model()) {
        gallery.fail(QStringLiteral("the console model was not built"));
        return;
    }
    // With the task paused, changes reach the displays when setting() asks for them, so a picture
    // does not depend on timing.
    g.model->MAPI_task(nullptr)->setPaused(true);
    g.build();
    const char* names[] = {"flat", "boost", "shelves"};
    QList<QList<QImage>> pictures;
    for (int s = 0; s < 3; ++s) {
        g.setting(s);
        const QImage picture = gallery.shot(QString::fromLatin1(names[s]), &g.window);
        // Each display as the picture shows it.
        QList<QImage> shown;
        for (const auto& display : g.displays()) {
            // The picture is twice the window's size, so place and size are scaled alike: the
            // visual EQ at (10, 310), 512 by 179, is cut out at (20, 620), 1024 by 358.
            const QRect box(display.first->mapTo(&g.window, QPoint(0, 0)), display.first->size());
            shown << picture.copy(QRect(box.topLeft() * Gallery::kShotScale, box.size() * Gallery::kShotScale));
        }
        pictures << shown;
    }
    checkDisplays(g.displays(), pictures);
    QCoreApplication::processEvents();
    // One gallery failure for each one counted here keeps the gallery's total right; the texts
    // themselves were already printed.
    for (int i = 0; i < g_displayFailures; ++i)
        gallery.fail(QStringLiteral("a display failed"));
}
