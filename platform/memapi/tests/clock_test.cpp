// TClock and its timers: a test clock times the timers out in order, each at
// its own time; a change of clock never takes time back and the running
// timers keep their due times.

#include <QTest>

#include <memory>
#include <vector>

#include "platform/memapi/mem_clock.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_clock.h"

#include <gtest/gtest.h>

TEST(Clock, ATestClockTimesTheTimersOutInOrderEachAtItsOwnTime)
{
    qarnTestApp();
    TTestClock clock;
    std::vector<std::pair<char, qint64>> fired;
    TClockTimer late, early, again, next;
    const auto log = [&](TClockTimer& t, char name) {
        QObject::connect(&t, &TClockTimer::timeout, [&, name] { fired.emplace_back(name, clock.elapsedMs()); });
    };
    log(late, 'L');
    log(early, 'E');
    log(again, 'A');
    log(next, 'N');
    // The early one starts the next one, due before the late one.
    QObject::connect(&early, &TClockTimer::timeout, [&] { next.start(5); });
    late.start(30);
    early.start(10);
    again.start(10); // started after the early one, due at the same time
    EXPECT_EQ(early.remainingTime(), 10);
    clock.advance(9);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(early.remainingTime(), 1);
    clock.advance(100);
    EXPECT_EQ(fired, (std::vector<std::pair<char, qint64>> {{'E', 10}, {'A', 10}, {'N', 15}, {'L', 30}}));
    EXPECT_FALSE(late.isActive());
    EXPECT_EQ(late.remainingTime(), -1);
    // A stopped timer and one started again do not time out at their old time.
    early.start(10);
    late.start(10);
    late.stop();
    clock.advance(5);
    early.start(10);
    clock.advance(9);
    EXPECT_EQ(fired.size(), 4u);
    clock.advance(1);
    EXPECT_EQ(fired.size(), 5u);
    EXPECT_EQ(fired.back(), std::make_pair('E', qint64(124)));
}

TEST(Clock, AChangeOfClockKeepsTheTimeAndTheTimersDueTimes)
{
    qarnTestApp();
    int timeouts = 0;
    TClockTimer onMonotonic;
    onMonotonic.setTimerType(Qt::PreciseTimer); // never early
    QObject::connect(&onMonotonic, &TClockTimer::timeout, [&] { ++timeouts; });
    onMonotonic.start(1000);
    auto clock = std::make_unique<TTestClock>();
    // Started on the monotonic clock, it is due on the test clock at the same time.
    const int left = onMonotonic.remainingTime();
    ASSERT_GT(left, 0);
    ASSERT_LE(left, 1000);
    clock->advance(left - 1);
    EXPECT_EQ(timeouts, 0);
    clock->advance(1);
    EXPECT_EQ(timeouts, 1);

    // Started on the test clock, it goes on running on the monotonic clock
    // when the test clock is gone, which goes on from the test clock's time.
    onMonotonic.start(20);
    clock->advance(10000);
    EXPECT_EQ(timeouts, 2);
    onMonotonic.start(20);
    clock->advance(5);
    const qint64 testTime = clock->nowNs();
    clock.reset();
    EXPECT_GE(TClock::now(), testTime) << "time went back";
    EXPECT_TRUE(onMonotonic.isActive());
    EXPECT_LE(onMonotonic.remainingTime(), 15);
    EXPECT_TRUE(QTest::qWaitFor([&] { return timeouts == 3; }, 5000)) << "it never timed out";
    EXPECT_GE(TClock::now() - testTime, qint64(15) * 1000000) << "not before its time";
}
