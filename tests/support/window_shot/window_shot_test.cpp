// Every window kind of every add-on of the bundle opens against the real
// model, every named address of its controls resolves, and its picture is
// written (build/window-shots/<add-on>-<kind>.png); a window that shows one
// console channel is also written at a channel of every kind
// (<add-on>-<kind>-ch<N>.png). No form may hold a stand-in for a widget
// class it does not know, and every text a window shows at its first values
// (a popup: each of its entries) is whole in its box.

#include "tests/support/qarn_test_app.h"
#include "tests/support/recording_memapi.h"
#include "tests/support/window_shot/ws_window_shot.h"

#include <gtest/gtest.h>

#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/sdk/addon_interface.h"
#include "resources/art/generator/art_font.h"
#include "resources/art/generator/art_manifest.h"
#include "resources/art/generator/art_painter.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/dsp/eq_band_set.h"
#include "widgets/displays/dsp/veq_graph_geometry.h"
#include "widgets/displays/visualeq/wdg_veq_graph.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QFileInfo>
#include <QLabel>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <memory>

namespace {

// One channel of every kind: input, stereo input, mix, matrix, stereo, mono.
const int kChannelOfEveryKind[] = {0, 48, 56, 72, 80, 82};

bool showsAChannel(const QWidget* window) { return window->metaObject()->indexOfProperty("channel") >= 0; }

// The channels to show: one of every kind, or, for a window that shows only
// a few (an effect unit, a rack), every one it names in "channelCount".
QList<int> channelsToShow(const QWidget* window)
{
    const QMetaObject* mo = window->metaObject();
    const int info = mo->indexOfClassInfo("channelCount");
    QList<int> channels;
    if (info < 0) {
        for (int c : kChannelOfEveryKind)
            channels << c;
        return channels;
    }
    for (int c = 0; c < QByteArray(mo->classInfo(info).value()).toInt(); ++c)
        channels << c;
    return channels;
}

// The window's picture is one of a drawn window (see pictureFaults).
void expectDrawn(QWidget* window, const std::string& what)
{
    const QStringList faults = CWindowShot::pictureFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << what << ", the picture of a window that painted nothing: "
                                  << faults.join(QStringLiteral(", ")).toStdString();
}

// Every control of the window that holds a named address is bound to the
// model (shows the model's value, not its default).
void expectBound(QWidget* window, const std::string& what)
{
    const QStringList unbound = CWindowShot::unboundControls(window);
    EXPECT_TRUE(unbound.isEmpty()) << what << ", controls not bound to the model:\n"
                                   << unbound.join(QLatin1Char('\n')).toStdString();
}

// No meter of the window is lit: the console sent no readings.
void expectMetersAtRest(QWidget* window, const std::string& what)
{
    const QStringList lit = CWindowShot::litMeters(window);
    EXPECT_TRUE(lit.isEmpty()) << what << ", meters lit with no reading:\n"
                               << lit.join(QLatin1Char('\n')).toStdString();
}

// Every kind of every add-on, each window at its channels, shot and handed
// to check(window, "kind K[ ch C]").
template <class Check> int shootEveryKind(bool online, const QString& suffix, Check check)
{
    int windows = 0;
    for (const QString& file : CWindowShot::bundleAddOns(QStringLiteral(QARN_TEST_BUNDLE_DIR))) {
        SCOPED_TRACE(file.toStdString());
        CWindowShot shot(online);
        EXPECT_TRUE(shot.load(file)) << shot.error().toStdString();
        const QString name = QFileInfo(file).completeBaseName();
        for (unsigned kind = 1; kind <= shot.kindCount(); ++kind) {
            QWidget* window = shot.open(kind);
            if (!window)
                continue;
            ++windows;
            const QString base = QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2%3").arg(name).arg(kind).arg(suffix);
            EXPECT_TRUE(CWindowShot::shoot(window, base + QStringLiteral(".png")));
            check(window, "kind " + std::to_string(kind));
            if (showsAChannel(window))
                for (int channel : channelsToShow(window)) {
                    shot.showChannel(window, channel);
                    EXPECT_TRUE(CWindowShot::shoot(window, base + QStringLiteral("-ch%1.png").arg(channel)));
                    check(window, "kind " + std::to_string(kind) + " ch " + std::to_string(channel));
                }
            shot.close(window);
        }
    }
    return windows;
}

} // namespace

