// The knob's own rules: frame choice, time stepping, the attenuation frame,
// the two-state texts and the mouse trace.

#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include "control_cases.h"
#include "widget_fixture.h"
#include "widgets/controls/wdg_cache_server.h"

TEST(DialFrames, FrameChoiceSkipsTheDisabledFrameAndInverts)
{
    qarnTestApp();
    CDial_qarn3 dial;
    dial.setRange(0, 100);
    dial.setnSubImages(5);
    // Frame 0 is set aside for the disabled look, leaving frames 1 to 4 for the range: 0 gives 1
    // and 100 gives 4. With index -1 all five serve, and inverting swaps the ends, so 0 gives 4
    // and 100 gives 0.
    dial.setdisabledImageIndex(0);
    dial.setValue(0);
    EXPECT_EQ(dial.currentIndex(), 1);
    dial.setValue(100);
    EXPECT_EQ(dial.currentIndex(), 4);
    dial.setdisabledImageIndex(-1);
    dial.setInverted(true);
    dial.setValue(0);
    EXPECT_EQ(dial.currentIndex(), 4);
    dial.setValue(100);
    EXPECT_EQ(dial.currentIndex(), 0);
}

TEST(DialFrames, TheUnboundSentinelRangeDoesNotOverflow)
{
    qarnTestApp();
    CDial_qarn3 dial;
    dial.setnSubImages(61);
    // max - min of the sentinel range does not fit 32 bits.
    EXPECT_EQ(dial.minimum(), CDial_qarn3::kSentinelMinimum);
    EXPECT_EQ(dial.currentIndex(), 0);
    dial.setValue(CDial_qarn3::kSentinelMaximum);
    EXPECT_EQ(dial.currentIndex(), 60);
}

TEST(DialFrames, AttenuationFrames)
{
    qarnTestApp();
    CDial_qarn3 dial;
    dial.setRange(-960, 120);
    // The scale is not even. From -960 to -300 a frame covers 44 units (660 over 15 frames), from
    // 0 to 120 only 20 (120 over 6 frames). A value above the range, such as 500, stays on frame
    // 30.
    EXPECT_EQ(dial.getAttKnobIndex(-960), 0);
    EXPECT_EQ(dial.getAttKnobIndex(-300), 15);
    EXPECT_EQ(dial.getAttKnobIndex(-150), 20);
    EXPECT_EQ(dial.getAttKnobIndex(0), 24);
    EXPECT_EQ(dial.getAttKnobIndex(60), 27);
    EXPECT_EQ(dial.getAttKnobIndex(120), 30);
    EXPECT_EQ(dial.getAttKnobIndex(500), 30);
}

// The arrows step by a line (Right and Left as Up and Down), the page keys by a page.
TEST(DialKeys, ArrowsStepByALineAndPageKeysByAPage)
{
    qarnTestApp();
    struct Case {
        Qt::Key key;
        int expected;
    };
    for (const Case& c : {Case {Qt::Key_Up, 51}, Case {Qt::Key_Right, 51}, Case {Qt::Key_Down, 49},
                          Case {Qt::Key_Left, 49}, Case {Qt::Key_PageUp, 60}, Case {Qt::Key_PageDown, 40}}) {
        // A fresh dial for each key, so that steps do not add up: every case starts at 50.
        CDial_qarn3 dial;
        dial.setRange(0, 100);
        dial.setSingleStep(1);
        dial.setPageStep(10);
        dial.setValue(50);
        QTest::keyClick(&dial, c.key);
        EXPECT_EQ(dial.value(), c.expected) << "key " << c.key;
    }
}

class DialTest : public WidgetFixture { };

