/*
 * Keeps the preferences in a map in memory; the load, save and set-selection calls report success
 * and touch nothing.
 */
#pragma once
// TestPrefs: a preference store for tests (one set, no defaults but those given).

#include <QMap>
#include <QVariant>

#include "platform/sdk/prefs_query.h"

class TestPrefs : public IPrefsQuery {
public:
    TestPrefs() = default;
    ~TestPrefs() override = default;
    QVariant GetPref(int key) override { return m_values.value(key); }
    // The port ids share the map with the other preferences, under key 9 for output and 8 for
    // input; a key not set gives a null id.
    QUuid GetMIDIPortId(bool output) override { return QUuid(m_values.value(output ? 9 : 8).toString()); }
    int SetPref(int key, const QVariant& value) override
    {
        m_values.insert(key, value);
        return 0;
    }
    int GetHostInterface(void**) override { return E_FAIL; }
    int SaveToStream(QDataStream&, int) override { return 0; }
    int LoadFromStream(QDataStream&, int) override { return 0; }
    int LoadFromSettings(QSettings&) override { return 0; }
    int SaveToSettings(QSettings&) override { return 0; }
    int SelectPrefSet(unsigned) override { return 0; }

private:
    QMap<int, QVariant> m_values;
};