TEST(WindowShot, EveryKindOfEveryAddOnOpensAndItsAddressesResolve)
{
    qarnTestApp();
    const QStringList addOns = CWindowShot::bundleAddOns(QStringLiteral(QARN_TEST_BUNDLE_DIR));
    ASSERT_FALSE(addOns.isEmpty()) << "the bundle holds no add-on";
    int windows = 0;
    for (const QString& file : addOns) {
        SCOPED_TRACE(file.toStdString());
        CWindowShot shot;
        ASSERT_TRUE(shot.load(file)) << shot.error().toStdString();
        const QString name = QFileInfo(file).completeBaseName();
        for (unsigned kind = 1; kind <= shot.kindCount(); ++kind) {
            QStringList unresolved;
            QWidget* window = shot.open(kind, &unresolved);
            if (!window)
                continue;
            ++windows;
            EXPECT_TRUE(unresolved.isEmpty()) << "kind " << kind << ":\n"
                                              << unresolved.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(shot.unresolvedAddresses(window).isEmpty()) << "kind " << kind << " after attach";
            EXPECT_TRUE(CWindowShot::placeholders(window).isEmpty())
                << "kind " << kind << ":\n"
                << CWindowShot::placeholders(window).join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(
                CWindowShot::shoot(window, QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2.png").arg(name).arg(kind)));
            expectDrawn(window, "kind " + std::to_string(kind));
            expectBound(window, "kind " + std::to_string(kind));
            expectMetersAtRest(window, "kind " + std::to_string(kind));
            // A text over a part that blinks or repaints late is looked at again
            // a little later: only a text that stays unreadable counts.
            QStringList unreadable = CWindowShot::unreadableTexts(window);
            for (int again = 0; again < 3 && !unreadable.isEmpty(); ++again) {
                QElapsedTimer wait;
                wait.start();
                while (wait.elapsed() < 250)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                unreadable = CWindowShot::unreadableTexts(window);
            }
            EXPECT_TRUE(unreadable.isEmpty()) << "kind " << kind << ", texts unreadable:\n"
                                              << unreadable.join(QLatin1Char('\n')).toStdString();
            const QStringList cut = CWindowShot::cutTexts(window);
            EXPECT_TRUE(cut.isEmpty()) << "kind " << kind << ", texts cut:\n"
                                       << cut.join(QLatin1Char('\n')).toStdString();
            if (showsAChannel(window)) {
                for (int channel : channelsToShow(window)) {
                    shot.showChannel(window, channel);
                    EXPECT_EQ(window->property("channel").toInt(), channel) << "kind " << kind;
                    EXPECT_TRUE(shot.unresolvedAddresses(window).isEmpty()) << "kind " << kind << " ch " << channel;
                    EXPECT_TRUE(CWindowShot::shoot(
                        window,
                        QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2-ch%3.png").arg(name).arg(kind).arg(channel)));
                    expectDrawn(window, "kind " + std::to_string(kind) + " ch " + std::to_string(channel));
                    expectMetersAtRest(window, "kind " + std::to_string(kind) + " ch " + std::to_string(channel));
                    const QStringList cutAt = CWindowShot::cutTexts(window);
                    EXPECT_TRUE(cutAt.isEmpty()) << "kind " << kind << " ch " << channel << ", texts cut:\n"
                                                 << cutAt.join(QLatin1Char('\n')).toStdString();
                }
            }
            shot.close(window);
        }
    }
    EXPECT_GT(windows, 0);
}

// Joined to the console simulator, every window draws and is bound as well,
// and shows its meters at rest while the console sends no readings.
TEST(WindowShot, EveryKindOfEveryAddOnDrawsItsPictureOnline)
{
    qarnTestApp();
    EXPECT_GT(shootEveryKind(true, QStringLiteral("-online"),
                             [](QWidget* window, const std::string& what) {
                                 expectDrawn(window, what);
                                 expectBound(window, what);
                                 expectMetersAtRest(window, what);
                             }),
              0);
}

// A picture of one colour is named; a drawn one is not, also while the
// window's repaints are held.
TEST(WindowShot, PictureCheckNamesAWindowThatPaintedNothing)
{
    qarnTestApp();
    const auto panel = [](QColor colour) {
        auto w = std::make_unique<QWidget>();
        w->resize(120, 60);
        auto* label = new QLabel(QStringLiteral("GAIN 0.0 dB"), w.get());
        label->setGeometry(0, 0, 120, 60);
        label->setAlignment(Qt::AlignCenter);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::Window, colour);
        p.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(p);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        return w;
    };
    const auto drawn = panel(QColor(40, 42, 50));
    EXPECT_TRUE(CWindowShot::pictureFaults(drawn.get()).isEmpty());

    auto plain = std::make_unique<QWidget>();
    plain->resize(120, 60);
    plain->setAutoFillBackground(true);
    plain->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(plain.get()));
    EXPECT_FALSE(CWindowShot::pictureFaults(plain.get()).isEmpty()) << "one colour";

    // Two deliveries in a row: the window holds its repaints on screen for
    // 50 ms, but a picture taken meanwhile is drawn whole.
    const auto held = panel(QColor(40, 42, 50));
    for (int i = 0; i < 2; ++i) {
        NS_RepaintLimit::DeliveryScope delivery;
        NS_RepaintLimit::touch(held.get());
    }
    ASSERT_TRUE(NS_RepaintLimit::isHeld(held.get()));
    EXPECT_TRUE(CWindowShot::pictureFaults(held.get()).isEmpty()) << "a held window grabs as drawn";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !NS_RepaintLimit::isHeld(held.get()); }, 5000)) << "the hold never ended";
    EXPECT_TRUE(CWindowShot::pictureFaults(held.get()).isEmpty()) << "drawn once the hold is over";
}