// A time parameter in samples: keys move by 100 ms at the model's rate.
TEST_F(DialTest, TimeSteppingRoundsTo100msAndStaysExactBeyond32Bits)
{
    auto* dial = new CDial_qarn3(window.get(), "delay");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
    bindWindow(0);
    modelChange(344, 0, 0, 1); // the console runs at 48 kHz
    ASSERT_EQ(model->MAPI_sampleRate(nullptr), 48000);
    dial->setTableId(CDial_qarn3::kTableTimeInSamples);
    dial->setRange(0, 2000000000);
    {
        TMemSilentHelper_qarn3 silent(dial->m_silent);
        dial->setValue(48000);
    }
    // At 48000 samples a second, 100 ms is 4800 samples, so one line up takes 48000 to 52800. The
    // braces above end the silent helper's life before this step.
    dial->addLine();
    EXPECT_EQ(dial->value(), 52800);
    dial->setValue(48100); // rounds to 1.0 s first
    // 48100 samples are about 1002 ms, which rounds to 1000 ms or 48000 samples; one line down,
    // 4800, leaves 43200.
    dial->subtractLine();
    EXPECT_EQ(dial->value(), 43200);
    dial->setValue(480000000); // 10000 s: the products pass 32 bits
    // A page is 48000 samples here, one second. Converting to milliseconds passes through
    // 480000000 * 1000, far beyond a 32-bit integer, yet the result must be exact to the sample.
    dial->addPage();
    EXPECT_EQ(dial->value(), 480048000);
}

TEST_F(DialTest, AlternativeAddressModeSaysOffExactlyAtTheMinimum)
{
    auto* dial = new CDial_qarn3(window.get(), "gain");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
    window->show();
    bindWindow(0);
    dial->changeAltAddressMode(true);
    QSignalSpy texts(dial, &CDial_qarn3::textualValueChange);
    dial->setValue(dial->minimum());
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("OFF"));
    // One step above the minimum is already ON: with a range from -180 to 180, -180 says OFF and
    // -179 says ON.
    dial->setValue(dial->minimum() + 1);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("ON"));
}

TEST_F(DialTest, TextsHeldBackWhileBindingArriveAfterwards)
{
    auto* dial = new CDial_qarn3(window.get(), "gain");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
    window->show();
    QSignalSpy texts(dial, &CDial_qarn3::textualValueChange);
    // Called directly so that the count can be taken between the walk and the event loop; a text
    // that arrives only in processEvents() makes the second count larger.
    model->MAPI_connectWidgetTree(window.get(), 0); // signals blocked during the walk
    const int during = int(texts.size());
    QCoreApplication::processEvents();
    EXPECT_GT(texts.size(), during);
}

TEST_F(DialTest, APressAndReleaseWithoutMovingKeepsTheValue)
{
    auto* dial = new CDial_qarn3(window.get(), "gain");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
    dial->resize(25, 25);
    window->show();
    bindWindow(0);
    model->clearWrites();
    const int before = dial->value();
    // The pointer stays at one point, ten pixels above the middle, so the press must not count as
    // a jump of the knob to that place.
    QTest::mousePress(dial, Qt::LeftButton, {}, QPoint(12, 2));
    QTest::mouseRelease(dial, Qt::LeftButton, {}, QPoint(12, 2));
    EXPECT_EQ(dial->value(), before);
    EXPECT_TRUE(model->writes().isEmpty());
}

namespace {
// A drag event at an offset from the knob's centre.
void dragTo(CDial_qarn3* dial, QEvent::Type type, QPointF offset)
{
    const QPointF local = QPointF(dial->width() / 2.0, dial->height() / 2.0) + offset;
    // Qt's convention for the two button arguments: a move names no causing button but has the
    // left one held, a release names the left one but has none held.
    QMouseEvent e(type, local, QPointF(dial->mapToGlobal(QPoint(0, 0))) + local,
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dial, &e);
}
} // namespace

TEST_F(DialTest, TheRotaryDragFollowsTheAngleIgnoresJumpsAndStopsAtTheEnd)
{
    auto* dial = new CDial_qarn3(window.get(), "gain");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G")); // -180 .. 180, 0 at twelve o'clock
    dial->resize(25, 25);
    window->show();
    bindWindow(0);
    ASSERT_EQ(dial->value(), 0);
    dragTo(dial, QEvent::MouseButtonPress, {0, -10});
    // From 0 the knob turns 135 degrees to its end at 180, so 90 degrees give 180 * 90 / 135 =
    // 120.
    dragTo(dial, QEvent::MouseMove, {10, 0}); // a quarter turn clockwise: 90 of 135 degrees
    EXPECT_EQ(dial->value(), 120);
    // Another 90 degrees would make 180 in all, past the 135 of travel, so the value stops at 180
    // instead of reaching 240.
    dragTo(dial, QEvent::MouseMove, {0, 10}); // on past the end of travel
    EXPECT_EQ(dial->value(), 180);
    dragTo(dial, QEvent::MouseMove, {0, -10}); // 180 degrees at once: ignored
    EXPECT_EQ(dial->value(), 180);
    dragTo(dial, QEvent::MouseButtonRelease, {0, -10});
    const auto writes = model->writes();
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().value, 180);
}

