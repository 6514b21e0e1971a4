#pragma once
// TClock: the time by which the repaint limit, the deferred refreshes and
// the time display space their work and the model's blinking phase turns;
// TClockTimer: the single-shot wake-up they ask for on it.
//
// The editor runs on the monotonic clock, on which a TClockTimer is a
// toolkit timer. A test may put a clock of its own in place (install): one
// that stands still until the test moves it on and then times out the
// timers that came due meanwhile, each at its own time, so that the spacing
// of repaints and refreshes is seen to the millisecond however loaded the
// machine is. Time never goes back across a change of clock: a clock put in
// place is to start at now() (the test clock does), the monotonic clock put
// back goes on from the time the other had reached, and the running timers
// keep their due times.

#include <QObject>
#include <QTimer>

class TClockTimer;

class TClock {
public:
    virtual ~TClock() = default;
    // Nanoseconds; never less than an earlier answer.
    virtual qint64 nowNs() const = 0;

    // The time on the clock in place (any thread).
    static qint64 now();
    // The clock in place of the monotonic one (nullptr: the monotonic one
    // again). GUI thread.
    static void install(TClock* clock);

protected:
    // For a clock of a test: the running timer due first (the one started
    // first of those due at one time), when it is due at or before limitNs;
    // nullptr otherwise.
    static TClockTimer* firstDue(qint64 limitNs);
    // Times the timer out: it stops, then emits timeout().
    static void timeOut(TClockTimer* timer);
};

// A single-shot timer on the clock in place; GUI thread.
class TClockTimer : public QObject {
    Q_OBJECT
public:
    explicit TClockTimer(QObject* parent = nullptr);
    ~TClockTimer() override;

    void setInterval(int ms) { m_intervalMs = ms; }
    int interval() const { return m_intervalMs; }
    // The kind of toolkit timer on the monotonic clock (coarse unless set).
    void setTimerType(Qt::TimerType type) { m_wake.setTimerType(type); }
    // (Re)starts it to time out ms from now; start() with the interval.
    void start(int ms);
    void start() { start(m_intervalMs); }
    void stop();
    bool isActive() const { return m_active; }
    // When it is due, on the clock in place.
    qint64 dueNs() const { return m_dueNs; }
    // Milliseconds until it is due, rounded up; -1 when it is not running.
    int remainingTime() const;

signals:
    void timeout();

private:
    friend class TClock;
    QTimer m_wake; // its wake-up on the monotonic clock
    qint64 m_dueNs = 0;
    quint64 m_order = 0; // when it was started, among the running timers
    int m_intervalMs = 0;
    bool m_active = false;
};