// A meter that shows more than the least lit picture of its strip is named;
// one at its dark frame, a needle meter at any frame and a hidden one are not.
TEST(WindowShot, MeterCheckNamesEveryMeterLitWithoutAReading)
{
    qarnTestApp();
    qarn::art::ArtManifest manifest;
    QString error;
    ASSERT_TRUE(manifest.load(QStringLiteral(QARN_SHOT_ART_MANIFEST), &error)) << error.toStdString();
    const auto strip = [&](const char* name) {
        const qarn::art::ArtEntry* entry = manifest.find(QLatin1String(name));
        EXPECT_TRUE(entry) << name;
        return entry ? std::make_pair(QPixmap::fromImage(qarn::art::renderEntry(*entry)), entry->frames)
                     : std::make_pair(QPixmap(), 1);
    };
    QWidget root;
    root.resize(300, 200);
    struct Case {
        const char* object;
        const char* strip;
        int frame;
    } cases[] = {
        {"stepsDark", "qarn_over_lmt_comp.png", 0},    {"stepsLit", "qarn_over_lmt_comp.png", 6},
        {"stepsOneLit", "qarn_over_lmt_comp.png", 1},  {"needleAtRest", "qarn_sscs_sscmp_VU_on.png", 0},
        {"needleUp", "qarn_sscs_sscmp_VU_on.png", 40}, {"hiddenLit", "qarn_over_lmt_comp.png", 6},
    };
    int y = 0;
    for (const Case& c : cases) {
        const auto [picture, frames] = strip(c.strip);
        auto* meter = new CThresholdMeter_qarn3(&root, c.object);
        meter->setObjectName(QLatin1String(c.object));
        meter->setnSubImages(frames);
        meter->setCombinedImage(picture);
        meter->setFixedSize(picture.width(), picture.height() / frames);
        meter->move(0, y);
        meter->setCurrentImage(c.frame);
        meter->setVisible(qstrcmp(c.object, "hiddenLit") != 0);
        y += meter->height();
    }
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    QStringList names;
    for (const QString& line : CWindowShot::litMeters(&root))
        names << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "stepsLit stepsOneLit");
}

