#include "platform/memapi/mem_task.h"

#include <QMutexLocker>

#include "platform/memapi/std_imemapi.h"

namespace {
// Alerts held back on this thread (MemAPITask_qarn3::HoldAlerts). Every
// thread that alerts touches them. They are kept in the thread's static TLS
// block (initial-exec), which lives and goes with the thread's own stack:
// the editor loads this library at run time, where the default model would
// give each thread a block of dynamic TLS that the C library frees only
// later, from whichever thread next trims its cache of thread stacks, in an
// order that the thread sanitizer does not see (the host thread's last
// alerts at shutdown, the event pusher's of a delivery). Two words fit the
// room the C library keeps for libraries loaded late.
[[gnu::tls_model("initial-exec")]] thread_local int t_holdDepth = 0;
[[gnu::tls_model("initial-exec")]] thread_local bool t_heldAlert = false;

// The retry interval of values that could not be sent on a connected link.
constexpr unsigned long kRetryIntervalMs = 10;
} // namespace

MemAPITask_qarn3::MemAPITask_qarn3(StdIMemAPI_qarn3* model) : m_model(model)
{
    setObjectName(QStringLiteral("MemAPITask"));
}

MemAPITask_qarn3::~MemAPITask_qarn3()
{
    stop();
    wait();
}

MemAPITask_qarn3::HoldAlerts::HoldAlerts()
{
    if (t_holdDepth++ == 0)
        t_heldAlert = false;
}

MemAPITask_qarn3::HoldAlerts::~HoldAlerts() { --t_holdDepth; }

bool MemAPITask_qarn3::HoldAlerts::alerted() const { return t_holdDepth == 1 && t_heldAlert; }

void MemAPITask_qarn3::alert()
{
    if (t_holdDepth > 0) {
        t_heldAlert = true;
        return;
    }
    // One wake-up per pass is enough: later alerts before the pass starts find
    // the flag raised and cost no system call.
    if (m_pending.fetchAndStoreAcquire(1) != 0)
        return;
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_wake.wakeOne();
}

void MemAPITask_qarn3::alertProxy(short element, short parameter, short channel)
{
    if (m_model)
        m_model->queueAlert(element, parameter, channel);
    alert();
}

void MemAPITask_qarn3::notifyElement(short element)
{
    // The pass scans every element's alert flags; the element needs no mark of its own.
    Q_UNUSED(element);
    alert();
}

void MemAPITask_qarn3::setPaused(bool paused)
{
    m_paused.storeRelaxed(paused ? 1 : 0);
    if (!paused) {
        m_pending.storeRelease(0);
        alert();
    }
}

void MemAPITask_qarn3::stop()
{
    m_stop.storeRelaxed(1);
    QMutexLocker lock(&m_mutex);
    m_woken = true;
    m_wake.wakeAll();
}

void MemAPITask_qarn3::run()
{
    bool retry = false;
    while (!stopping()) {
        {
            QMutexLocker lock(&m_mutex);
            if (!m_woken) {
                if (retry)
                    m_wake.wait(&m_mutex, kRetryIntervalMs);
                else
                    m_wake.wait(&m_mutex);
            }
            m_woken = false;
        }
        if (stopping())
            break;
        if (paused()) {
            retry = false;
            continue;
        }
        m_pending.storeRelease(0);
        if (m_model) {
            m_model->servicePendingChanges();
            retry = m_model->sendsToRetry();
        }
        m_passes.fetchAndAddRelaxed(1);
    }
}
