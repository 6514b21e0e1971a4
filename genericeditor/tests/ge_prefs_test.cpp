// The preference store.

#include "genericeditor/ge_prefs.h"
#include "platform/sdk/host_interfaces.h"

#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Prefs, DefaultsAndUnknownKeys)
{
    EditorIPrefsQuery prefs(nullptr);
    struct Row {
        int key, value;
    };
    // Each row is a key and the value it has before anything is set.
    for (const Row& r : {Row {0, 0}, Row {1, 1}, Row {2, 1}, Row {3, 1}, Row {4, 1}, Row {5, 0}, Row {6, 1}, Row {7, 0},
                         Row {10, 1}, Row {13, 1}, Row {14, 1}, Row {15, 1}, Row {16, 1}, Row {17, 0}, Row {22, 1},
                         Row {26, 0}, Row {512, 0}, Row {513, 0}, Row {514, 1}})
        EXPECT_EQ(prefs.GetPref(r.key), QVariant(r.value)) << r.key;
    // A key without a default gives an invalid QVariant, not 0. That holds for 99 and also for 11,
    // which other tests set and read as a string.
    EXPECT_FALSE(prefs.GetPref(99).isValid());
    EXPECT_FALSE(prefs.GetPref(11).isValid());
    EXPECT_TRUE(prefs.GetMIDIPortId(false).isNull());
    EXPECT_EQ(prefs.GetPref(9).toString(), QUuid().toString());
    // Starts as a non-null dummy, so the check below shows that the failing call clears the
    // pointer and does not just leave it alone.
    void* host = reinterpret_cast<void*>(1);
    EXPECT_EQ(prefs.GetHostInterface(&host), int(E_FAIL));
    EXPECT_EQ(host, nullptr);
}

TEST(Prefs, TwoSetsShareTheDefaults)
{
    EditorIPrefsQuery prefs(nullptr);
    // Set 0 is active from the start. Both values differ from their defaults, 1 and 0, so the
    // switch to set 1 must show the defaults again.
    prefs.SetPref(13, 0);
    prefs.SetPref(7, 5);
    EXPECT_EQ(prefs.GetPref(13), QVariant(0));
    prefs.SelectPrefSet(1);
    EXPECT_EQ(prefs.GetPref(13), QVariant(1));
    EXPECT_EQ(prefs.GetPref(7), QVariant(0));
    // Written to set 1. Back in set 0 the value is still 5, so a change stays in the set that was
    // active when it was made.
    prefs.SetPref(7, 9);
    prefs.SelectPrefSet(0);
    EXPECT_EQ(prefs.GetPref(7), QVariant(5));
    prefs.SelectPrefSet(2); // no such set: the active one stays
    EXPECT_EQ(prefs.GetPref(7), QVariant(5));
}

TEST(Prefs, DocumentPartAndScopes)
{
    // Saves and reads the bytes back as a plain map from key to value, which is the stream's whole
    // format. The map sorts its keys, so the expected lists below are in ascending order.
    auto write = [](EditorIPrefsQuery& p, int scope) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        p.SaveToStream(out, scope);
        QDataStream in(bytes);
        QMap<int, QVariant> map;
        in >> map;
        return map;
    };
    EditorIPrefsQuery prefs(nullptr);
    EXPECT_TRUE(write(prefs, 0).isEmpty()); // defaults are not written
    // The default of 514 is 1, so 2 is a real change and gets written.
    prefs.SetPref(514, 2);
    prefs.SetPref(8, QUuid::createUuid().toString());
    prefs.SetPref(11, QStringLiteral("In"));
    // Scope 0 writes 514 but leaves out the port keys 8 and 11; scope 1 writes all three.
    EXPECT_EQ(write(prefs, 0).keys(), QList<int> {514});
    EXPECT_EQ(write(prefs, 1).keys(), (QList<int> {8, 11, 514}));

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        prefs.SaveToStream(out, 1);
    }
    EditorIPrefsQuery other(nullptr);
    QDataStream in(bytes);
    other.LoadFromStream(in, 0); // scope 0 takes only the console model
    EXPECT_EQ(other.GetPref(514), QVariant(2));
    // Key 11 is in the stream, since it was saved with scope 1, but loading with scope 0 passes
    // over it and it stays without a value.
    EXPECT_FALSE(other.GetPref(11).isValid());
}