namespace {

// Where a picture shows a text of the artwork's pixel font: the boxes in
// which every pixel of the text's glyphs has one colour that no other pixel
// of the box has.
QList<QRect> textBoxesIn(const QImage& picture, const QString& text)
{
    const QSize size(qarn::art::PixelFont::textWidth(text), qarn::art::PixelFont::textHeight());
    QImage glyphs(size, QImage::Format_ARGB32);
    glyphs.fill(Qt::transparent);
    {
        QPainter p(&glyphs);
        qarn::art::PixelFont::draw(p, 0, 0, text, Qt::white);
    }
    const QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    QList<QRect> found;
    for (int y = 0; y + size.height() <= shown.height(); ++y)
        for (int x = 0; x + size.width() <= shown.width(); ++x) {
            bool match = true;
            QRgb ink = 0;
            bool inkKnown = false;
            for (int gy = 0; match && gy < size.height(); ++gy)
                for (int gx = 0; match && gx < size.width(); ++gx)
                    if (qAlpha(glyphs.pixel(gx, gy)) > 0) {
                        const QRgb c = shown.pixel(x + gx, y + gy);
                        if (!inkKnown)
                            ink = c, inkKnown = true;
                        match = c == ink;
                    }
            for (int gy = 0; match && gy < size.height(); ++gy)
                for (int gx = 0; match && gx < size.width(); ++gx)
                    if (qAlpha(glyphs.pixel(gx, gy)) == 0)
                        match = shown.pixel(x + gx, y + gy) != ink;
            if (match && inkKnown)
                found << QRect(QPoint(x, y), size);
        }
    return found;
}

// The first window kind of an add-on of the bundle, opened by the shot; null
// when the add-on does not load or has no such window.
QWidget* openFirstKind(CWindowShot& shot, const char* addOn)
{
    if (!shot.load(QStringLiteral(QARN_TEST_BUNDLE_DIR "/Resources/Plugins/%1.so").arg(QLatin1String(addOn))))
        return nullptr;
    return shot.open(1);
}

} // namespace

// The Selected Channel's EQ curve shows its scale where the curve is seen,
// on the curve's own axes: each level label just above its level's row at
// the left, each frequency label centred on its frequency below the -18 dB
// row, every one whole inside the curve and none over another.
TEST(WindowShot, TheSelectedChannelsEqualizerShowsItsScaleOnItsAxes)
{
    qarnTestApp();
    CWindowShot shot;
    QWidget* window = openFirstKind(shot, "libqarn3_selectedChannel_addon");
    ASSERT_TRUE(window) << shot.error().toStdString();
    ASSERT_TRUE(CWindowShot::shoot(window, QStringLiteral(QARN_WINDOW_SHOT_DIR "/selected-channel-equalizer.png")));
    auto* eq = window->findChild<CEqCurve_qarn3*>(QStringLiteral("Equalizer"));
    ASSERT_TRUE(eq);
    const QImage picture = eq->grab().toImage();
    const NS_Displays::EqCurveAxes& axes = eq->axes();
    constexpr int kFrequencyTable = 10; // the console's EQ frequencies
    struct Label {
        const char* text;
        int level; // 0.01 dB, for a level label
        double frequency; // Hz, for a frequency label (0: a level label)
    } labels[] = {{"+18", 1800, 0}, {"0", 0, 0},     {"-18", -1800, 0},
                  {"100", 0, 100},  {"1K", 0, 1000}, {"10K", 0, 10000}};
    // A text also shows inside a longer one ("0" in "100"): those are the longer one's.
    QList<QRect> longer;
    for (const Label& l : labels)
        if (qstrlen(l.text) > 1)
            longer << textBoxesIn(picture, QLatin1String(l.text));
    QList<QRect> boxes;
    for (const Label& l : labels) {
        SCOPED_TRACE(l.text);
        QList<QRect> found = textBoxesIn(picture, QLatin1String(l.text));
        if (qstrlen(l.text) == 1)
            found.removeIf([&](const QRect& r) {
                return std::any_of(longer.cbegin(), longer.cend(), [&](const QRect& o) { return o.contains(r); });
            });
        ASSERT_EQ(found.size(), 1) << "shown once";
        const QRect box = found[0];
        EXPECT_TRUE(eq->rect().adjusted(1, 1, -1, -1).contains(box)) << "inside the curve's frame";
        if (l.frequency == 0) {
            const int row = axes.gainMemToYPos(l.level);
            EXPECT_LT(box.left(), 10) << "at the left";
            EXPECT_LT(box.bottom(), row) << "above its row " << row;
            EXPECT_GE(box.bottom(), row - 4) << "next to its row " << row;
        } else {
            const int step = shot.model()->MAPI_valueFromReal(kFrequencyTable, l.frequency, 0);
            const int x = axes.freqMemToXPos(2 * step);
            EXPECT_LE(std::abs(box.center().x() - x), 2) << "centred on its frequency at " << x;
            EXPECT_GT(box.top(), axes.gainMemToYPos(-1800)) << "below the lowest level row";
        }
        for (const QRect& other : boxes)
            EXPECT_FALSE(box.intersects(other)) << "over another label";
        boxes << box;
    }
    EXPECT_TRUE(CWindowShot::hiddenCaptions(window).filter(QStringLiteral("Equalizer")).isEmpty());
}

