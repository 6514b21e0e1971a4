// The host protocol: the interfaces and records that the host program and the
// editor plug-in exchange. The host creates the plug-in objects through the
// plug-in's exported MacLoaderFactory and drives them through these
// interfaces; the plug-in reaches the host's MIDI ports, notifications and
// preferences through the host object handed to MPConnect.
// Header only. Records that carry pointers keep their field order at the
// natural size of this build; nothing relies on their byte size.
#pragma once

#include "platform/sdk/com_base.h"

#include <cstdint>

using OLEString = unsigned short*; // zero-terminated UTF-16, malloc'ed; the receiver frees it

// ---------------------------------------------------------------------------
// Identifiers
// ---------------------------------------------------------------------------
// Plug-in type and IMPInitialise: 0958ECA1-6709-4267-9696-33D56FEC4F6A
constexpr CFUUIDBytes IMPInitialiseUUID =
    MakeUUIDBytes(0x0958ECA1, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IPropertyPageUUID =
    MakeUUIDBytes(0xB196B28D, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
constexpr CFUUIDBytes ISpecifyPropertyPagesUUID =
    MakeUUIDBytes(0xB196B28B, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
constexpr CFUUIDBytes IPersistStreamUUID =
    MakeUUIDBytes(0x00000109, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
constexpr CFUUIDBytes IMPEventFilterUUID =
    MakeUUIDBytes(0x0958ECA3, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IMPNotificationSinkUUID =
    MakeUUIDBytes(0x0958ECAB, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IMPServicesUUID =
    MakeUUIDBytes(0xFF804522, 0x7B40, 0x44D4, 0x8C, 0x42, 0xBE, 0xB6, 0x56, 0xA2, 0x81, 0x01);
constexpr CFUUIDBytes IMPPortEnumeratorUUID =
    MakeUUIDBytes(0x0958ECA9, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IMPPortSelectionUUID =
    MakeUUIDBytes(0xD2CB5842, 0xC52D, 0x421A, 0x85, 0x47, 0xF5, 0xCB, 0x3A, 0xEB, 0x2E, 0x6C);
constexpr CFUUIDBytes IMPHostPrefsUUID =
    MakeUUIDBytes(0x0958ECAA, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IMPAsyncOutputUUID =
    MakeUUIDBytes(0x0958ECA5, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IMPEventListUUID =
    MakeUUIDBytes(0x0958ECA7, 0x6709, 0x4267, 0x96, 0x96, 0x33, 0xD5, 0x6F, 0xEC, 0x4F, 0x6A);
constexpr CFUUIDBytes IStreamUUID =
    MakeUUIDBytes(0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
constexpr CFUUIDBytes IConnectionPointContainerUUID =
    MakeUUIDBytes(0xB196B284, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
constexpr CFUUIDBytes IConnectionPointUUID =
    MakeUUIDBytes(0xB196B286, 0xBAB4, 0x101A, 0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07);
// The class of the editor's property page: 085DCECF-786E-49D9-8DFA-3723A3FC2472
constexpr CFUUIDBytes PropertyPageClassId =
    MakeUUIDBytes(0x085DCECF, 0x786E, 0x49D9, 0x8D, 0xFA, 0x37, 0x23, 0xA3, 0xFC, 0x24, 0x72);
// The editor's class (client id, document class): D8578108-1C1F-470C-BFEF-33BA7BA66A12
constexpr CFUUIDBytes EditorFrameworkClassId =
    MakeUUIDBytes(0xD8578108, 0x1C1F, 0x470C, 0xBF, 0xEF, 0x33, 0xBA, 0x7B, 0xA6, 0x6A, 0x12);
// What the editor tells the host through dynamic properties (QString) of
// the host's main window, the top-level window that holds the editor's page
// (set on the GUI thread; the host shows them):
// - the file of the session, its path (empty: the session is untitled), in
//   the window's title;
inline constexpr char kHostSessionFileProperty[] = "qarnSessionFile";
// - how a synchronisation the user started ended ("Console -> PC finished",
//   or what failed), in the status bar.
inline constexpr char kHostSyncEndProperty[] = "qarnSynchronisationEnd";
// Notification: the host's MIDI port configuration changed.
constexpr CFUUIDBytes PortConfigurationChangedId =
    MakeUUIDBytes(0x9DD48DE6, 0x9F3F, 0x4E80, 0xBC, 0xB5, 0x44, 0x82, 0xA5, 0xB5, 0x24, 0x0A);
// Notification: the client's console port was closed and is open again (a
// socket whose other side came back); whatever speaks on it now is a console
// met anew. data: the port's identifier (CFUUIDBytes), length 16. Sent on
// the thread that reads the port, before anything the new peer said.
constexpr CFUUIDBytes PortReconnectedId =
    MakeUUIDBytes(0x3C1B7A52, 0x5E0D, 0x4F6B, 0x9A, 0x41, 0x2D, 0x8E, 0x63, 0xF0, 0x17, 0xC4);

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------
struct RECT {
    int32_t left, top, right, bottom;
};

struct SIZE {
    int32_t cx, cy;
};

// The host's window handle: the native id of the widget that the page is to
// fill (0 = none; the page then makes a window of its own).
using HostWindowHandle = int;

struct PROPPAGEINFO {
    uint32_t cb; // sizeof(PROPPAGEINFO)
    OLEString pszTitle;
    SIZE size;
    OLEString pszDocString;
    OLEString pszHelpFile;
    uint32_t dwHelpContext;
};

struct CAUUID {
    uint32_t cElems;
    CFUUIDBytes* pElems; // malloc'ed; the caller frees it
};

// Event kinds.
constexpr uint32_t kMPEventMIDIData = 0x10000; // a system-exclusive message without its F0
constexpr uint32_t kMPEventEmpty = 1; // consumed record
constexpr uint32_t kMPEventOwnsPayload = 0x3F0000; // any of these bits: the payload is malloc'ed
constexpr uint32_t kMPEventMaskAll = 0x3F0FFF;

// A MIDI event of the host.
struct tagMPEVENT {
    uint32_t kind;
    uint32_t reserved1;
    uint32_t reserved2;
    uint32_t port; // the host's port handle
    uint32_t reserved3;
    uint32_t reserved4;
    uint64_t sequence;
    uint32_t one; // 1 in records the editor writes
    uint32_t length; // payload bytes
    unsigned char* payload;
    uint8_t reserved5[12];
};

struct tagMPPORT {
    uint32_t handle;
    CFUUIDBytes identifier;
    unsigned short* name; // zero-terminated UTF-16, malloc'ed
};

struct tagMPPORTLIST {
    uint32_t count;
    tagMPPORT* ports; // malloc'ed array
};

// Frees every name and the array; count becomes 0.
inline void FreeMPPortList(tagMPPORTLIST* list);

// A host notification: a 16-byte id, then data that depends on it.
struct tagMPMSG {
    CFUUIDBytes id;
    uint32_t length;
    const void* data;
};

// The context of a filter call. flags carries the bits that the client asked
// for at MPConnect (0x40: system-exclusive data).
struct tagMPFILTERCONTEXT {
    uint32_t reserved[6];
    uint32_t flags; // byte offset 24
    uint32_t reserved2;
};
constexpr uint32_t kMPConnectWantsSysEx = 0x40;

// Port selection actions.
constexpr int kMPPortClose = 0;
constexpr int kMPPortOpen = 1;
constexpr int kMPPortChange = 3;

// ---------------------------------------------------------------------------
// Interfaces of the host
// ---------------------------------------------------------------------------
class IStream : public IUnknown {
public:
    virtual HRESULT Read(void* buffer, uint32_t count, uint32_t* done) = 0;
    virtual HRESULT Write(const void* buffer, uint32_t count, uint32_t* done) = 0;
};

class IMPAsyncOutput : public IUnknown {
public:
    // Sends count events; returns 0 when they were queued for their ports.
    virtual HRESULT MPOutputEvents(const tagMPEVENT* events, int count) = 0;
};

class IMPEventList : public IUnknown {
public:
    virtual uint32_t MPEventCount() = 0;
    virtual HRESULT MPFirstEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask) = 0;
    virtual HRESULT MPNextEvent(void** position, tagMPEVENT* record, int* more, uint32_t kindMask) = 0;
};

class IMPPortEnumerator : public IUnknown {
public:
    // Fills the list of input (output false) or output ports; the caller frees it.
    virtual HRESULT MPEnumPorts(bool output, tagMPPORTLIST* list) = 0;
};

class IMPPortSelection : public IUnknown {
public:
    // action 1 opens, 0 closes, 3 changes to the given port; channel tells the
    // client's channels apart. Returns a negative code on failure.
    virtual HRESULT MPSelectPort(int action, const CFUUIDBytes* port, const unsigned short* label,
                                 const CFUUIDBytes* clientClass, IUnknown* client, int channel) = 0;
};

// Preferences of the host that a client may ask for.
class IMPHostPrefs : public IUnknown {
public:
    // The port that the host wants as the client's console port for this run
    // (input when output is false). S_OK and the identifier, or E_FAIL when the
    // host has no such wish.
    virtual HRESULT MPConsolePortOverride(bool output, CFUUIDBytes* port) = 0;
};

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
public:
    virtual HRESULT FindConnectionPoint(REFIID id, IConnectionPoint** out) = 0;
};

// Progress of a long operation (a synchronisation); not reference-counted.
class IMPClientProgressHandler {
public:
    virtual HRESULT MPProgress(void* refCon, int progress, int total, const unsigned short* text) = 0;
    virtual HRESULT MPResult(void* refCon, HRESULT code) = 0;

protected:
    virtual ~IMPClientProgressHandler() = default;
};

// ---------------------------------------------------------------------------
// Interfaces of the plug-in
// ---------------------------------------------------------------------------
class IMPInitialise : public IUnknown {
public:
    virtual HRESULT MPConnect(IUnknown* host, IMPAsyncOutput* output, void* reserved1, void* reserved2, int* flags) = 0;
    virtual HRESULT MPDisconnect() = 0;
};

class IPropertyPage : public IUnknown {
public:
    virtual HRESULT SetPageSite(IUnknown* site) = 0;
    virtual HRESULT Activate(HostWindowHandle parent, const RECT* rect, bool modal) = 0;
    virtual HRESULT Deactivate() = 0;
    virtual HRESULT GetPageInfo(PROPPAGEINFO* info) = 0;
    virtual HRESULT SetObjects(unsigned count, IUnknown** objects) = 0;
    virtual HRESULT Show(int command) = 0;
    virtual HRESULT Move(const RECT* rect) = 0;
    virtual HRESULT IsPageDirty() = 0;
    virtual HRESULT Apply() = 0;
    virtual HRESULT Help(const unsigned short* helpDir) = 0;
    virtual HRESULT TranslateAccelerator(void* message) = 0;
};
constexpr int kShowHide = 0;
constexpr int kShowNormal = 1;
constexpr int kShowShow = 5;

class ISpecifyPropertyPages : public IUnknown {
public:
    virtual HRESULT GetPages(CAUUID* pages) = 0;
};

class IPersist : public IUnknown {
public:
    virtual HRESULT GetClassID(CLSID* out) = 0;
};

class IPersistStream : public IPersist {
public:
    virtual HRESULT IsDirty() = 0;
    virtual HRESULT Load(IStream* stream) = 0;
    virtual HRESULT Save(IStream* stream, bool clearDirty) = 0;
    virtual HRESULT GetSizeMax(uint64_t* size) = 0;
};

class IMPEventFilter : public IUnknown {
public:
    virtual HRESULT MPFilterEvents(IMPEventList* events, const tagMPFILTERCONTEXT* context) = 0;
    virtual HRESULT MPGetFilterInfo(int* a, int* b, int* c) = 0;
    virtual HRESULT MPAcceptsEventKind(unsigned kind) = 0;
};

class IMPNotificationSink : public IUnknown {
public:
    virtual HRESULT MPNotify(const tagMPMSG* message) = 0;
};

class IMPServices : public IUnknown {
public:
    virtual HRESULT MPTotalRecall(bool direction, IMPClientProgressHandler* progress, unsigned options) = 0;
    virtual HRESULT MPFormatNumber(int value, OLEString* out) = 0;
    virtual HRESULT MPCancelRecall() = 0;
    virtual HRESULT MPGetStatusIcons(OLEString* off, OLEString* on) = 0;
    virtual HRESULT MPGetRecallOptions(int* a, OLEString* options, int* b, bool* offline, int* c) = 0;
};

// The plug-in's exported entry: a new object of the type (one reference for
// the caller), or null for a type it does not make.
extern "C" {
typedef void* (*MacLoaderFactoryFunction)(const void* allocator, const void* typeUUID);
}

#include <cstdlib>
inline void FreeMPPortList(tagMPPORTLIST* list)
{
    if (!list)
        return;
    for (uint32_t i = 0; list->ports && i < list->count; ++i)
        std::free(list->ports[i].name);
    std::free(list->ports);
    list->ports = nullptr;
    list->count = 0;
}
