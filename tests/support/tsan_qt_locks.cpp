// Built into every test program of a ThreadSanitizer build (QARN_TSAN): tells
// ThreadSanitizer about the toolkit's synchronisation that it cannot see.
// QMutex annotates itself in its inline code; QRecursiveMutex, QReadWriteLock,
// QWaitCondition and the posting of events run inside the toolkit's library,
// which is not built with the sanitizer. Each of their entry points is wrapped here (the
// program's definition comes first for the dynamic linker) and calls the
// toolkit's own after announcing the lock, the signal or the hand-over.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaObject>
#include <QMutex>
#include <QReadWriteLock>
#include <QRecursiveMutex>
#include <QThread>
#include <QVariant>
#include <QWaitCondition>

#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <iterator>
#include <utility>
#include <vector>
#include <sanitizer/tsan_interface.h>

// The sanitizer's runtime has these; its header does not declare them.
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();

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

// QReadWriteLock: which way a thread holds a lock is kept per thread, since
// unlock() does not say.
namespace {
thread_local std::vector<std::pair<const void*, bool>> t_readWriteHeld; // (lock, for reading)

void announceReadWriteLock(QReadWriteLock* lock, bool read, bool tried, bool locked)
{
    const unsigned kind = read ? __tsan_mutex_read_lock : 0;
    const unsigned attempt = tried ? __tsan_mutex_try_lock : 0;
    __tsan_mutex_post_lock(lock, kind | attempt | (locked ? 0 : __tsan_mutex_try_lock_failed), 0);
    if (locked)
        t_readWriteHeld.emplace_back(lock, read);
}

void preReadWriteLock(QReadWriteLock* lock, bool read, bool tried)
{
    __tsan_mutex_create(lock, __tsan_mutex_read_reentrant | __tsan_mutex_linker_init);
    __tsan_mutex_pre_lock(lock, (read ? __tsan_mutex_read_lock : 0) | (tried ? __tsan_mutex_try_lock : 0));
}
} // namespace

void QReadWriteLock::lockForRead()
{
    static const auto f = real<Fn<void, QReadWriteLock*>>("_ZN14QReadWriteLock11lockForReadEv");
    preReadWriteLock(this, true, false);
    f(this);
    announceReadWriteLock(this, true, false, true);
}

bool QReadWriteLock::tryLockForRead()
{
    static const auto f = real<Fn<bool, QReadWriteLock*>>("_ZN14QReadWriteLock14tryLockForReadEv");
    preReadWriteLock(this, true, true);
    const bool locked = f(this);
    announceReadWriteLock(this, true, true, locked);
    return locked;
}

bool QReadWriteLock::tryLockForRead(int timeout)
{
    static const auto f = real<Fn<bool, QReadWriteLock*, int>>("_ZN14QReadWriteLock14tryLockForReadEi");
    preReadWriteLock(this, true, true);
    const bool locked = f(this, timeout);
    announceReadWriteLock(this, true, true, locked);
    return locked;
}

void QReadWriteLock::lockForWrite()
{
    static const auto f = real<Fn<void, QReadWriteLock*>>("_ZN14QReadWriteLock12lockForWriteEv");
    preReadWriteLock(this, false, false);
    f(this);
    announceReadWriteLock(this, false, false, true);
}

bool QReadWriteLock::tryLockForWrite()
{
    static const auto f = real<Fn<bool, QReadWriteLock*>>("_ZN14QReadWriteLock15tryLockForWriteEv");
    preReadWriteLock(this, false, true);
    const bool locked = f(this);
    announceReadWriteLock(this, false, true, locked);
    return locked;
}

bool QReadWriteLock::tryLockForWrite(int timeout)
{
    static const auto f = real<Fn<bool, QReadWriteLock*, int>>("_ZN14QReadWriteLock15tryLockForWriteEi");
    preReadWriteLock(this, false, true);
    const bool locked = f(this, timeout);
    announceReadWriteLock(this, false, true, locked);
    return locked;
}

