// One element of the console memory: instances (channels) times parameters,
// each typed by a ParamTypeRec and stored big-endian in the model's areas,
// with eleven change-flag arrays, a recall mask and the guarded write.
#pragma once

#include <cstdint>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_proc_types.h"
#include "console/model/mem_utility.h"

class CMixerMemory;
class CLibraryStorage;
class CCollectionBase;

// The element through which the code reaches what every element shares (the
// client record's notification and recall switches, the model-wide writes):
// the first one.
constexpr uint32_t kSharedStateElement = 0;

// Change masks.
constexpr uint32_t kMaskAll = 2047;
constexpr uint32_t kMaskConsole = 16; // the to-console consumer
constexpr uint32_t kMaskAllButConsole = 2031;
constexpr uint32_t kMaskInitialise = 11; // arrays 0, 1 and 3
constexpr uint32_t kMaskObservers = 2;

// Origins of a write.
constexpr int kOriginInternal = 0;
constexpr int kOriginPaste = 1;
constexpr int kOriginUser = 2;
constexpr int kOriginInitialise = 11;

// Result codes of the element operations.
enum : int {
    kMemOK = 0,
    kMemOutOfRange = -1,
    kMemBadChecksum = -2,
    kMemNotAvailable = -3,
    kMemSameParam = -4,
    kMemReadOnly = -5,
    kMemWrongSize = -6,
    kMemDifferentKind = -7,
    kMemCanceled = -8,
    kMemWrongVersion = -9,
    kMemEditFlagSet = -10,
    kMemProtected = -11,
    kMemEffectNotAvailable = -12,
    kMemBufferTooSmall = -16,
    kMemAccessDenied = -18,
    kMemDropSilently = -19,
    kMemUserLevelRefused = -23 // the current user level does not allow the operation
};

struct ElementClientRec {
    uint8_t* bufferBase;
    uint8_t libraryBufferActive;
    uint8_t proceduresEnabled;
    uint8_t notifyMuted;
    uint8_t recalling;
    uint8_t editMarkSuppressed;
    uint8_t inSetGuard;
    uint8_t effectDisplayFlag;
    uint8_t spare;
};

struct LinkClassRange {
    uint32_t lowest;
    uint32_t highest;
};

constexpr unsigned kLinkClassCount = 13;

struct CElementClientTable {
    ElementClientRec* clients;
    LinkClassRange linkRanges[kLinkClassCount];
    int32_t refCount;
    const uint16_t* faderLaw;
    uint8_t* homeBuffer;
    uint32_t relatedMask;
    uint8_t clientCount;
};

class CElementDescParser {
public:
    explicit CElementDescParser(const void* table);
    virtual ~CElementDescParser();
    virtual uint32_t Count() const { return m_count; }
    virtual const ElementDescRec* Get(uint32_t i) const;

private:
    uint32_t m_count;
    const ElementDescRec** m_index;
};

class CElement {
public:
    CElement(const ElementDescRec* descriptor, CMixerMemory* model, uint32_t index);
    virtual ~CElement();
    virtual int16_t SetValue(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, int origin);
    virtual int StoreRaw(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask);
    virtual int Reserved() { return 0; }
    virtual int StoreIfChanged(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask);

    // --- facts
    uint32_t Index() const { return m_index; }
    const ElementDescRec* Descriptor() const { return m_desc; }
    CMixerMemory* Model() const { return m_model; }
    uint32_t Instances() const { return m_desc->instances; }
    uint32_t ParamCount() const { return m_desc->paramCount; }
    uint32_t ChangeGroups() const { return m_desc->changeGroups; }
    uint32_t Area() const { return m_desc->flags & kElementAreaMask; }
    bool HasStorage() const { return m_params != nullptr; }
    uint32_t Flags() const { return m_desc->flags; }
    bool KeepsArrays() const { return (m_desc->flags & kElementChangeArrayMask) != 0 && HasStorage(); }
    uint16_t GetDataSize() const { return m_valueBytes; }
    const ParamTypeRec* ParamType(uint32_t parameter) const;
    bool HasLinkedParams() const { return m_hasLinked != 0; }
    uint32_t ChangeSummary() const { return m_changeSummary; }