namespace {
// A host that names the same port for both directions, as the bool is ignored. The reference
// counts are constants because the one instance is a global that Release must not destroy.
class OverrideHost : public IMPHostPrefs {
public:
    QUuid port = QUuid::createUuid();
    HRESULT QueryInterface(REFIID iid, void** out) override
    {
        *out = iid == IMPHostPrefsUUID ? static_cast<IMPHostPrefs*>(this) : nullptr;
        return *out ? S_OK : E_NOINTERFACE;
    }
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT MPConsolePortOverride(bool, CFUUIDBytes* id) override
    {
        // CFUUIDBytes holds the 16 bytes in the order toRfc4122 gives them, so a plain copy is
        // enough.
        std::memcpy(id, port.toRfc4122().constData(), 16);
        return S_OK;
    }
};
OverrideHost g_host;
} // namespace

TEST(Prefs, SettingsRoundTripWithoutTheHostsPortOfTheRun)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.ini"));
    const QUuid saved = QUuid::createUuid();
    {
        // The pointer value 1 is no real object. The lambda ignores its argument and returns the
        // global host, which it can reach without a capture.
        EditorIPrefsQuery prefs(reinterpret_cast<CompIMPInitialise*>(1),
                                [](CompIMPInitialise*) -> IUnknown* { return static_cast<IMPHostPrefs*>(&g_host); });
        prefs.SetPref(22, 0);
        prefs.SetPref(8, saved.toString());
        prefs.SetPref(1025, QStringLiteral("kept"));
        // The host's port lies over the stored one without replacing it: GetMIDIPortId answers
        // with the host's port in both directions, while key 8 keeps the saved UUID, and that is
        // what the file receives.
        ASSERT_TRUE(prefs.ApplyHostPortOverride());
        EXPECT_EQ(prefs.GetMIDIPortId(false), g_host.port);
        EXPECT_EQ(prefs.GetMIDIPortId(true), g_host.port);
        QSettings settings(file, QSettings::IniFormat);
        EXPECT_EQ(prefs.SaveToSettings(settings), 0);
        EXPECT_EQ(settings.value(QStringLiteral("preferences/enum22")).toInt(), 0);
        EXPECT_EQ(settings.value(QStringLiteral("preferences/enum8")).toString(), saved.toString());
        // A document's ports leave the host's wish standing.
        QByteArray doc;
        {
            QDataStream out(&doc, QIODevice::WriteOnly);
            // Built by hand in the format SaveToStream writes, with a port that is neither the
            // saved one nor the host's.
            QMap<int, QVariant> map;
            map.insert(8, QUuid::createUuid().toString());
            out << map;
        }
        QDataStream in(doc);
        prefs.LoadFromStream(in, 1);
        EXPECT_EQ(prefs.GetMIDIPortId(false), g_host.port);
        // The user's choice ends the host's wish.
        prefs.SetPref(9, QUuid().toString());
        EXPECT_TRUE(prefs.GetMIDIPortId(true).isNull());
    }
    // A new object without a host sees just what the file holds. Key 8 yields the UUID set by the
    // user, so the host's port did not leak into the store. Key 13 was never changed and falls
    // back to its default of 1.
    EditorIPrefsQuery loaded(nullptr);
    QSettings settings(file, QSettings::IniFormat);
    loaded.LoadFromSettings(settings);
    EXPECT_EQ(loaded.GetPref(22), QVariant(0));
    EXPECT_EQ(loaded.GetPref(13), QVariant(1));
    EXPECT_EQ(loaded.GetMIDIPortId(false), saved);
    EXPECT_EQ(loaded.GetPref(1025).toString(), QStringLiteral("kept"));
}

namespace {
// A document's preference part that names an input port.
QByteArray documentWithInputPort(const QUuid& port)
{
    QByteArray doc;
    QDataStream out(&doc, QIODevice::WriteOnly);
    QMap<int, QVariant> map;
    map.insert(8, port.toString());
    map.insert(11, QStringLiteral("session port"));
    out << map;
    return doc;
}
// Returns void because ASSERT_EQ can be used only in such functions. A failure ends this helper,
// not the test that called it.
void loadDocument(EditorIPrefsQuery& prefs, const QUuid& port)
{
    // QDataStream keeps its own shared copy of the byte array, so the temporary may go away before
    // the load.
    QDataStream in(documentWithInputPort(port));
    ASSERT_EQ(prefs.LoadFromStream(in, 1), 0);
}
} // namespace

