/*
 * Keeps the editor's preferences as numbered keys in two switchable sets and moves them to and
 * from the host's document and the user's settings. A read looks in the active set, then in the
 * defaults; for the console port ids 8 and 9 a host override comes before both. The override lives
 * apart from the sets, so it is never saved, and SetPref on the same key ends it. Once
 * m_portsChosen is set, ports in a document no longer replace the stored ones.
 */
#include "genericeditor/ge_prefs.h"

#include "platform/sdk/host_interfaces.h"
#include "platform/sdk/host_uuid.h"
#include "utilities/utl_plain_variant.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <iterator>

// These keys are read and written as integers and kTextKeys as strings; a key in neither list does
// not reach the settings.
const int EditorIPrefsQuery::kIntegerKeys[19] = {0, 1, 2, 3, 4, 10, 6, 7, 5, 13, 14, 15, 16, 17, 22, 26, 512, 513, 514};
const int EditorIPrefsQuery::kTextKeys[5] = {11, 8, 12, 9, 1025};

namespace {
struct IntDefault {
    int key;
    int value;
};
// Key, default; in the order of kIntegerKeys.
const IntDefault kIntDefaults[19] = {{0, 0},  {1, 1},  {2, 1},   {3, 1},   {4, 1},  {10, 1}, {6, 1},
                                     {7, 0},  {5, 0},  {13, 1},  {14, 1},  {15, 1}, {16, 1}, {17, 0},
                                     {22, 1}, {26, 0}, {512, 0}, {513, 0}, {514, 1}};
const int kNoDefault = int(0xDEADBEEF);
} // namespace

// Key 8 becomes "/preferences/enum8". Stored settings are found by this text, so changing it would
// lose them.
QString EditorIPrefsQuery::SettingsKey(int key) { return QStringLiteral("/preferences/enum%1").arg(key); }

EditorIPrefsQuery::EditorIPrefsQuery(CompIMPInitialise* owner, HostLookup hostOf) : m_owner(owner), m_hostOf(hostOf)
{
    for (const IntDefault& d : kIntDefaults)
        if (d.value != kNoDefault)
            m_defaults.insert(d.key, QVariant(d.value));
    // The port ids default to the null id in text form. The other text keys have no default and
    // read as an empty string.
    const QString nullId = QUuid().toString();
    m_defaults.insert(8, QVariant(nullId));
    m_defaults.insert(9, QVariant(nullId));
}

EditorIPrefsQuery::~EditorIPrefsQuery() = default;

// Leaves the host's override out, which is why the save methods use it and not GetPref.
QVariant EditorIPrefsQuery::storedValue(int key) const
{
    const auto& set = m_sets[m_active];
    auto it = set.constFind(key);
    if (it != set.constEnd())
        return it.value();
    return m_defaults.value(key);
}

QVariant EditorIPrefsQuery::GetPref(int key)
{
    if ((key == 8 || key == 9) && !m_override[key == 9 ? 1 : 0].isNull())
        return QVariant(m_override[key == 9 ? 1 : 0].toString());
    return storedValue(key);
}

QUuid EditorIPrefsQuery::GetMIDIPortId(bool output) { return QUuid::fromString(GetPref(output ? 9 : 8).toString()); }

// Clears the override even if the new value equals the stored one. The value goes into the active
// set only.
int EditorIPrefsQuery::SetPref(int key, const QVariant& value)
{
    if (key == 8 || key == 9)
        m_override[key == 9 ? 1 : 0] = QUuid();
    m_sets[m_active].insert(key, value);
    return 0;
}

int EditorIPrefsQuery::GetHostInterface(void** out)
{
    if (!out)
        return E_FAIL;
    *out = nullptr;
    IUnknown* host = (m_owner && m_hostOf) ? m_hostOf(m_owner) : nullptr;
    if (!host)
        return E_FAIL;
    return host->QueryInterface(IMPHostPrefsUUID, out);
}

// Direction 0 is the input (key 8), 1 the output (key 9). A direction the host does not answer
// keeps its earlier override. A null id is stored too, but GetPref then falls back to the stored
// value, so it does not count for the result.
bool EditorIPrefsQuery::ApplyHostPortOverride()
{
    void* p = nullptr;
    if (GetHostInterface(&p) != S_OK || !p)
        return false;
    auto* hostPrefs = static_cast<IMPHostPrefs*>(p);
    bool any = false;
    for (int direction = 0; direction < 2; ++direction) {
        CFUUIDBytes id {};
        if (hostPrefs->MPConsolePortOverride(direction == 1, &id) == S_OK) {
            m_override[direction] = UuidFromHostBytes(id);
            any = any || !m_override[direction].isNull();
        }
    }
    hostPrefs->Release();
    return any;
}