    // --- reads
    int32_t GetRawValue(uint32_t channel, uint32_t parameter) const;
    int32_t GetValue(uint32_t channel, uint32_t parameter, bool raw = false);
    int32_t GetClampedValue(uint32_t channel, uint32_t parameter, bool raw = false);
    int32_t GetIndParamMin(uint32_t parameter, uint32_t channel);
    int32_t GetIndParamMax(uint32_t parameter, uint32_t channel);
    int32_t GetIndParamRange(int32_t* min, uint32_t parameter, uint32_t channel);
    int32_t GetIndParamTypeDefault(uint32_t parameter) const;
    int32_t GetIndParamDefault(uint32_t channel, uint32_t parameter);
    uint8_t GetIndParamKind(uint32_t parameter) const;
    // GetIndParamKind for a parameter the caller knows to exist (no bound test).
    uint8_t TypeCodeOf(uint32_t parameter) const { return m_types[m_desc->ParamType(parameter)].typeCode; }
    uint8_t GetIndParamSize(uint32_t parameter) const;
    uint32_t GetIndParamByteSize(uint32_t parameter, uint32_t count) const;
    uint32_t GetIndParamAllSize(uint32_t parameter) const;
    uint8_t GetIndParamLinkClass(uint32_t parameter) const;
    uint8_t GetIndParamPairRule(uint32_t parameter) const;
    uint32_t GetParamChangeGroup(uint32_t parameter) const;
    int GetPairElement(uint32_t parameter, uint32_t* element) const;
    int GetPackedParams(uint32_t channel, uint32_t first, uint32_t last, uint8_t* buffer) const;
    int GetIndParamArray(uint32_t parameter, uint32_t size, void* destination) const;
    int CopyParamRaw(uint32_t parameter, void* destination, uint32_t size) const;
    int GetValueLocation(uint32_t channel, uint32_t parameter, uint8_t** address, uint32_t* size, uint32_t* bit) const;
    int GetValueOffset(uint32_t channel, uint32_t parameter, uint32_t* offset, uint32_t* size, uint32_t* bit) const;
    int GetGroupValues(uint32_t group, uint32_t channel, uint32_t* firstParameter, int32_t* buffer) const;
    uint32_t MaxGroupSize() const;
    // Address of parameter storage in the home image (no client rebasing).
    uint8_t* ParamArray(uint32_t parameter) const { return m_params ? m_params[parameter] : nullptr; }
    // Address of a parameter's storage as the current client sees it; null
    // without storage or past the last parameter. Read values with DecodeStored.
    const uint8_t* ViewArray(uint32_t parameter) const;
    // Value of instance i in a parameter array of the given type code.
    static int32_t DecodeStored(const uint8_t* base, uint32_t i, uint8_t typeCode)
    {
        switch (typeCode) {
        case kParamBit:
            return (base[i >> 3] >> (i & 7)) & 1;
        case kParamU8:
            return base[i];
        case kParamS8:
            return static_cast<int8_t>(base[i]);
        case kParamU16:
            return ReadBE16(base + 2 * i);
        case kParamS16:
            return static_cast<int16_t>(ReadBE16(base + 2 * i));
        default:
            return static_cast<int32_t>(ReadBE32(base + 4 * i));
        }
    }
    // The bounds of a parameter when they are the same for every instance (the
    // type names no range handler): true and both bounds stored; false otherwise
    // (GetIndParamMin/GetIndParamMax must then be asked per instance).
    bool GetIndParamStaticRange(uint32_t parameter, int32_t* min, int32_t* max) const;
    // The default of a parameter when it is the same for every instance (no
    // default and no range handler): true and the value GetIndParamDefault gives.
    bool GetIndParamStaticDefault(uint32_t parameter, int32_t* value) const;

    // --- writes
    int16_t SetValueGuarded(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, int origin);
    int SetValueAndMark(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask);
    int SetValueByIndex(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask);
    int StepValue(uint32_t channel, uint32_t parameter, int32_t step, uint32_t mask);
    // list: {count, then {element, channel, parameter, value} per entry}
    int SetValueList(const int32_t* list, uint32_t mask);
    // records: {value, channel} pairs from first up to (not including) end
    int SetValuesForChannels(uint32_t parameter, const int32_t* first, const int32_t* end, uint32_t mask);
    int SetPackedParams(uint32_t channel, uint32_t first, uint32_t last, const uint8_t* bytes, uint32_t mask,
                        int origin);
    int SetIndParamArray(uint32_t parameter, uint32_t size, const void* source, uint32_t mask);
    static int CopyParamArray(CElement* source, uint32_t sourceParameter, CElement* destination,
                              uint32_t destinationParameter);
    void FillTypeDefaults();
    // Stores raw bytes of one value (storage byte order) without any check.
    void StoreBytes(uint32_t channel, uint32_t parameter, int32_t value);

    // --- change flags
    void MarkChanged(uint32_t channel, uint32_t parameter, uint32_t mask);
    int SetChanged(uint32_t channel, uint32_t parameter, uint32_t mask);
    bool IsChanged(uint32_t channel, uint32_t parameter, uint32_t mask, bool clear = false);
    int ClearChanged(uint32_t channel, uint32_t parameter, uint32_t mask);
    bool HasChanges(uint32_t mask) const { return (m_changeSummary & mask) != 0; }
    void ClearAllChanges(uint32_t mask);
    int MarkAllChanged(uint32_t mask);
    bool GetRecallMask(uint32_t channel, uint32_t parameter) const;
    void SetRecallMask(uint32_t channel, uint32_t parameter, bool on);
    void SetAllRecallMask(uint8_t value);
    const uint8_t* ChangeArray(unsigned k) const { return k < 11 ? m_changeArrays[k] : nullptr; }

