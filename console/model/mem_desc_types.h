// Record forms of the console memory description and the built-in data tables.
//
// The model (CMixerMemory) is built from one constant description of 16
// pointers. This header fixes the byte form of every data table the
// description points at and declares the built-in tables of the console's
// memory map. The handler and procedure tables (indices 4..9 and 12..15) are
// code and are declared beside the model build.
//
// All records are in host byte order. Tables whose records hold 16-bit
// halves inside 32-bit words are written as u32 words with QARN_U16X2, which
// puts its first argument in the first two bytes in memory on either byte
// order, so a record can be read through the struct views below; QARN_U8X2 does the
// same for two bytes inside a 16-bit half.
#ifndef CONSOLE_MODEL_MEM_DESC_TYPES_H
#define CONSOLE_MODEL_MEM_DESC_TYPES_H

#include <cstddef>
#include <cstdint>

#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
#define QARN_U8X2(first, second)                                                                                       \
    static_cast<uint16_t>((static_cast<uint8_t>(first) << 8) | static_cast<uint8_t>(second))
#define QARN_U16X2(first, second)                                                                                      \
    ((static_cast<uint32_t>(static_cast<uint16_t>(first)) << 16) | static_cast<uint16_t>(second))
#define QARN_U8X4(b0, b1, b2, b3)                                                                                      \
    ((static_cast<uint32_t>(static_cast<uint8_t>(b0)) << 24) |                                                         \
     (static_cast<uint32_t>(static_cast<uint8_t>(b1)) << 16) |                                                         \
     (static_cast<uint32_t>(static_cast<uint8_t>(b2)) << 8) | static_cast<uint8_t>(b3))
#else
#define QARN_U8X2(first, second)                                                                                       \
    static_cast<uint16_t>((static_cast<uint8_t>(second) << 8) | static_cast<uint8_t>(first))
#define QARN_U16X2(first, second)                                                                                      \
    ((static_cast<uint32_t>(static_cast<uint16_t>(second)) << 16) | static_cast<uint16_t>(first))
#define QARN_U8X4(b0, b1, b2, b3)                                                                                      \
    ((static_cast<uint32_t>(static_cast<uint8_t>(b3)) << 24) |                                                         \
     (static_cast<uint32_t>(static_cast<uint8_t>(b2)) << 16) |                                                         \
     (static_cast<uint32_t>(static_cast<uint8_t>(b1)) << 8) | static_cast<uint8_t>(b0))
#endif

// ---------------------------------------------------------------------------
// The description: 16 pointers, kept by the model for its whole life.
// ---------------------------------------------------------------------------
struct MixerMemoryDescRec {
    const void* table[16];
};

enum MixerMemoryDescIndex : int {
    kDescElements = 0, // u32 count, then ElementDescRec records back to back
    kDescParamTypes = 1, // ParamTypeRec[507]
    kDescCollections = 2, // u32 count, then MemberRecordDesc[count]
    kDescLibraries = 3, // u32 count, then per library LibraryDescHeader + MemberRecordDesc[N]
    kDescRangeHandlers = 4, // code
    kDescDefaultHandlers = 5, // code
    kDescRelatedProcs = 6, // code
    kDescSetChecks = 7, // code
    kDescConstraints = 8, // code
    kDescCollectionCallbacks = 9, // code
    kDescDefaultBlocks = 10, // const uint8_t* per default-block index
    kDescConverters = 11, // per layout kind: {layout, converter} per stored version
    kDescPreReadProcs = 12, // code
    kDescPostReadProcs = 13, // code
    kDescPreRecallProcs = 14, // code
    kDescRecallProcs = 15 // code
};

// ---------------------------------------------------------------------------
// Element descriptor (table 0). 12 bytes, then N u32 parameter words.
// ---------------------------------------------------------------------------
struct ElementDescRec {
    uint32_t flags; // bits 0..10 change-flag arrays; bits 27..31 area key
    uint16_t instances; // channels
    uint16_t relatedProc; // index into the related-procedure table, 0 none
    uint16_t paramCount; // N
    uint16_t changeGroups; // G
    // followed by paramCount u32 words: low 16 bits type index, high 16 bits change group

    const uint32_t* ParamWords() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    uint16_t ParamType(unsigned p) const { return static_cast<uint16_t>(ParamWords()[p] & 0xFFFFu); }
    uint16_t ParamGroup(unsigned p) const { return static_cast<uint16_t>(ParamWords()[p] >> 16); }
    uint32_t Area() const { return flags & 0xF8000000u; }
    bool HasStorage() const { return flags < 0xF8000000u; }
    // Size of this record in u32 words (header + parameter words).
    size_t WordCount() const { return 3u + paramCount; }
};
static_assert(sizeof(ElementDescRec) == 12, "element descriptor header is 12 bytes");

