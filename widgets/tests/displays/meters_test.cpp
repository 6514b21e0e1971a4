// The meters bound to the real model: readings light the rows the level
// tables give, going offline resets them, the lamp frames of the threshold
// meter, the frames of the pixmap meter, and readings through the console
// link's own receive path.
#include <QPainter>
#include <QTest>

#include "widgets/displays/meters/wdg_meter.h"
#include "widgets/displays/meters/wdg_meter_reading.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"
#include "widgets/displays/meters/wdg_threshold_meter.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

// The tests compare pixels for exact equality. qRgb() sets full alpha, so an opaque picture gives
// back this very value, while a blended or scaled pixel would count as not lit.
const QRgb kLit = qRgb(255, 0, 0);
const QRgb kDark = qRgb(0, 0, 0);

QPixmap filled(int w, int h, QRgb colour)
{
    QPixmap pm(w, h);
    pm.fill(QColor(colour));
    return pm;
}

// The rows of the picture that show the lit image.
QList<int> litRows(const CMeter_qarn3& meter)
{
    // Only column 1 is sampled, which is enough for a bar that is lit across its whole width. The
    // list runs from the top row down and is empty when nothing is lit.
    const QImage img = meter.picture().toImage();
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        if (img.pixel(1, y) == kLit)
            rows.append(y);
    return rows;
}

// Hands the meter one reading as the console's 7-bit pairs, high part first: 100 becomes 0, 100
// and 8191 becomes 63, 127. The second pair is the peak. repaint() draws at once instead of
// queueing, so a caller can look at picture() straight after.
void feed(CMeter_qarn3& meter, int level, int peak = 0)
{
    const quint8 data[4] = {quint8(level / 128), quint8(level % 128), quint8(peak / 128), quint8(peak % 128)};
    meter.process(data, kMeterReadingBytes, 0);
    meter.repaint();
}

class Meters : public WidgetFixture {
protected:
    // Gives back a meter that has its address but is not bound yet; the test calls bindWindow()
    // afterwards. The window is the parent and owns the meter, so a test deletes it only when it
    // wants it gone early.
    CMeter_qarn3* makeMeter(CMeter_qarn3::EMeterSelector selector, int length, bool peakHold = false)
    {
        auto* m = new CMeter_qarn3(window.get());
        m->setMeterSelector(selector);
        m->setPeakHoldEnabled(peakHold);
        m->setMeterBgndImage(filled(6, length, kDark));
        m->setMeterImage(filled(6, length, kLit));
        m->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInPreFader"));
        window->show();
        // A child made while its window is already visible stays hidden until it is shown itself.
        // That happens to every meter after the first in a test.
        m->show();
        return m;
    }
};

// One reading and the rows it must light. Row 0 is the top of the picture and length is the height
// of both images.
struct LitCase {
    CMeter_qarn3::EMeterSelector selector;
    int length, level, peak;
    int firstLit, litCount; // rows first .. first + count - 1 lit, none else
};

TEST_F(Meters, AReadingLightsTheRowsOfItsTable)
{
    // Level bars grow from the bottom: reading 100 lights 57 of 136 rows, which are rows 79 to
    // 135. The gain-reduction selectors hang from the top and shrink as the reading rises: eMtr_GR
    // is full at 0, has 3 rows left at 124 and none at 125. The pairs 46 and 47, and 124 and 125,
    // sit on both sides of a step.
    const LitCase cases[] = {
        {CMeter_qarn3::eMtr_Normal, 136, 46, 0, 0, 0},
        {CMeter_qarn3::eMtr_Normal, 136, 47, 0, 135, 1},
        {CMeter_qarn3::eMtr_Normal, 136, 100, 0, 136 - 57, 57},
        {CMeter_qarn3::eMtr_Normal, 136, 126, 0, 3, 133},
        {CMeter_qarn3::eMtr_Normal, 136, 8191, 0, 0, 136},
        {CMeter_qarn3::eMtr_CompOut, 82, 46, 0, 80, 2},
        {CMeter_qarn3::eMtr_GR, 111, 0, 0, 0, 111},
        {CMeter_qarn3::eMtr_GR, 111, 124, 0, 0, 3},
        {CMeter_qarn3::eMtr_GR, 111, 125, 0, 0, 0},
        {CMeter_qarn3::eMtr_CompGR, 30, 90, 0, 0, 25},
        {CMeter_qarn3::eMtr_Normal, 136, 0, 127, 0, 3}, // the held peak: the step of threshold 127
        {CMeter_qarn3::eMtr_Normal, 136, 0, 125, 3, 6},
    };
    for (const LitCase& c : cases) {
        // Peak hold is on just for the cases that carry a peak, so in the others the rows come
        // from the level alone.
        CMeter_qarn3* m = makeMeter(c.selector, c.length, c.peak > 0);
        bindWindow(0);
        ASSERT_TRUE(m->memAPIReady());
        feed(*m, c.level, c.peak);
        // A count of 0 leaves this list empty, so firstLit has no meaning in the cases that expect
        // a dark meter.
        QList<int> expected;
        for (int y = c.firstLit; y < c.firstLit + c.litCount; ++y)
            expected.append(y);
        EXPECT_EQ(litRows(*m), expected) << "selector " << c.selector << " level " << c.level << " peak " << c.peak;
        // Removes the meter from the window, so the next case binds and shows only its own.
        delete m;
    }
}