    // --- client state
    ElementClientRec* Client() const;
    void SetClientBuffer(uint8_t* buffer, bool allClients);
    uint8_t* GetClientBuffer() const { return Client()->bufferBase; }
    void SetProceduresEnabled(bool on, bool allClients);
    bool GetProceduresEnabled() const { return Client()->proceduresEnabled != 0; }
    void SetNotifyMuted(bool on) { Client()->notifyMuted = on ? 1 : 0; }
    bool IsNotifyMuted() const { return Client()->notifyMuted != 0; }
    void SetRecalling(bool on) { Client()->recalling = on ? 1 : 0; }
    bool IsRecalling() const { return Client()->recalling != 0; }
    void SetModified(bool on, bool allClients);
    bool IsModified() const { return Client()->editMarkSuppressed != 0; }
    void SetLibraryBufferActive(bool on) { Client()->libraryBufferActive = on ? 1 : 0; }
    bool IsLibraryBufferActive() const { return Client()->libraryBufferActive != 0; }
    bool IsMarkSuppressed() const { return Client()->effectDisplayFlag != 0; }
    void SetEffectDisplayFlag(bool on) { Client()->effectDisplayFlag = on ? 1 : 0; }
    void SetFaderLawTable(const uint16_t* table);
    const uint16_t* GetFaderLawTable() const;
    uint8_t* GetHomeBuffer() const;
    bool ViewsHomeBuffer() const { return Client()->bufferBase == GetHomeBuffer(); }
    int SelectLibraryEntry(uint32_t entry);
    // The block of the stored entry that the current client's buffer points
    // into; null while the client views the model's own memory. The element
    // views of an entry hold only up to the scene's reserved span (the
    // elements after it lie elsewhere in an entry than in memory): a write
    // into a selected entry goes through the entry's layout.
    uint8_t* SelectedEntryBlock() const;
    void NotifyChangedAt(uint32_t channel, uint32_t parameter, uint32_t mask);
    bool NotificationsEnabled() const;
    void SetNotificationsEnabled(bool on);
    bool IsRangeCheckOff() const;
    bool IsRangeOverride() const { return m_rangeOverride != 0; }
    void SetRangeOverride(bool on) { m_rangeOverride = on ? 1 : 0; }
    CLibraryStorage** GetLibraries() const;
    CCollectionBase** GetCollections() const;
    CElement** GetElements() const;

    // --- callbacks and procedures
    bool RegisterCallbackAll(uint32_t mask, MemAPICallback function);
    int RegisterCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    int RemoveCallback(uint32_t list, uint32_t mask, MemAPICallback function);
    // Runs this element's related procedure on a record of (this element, channel,
    // parameter, value) and answers the record's value afterwards (value when the
    // element has none); the fourth argument is not used.
    int32_t RunRelatedProc(uint32_t channel, uint32_t parameter, int32_t value, int32_t unused, uint32_t mask);
    void NotifyAccessDenied(int origin);
    // Sends one element event (27, 28, 30...) when notifications are on and the client is not muted.
    void SendEvent(uint32_t event, uint32_t value, uint32_t parameter, uint32_t channel, uint32_t mask);
    // Whether the user-level access table is in force and refuses a write of the address.
    bool AccessRefused(uint32_t element, uint32_t channel, uint32_t parameter, int32_t value, int origin);

    // --- channel pairing
    int MakeChannelPair(uint32_t pairElement, uint32_t a, uint32_t b, int mode, uint32_t mask);
    int BreakChannelPair(uint32_t pairElement, uint32_t a, uint32_t b, uint32_t mask);

    // The link-class range of the shared client table.
    LinkClassRange LinkRange(unsigned linkClass) const;

private:
    uint8_t* ValueAddress(uint32_t channel, uint32_t parameter) const;
    void Encode(uint8_t* base, uint32_t channel, uint8_t typeCode, int32_t value) const;
    bool HasRangeHandler(uint32_t parameter) const;
    // A range handler's maximum below its minimum: no value is allowed.
    bool AllowsNoValue(uint32_t parameter, int32_t lo, int32_t hi) const;
    // Brings value into the parameter's current bounds; false when they
    // allow no value and value is not the minimum the parameter holds.
    bool ClampToRange(uint32_t channel, uint32_t parameter, int32_t* value);
    void LibraryEditMarking(uint32_t channel, uint32_t parameter, uint32_t mask);
    int StoreValue(uint32_t channel, uint32_t parameter, int32_t value, uint32_t mask, bool compare);

    uint8_t** m_params = nullptr;
    CElementClientTable* m_clients = nullptr;
    uint32_t m_index;
    const ElementDescRec* m_desc;
    uint16_t m_valueBytes = 0;
    uint16_t m_groupBytes = 0;
    uint16_t m_changeBytes = 0;
    uint8_t m_rangeOverride = 0;
    uint8_t m_hasLinked = 0;
    uint32_t m_changeSummary = 0;
    CMixerMemory* m_model;
    uint8_t* m_changeArrays[11] = {};
    uint8_t* m_recallMask = nullptr;
    const ParamTypeRec* m_types; // the description's parameter type table
};
