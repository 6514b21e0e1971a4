#pragma once
// Shared pieces of the host bridge tests: a fake host with port lists and a recording port selection, a recording MIDI
// output, and a bundle folder in a temporary directory.

#include "platform/sdk/host_interfaces.h"
#include "tests/support/qarn_test_app.h"

#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace ge_test {

// Runs the GUI thread's events until done() or the time is up.
inline bool pump(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::sendPostedEvents(nullptr, 0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

inline CFUUIDBytes bytesOf(const QUuid& id)
{
    CFUUIDBytes b;
    std::memcpy(&b, id.toRfc4122().constData(), 16);
    return b;
}

struct SelectCall {
    int action;
    QUuid port;
    int channel;
};

// A host with one input and one output port (or what the test puts in),
// a recording port selection and no notification container.
class FakeHost : public IMPPortEnumerator, public IMPPortSelection {
public:
    struct Port {
        uint32_t handle;
        QUuid id;
        QString name;
    };
    std::vector<Port> ports[2];
    std::vector<SelectCall> calls;
    bool offerEnumerator = true;
    int refs = 1;
    IUnknown* unknown() { return static_cast<IMPPortEnumerator*>(this); }

    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        if (iid == IUnknownUUID)
            *out = unknown();
        else if (iid == IMPPortEnumeratorUUID && offerEnumerator)
            *out = static_cast<IMPPortEnumerator*>(this);
        else if (iid == IMPPortSelectionUUID)
            *out = static_cast<IMPPortSelection*>(this);
        if (!*out)
            return E_NOINTERFACE;
        ++refs;
        return S_OK;
    }
    ULONG AddRef() override { return ULONG(++refs); }
    ULONG Release() override { return ULONG(--refs); } // lives on the test's stack
    HRESULT MPEnumPorts(bool output, tagMPPORTLIST* list) override
    {
        const auto& src = ports[output ? 1 : 0];
        list->count = uint32_t(src.size());
        list->ports = src.empty() ? nullptr : static_cast<tagMPPORT*>(std::calloc(src.size(), sizeof(tagMPPORT)));
        for (size_t i = 0; i < src.size(); ++i) {
            list->ports[i].handle = src[i].handle;
            list->ports[i].identifier = bytesOf(src[i].id);
            auto* n = static_cast<unsigned short*>(std::malloc(size_t(src[i].name.size() + 1) * 2));
            std::memcpy(n, src[i].name.utf16(), size_t(src[i].name.size()) * 2);
            n[src[i].name.size()] = 0;
            list->ports[i].name = n;
        }
        return S_OK;
    }
    HRESULT MPSelectPort(int action, const CFUUIDBytes* port, const unsigned short*, const CFUUIDBytes*, IUnknown*,
                         int channel) override
    {
        calls.push_back({action,
                         port ? QUuid::fromRfc4122(QByteArrayView(reinterpret_cast<const char*>(port), 16)) : QUuid(),
                         channel});
        return S_OK;
    }
};

class FakeOutput : public IMPAsyncOutput {
public:
    struct Sent {
        tagMPEVENT record;
        QByteArray payload;
    };
    std::vector<Sent> sent;
    HRESULT QueryInterface(REFIID, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT MPOutputEvents(const tagMPEVENT* events, int count) override
    {
        for (int i = 0; i < count; ++i)
            sent.push_back(
                {events[i], QByteArray(reinterpret_cast<const char*>(events[i].payload), int(events[i].length))});
        return S_OK;
    }
};

// <tmp>/Resources/Plugins, and QARN_BUNDLE_DIR pointing at <tmp>.
class TempBundle {
public:
    TempBundle()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Resources/Plugins"));
        QDir(dir.path()).mkpath(QStringLiteral("lib"));
        m_old = qgetenv("QARN_BUNDLE_DIR");
        qputenv("QARN_BUNDLE_DIR", dir.path().toUtf8());
        // The editor's settings store stays out of the user's own.
        m_oldConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toUtf8());
    }
    ~TempBundle()
    {
        qputenv("QARN_BUNDLE_DIR", m_old);
        qputenv("XDG_CONFIG_HOME", m_oldConfig);
    }
    QString plugins() const { return dir.path() + QStringLiteral("/Resources/Plugins/"); }
    // Copies a built add-on into the plug-in folder under a relative name.
    QString install(const QString& source, const QString& name) const
    {
        const QString target = plugins() + name;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        return target;
    }
    QTemporaryDir dir;

private:
    QByteArray m_old;
    QByteArray m_oldConfig;
};

} // namespace ge_test
