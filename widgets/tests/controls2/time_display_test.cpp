// The time-code display: its two text forms and the paint rate limit.

#include <QElapsedTimer>
#include <QTest>

#include "widgets/controls/wdg_time_display.h"
#include "widgets/tests/controls/widget_fixture.h"

class TimeDisplayTest : public WidgetFixture {
protected:
    void deliver(CTimeDisplay_qarn3& d, std::array<quint8, 4> code) { d.process(code.data(), 0, 0); }
};

TEST_F(TimeDisplayTest, FormatsOneAndThreeEndWithAFullStop)
{
    const std::array<quint8, 4> code {1, 2, 3, 4};
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 1), QStringLiteral("01:02:03.04."));
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 3), QStringLiteral("01:02:03.04."));
    EXPECT_EQ(CTimeDisplay_qarn3::formatText(code, 0), QStringLiteral("01:02:03.04"));
}

TEST_F(TimeDisplayTest, PaintsAtMostAtItsFrequencyAndOnlyWhenShown)
{
    CTimeDisplay_qarn3 d(window.get());
    d.resize(d.sizeHint());
    d.setUpdateFrequency(0);
    EXPECT_EQ(d.updateFrequency(), 20);
    deliver(d, {0, 0, 0, 1});
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.00")) << "a hidden display never paints";
    window->show();
    QTest::qWait(60);
    deliver(d, {0, 0, 0, 2});
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.02"));
    QElapsedTimer sincePaint;
    sincePaint.start();
    deliver(d, {0, 0, 0, 3});
    // A loaded machine may take the test past the display's 50 ms here; the
    // case is only seen when it did not.
    if (sincePaint.elapsed() < 1000 / d.updateFrequency()) {
        EXPECT_EQ(d.text(), QStringLiteral("00:00:00.02")) << "within 50 ms: not yet";
        EXPECT_TRUE(d.isDirty());
    }
    QTest::qWait(60);
    d.updateIfNeeded();
    EXPECT_EQ(d.text(), QStringLiteral("00:00:00.03"));
}
