#pragma once
// The editor's preference store as the rest of the system sees it: integer
// keys with QVariant values, two preference sets of which one is active, a
// table of defaults shared by both sets.
//
// Keys: 8 and 9 hold the console link's MIDI input and output port
// identifiers as QUuid text; 11 and 12 their port names; 514 the console
// model; the others are the option switches of the setup windows.

#include "platform/sdk/result_codes.h"

#include <QUuid>
#include <QVariant>

class QDataStream;
class QSettings;

// The settings store of the editor's preferences: this organisation and
// product key, user scope, native format.
inline constexpr const char* kPrefsSettingsOrganisation = "qarn-editor";
inline constexpr const char* kPrefsSettingsProduct = "qarn3";
// The key that holds the console model (ConsoleFacts::ConsoleModel).
constexpr int kPrefConsoleModel = 514;
// The key that holds the folder the library file and document dialogs start in.
constexpr int kPrefDocumentDirectory = 1025;

class IPrefsQuery {
public:
    // The active set's value, else the default, else an invalid QVariant.
    virtual QVariant GetPref(int key) = 0;
    // The port identifier of key 9 (output) or 8 (input).
    virtual QUuid GetMIDIPortId(bool output) = 0;
    // Stores into the active set; 0.
    virtual int SetPref(int key, const QVariant& value) = 0;
    // The host's preference interface (IMPHostPrefs) with one reference, or
    // E_FAIL when there is no host.
    virtual int GetHostInterface(void** out) = 0;
    // The document part: key 514 and, with scope 1, keys 8, 9, 11, 12.
    virtual int SaveToStream(QDataStream& stream, int scope) = 0;
    virtual int LoadFromStream(QDataStream& stream, int scope) = 0;
    // Reads what LoadFromStream would read and changes nothing: 0 when it
    // would be taken, else a failure code (a damaged part of a document).
    virtual int CheckStream(QDataStream&, int) { return 0; }
    // The settings store ("/preferences/enum%1"). The file that the store
    // writes is readable and writable by its owner only: it holds the
    // administrator code in the console's scrambled form.
    virtual int LoadFromSettings(QSettings& settings) = 0;
    virtual int SaveToSettings(QSettings& settings) = 0;
    // The user's choice of the console ports (keys 8, 9, 11, 12 of the
    // active set) into the settings store, alone; the next start opens them.
    // Once the store holds a choice, a document's ports no longer replace it.
    virtual int SavePortsToSettings(QSettings&) { return int(E_FAIL); }
    // Set 0 or 1 becomes the active set.
    virtual int SelectPrefSet(unsigned set) = 0;

protected:
    virtual ~IPrefsQuery() = default;
};