constexpr uint32_t kElementAreaMask = 0xF8000000u;
constexpr uint32_t kElementNoStorage = 0xF8000000u;
constexpr uint32_t kElementChangeArrayMask = 0x000007FFu;

// Parameter word of an element descriptor.
constexpr uint32_t QarnParamWord(uint16_t typeIndex, uint16_t group)
{
    return (static_cast<uint32_t>(group) << 16) | typeIndex;
}

// ---------------------------------------------------------------------------
// Parameter type (table 1). 20 bytes.
// ---------------------------------------------------------------------------
enum ParamTypeCode : uint8_t {
    kParamBit = 0x00,
    kParamU8 = 0x01,
    kParamU16 = 0x02,
    kParamU32 = 0x04,
    kParamS8 = 0x81,
    kParamS16 = 0x82,
    kParamS32 = 0x84
};

enum ParamInitialFill : uint8_t { kFillNone = 0, kFillMinimum = 1, kFillMaximum = 2, kFillDefault = 3 };

struct ParamTypeRec {
    int32_t min;
    int32_t max;
    int32_t def;
    uint8_t typeCode; // ParamTypeCode
    uint8_t setCheck; // table 7 index (1..58), 0 none
    uint8_t rangeHandler; // table 4 index (1..25), 0 none
    uint8_t defaultHandler; // table 5 index (1..18), 0 none
    uint8_t constraint; // table 8 index (1..14), 0 none
    uint8_t linkClass; // pair kind coupling this parameter, 0 none
    uint8_t pairRule; // what pairing in reset mode writes
    uint8_t initialFill; // ParamInitialFill
};
static_assert(sizeof(ParamTypeRec) == 20, "parameter type is 20 bytes");

// ---------------------------------------------------------------------------
// Member-record descriptor of a collection (table 2) or of a library variant
// (table 3). 7 u32 words.
// ---------------------------------------------------------------------------
struct MemberRecordDesc {
    uint16_t highestVersion; // layouts 0..highestVersion exist for the kind
    uint16_t spare;
    uint16_t kind; // layout kind: index into tables 10/11 (layout group)
    uint16_t currentVersion; // layout in force
    uint16_t elementCallback; // table 9 index (1..6), 0 none
    uint16_t defaultBlock; // table 10 index, 0 none (libraries: preset block)
    uint16_t postRead; // table 13 index (libraries: post-store), 0 none
    uint16_t preRead; // table 12 index (libraries: pre-store), 0 none
    uint16_t recall; // table 15 index (libraries: post-recall), 0 none
    uint16_t preRecall; // table 14 index, 0 none
    uint16_t instanceBase; // instance of the header elements (library number)
    uint8_t entryCount; // entries (data blocks) held
    uint8_t flags; // collections: bit 2 direct apply; libraries: capability flags
    uint32_t extraBufferSize; // bytes of the zeroed extra / scratch block, 0 none
};
static_assert(sizeof(MemberRecordDesc) == 28, "member record is 7 u32 words");

// Library capability flags (member record flags of a library).
enum LibraryCapability : uint8_t {
    kLibCapSceneFields = 0x04,
    kLibCapStoreUndo = 0x08,
    kLibCapRecallUndo = 0x10,
    kLibCapClearUndo = 0x20,
    kLibCapEdit = 0x40
};

// Header of one library record (table 3): two u32 words, then memberCount
// MemberRecordDesc records.
struct LibraryDescHeader {
    uint16_t lastEntry;
    uint16_t firstEntry; // 0 or 1
    uint16_t memberCount; // N variants
    uint16_t lastPreset;
};
static_assert(sizeof(LibraryDescHeader) == 8, "library header is 2 u32 words");

// ---------------------------------------------------------------------------
// Layouts (the data half of table 11): u32 member count, then per member six
// u16 (three u32 words written with QARN_U16X2).
// ---------------------------------------------------------------------------
// Marks LayoutMemberRec::storedKind as holding a type code.
constexpr uint16_t kMemberStoredAs = 0x0100;

struct LayoutMemberRec {
    uint16_t instances; // n
    uint16_t element;
    uint16_t lastParam;
    uint16_t firstParam;
    uint16_t memberFlags; // LayoutMemberFlag bits
    uint16_t storedKind; // 0, or kMemberStoredAs | the type code of the member's values that are not bits
    // The type code a value of this member is packed with: the parameter's own,
    // unless an older layout stored the member's values other than bits in
    // another form (bits, or a narrower width).
    uint8_t PackedKind(uint8_t own) const
    {
        return (storedKind & kMemberStoredAs) != 0 && own != kParamBit ? static_cast<uint8_t>(storedKind) : own;
    }
};
static_assert(sizeof(LayoutMemberRec) == 12, "layout member is six u16");