// The visual EQ graph writes its own frame and scales: its picture holds
// nothing where the graph writes its scales (around the frame, one plain
// colour) and its grid lines lie on the graph's frequency ticks, so that no
// text of the picture runs under the graph's and the grid reads with them.
TEST(WindowShot, TheVisualEqsPictureLeavesItsScalesToTheGraphAndGridsOnItsTicks)
{
    qarnTestApp();
    CWindowShot shot;
    QWidget* window = openFirstKind(shot, "libqarn3_keseq_addon");
    ASSERT_TRUE(window) << shot.error().toStdString();
    auto* graph = window->findChild<CVEQGraph_qarn3*>(QStringLiteral("VEQGraphBG"));
    ASSERT_TRUE(graph);
    const QImage picture = graph->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    using namespace NS_Displays;
    const QRect frame(kVeqGraphLeft, kVeqGraphTop, kVeqGraphWidth, kVeqGraphHeight);
    const QRgb plain = picture.pixel(0, 0);
    int marked = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (!frame.contains(x, y) && picture.pixel(x, y) != plain)
                ++marked;
    EXPECT_EQ(marked, 0) << "pixels outside the graph's frame, where it writes its scales";
    // The frequency scale spans the frame's right - left - 1 pixels from left + 1.
    const int scaleWidth = kVeqGraphWidth - 2;
    const int middle = kVeqPlotTop + kVeqPlotHeight / 2 + 3; // off the 0 dB row
    for (double f : {50.0, 100.0, 200.0, 500.0, 1000.0, 2000.0, 5000.0, 10000.0}) {
        const int x = kVeqGraphLeft + 1 + veqFreqToBin(f, kVeqMinFrequency, 20000.0, scaleWidth);
        EXPECT_NE(picture.pixel(x, middle), plain) << "a grid line on the tick of " << f << " Hz at " << x;
    }
}

