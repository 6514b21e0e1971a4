// Built into every test program of a ThreadSanitizer build (QARN_TSAN): tells
// ThreadSanitizer about the toolkit's synchronisation that it cannot see.
// QMutex annotates itself in its inline code; QRecursiveMutex, QWaitCondition
// and the posting of events run inside the toolkit's library, which is not
// built with the sanitizer. Each of their entry points is wrapped here (the
// program's definition comes first for the dynamic linker) and calls the
// toolkit's own after announcing the lock, the signal or the hand-over.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <dlfcn.h>
#include <functional>
#include <sanitizer/tsan_interface.h>

namespace {

template <class F> F real(const char* mangled)
{
    static_assert(sizeof(F) == sizeof(void*));
    void* p = dlvsym(RTLD_NEXT, mangled, "Qt_6");
    if (!p)
        p = dlsym(RTLD_NEXT, mangled);
    F f;
    __builtin_memcpy(&f, &p, sizeof(f));
    return f;
}

// A member function of the toolkit called through its symbol.
template <class R, class... A> using Fn = R (*)(A...);

} // namespace

bool QRecursiveMutex::tryLock(int timeout) QT_MUTEX_LOCK_NOEXCEPT
{
    static const auto f = real<Fn<bool, QRecursiveMutex*, int>>("_ZN15QRecursiveMutex7tryLockEi");
    // Linker-init: announcing the mutex again at each lock is no write to it.
    __tsan_mutex_create(this, __tsan_mutex_write_reentrant | __tsan_mutex_linker_init);
    __tsan_mutex_pre_lock(this, __tsan_mutex_try_lock);
    const bool locked = f(this, timeout);
    __tsan_mutex_post_lock(this, __tsan_mutex_try_lock | (locked ? 0 : __tsan_mutex_try_lock_failed), 0);
    return locked;
}

void QRecursiveMutex::unlock() noexcept
{
    static const auto f = real<Fn<void, QRecursiveMutex*>>("_ZN15QRecursiveMutex6unlockEv");
    __tsan_mutex_pre_unlock(this, 0);
    f(this);
    __tsan_mutex_post_unlock(this, 0);
}

QRecursiveMutex::~QRecursiveMutex()
{
    static const auto f = real<Fn<void, QRecursiveMutex*>>("_ZN15QRecursiveMutexD1Ev");
    __tsan_mutex_destroy(this, 0);
    f(this);
}

namespace {
thread_local int t_inWait = 0; // a wait that calls the other form is announced once

bool annotatedWait(QWaitCondition* condition, QMutex* mutex, const std::function<bool()>& wait)
{
    const bool outer = t_inWait++ == 0;
    if (outer && mutex) {
        __tsan_mutex_pre_unlock(mutex, 0);
        __tsan_mutex_post_unlock(mutex, 0);
    }
    const bool woken = wait();
    if (outer && mutex) {
        __tsan_mutex_pre_lock(mutex, 0);
        __tsan_mutex_post_lock(mutex, 0, 0);
    }
    if (outer)
        __tsan_acquire(condition);
    --t_inWait;
    return woken;
}
} // namespace

bool QWaitCondition::wait(QMutex* mutex, QDeadlineTimer deadline)
{
    static const auto f =
        real<Fn<bool, QWaitCondition*, QMutex*, QDeadlineTimer>>("_ZN14QWaitCondition4waitEP6QMutex14QDeadlineTimer");
    return annotatedWait(this, mutex, [&] { return f(this, mutex, deadline); });
}

bool QWaitCondition::wait(QMutex* mutex, unsigned long time)
{
    static const auto f = real<Fn<bool, QWaitCondition*, QMutex*, unsigned long>>("_ZN14QWaitCondition4waitEP6QMutexm");
    return annotatedWait(this, mutex, [&] { return f(this, mutex, time); });
}