TEST_F(Meters, ASignalLampWiderThanTallIsAllOrNothing)
{
    auto* lamp = new CMeter_qarn3(window.get());
    lamp->setMeterSelector(CMeter_qarn3::eMtr_Sigma);
    lamp->setMeterBgndImage(filled(6, 5, kDark));
    lamp->setMeterImage(filled(6, 5, kLit));
    lamp->setNamedAddress(QStringLiteral("FEkMeterInputSigma/kMeterInPreFader"));
    window->show();
    lamp->show();
    bindWindow(0);
    EXPECT_EQ(lamp->size(), QSize(6, 5));
    // Counts over the whole picture, because litRows() looks at a single column and could not tell
    // a partly lit lamp from a full one.
    auto litPixels = [&] {
        const QImage img = lamp->picture().toImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixel(x, y) == kLit;
        return n;
    };
    feed(*lamp, 126);
    EXPECT_EQ(litPixels(), 0);
    // 127 is the first reading that lights the lamp, and it lights all 6 x 5 = 30 pixels at once.
    // The highest reading adds nothing to that.
    feed(*lamp, 127);
    EXPECT_EQ(litPixels(), 30);
    feed(*lamp, 8191);
    EXPECT_EQ(litPixels(), 30);
}

TEST_F(Meters, GoingOfflineResetsAndAnUnchangedReadingDoesNotRepaint)
{
    CMeter_qarn3* m = makeMeter(CMeter_qarn3::eMtr_Normal, 136);
    bindWindow(0);
    m->onlineChange(true);
    feed(*m, 100);
    ASSERT_EQ(litRows(*m).size(), 57);
    // Taken after the first reading has been drawn. The second feed() also calls repaint(), so the
    // equal count shows that a repaint with the same reading reuses the picture instead of
    // rendering it again.
    const int renders = m->renderCount();
    feed(*m, 100);
    EXPECT_EQ(m->renderCount(), renders);
    m->onlineChange(false);
    m->repaint();
    EXPECT_TRUE(litRows(*m).isEmpty());

    // Reading 0 lights all 111 rows of this meter, so going offline cannot simply mean reading 0
    // here: the reset has to use a rest position that fits the selector.
    CMeter_qarn3* gr = makeMeter(CMeter_qarn3::eMtr_GR, 111);
    // The new meter joined the window after the first bindWindow(), so the window is bound once
    // more to reach it.
    bindWindow(0);
    gr->onlineChange(true);
    feed(*gr, 0);
    ASSERT_EQ(litRows(*gr).size(), 111);
    gr->onlineChange(false);
    gr->repaint();
    EXPECT_TRUE(litRows(*gr).isEmpty());
}

