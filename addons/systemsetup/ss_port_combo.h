#pragma once
// The MIDI ports of the system setup dialog: the port lists of the
// transport library, and the port combo boxes filled from them.
//
// A combo's first entry is "Not Assigned"; then come the listed ports (their
// names without the direction marker; the list ends at the first port whose
// name is empty), and, when the current port is none of them (unplugged),
// the entry "N/A - " with its saved name (or its identifier's text). Each
// entry knows the port it stands for, so that what is stored is the port the
// user saw, even when the ports changed after the combo was filled.

#include "platform/transport/midi_transport.h"

#include <QString>
#include <QUuid>
#include <QVariant>

class QComboBox;

using TMIDIPortList = TMIDITransport_qarn3::PortList;

// Frees every name and the entry array; the list is empty afterwards (a
// list that is empty already is fine). Returns the list.
TMIDIPortList* freeMIDIPortList(TMIDIPortList* list);

namespace NS_PortCombo {

inline constexpr const char* kNotAssigned = "Not Assigned";
inline constexpr const char* kUnavailablePrefix = "N/A - ";
inline constexpr const char* kInputMarker = "<[Inp]>";
inline constexpr const char* kOutputMarker = "<[Out]>";

// What the port combo's current entry stores as the port preference.
struct TChoice {
    QUuid id; // null for "Not Assigned"
    QVariant name; // invalid for "Not Assigned"
};

// Fills the combo from the list; the entry of current (or "Not Assigned")
// becomes the current one.
void fill(QComboBox* combo, const TMIDIPortList& ports, const QString& marker, const QUuid& current,
          const QString& currentName);
// A listed port: its identifier and its name as listed (markers kept). The
// "N/A" entry: the saved port and name as they were, so that a port that is
// unplugged for the moment stays chosen. "Not Assigned": no port.
TChoice choice(const QComboBox* combo);

} // namespace NS_PortCombo