namespace {
const int kDocumentKeys[5] = {514, 8, 9, 11, 12};
// The console ports: identifiers (8 input, 9 output) and names (11, 12).
const int kPortKeys[4] = {8, 9, 11, 12};
bool isPortKey(int key) { return std::find(std::begin(kPortKeys), std::end(kPortKeys), key) != std::end(kPortKeys); }
} // namespace

// Key 514 is written in every scope, the port keys only in scope 1. Only values set explicitly are
// written, not defaults; the map is streamed even when empty, so that a reader always finds one.
int EditorIPrefsQuery::SaveToStream(QDataStream& stream, int scope)
{
    QMap<int, QVariant> out;
    const auto& set = m_sets[m_active];
    for (int key : kDocumentKeys) {
        if (key != 514 && scope != 1)
            continue;
        auto it = set.constFind(key);
        if (it != set.constEnd())
            out.insert(key, it.value());
    }
    stream << out;
    return 0;
}

namespace {
// The preferences part of a document: a map of keys to plain values, read
// whole and with its status checked; false for a damaged part.
bool readDocumentPrefs(QDataStream& stream, QMap<int, QVariant>* in)
{
    return NS_Utilities::readPlainVariantMap(stream, in);
}
} // namespace

// Reads the part into a map that is thrown away, so a document can be tested without changing a
// preference. The stream does move past the part.
int EditorIPrefsQuery::CheckStream(QDataStream& stream, int)
{
    QMap<int, QVariant> in;
    return readDocumentPrefs(stream, &in) ? 0 : int(E_FAIL);
}

int EditorIPrefsQuery::LoadFromStream(QDataStream& stream, int scope)
{
    QMap<int, QVariant> in;
    if (!readDocumentPrefs(stream, &in))
        return int(E_FAIL); // a damaged part changes nothing
    for (int key : kDocumentKeys) {
        if (key != 514 && scope != 1)
            continue;
        // The ports the user chose stay; without a choice the document's
        // are stored as they are (they do not end the host's console port
        // of this run either: only the user's choice does).
        if (isPortKey(key) && m_portsChosen)
            continue;
        auto it = in.constFind(key);
        // Inserted directly and not through SetPref, which would clear the override. If the host
        // named port Y and the document holds X, GetPref gives Y while X is what gets saved.
        if (it != in.constEnd())
            m_sets[m_active].insert(key, it.value());
    }
    return 0;
}

int EditorIPrefsQuery::LoadFromSettings(QSettings& settings)
{
    if (settings.contains(SettingsKey(8)) || settings.contains(SettingsKey(9)))
        m_portsChosen = true;
    // A missing entry falls back to the current value, which SetPref then makes explicit. After a
    // load, key 514 is therefore always present for SaveToStream.
    for (int key : kIntegerKeys)
        SetPref(key, QVariant(settings.value(SettingsKey(key), storedValue(key).toInt()).toInt()));
    for (int key : kTextKeys)
        SetPref(key, QVariant(settings.value(SettingsKey(key), storedValue(key).toString()).toString()));
    return 0;
}

namespace {
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// The store's file, made before the first write so that it never exists
// with wider permissions (a rewrite keeps the permissions it finds).
void keepOwnerOnly(const QSettings& settings)
{
    const QString path = settings.fileName();
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return;
    QFile file(path);
    if (!file.exists())
        QDir().mkpath(QFileInfo(path).absolutePath());
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.close();
    if (file.exists())
        file.setPermissions(kOwnerOnly);
}
} // namespace

// sync() has to come before status(), since it does the writing and so brings up its errors. Only
// a successful save marks the ports as chosen; a failed one leaves the document's ports in force
// if they were before.
int EditorIPrefsQuery::saveKeys(QSettings& settings, const std::function<void()>& write)
{
    keepOwnerOnly(settings);
    write();
    settings.sync();
    keepOwnerOnly(settings);
    if (settings.status() != QSettings::NoError)
        return int(E_FAIL);
    m_portsChosen = true;
    return 0;
}

int EditorIPrefsQuery::SaveToSettings(QSettings& settings)
{
    return saveKeys(settings, [&] {
        for (int key : kIntegerKeys)
            settings.setValue(SettingsKey(key), storedValue(key).toInt());
        for (int key : kTextKeys)
            settings.setValue(SettingsKey(key), storedValue(key).toString());
    });
}

// Writes the four port keys and leaves the other entries in the settings as they are.
int EditorIPrefsQuery::SavePortsToSettings(QSettings& settings)
{
    return saveKeys(settings, [&] {
        for (int key : kPortKeys)
            settings.setValue(SettingsKey(key), storedValue(key).toString());
    });
}

// A number above 1 leaves the active set unchanged and still returns 0.
int EditorIPrefsQuery::SelectPrefSet(unsigned set)
{
    if (set <= 1)
        m_active = int(set);
    return 0;
}