// The commands' dialogs (Re-Synchronize, the setup dialogs) as the host
// shows them, online, where those that need the console open too: their
// texts are whole (<add-on>-<kind>-online.png).
TEST(WindowShot, EveryCommandDialogShowsItsTextsWholeOnline)
{
    qarnTestApp();
    int dialogs = 0;
    for (const QString& file : CWindowShot::bundleAddOns(QStringLiteral(QARN_TEST_BUNDLE_DIR))) {
        SCOPED_TRACE(file.toStdString());
        CWindowShot shot(true);
        ASSERT_TRUE(shot.load(file)) << shot.error().toStdString();
        const QString name = QFileInfo(file).completeBaseName();
        for (unsigned kind = 1; kind <= shot.kindCount(); ++kind) {
            if (!(shot.kindFlags(kind) & kEditorCommand))
                continue;
            QWidget* window = shot.open(kind);
            if (!window)
                continue;
            ++dialogs;
            EXPECT_TRUE(CWindowShot::shoot(
                window, QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2-online.png").arg(name).arg(kind)));
            const QStringList cut = CWindowShot::cutTexts(window);
            EXPECT_TRUE(cut.isEmpty()) << "kind " << kind << ", texts cut:\n"
                                       << cut.join(QLatin1Char('\n')).toStdString();
            shot.close(window);
        }
    }
    EXPECT_GT(dialogs, 0);
}

TEST(WindowShot, AddressCheckNamesEveryEntryThatDoesNotResolve)
{
    qarnTestApp();
    CWindowShot shot;
    QWidget root;
    struct Case {
        const char* address;
        int unresolved;
    } cases[] = {
        {"FEkInputFader/kFader;10FEkMixFader/kFader", 0},
        {"FE;10FEkMixBalance/kBalance;02FEkStereoBalance/kBalance", 0}, // a bare code binds nothing on purpose
        {"FEkInputFader/kFader;10FEkMixFader/kNoSuchParameter", 1},
        {"FEkNoSuchElement/kFader;08FEkMatrixNothing/kFader", 2},
    };
    for (const Case& c : cases) {
        auto* notifier = new CSimpleNotifier_qarn3(&root);
        notifier->setObjectName(QString::fromLatin1(c.address));
        notifier->setNamedAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(shot.unresolvedAddresses(&root).size(), c.unresolved) << c.address;
        delete notifier;
    }
}

TEST(WindowShot, TextCheckNamesEveryTextThatIsCut)
{
    qarnTestApp();
    QWidget root;
    root.resize(200, 100);
    QFont font(QStringLiteral("Vandral Dot Font 1"));
    font.setPointSize(8);
    root.setFont(font);
    const auto label = [&root](const char* name, const char* text, QRect geometry) {
        auto* l = new QLabel(QString::fromLatin1(text), &root);
        l->setObjectName(QString::fromLatin1(name));
        l->setGeometry(geometry);
        return l;
    };
    label("whole", "ON", QRect(0, 0, 40, 13));
    label("tooNarrow", "MONITOR L", QRect(0, 20, 20, 13));
    label("tooLow", "ON", QRect(50, 0, 40, 3));
    label("pastTheEdge", "ON", QRect(190, 40, 40, 13));
    // A value display condenses what would not fit, but no further than its narrowest.
    auto* display = new CLabelDisplay_qarn3(&root, "condensed");
    display->setText(QStringLiteral("MONITOR L"));
    display->setGeometry(0, 60, QFontMetrics(font).horizontalAdvance(QStringLiteral("MONITOR L")) * 9 / 10, 13);
    auto* tooLong = new CLabelDisplay_qarn3(&root, "tooLongToCondense");
    tooLong->setText(QStringLiteral("MONITOR L"));
    tooLong->setGeometry(100, 60, 20, 13);
    // A popup is checked with its widest entry, not only the one it shows.
    auto* popup = new CPopup_qarn3(&root);
    popup->setObjectName(QStringLiteral("popup"));
    popup->setLabels(QStringLiteral("A;B;MONITOR L"));
    popup->setSelection(0);
    popup->setGeometry(100, 80, 20, 13);
    popup->setLabelSize(QSize(80, 16));
    // Its list shows each entry in a cell of the label size.
    auto* listed = new CPopup_qarn3(&root);
    listed->setObjectName(QStringLiteral("listCellTooNarrow"));
    listed->setLabels(QStringLiteral("A;MONITOR L"));
    listed->setSelection(0);
    listed->setGeometry(130, 80, 60, 13);
    listed->setLabelSize(QSize(20, 13));
    auto* hidden = label("hidden", "MONITOR L", QRect(50, 80, 10, 13));
    hidden->hide();
    // A line taller than its box passes while its glyphs are whole in it.
    label("capsInALowBox", "ON", QRect(150, 0, 40, 9));
    label("descenderCut", "gypsy", QRect(150, 20, 40, 7));
    // A button's text in the box its style leaves for it.
    auto* check = new QCheckBox(QStringLiteral("MONITOR L"), &root);
    check->setObjectName(QStringLiteral("checkBoxTooNarrow"));
    check->setGeometry(0, 80, 40, 18);
    auto* push = new QPushButton(QStringLiteral("OK"), &root);
    push->setObjectName(QStringLiteral("buttonWhole"));
    push->setGeometry(60, 40, 60, 24);
    // A combo box shows any of its items.
    auto* combo = new QComboBox(&root);
    combo->setObjectName(QStringLiteral("comboItemTooWide"));
    combo->addItems({QStringLiteral("A"), QStringLiteral("MONITOR L")});
    combo->setGeometry(130, 40, 40, 20);
    // A text slider shows any value of its range, not only the one it starts at.
    auto* slider = new CTextSlider_qarn3(0, 1000, 10, 0, &root, "sliderValueTooWide");
    slider->setLookupFunc([](QString& text, int v) {
        text = v < 1000 ? QString::number(v % 10) : QStringLiteral("MONITOR L");
        return true;
    });
    slider->setGeometry(0, 40, 20, 13);
    root.show();

    QStringList names;
    for (const QString& line : CWindowShot::cutTexts(&root))
        names << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(),
              "tooNarrow tooLow pastTheEdge tooLongToCondense popup listCellTooNarrow descenderCut "
              "checkBoxTooNarrow comboItemTooWide sliderValueTooWide");
}

TEST(WindowShot, CaptionCheckNamesEveryPrintedCaptionThatIsNotSeenWhole)
{
    qarnTestApp();
    qarn::art::ArtManifest manifest;
    QString error;
    ASSERT_TRUE(manifest.load(QStringLiteral(QARN_SHOT_ART_MANIFEST), &error)) << error.toStdString();
    // A strip section whose caption sits at its top left, left of its button.
    const QString name = QStringLiteral("qarn_st_in_bak_1ch_dyn_1.png");
    const qarn::art::ArtEntry* entry = manifest.find(name);
    ASSERT_TRUE(entry);
    const QPixmap picture = QPixmap::fromImage(qarn::art::renderEntry(*entry));
    QWidget root;
    root.resize(400, 100);
    const auto panel = [&](const char* objectName, int x, int width) {
        auto* l = new QLabel(&root);
        l->setObjectName(QLatin1String(objectName));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setPixmap(picture);
        l->setProperty("pixmapName", name);
        l->setGeometry(x, 0, width, picture.height());
        return l;
    };
    panel("whole", 0, picture.width());
    auto* covered = panel("covered", 120, picture.width());
    auto* button = new QFrame(covered);
    button->setObjectName(QStringLiteral("button"));
    button->setAutoFillBackground(true);
    button->setGeometry(20, 2, 43, 11);
    // Its caption runs past the part of it that its parent shows.
    auto* holder = new QWidget(&root);
    holder->setGeometry(240, 0, 15, picture.height());
    auto* clipped = new QLabel(holder);
    clipped->setObjectName(QStringLiteral("clipped"));
    clipped->setPixmap(picture);
    clipped->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    clipped->setProperty("pixmapName", name);
    clipped->setGeometry(0, 0, picture.width(), picture.height());
    root.show();
    QStringList names;
    for (const QString& line : CWindowShot::hiddenCaptions(&root))
        names << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "covered clipped");
    EXPECT_NE(CWindowShot::hiddenCaptions(&root).join(QLatin1Char('\n')).indexOf(QLatin1String("by button")), -1);
}

