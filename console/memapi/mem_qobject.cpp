#include "console/memapi/mem_qobject.h"

#include <QCoreApplication>
#include <QThread>

#include "console/memapi/mem_imemapi.h"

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
    // The shared blinking phase turns every half second by the clock, so
    // that an idle editor is not woken twice a second for it; the toggle slot
    // still inverts it.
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
