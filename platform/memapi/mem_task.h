#pragma once
// MemAPITask_qarn3: the notification thread of a model interface.
//
// alert() wakes it; alertProxy() queues the observers of one address. Each
// wake-up runs the model's pending-change pass
// (StdIMemAPI_qarn3::servicePendingChanges): raised console flags are sent to
// the console while connected, raised alert flags and queued addresses reach
// their observers on the GUI thread. Between alerts the task sleeps: it passes
// again by itself only while a send failed on a connected link (every 10 ms
// until the value leaves). stop() asks it to end; the owner then waits for it
// (QThread::wait) and deletes it.

#include <QAtomicInteger>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

class StdIMemAPI_qarn3;

class MemAPITask_qarn3 : public QThread {
    Q_OBJECT
public:
    explicit MemAPITask_qarn3(StdIMemAPI_qarn3* model);
    ~MemAPITask_qarn3() override; // stops and waits without limit

    void alert();
    // While one lives on a thread, that thread's alerts are held back; the
    // last to go says whether any came (the holder then runs the pass itself
    // or alerts the task). Used around a delivery of received messages.
    class HoldAlerts {
    public:
        HoldAlerts();
        ~HoldAlerts();
        HoldAlerts(const HoldAlerts&) = delete;
        HoldAlerts& operator=(const HoldAlerts&) = delete;
        // True when an alert came while held (outermost holder only).
        bool alerted() const;
    };
    void alertProxy(short element, short parameter, short channel);
    // Notification for a whole element (its observers are alerted on the next pass).
    virtual void notifyElement(short element);
    void stop();
    bool stopping() const { return m_stop.loadRelaxed() != 0; }
    // Passes run so far (tests).
    int passes() const { return m_passes.loadRelaxed(); }
    // While paused the task runs no passes of its own; the caller drives
    // StdIMemAPI_qarn3::servicePendingChanges (tests and benchmarks).
    // Resuming runs a pass for what was alerted meanwhile.
    void setPaused(bool paused);
    bool paused() const { return m_paused.loadRelaxed() != 0; }

protected:
    void run() override;

private:
    StdIMemAPI_qarn3* m_model;
    QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_woken = false;
    QAtomicInteger<int> m_stop {0};
    QAtomicInteger<int> m_passes {0};
    QAtomicInteger<int> m_paused {0};
    QAtomicInteger<int> m_pending {0};
};