namespace {
class CaptionedWindow : public QWidget, public TCacheServer { };
QPixmap knobStrip()
{
    QPixmap strip(25, 25 * 5);
    QPainter p(&strip);
    // The red part marks the frame: 40 times its index, so a pixel read back as red 80 comes from
    // frame 2 and red 160 from frame 4.
    for (int i = 0; i < 5; ++i)
        p.fillRect(0, i * 25, 25, 25, QColor(40 * i, 80, 120));
    return strip;
}
} // namespace

TEST(DialBackground, KnobsOfOneNameInWindowsOfOneCaptionShareTheirRenderedFrames)
{
    qarnTestApp();
    CaptionedWindow a, b;
    a.setWindowTitle(QStringLiteral("Input 1-8"));
    b.setWindowTitle(QStringLiteral("Input 1-8"));
    auto* first = new CDial_qarn3(&a, "gain");
    auto* second = new CDial_qarn3(&b, "gain");
    auto* other = new CDial_qarn3(&b, "pan");
    for (CDial_qarn3* d : {first, second, other}) {
        d->setCombinedImage(knobStrip());
        d->setnSubImages(5);
        d->setRange(0, 100);
        d->setValue(50);
    }
    // A knob of another name at another value shows its own frame (its
    // name's rendering, never the other name's).
    other->setValue(0);
    a.show();
    b.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->size(), QSize(25, 25)) << "the size of one frame";
    first->updateErasePixmap(nullptr);
    second->updateErasePixmap(nullptr);
    EXPECT_EQ(first->currentIndex(), 2);
    // Equal cache keys mean the same pixmap data, not just equal pixels, so two separate
    // renderings of frame 2 would fail here.
    EXPECT_EQ(first->background().cacheKey(), second->background().cacheKey());
    EXPECT_NE(first->background().cacheKey(), other->background().cacheKey());
    EXPECT_EQ(other->currentIndex(), 0);
    EXPECT_EQ(other->background().toImage().pixelColor(12, 12), QColor(0, 80, 120));
    EXPECT_EQ(first->background().toImage().pixelColor(12, 12), QColor(80, 80, 120));
}

// The picture is rendered when painted: values that reach a shown knob before
// its next paint show the frame of the last, painted and as its background.
TEST_F(DialTest, ValuesBeforeAPaintShowTheFrameOfTheLast)
{
    auto* dial = new CDial_qarn3(window.get(), "gain");
    dial->setNamedAddress(QStringLiteral("FEkInputEQ/kEQ1G"));
    dial->setCombinedImage(knobStrip());
    dial->setnSubImages(5);
    window->show();
    bindWindow(0);
    const auto frameShown = [&] {
        // grab() paints the dial first, so the picture is up to date before background() is read.
        // Pixel 12, 12 is the middle of a 25 by 25 frame.
        const QColor painted = dial->grab().toImage().pixelColor(12, 12);
        EXPECT_EQ(painted, dial->background().toImage().pixelColor(12, 12)) << "the background is what is painted";
        return painted;
    };
    EXPECT_EQ(frameShown(), QColor(80, 80, 120)) << "the middle frame";
    const int low = dial->minimum(), high = dial->maximum();
    // Three changes arrive with no grab between them; the last, at the maximum, selects frame 4
    // with red 160.
    for (int v : {low, (low + high) / 2, high})
        modelChange(dial->boundElement(), dial->boundParameter(), dial->boundChannel(), v);
    EXPECT_EQ(dial->currentIndex(), 4);
    EXPECT_EQ(frameShown(), QColor(160, 80, 120)) << "the last frame of the strip";
    // A change after a paint must replace the picture already drawn, here going back from frame 4
    // to frame 0.
    modelChange(dial->boundElement(), dial->boundParameter(), dial->boundChannel(), low);
    EXPECT_EQ(frameShown(), QColor(0, 80, 120));
}