enum LayoutMemberFlag : uint16_t {
    kMemberTakeCurrent = 0x8000,
    kMemberApplied = 0x4000,
    kMemberSelectMask = 0x3800,
    kMemberSelectFirst = 0x0000, // instances 0..n-1 (0x0800 likewise)
    kMemberSelectFirstAlt = 0x0800,
    kMemberSelectChannel = 0x1000, // from the member-set argument on
    kMemberSelectBase = 0x1800, // from the descriptor's instance base on
    kMemberSelectDivided = 0x2000 // the element's instances divided among member sets
};

struct LayoutRec {
    uint32_t memberCount;
    // followed by memberCount LayoutMemberRec
    const LayoutMemberRec* Members() const { return reinterpret_cast<const LayoutMemberRec*>(this + 1); }
};

// The layouts of one kind, one per stored version (index = version). A null
// layout means that the version never existed.
struct LayoutGroupRec {
    uint16_t versionCount; // highest version + 1
    const uint32_t* const* layouts; // versionCount pointers to LayoutRec words
};

// ---------------------------------------------------------------------------
// Sizes of the built-in description.
// ---------------------------------------------------------------------------
constexpr unsigned kQarnElementCount = 530;
constexpr unsigned kQarnParamTypeCount = 507;
constexpr unsigned kQarnCollectionCount = 36;
constexpr unsigned kQarnLibraryCount = 11;
constexpr unsigned kQarnLayoutKindCount = 56; // 0..19 library variants, 20..55 collections
constexpr unsigned kQarnDefaultBlockCount = 24; // indices 0..23 (0 = none)

constexpr unsigned kQarnRangeHandlerCount = 26;
constexpr unsigned kQarnDefaultHandlerCount = 19;
constexpr unsigned kQarnRelatedProcCount = 133;
constexpr unsigned kQarnSetCheckCount = 59;
constexpr unsigned kQarnConstraintCount = 15;
constexpr unsigned kQarnCollectionCallbackCount = 7;
constexpr unsigned kQarnPreReadProcCount = 9;
constexpr unsigned kQarnPostReadProcCount = 3;
constexpr unsigned kQarnPreRecallProcCount = 9;
constexpr unsigned kQarnRecallProcCount = 27;

// ---------------------------------------------------------------------------
// The built-in data tables.
// ---------------------------------------------------------------------------

// Table 0: u32 count (530), then 530 ElementDescRec records back to back.
extern const uint32_t kQarnElementDescTable[];
extern const size_t kQarnElementDescTableWords;

// Table 1: the 507 parameter types.
extern const ParamTypeRec kQarnParamTypeTable[kQarnParamTypeCount];

// Table 2: u32 count (36), then 36 MemberRecordDesc (7 words each).
extern const uint32_t kQarnCollectionDescTable[];

// Table 3: u32 count (11), then per library 2 header words and N records.
extern const uint32_t kQarnLibraryDescTable[];

// Data half of table 11: the layouts of each kind.
extern const LayoutGroupRec kQarnLayoutGroups[kQarnLayoutKindCount];

// Table 10: the default (factory / preset) data blocks, indexed by default-block
// index; entry 0 is null. Each block holds one or more entries in the entry
// format of its kind. The blocks are made once, on first use, from the
// layouts and the type defaults and are constant afterwards.
const uint8_t* const* QarnDefaultBlockTable();
// Size in bytes of default block `index` (0 for an unknown index).
uint32_t QarnDefaultBlockSize(unsigned index);
// Number of entries that default block `index` holds (0 for an unknown index).
uint32_t QarnDefaultBlockEntries(unsigned index);
// Data size of the current layout of a kind (as the collections pack it).
uint32_t QarnLayoutDataSize(unsigned kind, unsigned version);

// One value of a layout where the packing rule places it.
struct QarnPackedValue {
    uint32_t offset; // byte of the block
    int bit; // bit within that byte for a bit value, else -1
    uint32_t size; // bytes of the value as this version packs it (0 for a bit)
    uint16_t element;
    uint16_t parameter;
    uint16_t instance;
    const ParamTypeRec* type;
};
using QarnPackedValueFn = void (*)(void* context, const QarnPackedValue& value);
// Visits every value of a kind's layout of a version in packing order; returns
// the data size, 0 for a version that never existed.
uint32_t QarnWalkLayout(unsigned kind, unsigned version, QarnPackedValueFn fn, void* context);

// The built-in description with the data tables filled in; the code tables
// (indices 4..9, 12..15) and table 11 are left null here and are set by the
// model build.
MixerMemoryDescRec QarnDataDescription();

#endif // CONSOLE_MODEL_MEM_DESC_TYPES_H