TEST_F(Meters, ReadingsArriveThroughTheConsoleLink)
{
    connectConsole();
    CMeter_qarn3* m = makeMeter(CMeter_qarn3::eMtr_Normal, 136);
    bindWindow(0);
    link->pump();
    ASSERT_GT(sim.receivedCount(0x30, 0x21), 0) << "the meter asked the console for its readings";
    // One byte for each of 56 channels. Only the channel the meter is bound to gets 100, so a
    // reading taken from another channel would leave the meter dark.
    QByteArray levels(56, char(0));
    levels[m->boundChannel()] = char(100);
    const int point = m->boundParameter();
    // Each round sends the reading again, pumps the link, runs the queued events and repaints
    // before it looks. The test therefore does not depend on the round in which the reading gets
    // through. 57 rows is what feed() gives for 100 as well.
    EXPECT_TRUE(link->pumpUntil(
        [&] {
            sim.sendMeterData(0, point, levels);
            link->pump();
            QCoreApplication::processEvents();
            m->repaint();
            return litRows(*m).size() == 57;
        },
        2000));
}

// A meter bound anew to an address shows at once what the meters already
// bound to it show: the reading the model holds for it, or the rest position
// when the model holds none since the console went offline or the meter point
// changed; it does not wait for the console's next reading.
TEST_F(Meters, AReboundMeterShowsTheReadingItsAddressHolds)
{
    connectConsole();
    CMeter_qarn3* shown = makeMeter(CMeter_qarn3::eMtr_Normal, 136);
    bindWindow(0);
    // A second top-level widget, so that its meter can be bound to other channels while the one in
    // the fixture's window stays on channel 0. It is a local object and deletes its child meter
    // when the test ends.
    QWidget other;
    auto* rebound = new CMeter_qarn3(&other);
    rebound->setMeterBgndImage(filled(6, 136, kDark));
    rebound->setMeterImage(filled(6, 136, kLit));
    rebound->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInPreFader"));
    other.show();
    model->MAPI_connectWidgetTree(&other, 1);
    // Repaints first, so the count belongs to the meter's present state and not to an earlier
    // picture.
    const auto lit = [](CMeter_qarn3& m) {
        m.repaint();
        return litRows(m).size();
    };
    // Channel 0 reads 100 (57 rows), channel 1 nothing.
    const auto readingShown = [&] {
        QByteArray levels(56, char(0));
        levels[0] = char(100);
        return link->pumpUntil(
            [&] {
                sim.sendMeterData(0, shown->boundParameter(), levels);
                link->pump();
                QCoreApplication::processEvents();
                return lit(*shown) == 57;
            },
            2000);
    };
    // Neither pumps the link nor runs events, so the rows it counts can come only from the binding
    // itself.
    const auto rebindTo = [&](int channel) {
        model->MAPI_connectWidgetTree(&other, channel);
        return lit(*rebound);
    };
    ASSERT_TRUE(readingShown());
    // Channel 1 goes first, so that the return to channel 0 is a true change of address and the 57
    // rows cannot be left over from before.
    EXPECT_EQ(rebindTo(1), 0);
    EXPECT_EQ(rebindTo(0), 57) << "the reading held for channel 0, without a new one";
    EXPECT_EQ(lit(*shown), 57);

    // Offline the model holds no reading: a meter bound then rests, and stays
    // at rest when the console is back until it sends a reading.
    model->consoleNotResponding();
    EXPECT_TRUE(link->pumpUntil([&] { return lit(*shown) == 0; }, 2000)) << "the meters rest offline";
    EXPECT_EQ(rebindTo(1), 0);
    EXPECT_EQ(rebindTo(0), 0);
    // The console answers again but sends no levels, so both channels have to stay at rest.
    sim.sendAlive();
    link->pump();
    QCoreApplication::processEvents();
    EXPECT_EQ(rebindTo(1), 0);
    EXPECT_EQ(rebindTo(0), 0);

    // A new input meter point resets what the model holds for the inputs.
    ASSERT_TRUE(readingShown());
    // The model fills in the element and parameter in place of the -1 entries. The entry with the
    // null name ends the table.
    TMemNameTableRec_qarn3 point[] = {{"kSetupMeterSetup/kMeterSetupInpPoint", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(point);
    ASSERT_GT(point[0].element, 0);
    const int before = model->MAPI_getValue(point[0].element, point[0].parameter, 0, 0, nullptr);
    // Writes 1 when the value is 0 and 0 otherwise, so the setting changes whatever it was before.
    modelChange(point[0].element, point[0].parameter, 0, before == 0 ? 1 : 0);
    EXPECT_TRUE(link->pumpUntil([&] { return lit(*shown) == 0; }, 2000)) << "the meters rest at the new point";
    EXPECT_EQ(rebindTo(1), 0);
    EXPECT_EQ(rebindTo(0), 0);
}

class ThresholdMeters : public WidgetFixture {
protected:
    // Builds a lamp that is connected, bound and switched on. The strip stacks its 10 x 10 frames
    // from top to bottom, each in its own shade of red. With table 0 the single threshold decides
    // the frame; the ladder test passes table 6 instead.
    CThresholdMeter_qarn3* makeLamp(int frames, int tableId, int threshold)
    {
        auto* t = new CThresholdMeter_qarn3(window.get());
        QPixmap strip(10, 10 * frames);
        {
            // The painter lives in its own block so that it has finished with the strip before the
            // meter receives it.
            QPainter p(&strip);
            for (int f = 0; f < frames; ++f)
                p.fillRect(0, 10 * f, 10, 10, QColor(f * 30, 0, 0));
        }
        t->setCombinedImage(strip);
        t->setnSubImages(frames);
        t->adjustParams();
        t->setThresholdLevel(threshold);
        t->setMeterThresholdTableId(tableId);
        t->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInDYN1GR"));
        t->setStateNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaOn"));
        t->setThresholdNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaThreshold"));
        window->show();
        prefs.SetPref(CThresholdMeter_qarn3::kLevelMeterPref, true);
        connectConsole();
        bindWindow(0);
        // Recording is paused only around this preparing change and is on again before the test
        // goes on.
        model->setRecording(false);
        model->MAPI_setValue(54, 0, 0, 1, MAPI_ALL_CLIENTS, 0); // kDynaOn of channel 1
        model->setRecording(true);
        // The change has to reach the lamp before the first reading, since a lamp whose state is
        // off shows frame 0 for whatever it is fed.
        model->servicePendingChanges();
        QCoreApplication::processEvents();
        return t;
    }
    // Feeds one reading and gives the frame chosen for it. It reads the index and not pixels, so
    // no repaint is needed.
    static int frameFor(CThresholdMeter_qarn3& t, int level)
    {
        const quint8 data[4] = {quint8(level / 128), quint8(level % 128), 0, 0};
        t.process(data, kProcessValueChanged, 0);
        return t.currentImage();
    }
};

TEST_F(ThresholdMeters, ASingleThresholdShowsBelowAboveAndOver)
{
    CThresholdMeter_qarn3* t = makeLamp(4, 0, 100);
    ASSERT_TRUE(t->memAPIReady());
    EXPECT_EQ(t->size(), QSize(10, 10));
    // Frame 0 is kept for the dark lamp. A reading equal to the threshold already counts as above,
    // so 99 gives frame 1 and 100 gives frame 2; from 126 on it is frame 3.
    for (auto [level, frame] : {std::pair {0, 1}, {99, 1}, {100, 2}, {125, 2}, {126, 3}, {8191, 3}})
        EXPECT_EQ(frameFor(*t, level), frame) << "reading " << level;
    // Off or offline: dark whatever the reading.
    t->changeState(0);
    EXPECT_EQ(frameFor(*t, 110), 0);
    t->changeState(1);
    EXPECT_EQ(frameFor(*t, 110), 2);
    t->onlineChange(false);
    EXPECT_EQ(frameFor(*t, 110), 0);
    t->onlineChange(true);
    EXPECT_EQ(t->currentImage(), 1) << "the level starts at 0 again";
    // The lamp is online and its state is on at this point, so the preference alone makes it dark.
    prefs.SetPref(CThresholdMeter_qarn3::kLevelMeterPref, false);
    EXPECT_EQ(frameFor(*t, 110), 0);
}

TEST_F(ThresholdMeters, ALadderFromTheModelTableAndFramesBeyondTheStripStay)
{
    CThresholdMeter_qarn3* t = makeLamp(7, 6, 0);
    // This ladder runs downwards: the lower the reading, the higher the frame, from 0 at 127 to
    // the last frame, 6, at 50 and below.
    for (auto [level, frame] : {std::pair {127, 0}, {126, 0}, {124, 1}, {122, 1}, {121, 2}, {87, 5}, {50, 6}, {0, 6}})
        EXPECT_EQ(frameFor(*t, level), frame) << "reading " << level;
    // Neighbouring steps may hold the same threshold. Reading 113 must then give frame 2.
    const quint16 repeated[] = {112, 112, 113, 113, 113};
    EXPECT_EQ(CThresholdMeter_qarn3::ladderFrame(repeated, 4, 113), 4 - 2);

    CThresholdMeter_qarn3* three = makeLamp(3, 0, 100);
    // This reading comes first to make 2 the frame that the next one has to leave in place.
    EXPECT_EQ(frameFor(*three, 110), 2);
    EXPECT_EQ(frameFor(*three, 126), 2) << "frame 3 does not exist in a strip of 3: the previous frame stays";
}

TEST_F(Meters, PixmapMeterShowsTheFrameOfTheBoundsReached)
{
    auto* p = new CPixmapMeter_qarn3(window.get());
    p->setCombinedImage(filled(20, 100, kLit));
    p->setnImageCategories(2);
    p->setnSubImages(4);
    // The bounds are hexadecimal: 10, 20 and 30 are the readings 16, 32 and 48, where the frame
    // changes in the cases below. Three bounds separate four frames.
    p->setBoundList(QStringLiteral("10;20;30"));
    p->setNamedAddress(QStringLiteral("FEkMeterInput/kMeterInPreFader"));
    bindWindow(0);
    // Two categories side by side and four frames one below the other divide the 20 x 100 image
    // into cells of 10 x 25.
    EXPECT_EQ(p->size(), QSize(10, 25));
    for (auto [level, frame] : {std::pair {0, 0}, {15, 0}, {16, 1}, {31, 1}, {32, 2}, {47, 2}, {48, 3}, {8191, 3}}) {
        const quint8 data[4] = {quint8(level / 128), quint8(level % 128), 0, 0};
        p->process(data, kProcessValueChanged, 0);
        EXPECT_EQ(p->shownIndex(), frame) << "reading " << level;
    }
    // The last reading left frame 3 showing, so frame 0 here comes from the change to online.
    p->onlineChange(true);
    EXPECT_EQ(p->shownIndex(), 0);
}

// A gain-reduction reading falls as the reduction grows, and stands above
// every threshold at rest (the model's rest reading is 63, 127): a meter of
// falling readings shows frame 0 at rest, as after a reset, and its last
// frame below the first threshold; a level meter of the same table counts up.
TEST_F(Meters, AFallingPixmapMeterRestsAtFrameZeroAsAfterAReset)
{
    // The two meters differ only in the direction of their reading, so any difference between
    // their frames comes from that setting.
    const auto makeMeter = [this](bool falling) {
        auto* p = new CPixmapMeter_qarn3(window.get());
        p->setCombinedImage(filled(117, 140, kLit));
        p->setnSubImages(20);
        p->setMeterTableId(1110); // 55, 58, ... 122, 126
        p->setFallingReading(falling);
        p->setNamedAddress(QStringLiteral("FEkMeterEffect/kMeterGR1"));
        return p;
    };
    CPixmapMeter_qarn3* gainReduction = makeMeter(true);
    CPixmapMeter_qarn3* level = makeMeter(false);
    bindWindow(0);
    // With 20 frames the two columns always add up to 19: reading 125 gives 1 and 18, reading 55
    // gives 18 and 1. The first reading, (63 << 7) | 127, is 8191.
    struct {
        int reading, falling, rising;
    } cases[] = {{(63 << 7) | 127, 0, 19},
                 {127, 0, 19},
                 {126, 0, 19},
                 {125, 1, 18},
                 {58, 17, 2},
                 {55, 18, 1},
                 {54, 19, 0},
                 {0, 19, 0}};
    for (const auto& c : cases) {
        const quint8 data[4] = {quint8(c.reading / 128), quint8(c.reading % 128), 0, 0};
        gainReduction->process(data, kMeterReadingBytes, 0);
        level->process(data, kMeterReadingBytes, 0);
        EXPECT_EQ(gainReduction->shownIndex(), c.falling) << "reading " << c.reading;
        EXPECT_EQ(level->shownIndex(), c.rising) << "reading " << c.reading;
    }
    // The last case left this meter on frame 19, so the reset has to move it.
    gainReduction->resetMeter();
    EXPECT_EQ(gainReduction->shownIndex(), 0) << "a reset shows the meter at rest";
}

} // namespace