// The ports the user chose live in the settings store alone; a session's
// ports are taken only while the store holds no choice, also "Not Assigned".
TEST(Prefs, ChosenPortsOutliveASessionsPorts)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("prefs.ini"));
    const QUuid session = QUuid::createUuid(), chosen = QUuid::createUuid();
    // The null UUID stands for "Not Assigned". It must count as a choice as much as a real port
    // does, so the presence of a choice decides, not its value.
    for (const QUuid& choice : {chosen, QUuid()}) {
        // Without this the second pass would find the first pass's choice in the store, and
        // PortsChosen would be true from the start.
        QFile::remove(file);
        {
            EditorIPrefsQuery prefs(nullptr);
            QSettings empty(file, QSettings::IniFormat);
            prefs.LoadFromSettings(empty);
            EXPECT_FALSE(prefs.PortsChosen());
            loadDocument(prefs, session);
            EXPECT_EQ(prefs.GetMIDIPortId(false), session) << "no choice yet: the session's port";
            // Changed so that there is something besides the ports that SavePortsToSettings has to
            // leave out. The next start therefore finds 22 at its default of 1.
            prefs.SetPref(22, 0);
            prefs.SetPref(8, choice.toString());
            // A null choice has no port text, so an invalid value is set; after the reload it
            // reads as an empty string.
            prefs.SetPref(11, choice.isNull() ? QVariant() : QVariant(QStringLiteral("chosen port")));
            QSettings settings(file, QSettings::IniFormat);
            ASSERT_EQ(prefs.SavePortsToSettings(settings), 0);
            EXPECT_FALSE(settings.contains(QStringLiteral("preferences/enum22"))) << "the ports alone";
            // The same document as before the save, but now the choice is in the store, so the
            // session's port no longer gets through.
            loadDocument(prefs, session);
            EXPECT_EQ(prefs.GetMIDIPortId(false), choice);
        }
        // The next start: the store's choice, which a restored session keeps.
        EditorIPrefsQuery next(nullptr);
        QSettings settings(file, QSettings::IniFormat);
        next.LoadFromSettings(settings);
        EXPECT_TRUE(next.PortsChosen());
        loadDocument(next, session);
        EXPECT_EQ(next.GetMIDIPortId(false), choice);
        EXPECT_EQ(next.GetPref(11).toString(), choice.isNull() ? QString() : QStringLiteral("chosen port"));
        EXPECT_EQ(next.GetPref(22), QVariant(1));
        // Saving just the ports must restrict the file as a full save does.
        EXPECT_EQ(QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }
}

// The store holds the administrator code (scrambled): its file is the
// owner's alone, whether it is new or was readable by others before.
TEST(Prefs, SettingsFileIsReadableByItsOwnerOnly)
{
    QTemporaryDir dir;
    const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;
    // The first pass saves into a directory that does not exist yet. The second finds a file that
    // group and others can read, so the save has to take those rights away and not merely create
    // new files with the right ones.
    for (bool existed : {false, true}) {
        const QString file = dir.filePath(existed ? QStringLiteral("old/prefs.ini") : QStringLiteral("new/prefs.ini"));
        if (existed) {
            QDir().mkpath(QFileInfo(file).absolutePath());
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            f.setPermissions(ownerOnly | QFile::ReadGroup | QFile::ReadOther);
        }
        EditorIPrefsQuery prefs(nullptr);
        // The default of 512 is 0, so this value differs from it and is written.
        prefs.SetPref(512, 0x12345678);
        QSettings settings(file, QSettings::IniFormat);
        ASSERT_EQ(prefs.SaveToSettings(settings), 0);
        const QFile::Permissions p = QFileInfo(file).permissions();
        // Masks are used instead of a comparison with ownerOnly because Qt may also report the
        // current user's rights as separate ReadUser and WriteUser bits.
        EXPECT_EQ(p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), 0) << existed;
        EXPECT_TRUE(p & QFile::ReadOwner);
        // The value must still be there after the rights were narrowed.
        EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("preferences/enum512")).toInt(),
                  0x12345678);
    }
}
