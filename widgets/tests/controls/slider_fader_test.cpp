// The slider's wheel, keys and clicks, and the fader's flip, law and drawing.

#include <QPainter>
#include <QSignalSpy>
#include <QWheelEvent>

#include "control_cases.h"
#include "widget_fixture.h"

namespace {
// A slider as the fader uses it, without a flip.
class PlainSlider : public CSlider_qarn3 {
public:
    using CSlider_qarn3::CSlider_qarn3;
    // The value comes back as given whatever the range, so the slider tests below see unmirrored
    // positions.
    int applyFlipedTransformation(int v, int, int) const override { return v; }
    int tableId() const override { return 0; }
};

// The event goes straight to the widget through sendEvent, so the slider has handled it by the
// time this returns and the value can be checked at once.
void wheel(QWidget* w, int delta)
{
    // Only the angle delta is filled in; the pixel delta stays empty. Qt counts 120 units to a
    // usual wheel notch, so a delta of -60 is half a notch.
    QWheelEvent e(QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &e);
}

// Builds a strip 12 wide and 38 high from two frames of 19 rows each, white above dark grey, so
// that one pixel tells which frame was drawn. A QPixmap needs the application object, so call this
// only after qarnTestApp().
QPixmap twoFrameThumb()
{
    // A new pixmap has undefined contents; the two fills together cover all 38 rows.
    QPixmap thumb(12, 38);
    QPainter p(&thumb);
    p.fillRect(0, 0, 12, 19, Qt::white);
    p.fillRect(0, 19, 12, 19, Qt::darkGray);
    return thumb;
}
} // namespace

// The gathered part of a notch belongs to one slider at a time. A negative delta raises the value
// here: two turns of -60 over a take it from 50 to 51.
TEST(Slider, HalfNotchesGatherIntoOneStepAndAnotherSliderStartsAfresh)
{
    qarnTestApp();
    QWidget window;
    auto* a = new PlainSlider(0, 100, 1, 50, Qt::Vertical, &window);
    auto* b = new PlainSlider(0, 100, 1, 50, Qt::Vertical, &window);
    a->setGeometry(0, 0, 20, 100);
    b->setGeometry(30, 0, 20, 100);
    window.show();
    wheel(a, -60);
    EXPECT_EQ(a->value(), 50);
    wheel(a, -60);
    EXPECT_EQ(a->value(), 51) << "two half notches make one step together";
    wheel(a, -60);
    wheel(b, -60); // the half gathered over a is dropped
    EXPECT_EQ(b->value(), 50);
    // Had the half from before the visit to b been kept, this one would complete a step and give
    // 52.
    wheel(a, -60);
    EXPECT_EQ(a->value(), 51);
}

// Without HorDir, Home goes to the maximum and End to the minimum. With it, Home goes to the
// minimum, and the page and arrow steps are then counted from there: 0, then 10, then 11.
TEST(Slider, HomeSetsTheMaximumUnlessHorDir)
{
    qarnTestApp();
    PlainSlider s(0, 100, 10, 50, Qt::Vertical);
    QTest::keyClick(&s, Qt::Key_Home);
    EXPECT_EQ(s.value(), 100);
    QTest::keyClick(&s, Qt::Key_End);
    EXPECT_EQ(s.value(), 0);
    s.setHorDir(true);
    QTest::keyClick(&s, Qt::Key_Home);
    EXPECT_EQ(s.value(), 0);
    QTest::keyClick(&s, Qt::Key_PageUp);
    EXPECT_EQ(s.value(), 10);
    QTest::keyClick(&s, Qt::Key_Up);
    EXPECT_EQ(s.value(), 11);
}

// A left press below the handle pages once at once, 500 to 510, and leaves the slider in TimingUp.
// A right press at the same spot ends that state without paging and without a second
// alternativeDisplayBegin.
TEST(Slider, ARightClickOnlyEndsPaging)
{
    qarnTestApp();
    PlainSlider s(0, 1000, 10, 500, Qt::Vertical);
    s.resize(20, 200);
    s.show();
    QSignalSpy begin(&s, &CSlider_qarn3::alternativeDisplayBegin);
    // Taken before the first press because paging moves the handle; both presses use this one
    // point.
    const QRect handle = s.sliderRect();
    QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(10, handle.bottom() + 20));
    EXPECT_EQ(s.state(), CSlider_qarn3::TimingUp);
    EXPECT_EQ(s.value(), 510);
    EXPECT_EQ(begin.size(), 1);
    QTest::mousePress(&s, Qt::RightButton, {}, QPoint(10, handle.bottom() + 20));
    EXPECT_EQ(s.state(), CSlider_qarn3::Idle);
    EXPECT_EQ(begin.size(), 1);
    // qWait keeps the event loop running, so a repeat timer that was still active could fire here
    // and raise the value.
    QTest::qWait(450);
    EXPECT_EQ(s.value(), 510) << "the repeat stopped";
}

