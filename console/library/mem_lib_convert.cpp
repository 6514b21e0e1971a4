#include "console/library/mem_lib_convert.h"

#include <cstring>
#include <iterator>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_desc_types.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_utility.h"

namespace {

constexpr int kWrongSize = -6;
constexpr int kTooSmall = -16;

// Layout kinds with older versions.
enum : unsigned {
    kSceneKind = 0,
    kInputChannelKind = 3,
    kSetupKind = 20,
    kMixerSettingKind = 42,
    kOutputPortKind = 43,
    kMonitorKind = 44
};

// One parameter of one layout member: where its first value lies and how its values are packed.
struct Run {
    uint16_t element, parameter;
    uint32_t offset;
    uint32_t size; // 0: bits, value k at bit k % 8 of byte offset + k / 8
    uint32_t instances;
    const ParamTypeRec* type;
};

// The runs of every layout version of the kinds above, found once by walking
// the layouts into static storage: a conversion only reads them and
// allocates nothing.
constexpr unsigned kConvertedKinds[] = {kSceneKind,        kInputChannelKind, kSetupKind,
                                        kMixerSettingKind, kOutputPortKind,   kMonitorKind};
constexpr unsigned kMaxVersions = 3;
constexpr size_t kRunCapacity = 6144; // the fourteen layouts hold about 4700 runs

struct RunTable {
    const Run* runs = nullptr;
    size_t count = 0;
    uint32_t size = 0; // data size of the version, 0 when it never existed
};

struct RunTables {
    Run pool[kRunCapacity];
    size_t used = 0;
    bool complete = true; // false when the pool was too small for a layout
    RunTable tables[std::size(kConvertedKinds)][kMaxVersions];
};

struct Collector {
    RunTables* t;
    size_t first;
};

void Collect(void* context, const QarnPackedValue& v)
{
    auto* c = static_cast<Collector*>(context);
    RunTables& t = *c->t;
    if (t.used > c->first) {
        Run& last = t.pool[t.used - 1];
        if (last.element == v.element && last.parameter == v.parameter && v.instance == last.instances) {
            last.instances++;
            return;
        }
    }
    if (t.used == kRunCapacity) {
        t.complete = false;
        return;
    }
    t.pool[t.used++] = Run {v.element, v.parameter, v.offset, v.size, 1u, v.type};
}

void Build(RunTables& t)
{
    for (size_t i = 0; i < std::size(kConvertedKinds); ++i)
        for (unsigned version = 0; version < kMaxVersions; ++version) {
            Collector c {&t, t.used};
            RunTable& table = t.tables[i][version];
            table.size = QarnWalkLayout(kConvertedKinds[i], version, Collect, &c);
            table.runs = t.pool + c.first;
            table.count = t.used - c.first;
        }
}

const RunTables& Tables()
{
    static RunTables storage;
    static const bool built = (Build(storage), true);
    (void)built;
    return storage;
}

// The runs of a kind's version; an empty table for a version that never existed.
const RunTable& RunsOf(unsigned kind, unsigned version)
{
    static const RunTable kNone;
    const RunTables& t = Tables();
    if (!t.complete || version >= kMaxVersions)
        return kNone;
    for (size_t i = 0; i < std::size(kConvertedKinds); ++i)
        if (kConvertedKinds[i] == kind)
            return t.tables[i][version];
    return kNone;
}

uint32_t Read(const uint8_t* block, const Run& r, uint32_t k)
{
    if (r.size == 0)
        return (block[r.offset + k / 8] >> (k % 8)) & 1u;
    uint32_t v = 0;
    for (uint32_t b = 0; b < r.size; ++b)
        v = (v << 8) | block[r.offset + k * r.size + b];
    return v;
}

void Write(uint8_t* block, const Run& r, uint32_t k, uint32_t value)
{
    if (r.size == 0) {
        uint8_t& byte = block[r.offset + k / 8];
        const uint8_t bit = uint8_t(1u << (k % 8));
        byte = uint8_t((value & 1u) ? (byte | bit) : (byte & ~bit));
        return;
    }
    for (uint32_t b = r.size; b > 0; --b) {
        block[r.offset + k * r.size + b - 1] = uint8_t(value);
        value >>= 8;
    }
}

// A parameter the converter leaves at 0 although the source holds it.
struct Dropped {
    uint16_t element, parameter;
};
constexpr Dropped kSetupDropped[] = {{ElemIdx::kSetupDIOTASCAM, 0}};

// Value by value: every instance both layouts hold is carried over (a bit
// that became a byte gives 0 or 1, a narrower value is zero-extended), a new
// parameter takes its type default and an added instance 0; the header is
// kept, the version made current and the block sealed.
int ConvertKind(unsigned kind, unsigned version, const uint8_t* source, uint32_t sourceLength, uint8_t* destination,
                uint32_t destinationLength, const Dropped* dropped = nullptr, size_t droppedCount = 0)
{
    if (source == nullptr || destination == nullptr)
        return kWrongSize;
    const unsigned current = kind < kQarnLayoutKindCount ? kQarnLayoutGroups[kind].versionCount - 1u : 0u;
    const RunTable& from = RunsOf(kind, version);
    const RunTable& to = RunsOf(kind, current);
    const uint32_t sourceSize = from.size, size = to.size;
    if (sourceSize == 0 || sourceLength < sourceSize)
        return kWrongSize;
    if (size == 0 || destinationLength < size)
        return kTooSmall;
    std::memset(destination, 0, destinationLength);
    std::memcpy(destination, source, kEntryHeaderBytes);
    size_t cursor = 0;
    for (size_t t = 0; t < to.count; ++t) {
        const Run& r = to.runs[t];
        bool drop = false;
        for (size_t i = 0; i < droppedCount; ++i)
            drop = drop || (dropped[i].element == r.element && dropped[i].parameter == r.parameter);
        if (drop || r.element == ElemIdx::kBackupLibraryCheckSum)
            continue;
        // The layouts keep their order, so the matching run is usually the next one.
        const Run* match = nullptr;
        for (size_t n = 0; n < from.count && match == nullptr; ++n) {
            const Run& f = from.runs[(cursor + n) % from.count];
            if (f.element == r.element && f.parameter == r.parameter) {
                match = &f;
                cursor = (cursor + n + 1) % from.count;
            }
        }
        if (match == nullptr) {
            for (uint32_t k = 0; k < r.instances; ++k)
                Write(destination, r, k, uint32_t(r.type->def));
            continue;
        }
        const uint32_t common = match->instances < r.instances ? match->instances : r.instances;
        for (uint32_t k = 0; k < common; ++k) {
            const uint32_t v = Read(source, *match, k);
            Write(destination, r, k, match->size == 0 ? (v != 0 ? 1u : 0u) : v);
        }
    }
    WriteBE16(destination + kEntryVersionAt, uint16_t(current));
    SealBlockChecksum(destination, size);
    return 0;
}

} // namespace

