// The time-code display: its two text forms and the paint rate limit.

#include <QTest>

#include "tests/support/test_clock.h"
#include "widgets/controls/wdg_time_display.h"
#include "widgets/tests/controls/widget_fixture.h"

class TimeDisplayTest : public WidgetFixture {
protected:
    // Hands the display a counter through process(), as raw bytes. The array is a by-value
    // parameter, so the bytes live until the call returns.
    void deliver(CTimeDisplay_qarn3& d, std::array<quint8, 4> code) { d.process(code.data(), 0, 0); }
};

// Formats 1 and 3 add only the final full stop to the text of format 0. The function is static, so
// no display is needed.
TEST_F(TimeDisplayTest, FormatsOneAndThreeEndWithAFullStop)
{
    const std::array<quint8, 4> code {1, 2, 3, 4};
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 1), QStringLiteral("01:02:03.04."));
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 3), QStringLiteral("01:02:03.04."));
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 0), QStringLiteral("01:02:03.04"));
}

// text() gives what was last painted, not what was last delivered, so it shows when a paint took
// place.
TEST_F(TimeDisplayTest, PaintsAtMostAtItsFrequencyAndOnlyWhenShown)
{
    TTestClock clock;
    CTimeDisplay_qarn3 d(window.get());
    d.resize(d.sizeHint());
    // A frequency of 0 is not taken as it is: the display runs at 20 per second, which makes the
    // interval 50 ms and keeps the division below from dividing by zero.
    d.setUpdateFrequency(0);
    EXPECT_EQ(d.updateFrequency(), 20);
    const int intervalMs = 1000 / d.updateFrequency();
    deliver(d, {0, 0, 0, 1});
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.00")) << "a hidden display never paints";
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // One millisecond past the interval, so that a paint made when the window appeared cannot hold
    // back the next counter.
    clock.advance(intervalMs + 1);
    deliver(d, {0, 0, 0, 2});
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.02")) << "painted at once after its 50 ms";
    // The next counter within the 50 ms after that paint waits for them.
    clock.advance(10);
    deliver(d, {0, 0, 0, 3});
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.02")) << "within 50 ms: not yet";
    // The counter that came too early is kept and marked as waiting; updateIfNeeded() shows it
    // later with no new delivery.
    EXPECT_TRUE(d.isDirty());
    // 10 + 40 ms is exactly the interval, which is still too early. The limit is strict: the paint
    // needs 51 ms.
    clock.advance(intervalMs - 10);
    d.updateIfNeeded();
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.02")) << "at 50 ms: not yet";
    clock.advance(1);
    d.updateIfNeeded();
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.03")) << "past them: shown";
    EXPECT_FALSE(d.isDirty());
}
