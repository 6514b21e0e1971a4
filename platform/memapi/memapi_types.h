#pragma once
// Shared types of the memory-API library: change masks, the address records
// of named addresses, the copy/paste/undo record and the forward declarations
// that the model interface needs.
//
// Result codes (platform/sdk/result_codes.h) are 32-bit (HRESULT): S_OK
// success, E_FAIL failure, the model's own small negative codes passed on
// unchanged. The optional error
// out-pointers of the interface are `int*` and receive the same 32-bit codes,
// so `*err == E_FAIL` and `result < 0` both work as expected.

#include <cstdint>

#include <QtGlobal>
#include <QtContainerFwd>

#include "platform/sdk/com_base.h"

class QBuffer;
class QDataStream;
class QMdiArea;
class QObject;
class QProgressDialog;
class QString;

class QUuid;
class QWidget;
class QPixmap;

// The shared interfaces (platform/sdk); only pointers and references here.
class IClientServices;
class IPrefsQuery;
class IMPClientProgressHandler;
class IStream;
struct tagMPMSG;

// Console library side (console/memapi).
class CPellorLibInfoBase;

// Memory-API library classes.
class IMemAPI;
class IMemAPIxtnd;
class StdIMemAPI_qarn3;
class MemAPITask_qarn3;
class TMemProxyBasic_qarn3;
class TMemProxy_qarn3;
class TObserverProxy_qarn3;
class TResponseHandler_qarn3;
class TMIDIProxyInOut_qarn3;

// Change-tracking clients: one flag per client and parameter instance.
constexpr unsigned MAPI_ALL_CLIENTS = 2047; // all 11 clients
constexpr unsigned MAPI_ALERT_CLIENT = 2; // observer alerts
constexpr unsigned MAPI_CONSOLE_CLIENT = 16; // raised: still to be sent to the console
constexpr unsigned MAPI_FROM_CONSOLE = 2047u & ~16u; // writes that came from the console

// Observer key of a parameter instance: element << 22 | parameter << 11 | channel.
constexpr quint32 MAPI_ObserverKey(int element, int parameter, int channel)
{
    return (quint32(element) << 22) | ((quint32(parameter) & 0x7FFu) << 11) | (quint32(channel) & 0x7FFu);
}
// Keys under which the console link finds its two non-parameter observers.
constexpr quint32 MAPI_METER_OBSERVER_KEY = 0xBEAFDEADu;
constexpr quint32 MAPI_TIMECODE_OBSERVER_KEY = 0xDEADBEEFu;

// One resolved part of a named address (10 bytes: five 16-bit fields).
struct TMemAddressEntry_qarn3 {
    qint16 element; // 0 when the keys were not found
    qint16 instance; // fixed instance 0..0xEF, or the code F0..FF as -16..-1
    qint16 parameter; // p; ~p after "@"; -p-1001 after "#"; 0 when not found
    qint16 firstIndex; // first channel index covered by this part
    qint16 count; // number of channel indices covered
};
static_assert(sizeof(TMemAddressEntry_qarn3) == 10, "address entry is five 16-bit fields");

// The record filled by IMemAPI::MAPI_resolveNamedAddress. The entries array is
// allocated with new[] by the resolver and owned by whoever holds the record
// (a bound control frees it with TMemAddressRecord_qarn3::clear).
struct TMemAddressRecord_qarn3 {
    qint32 count = 0;
    TMemAddressEntry_qarn3* entries = nullptr;

    void clear()
    {
        delete[] entries;
        entries = nullptr;
        count = 0;
    }
};

// A record of a static name table resolved by IMemAPI::MAPI_resolveNameTable:
// name "kElementKey/kParamKey"; element -1 while unresolved. A null name ends
// the table.
struct TMemNameTableRec_qarn3 {
    const char* name;
    qint16 element;
    qint16 parameter;
};

// Counts of a library as IMemAPI::MAPI_getLibInfo fills them.
struct TMemLibCounts_qarn3 {
    quint16 firstEntry = 0;
    quint16 lastEntry = 0;
    quint16 lastPresetEntry = 0;
    quint32 dataSize = 0;
};

// One value of a copy, paste or undo stream.
struct TParamInfo {
    qint16 element = 0;
    qint16 channel = 0;
    qint16 parameter = 0;
    qint32 value = 0;
};
