#include "console/memapi/mem_qobject.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QThread>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/mem_repaint_limit.h"

namespace {
constexpr int kBlinkPeriodMs = 500;
}

PellorIMemAPIQObject::PellorIMemAPIQObject(PellorIMemAPI* owner) : m_owner(owner)
{
    setObjectName(QStringLiteral("PellorIMemAPIQObject"));
    m_responseTimer = new QTimer(this);
    m_responseTimer->setSingleShot(true);
    m_responseTimer->setTimerType(Qt::PreciseTimer); // the console gets its full 5000 ms
    connect(m_responseTimer, &QTimer::timeout, this, &PellorIMemAPIQObject::consoleNotResponding);
    m_blinkTimer = new TClockTimer(this); // single-shot
    m_blinkTimer->setTimerType(Qt::PreciseTimer); // never early: a turn is announced when it happened
    connect(m_blinkTimer, &TClockTimer::timeout, this, [this] {
        announceBlinkState();
        scheduleBlinkTurn();
    });
    // The shared blinking phase turns every half second by the clock; the
    // toggle slot still inverts it. The turns wake the GUI thread (the blink
    // timer) only while something blinks, that is, listens to them.
    if (owner)
        owner->setBlinkPeriod(kBlinkPeriodMs);
    // The object belongs to the GUI thread: it receives the interface's posted
    // events and runs its timers there, whichever thread created the interface.
    QCoreApplication* app = QCoreApplication::instance();
    if (app && thread() != app->thread())
        moveToThread(app->thread());
}

PellorIMemAPIQObject::~PellorIMemAPIQObject() = default;

void PellorIMemAPIQObject::shutDown()
{
    m_shutDown = true;
    detachOwner();
    if (m_responseTimer) {
        m_responseTimer->stop();
        delete m_responseTimer;
        m_responseTimer = nullptr;
    }
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
}

void PellorIMemAPIQObject::restartResponseTimer(int ms)
{
    if (!m_responseTimer)
        return;
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, ms]() { restartResponseTimer(ms); }, Qt::QueuedConnection);
        return;
    }
    m_responseTimer->start(ms);
}

bool PellorIMemAPIQObject::responseTimerActive() const { return m_responseTimer && m_responseTimer->isActive(); }

void PellorIMemAPIQObject::markModified(bool modified)
{
    // Every write passes here: the document base hears only of a change of state.
    if (m_modified == modified && (!modified || !m_untouched))
        return;
    DSL_setDocumentDirty(modified);
}

void PellorIMemAPIQObject::toggleBlinkOnOffState()
{
    if (PellorIMemAPI* o = owner())
        o->toggleBlinkState();
    if (QThread::currentThread() == thread())
        announceBlinkState();
    else
        QMetaObject::invokeMethod(this, &PellorIMemAPIQObject::announceBlinkState, Qt::QueuedConnection);
}

// ---- the blinking phase's turns ----

namespace {
QMetaMethod blinkSignal() { return QMetaMethod::fromSignal(&PellorIMemAPIQObject::blinkOnOffStateChanged); }
} // namespace

bool PellorIMemAPIQObject::blinkListened() const { return isSignalConnected(blinkSignal()); }

void PellorIMemAPIQObject::connectNotify(const QMetaMethod& signal)
{
    if (signal != blinkSignal())
        return;
    if (QThread::currentThread() == thread())
        followBlinkState();
    else
        QMetaObject::invokeMethod(this, &PellorIMemAPIQObject::followBlinkState, Qt::QueuedConnection);
}

void PellorIMemAPIQObject::followBlinkState()
{
    PellorIMemAPI* o = owner();
    if (!o || m_shutDown || !m_blinkTimer || m_blinkTimer->isActive())
        return;
    m_announcedBlink = o->blinkState();
    scheduleBlinkTurn();
}

void PellorIMemAPIQObject::scheduleBlinkTurn()
{
    PellorIMemAPI* o = owner();
    const int ms = o && !m_shutDown && blinkListened() ? o->msToBlinkTurn() : -1;
    if (!m_blinkTimer)
        return;
    if (ms < 0)
        m_blinkTimer->stop();
    else
        m_blinkTimer->start(ms);
}

void PellorIMemAPIQObject::announceBlinkState()
{
    PellorIMemAPI* o = owner();
    if (!o || m_shutDown)
        return;
    const quint8 phase = o->blinkState();
    if (phase == m_announcedBlink)
        return;
    m_announcedBlink = phase;
    NS_RepaintLimit::DeliveryScope delivery;
    emit blinkOnOffStateChanged(phase != 0);
}

void PellorIMemAPIQObject::consoleNotResponding()
{
    if (PellorIMemAPI* o = owner(); o && !m_shutDown)
        o->responseTimerRanOut();
}

void PellorIMemAPIQObject::doKillUndo(int)
{
    if (PellorIMemAPI* o = owner())
        o->MAPI_flushUndoBuffers();
}

void PellorIMemAPIQObject::doFrequencyChangedNotifications(int)
{
    if (PellorIMemAPI* o = owner())
        o->MAPI_forceRecursiveUpdate(nullptr);
}

void PellorIMemAPIQObject::doReleaseSelf()
{
    if (PellorIMemAPI* o = owner())
        o->Release();
}

bool PellorIMemAPIQObject::eventFilter(QObject* watched, QEvent* event)
{
    if (PellorIMemAPI* o = owner(); o && !m_shutDown && o->filterControlEvent(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}