int ConvertSceneV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kSceneKind, 0, s, sl, d, dl);
}
int ConvertSceneV1(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kSceneKind, 1, s, sl, d, dl);
}
int ConvertInputChannelV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kInputChannelKind, 0, s, sl, d, dl);
}
int ConvertSetupV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kSetupKind, 0, s, sl, d, dl, kSetupDropped, std::size(kSetupDropped));
}
int ConvertSetupV1(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kSetupKind, 1, s, sl, d, dl, kSetupDropped, std::size(kSetupDropped));
}
int ConvertMixerSettingV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kMixerSettingKind, 0, s, sl, d, dl);
}
int ConvertOutputPortV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kOutputPortKind, 0, s, sl, d, dl);
}
int ConvertMonitorV0(const uint8_t* s, uint32_t sl, uint8_t* d, uint32_t dl)
{
    return ConvertKind(kMonitorKind, 0, s, sl, d, dl);
}

BlockConverterFn LibraryConverterOf(unsigned kind, unsigned version)
{
    struct Row {
        unsigned kind, version;
        BlockConverterFn fn;
    };
    static constexpr Row kRows[] = {
        {kSceneKind, 0, ConvertSceneV0},
        {kSceneKind, 1, ConvertSceneV1},
        {kInputChannelKind, 0, ConvertInputChannelV0},
        {kSetupKind, 0, ConvertSetupV0},
        {kSetupKind, 1, ConvertSetupV1},
        {kMixerSettingKind, 0, ConvertMixerSettingV0},
        {kOutputPortKind, 0, ConvertOutputPortV0},
        {kMonitorKind, 0, ConvertMonitorV0},
    };
    for (const Row& r : kRows)
        if (r.kind == kind && r.version == version)
            return r.fn;
    return nullptr;
}