TEST(WindowShot, ColourCheckNamesEveryTextThatDoesNotReadOnItsBackground)
{
    qarnTestApp();
    QWidget root;
    root.resize(200, 40);
    QPalette dark = root.palette();
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    root.setPalette(dark);
    root.setAutoFillBackground(true);
    struct Case {
        const char* name;
        QColor text, box;
    } cases[] = {
        {"whiteOnBlack", Qt::white, Qt::black},
        {"whiteOnLightGrey", Qt::white, QColor(200, 200, 200)},
        {"blackOnDarkGrey", Qt::black, QColor(49, 48, 49)},
        {"orangeOnDark", QColor(255, 153, 0), QColor(51, 51, 51)},
    };
    int x = 0;
    for (const Case& c : cases) {
        auto* label = new QLabel(QStringLiteral("NONE"), &root);
        label->setObjectName(QLatin1String(c.name));
        label->setGeometry(x, 0, 45, 13);
        label->setAutoFillBackground(true);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, c.text);
        p.setColor(QPalette::Window, c.box);
        label->setPalette(p);
        x += 50;
    }
    // A popup without a background of its own shows its text on the panel.
    auto* popup = new CPopup_qarn3(&root);
    popup->setObjectName(QStringLiteral("popupOnThePanel"));
    popup->setLabels(QStringLiteral("NONE"));
    popup->setSelection(0);
    popup->setButtonTextColor(Qt::white);
    popup->setGeometry(0, 20, 45, 13);
    root.show();
    QStringList names;
    for (const QString& line : CWindowShot::unreadableTexts(&root))
        names << line.section(QLatin1Char(' '), 0, 0);
    EXPECT_EQ(names.join(QLatin1Char(' ')).toStdString(), "whiteOnLightGrey blackOnDarkGrey");
}
