#pragma once
// The transport library: MIDI port lists for the setup windows.
//
// TMIDITransport_qarn3::MIDIPorts(accessor, output, list) fills list, a
// TMIDITransport_qarn3::PortList, with one entry per port that the accessor
// offers in that direction, in the order of the accessor's map (by
// identifier). The entry holds the host's port handle, the identifier in the
// platform UUID byte order (most significant byte first) and the port name
// as zero-terminated UTF-16. The names and the entry array are allocated with
// malloc; the caller frees them (FreePortList does it). Whatever the list
// held before is freed first. A null accessor or list leaves an empty list.
// Names carry no direction marker.

#include <cstdint>

class IMIDIPortAccessor_qarn3;

class TMIDITransport_qarn3 {
public:
    struct PortEntry {
        uint32_t handle;
        uint8_t identifier[16];
        unsigned short* name;
    };
    struct PortList {
        int count;
        PortEntry* entries;
    };

    // Returns 0, or -1 when the list could not be allocated (it is then empty).
    static int MIDIPorts(IMIDIPortAccessor_qarn3* accessor, bool output, void* list);
    // Frees the names and the array; the list is empty afterwards.
    static void FreePortList(PortList* list);
};