QReadWriteLock::~QReadWriteLock()
{
    static const auto f = real<Fn<void, QReadWriteLock*>>("_ZN14QReadWriteLockD1Ev");
    __tsan_mutex_destroy(this, 0);
    f(this);
}

void QReadWriteLock::unlock()
{
    static const auto f = real<Fn<void, QReadWriteLock*>>("_ZN14QReadWriteLock6unlockEv");
    bool read = false;
    for (auto it = t_readWriteHeld.rbegin(); it != t_readWriteHeld.rend(); ++it) {
        if (it->first == this) {
            read = it->second;
            t_readWriteHeld.erase(std::next(it).base());
            break;
        }
    }
    __tsan_mutex_pre_unlock(this, read ? __tsan_mutex_read_lock : 0);
    f(this);
    __tsan_mutex_post_unlock(this, read ? __tsan_mutex_read_lock : 0);
}

namespace {
thread_local int t_inWait = 0; // a wait that calls the other form is announced once

// The toolkit's own code locks its mutexes unannounced (its inline lock is
// not built with the sanitizer there): a wait that it calls hands over no
// mutex that the sanitizer knows of.
bool calledFromToolkit(void* returnAddress)
{
    Dl_info info;
    return dladdr(returnAddress, &info) != 0 && info.dli_fname && std::strstr(info.dli_fname, "/libQt6");
}

bool annotatedWait(QWaitCondition* condition, QMutex* mutex, void* caller, const std::function<bool()>& wait)
{
    const bool outer = t_inWait++ == 0;
    if (outer && mutex && calledFromToolkit(caller))
        mutex = nullptr;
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
    return annotatedWait(this, mutex, __builtin_return_address(0), [&] { return f(this, mutex, deadline); });
}

bool QWaitCondition::wait(QMutex* mutex, unsigned long time)
{
    static const auto f = real<Fn<bool, QWaitCondition*, QMutex*, unsigned long>>("_ZN14QWaitCondition4waitEP6QMutexm");
    return annotatedWait(this, mutex, __builtin_return_address(0), [&] { return f(this, mutex, time); });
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
// that delivers it, and what a blocking invocation's slot wrote is seen by the
// caller once the invocation returns. The queues' lock is the toolkit's own;
// it stands here as one hand-over point for every queue.
namespace {
char g_queues;
char g_handBack; // a queued call's slot has run
} // namespace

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
    if (!slot) {
        __tsan_release(&g_queues);
        return f(object, slot, type, ret);
    }
    // The caller's hold on the slot object is let go here rather than inside
    // the toolkit. The last hold frees the functor; the toolkit's side lets go
    // of its hold unseen, so the caller lets go of its own unseen too (as it
    // did inside the toolkit): the reference count orders the free after the
    // other thread's call. A blocking caller then reads what the slot wrote.
    slot->ref();
    __tsan_release(&g_queues);
    const bool invoked = f(object, slot, type, ret);
    if (type == Qt::BlockingQueuedConnection)
        __tsan_acquire(&g_handBack);
    __tsan_ignore_thread_begin();
    slot->destroyIfLastRef();
    __tsan_ignore_thread_end();
    return invoked;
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

// A queued call ends in QObject::event (our classes' tables of virtual
// functions name it): what its slot wrote is handed back before the toolkit
// lets a blocked caller go on. A receiver of the toolkit's own class (a plain
// QObject) does not come through here.
bool QObject::event(QEvent* e)
{
    static const auto f = real<Fn<bool, QObject*, QEvent*>>("_ZN7QObject5eventEP6QEvent");
    const bool metaCall = e->type() == QEvent::MetaCall;
    __tsan_acquire(&g_queues);
    const bool handled = f(this, e);
    if (metaCall)
        __tsan_release(&g_handBack);
    return handled;
}

// Every event of every thread passes the toolkit's notification callback
// before it is delivered: the callback takes the hand-over. It is registered
// as the application starts.
namespace {
bool takeHandOver(void**)
{
    __tsan_acquire(&g_queues);
    return false; // the event goes on to its receiver
}

void installHandOver() { QInternal::registerCallback(QInternal::EventNotifyCallback, takeHandOver); }
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installHandOver)
