/*
 * Locates the bundle's folders, reads desktop state and keeps a process-wide table of plug-in
 * factories and instance counts. The resource and plug-in paths are built from bundleRoot at each
 * call, with nothing cached. Factories and counts are separate maps under one mutex, so
 * unregistering a factory leaves its count alone, and counting needs no registered factory.
 */
#include "platform/osutil/osutil.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>
#include <QStandardPaths>
#include <QThread>

#include <map>
#include <cstring>

namespace NS_OsUtil {

namespace {

// Orders identifiers byte by byte, which gives the maps a strict order in which only identical
// identifiers are equal.
struct UuidLess {
    bool operator()(const CFUUIDBytes& a, const CFUUIDBytes& b) const
    {
        return std::memcmp(&a, &b, sizeof(CFUUIDBytes)) < 0;
    }
};

struct FactoryRegistry {
    QMutex mutex;
    std::map<CFUUIDBytes, FactoryFunction, UuidLess> factories;
    std::map<CFUUIDBytes, long, UuidLess> instances;
};

FactoryRegistry& registry()
{
    // Never destroyed: objects may count themselves off during the exit.
    static FactoryRegistry* r = new FactoryRegistry;
    return *r;
}

} // namespace

QString bundleRoot()
{
    const QString fromEnv = qEnvironmentVariable("QARN_BUNDLE_DIR");
    if (!fromEnv.isEmpty() && QFileInfo(fromEnv).isDir())
        return QDir::cleanPath(QFileInfo(fromEnv).absoluteFilePath());
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    // Resolves the link to the real executable: /opt/x/bin/app gives /opt/x/bin, and cdUp then
    // gives /opt/x.
    const QString exePath = exe.canonicalFilePath();
    if (exePath.isEmpty())
        return QString();
    QDir dir = QFileInfo(exePath).absoluteDir();
    if (!dir.cdUp())
        return QString();
    return QDir::cleanPath(dir.absolutePath());
}

QString bundleResourcesDirectory(const QString*)
{
    const QString root = bundleRoot();
    // An empty root must stay empty, or the result would be the absolute path /Resources.
    return root.isEmpty() ? QString() : root + QStringLiteral("/Resources");
}

QString bundlePluginsDirectory()
{
    const QString root = bundleRoot();
    return root.isEmpty() ? QString() : root + QStringLiteral("/Resources/Plugins");
}

QString documentsFolder()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return QString();
    return path;
}

int systemVersionCode() { return 0x1040; }

Qt::KeyboardModifiers currentKeyboardModifiers()
{
    // Also covers a missing application, since the cast of null is null; the thread comparison
    // below relies on an instance.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Qt::NoModifier;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return QGuiApplication::queryKeyboardModifiers();
    return QGuiApplication::keyboardModifiers();
}

void registerFactory(const CFUUIDBytes& factoryId, FactoryFunction create)
{
    FactoryRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.factories[factoryId] = std::move(create);
}

void unregisterFactory(const CFUUIDBytes& factoryId)
{
    FactoryRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.factories.erase(factoryId);
}

IUnknown* createInstance(const CFUUIDBytes& factoryId, const CFUUIDBytes& typeId)
{
    FactoryFunction create;
    {
        FactoryRegistry& r = registry();
        QMutexLocker lock(&r.mutex);
        auto it = r.factories.find(factoryId);
        if (it == r.factories.end())
            return nullptr;
        // The copy stays callable if another thread replaces or unregisters the factory once the
        // lock is released. The mutex is not recursive, so a call under it would deadlock on
        // addInstanceForFactory.
        create = it->second;
    }
    // The factory runs unlocked: it may register its instance.
    return create ? create(typeId) : nullptr;
}

void addInstanceForFactory(const CFUUIDBytes& factoryId)
{
    FactoryRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    // A new entry starts at 0, so the first instance makes it 1.
    ++r.instances[factoryId];
}

void removeInstanceForFactory(const CFUUIDBytes& factoryId)
{
    FactoryRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.instances.find(factoryId);
    if (it == r.instances.end())
        return;
    // Going from 2 to 1 keeps the entry, from 1 to 0 erases it; a missing entry thus reads as 0.
    if (--it->second <= 0)
        r.instances.erase(it);
}

long instanceCountForFactory(const CFUUIDBytes& factoryId)
{
    FactoryRegistry& r = registry();
    QMutexLocker lock(&r.mutex);
    auto it = r.instances.find(factoryId);
    return it == r.instances.end() ? 0 : it->second;
}

} // namespace NS_OsUtil
