#pragma once
// EditorIPrefsQuery: the editor's preference store (see platform/sdk/prefs_query.h).
//
// Besides the two sets, the store keeps the console port that the host asks
// for during one run (IMPHostPrefs::MPConsolePortOverride, read at connect):
// while such a wish stands, keys 8 and 9 answer the host's port; it is never
// written to the settings store or a document, a document's ports do not
// replace it, and a SetPref of the key (the user choosing a port) ends it.
//
// The console ports have one home: the settings store, which the system
// setup window writes when the user chooses ports and which is read at
// start. A document (a saved session) carries the ports it was saved with;
// they are taken only while the store holds no choice, so that restoring a
// session never replaces the ports the user chose (the choice in the store
// is the newer one or the same).

#include "platform/sdk/prefs_query.h"

#include <QMap>
#include <QUuid>
#include <QVariant>

#include <atomic>
#include <functional>

class CompIMPInitialise;
class IUnknown;

class EditorIPrefsQuery : public IPrefsQuery {
public:
    // The host object is asked through hostOf(owner); both may be null.
    using HostLookup = IUnknown* (*)(CompIMPInitialise* owner);
    explicit EditorIPrefsQuery(CompIMPInitialise* owner, HostLookup hostOf = nullptr);
    virtual ~EditorIPrefsQuery();

    QVariant GetPref(int key) override;
    QUuid GetMIDIPortId(bool output) override;
    int SetPref(int key, const QVariant& value) override;
    int GetHostInterface(void** out) override;
    int SaveToStream(QDataStream& stream, int scope) override;
    int LoadFromStream(QDataStream& stream, int scope) override;
    int CheckStream(QDataStream& stream, int scope) override;
    int LoadFromSettings(QSettings& settings) override;
    int SaveToSettings(QSettings& settings) override;
    int SavePortsToSettings(QSettings& settings) override;
    int SelectPrefSet(unsigned set) override;

    // Whether the settings store holds the user's choice of ports.
    bool PortsChosen() const { return m_portsChosen.load(); }

    // Asks the host for its console port wish of this run; true when it has one.
    bool ApplyHostPortOverride();
    // The wish of one direction (null when none).
    QUuid HostPortOverride(bool output) const { return m_override[output ? 1 : 0]; }

    // The settings store of the editor's preferences: organisation
    // "qarn-editor", product key "qarn3", user scope, native format.
    static constexpr const char* kSettingsOrganisation = kPrefsSettingsOrganisation;
    static constexpr const char* kSettingsProduct = kPrefsSettingsProduct;

    static const int kIntegerKeys[19];
    static const int kTextKeys[5];
    static QString SettingsKey(int key);

private:
    QVariant storedValue(int key) const; // active set, else default (no host wish)
    // Writes the keys (write), keeping the store's file its owner's; a
    // written store holds the user's choice of ports.
    int saveKeys(QSettings& settings, const std::function<void()>& write);

    QMap<int, QVariant> m_sets[2];
    int m_active = 0;
    QMap<int, QVariant> m_defaults;
    CompIMPInitialise* m_owner;
    HostLookup m_hostOf;
    QUuid m_override[2];
    std::atomic<bool> m_portsChosen {false};
};