// Flipping gives low + high - v: 30 in -100..100 becomes -30, and -100 in -100..0 becomes 0. The
// ends of the range change places, and with flipping off the value is returned as it is.
TEST(FaderFlip, MirrorsWithinTheRange)
{
    qarnTestApp();
    CFader_qarn3 f;
    f.setFlipValues(true);
    const struct {
        // The rows give the range first, while the call below takes the value first.
        int low, high, v, flipped;
    } cases[] = {{0, 1023, 0, 1023},   {0, 1023, 1023, 0}, {-100, 100, 30, -30},
                 {-100, 100, -30, 30}, {-100, 0, -100, 0}, {-100, 0, 0, -100}};
    for (const auto& c : cases)
        EXPECT_EQ(f.applyFlipedTransformation(c.v, c.low, c.high), c.flipped) << c.v;
    f.setFlipValues(false);
    EXPECT_EQ(f.applyFlipedTransformation(30, -100, 100), 30);
}

class FaderTest : public WidgetFixture {
protected:
    // The window is the parent and deletes the fader in TearDown. Create faders before
    // bindWindow(), which connects the controls it finds in the window's tree.
    CFader_qarn3* fader(const char* address)
    {
        auto* f = new CFader_qarn3(window.get());
        f->setThumbImage(twoFrameThumb());
        f->setnSubImages(2);
        f->setFlipValues(true);
        // The thumb frame is 38 / 2 = 19 high, which leaves 147 - 19 = 128 pixels of travel, the
        // figure the position checks rely on.
        f->setGeometry(0, 0, 12, 147);
        f->setNamedAddress(QString::fromLatin1(address));
        return f;
    }
};

TEST_F(FaderTest, TheFaderLawLaysOutLevelsAndOtherParametersAreLinear)
{
    auto* law = fader("FEkInputFader/kFader");
    auto* linear = fader("FEkInputAttenuator/kAtt");
    window->show();
    bindWindow(0);
    ASSERT_EQ(law->available(), 128);
    law->setValue(823);
    // The variable goes in holding 128, the travel asserted above, and is read back as the
    // position after the call.
    int position = 128;
    ASSERT_EQ(model->MAPI_faderValueToPos(&position, law->boundElement(), law->boundParameter(), 823), 0);
    EXPECT_EQ(law->sliderPosition(), 128 - position) << "flipped: the maximum at the top";
    // A linear layout would give 823 * 128 / 1023 = 102 and so position 26.
    EXPECT_NE(law->sliderPosition(), 128 - 823 * 128 / 1023) << "the law is not linear";
    linear->setValue(linear->maxValue());
    EXPECT_EQ(linear->sliderPosition(), 0);
    linear->setValue(linear->minValue());
    EXPECT_EQ(linear->sliderPosition(), 128);
}

TEST_F(FaderTest, ATextSetWhileSignalsAreBlockedFollowsLater)
{
    auto* f = fader("FEkInputFader/kFader");
    window->show();
    bindWindow(0);
    QSignalSpy texts(f, &CFader_qarn3::textualValueChange);
    f->blockSignals(true);
    {
        // Keeps setValue from writing to the model, as the last check confirms. The inner block
        // ends the silence before signals are unblocked.
        TMemSilentHelper_qarn3 silent(f->m_silent);
        f->setValue(600);
    }
    f->blockSignals(false);
    // Unblocking alone brings no text; it comes once wait() runs the event loop.
    EXPECT_TRUE(texts.isEmpty());
    EXPECT_TRUE(texts.wait(500));
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(FaderTest, ADisabledFaderDrawsTheLastThumbFrame)
{
    auto* f = fader("FEkInputFader/kFader");
    window->show();
    bindWindow(0);
    // Redraws first, then samples the middle of the thumb: x 6 of 12, and 9 rows below the top of
    // a frame 19 high.
    auto thumbColour = [&] {
        f->updateErasePixmap(nullptr);
        return f->background().toImage().pixelColor(6, f->sliderPosition() + 9);
    };
    EXPECT_EQ(thumbColour(), QColor(Qt::white));
    f->setEnabled(false);
    EXPECT_EQ(thumbColour(), QColor(Qt::darkGray));
}

// The console's level tables write the euro sign for infinity (the console's
// font draws it so); the fader's text shows the infinity sign.
TEST_F(FaderTest, TheBottomOfTheFaderReadsMinusInfinity)
{
    auto* f = fader("FEkInputFader/kFader");
    f->setTableId(3); // the fader level texts
    window->show();
    bindWindow(0);
    // Moves off the minimum first, so that the later setValue is a real change with a new text to
    // report.
    f->setValue(600);
    QSignalSpy texts(f, &CFader_qarn3::textualValueChange);
    f->setValue(f->minValue());
    // The text may come during setValue or later from the event loop, so both are accepted;
    // takeLast then reads the newest one.
    ASSERT_TRUE(!texts.isEmpty() || texts.wait(500));
    const QString text = texts.takeLast().at(0).toString();
    EXPECT_TRUE(text.contains(QChar(0x221E))) << text.toStdString();
    EXPECT_FALSE(text.contains(QChar(0x20AC))) << text.toStdString();
}