void QWaitCondition::wakeOne()
{
    static const auto f = real<Fn<void, QWaitCondition*>>("_ZN14QWaitCondition7wakeOneEv");
    __tsan_release(this);
    f(this);
}

void QWaitCondition::wakeAll()
{
    static const auto f = real<Fn<void, QWaitCondition*>>("_ZN14QWaitCondition7wakeAllEv");
    __tsan_release(this);
    f(this);
}

// A thread's end: what it wrote is seen by the thread whose wait() returned
// (the toolkit ends a thread on its own wait condition). finished() is emitted
// by the ending thread itself, before wait() can return.
void QThread::start(Priority priority)
{
    static const auto f = real<Fn<void, QThread*, Priority>>("_ZN7QThread5startENS_8PriorityE");
    if (!property("qarnTsanEnd").toBool()) {
        setProperty("qarnTsanEnd", true);
        QObject::connect(
            this, &QThread::finished, this, [this] { __tsan_release(this); }, Qt::DirectConnection);
    }
    f(this, priority);
}

bool QThread::wait(QDeadlineTimer deadline)
{
    static const auto f = real<Fn<bool, QThread*, QDeadlineTimer>>("_ZN7QThread4waitE14QDeadlineTimer");
    const bool ended = f(this, deadline);
    if (ended)
        __tsan_acquire(this);
    return ended;
}

// The toolkit's event queues: what a thread wrote before it posted an event,
// invoked a method or emitted a signal across threads is seen by the thread
// that delivers it. The queues' lock is the toolkit's own; it stands here as
// one hand-over point for every queue.
namespace {
char g_queues;
}

void QCoreApplication::postEvent(QObject* receiver, QEvent* event, int priority)
{
    static const auto f = real<Fn<void, QObject*, QEvent*, int>>("_ZN16QCoreApplication9postEventEP7QObjectP6QEventi");
    __tsan_release(&g_queues);
    f(receiver, event, priority);
}

bool QMetaObject::invokeMethodImpl(QObject* object, QtPrivate::QSlotObjectBase* slot, Qt::ConnectionType type,
                                   void* ret)
{
    static const auto f = real<Fn<bool, QObject*, QtPrivate::QSlotObjectBase*, Qt::ConnectionType, void*>>(
        "_ZN11QMetaObject16invokeMethodImplEP7QObjectPN9QtPrivate15QSlotObjectBaseEN2Qt14ConnectionTypeEPv");
    __tsan_release(&g_queues);
    return f(object, slot, type, ret);
}

void QMetaObject::activate(QObject* sender, const QMetaObject* meta, int index, void** args)
{
    static const auto f =
        real<Fn<void, QObject*, const QMetaObject*, int, void**>>("_ZN11QMetaObject8activateEP7QObjectPKS_iPPv");
    __tsan_release(&g_queues);
    f(sender, meta, index, args);
}

void QMetaObject::activate(QObject* sender, int offset, int index, void** args)
{
    static const auto f = real<Fn<void, QObject*, int, int, void**>>("_ZN11QMetaObject8activateEP7QObjectiiPPv");
    __tsan_release(&g_queues);
    f(sender, offset, index, args);
}

// Events of objects of other threads are delivered through QObject::event
// (our classes' tables of virtual functions name it; widgets take the filter
// below).
bool QObject::event(QEvent* event)
{
    static const auto f = real<Fn<bool, QObject*, QEvent*>>("_ZN7QObject5eventEP6QEvent");
    __tsan_acquire(&g_queues);
    return f(this, event);
}

// Every event is delivered after the application's event filters have seen
// it (for receivers of the GUI thread): the filter takes the hand-over. It is
// installed as the application starts.
namespace {
class TsanHandOver : public QObject {
public:
    bool eventFilter(QObject*, QEvent*) override
    {
        __tsan_acquire(&g_queues);
        return false;
    }
};

void installHandOver()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(new TsanHandOver);
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHandOver)
