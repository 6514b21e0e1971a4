// The default (factory and preset) data blocks of the collections and
// libraries, and the data half of the built-in description.
//
// A default block holds one or more entries in the entry format of its kind:
// the 28-byte header, the parameters packed by the kind's current layout, the
// checksum in the last whole word. The values are the static defaults of the
// parameter types. The blocks are packed once, on first use, from the layouts
// and the type table, and never change afterwards.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "console/model/mem_desc_types.h"
#include "console/model/mem_effect_types.h"

namespace {

struct DefaultBlockSpec {
    uint16_t kind; // layout kind whose current layout packs the entries
    uint16_t entries; // entries held, counted from entry 0
    uint8_t fill; // kFillPlain, kFillEffectTypes, kFillDynamicsTypes
};

// kFillEffectTypes: entry n holds the effect type whose preset entry is n
// (the effect type table's preset column), with the static defaults of the
// effect's parameters; an entry that no type names keeps the default type.
enum : uint8_t { kFillPlain = 0, kFillEffectTypes = 1, kFillDynamicsTypes = 2 };

// Indexed by default-block index. 1..14: the preset blocks of the libraries
// (their read-only entries 0 .. last preset); the others the factory data of
// the collections.
constexpr DefaultBlockSpec kBlockSpecs[kQarnDefaultBlockCount] = {
    {0, 0, kFillPlain}, // 0: none
    {0, 1, kFillPlain}, // 1: scenes, the initial scene
    {1, 1, kFillPlain}, // 2: input patch
    {2, 1, kFillPlain}, // 3: output patch
    {3, 1, kFillPlain}, // 4: input channel
    {4, 1, kFillPlain}, // 5: output channel, mix
    {5, 1, kFillPlain}, // 6: output channel, matrix
    {6, 1, kFillPlain}, // 7: output channel, stereo
    {7, 41, kFillPlain}, // 8: input EQ presets 1..40
    {8, 4, kFillPlain}, // 9: output EQ presets 1..3 (all three variants)
    {11, 42, kFillDynamicsTypes}, // 10: dynamics presets 1..41 (all five variants)
    {16, 1, kFillPlain}, // 11: graphic equaliser
    {17, 1, kFillPlain}, // 12: parametric equaliser
    {18, 58, kFillEffectTypes}, // 13: effect presets 1..57
    {19, 1, kFillPlain}, // 14: head amps
    {22, 1, kFillPlain}, // 15: remote layer block
    {24, 1, kFillPlain}, // 16: program change table
    {25, 1, kFillPlain}, // 17: control change table
    {27, 1, kFillPlain}, // 18: input EQ
    {28, 1, kFillPlain}, // 19: output EQ
    {31, 1, kFillPlain}, // 20: input dynamics 1
    {32, 1, kFillPlain}, // 21: dynamics
    {37, 1, kFillPlain}, // 22: graphic equaliser halves
    {39, 1, kFillPlain}, // 23: effect
};

constexpr uint16_t kEffectElement = 127;
constexpr uint16_t kEffectTypeParam = 10;
constexpr uint16_t kInputDynamics1Element = 54;
constexpr uint16_t kDynaTypeParam = 1;
constexpr unsigned kDynamicsTypeCount = 4; // the types input dynamics 1 allows

const ElementDescRec* ElementDesc(unsigned element)
{
    static const std::vector<const ElementDescRec*> index = [] {
        std::vector<const ElementDescRec*> v;
        const uint32_t* w = kQarnElementDescTable + 1;
        for (uint32_t i = 0; i < kQarnElementDescTable[0]; ++i) {
            const auto* d = reinterpret_cast<const ElementDescRec*>(w);
            v.push_back(d);
            w += d->WordCount();
        }
        return v;
    }();
    return element < index.size() ? index[element] : nullptr;
}

const ParamTypeRec* TypeOf(unsigned element, unsigned param)
{
    const ElementDescRec* d = ElementDesc(element);
    if (d == nullptr || param >= d->paramCount) {
        return nullptr;
    }
    unsigned t = d->ParamType(param);
    return t < kQarnParamTypeCount ? &kQarnParamTypeTable[t] : nullptr;
}

unsigned ValueSize(uint8_t code)
{
    return code & 0x7Fu; // 0 for bits
}

const LayoutRec* Layout(unsigned kind, unsigned version)
{
    if (kind >= kQarnLayoutKindCount || version >= kQarnLayoutGroups[kind].versionCount) {
        return nullptr;
    }
    return reinterpret_cast<const LayoutRec*>(kQarnLayoutGroups[kind].layouts[version]);
}

unsigned CurrentVersion(unsigned kind)
{
    return kind < kQarnLayoutKindCount && kQarnLayoutGroups[kind].versionCount > 0
               ? kQarnLayoutGroups[kind].versionCount - 1u
               : 0u;
}

// Walks a layout by the packing rules; calls put(offset, bit, element, param,
// instance index, type, packed size) for every value and returns the rounded block size.
template <typename Fn> uint32_t Walk(const LayoutRec* layout, Fn&& put)
{
    uint32_t off = 0;
    const LayoutMemberRec* m = layout->Members();
    for (uint32_t i = 0; i < layout->memberCount; ++i) {
        for (unsigned p = m[i].firstParam; p <= m[i].lastParam; ++p) {
            const ParamTypeRec* t = TypeOf(m[i].element, p);
            if (t == nullptr) {
                continue;
            }
            unsigned size = ValueSize(m[i].PackedKind(t->typeCode));
            if (size == 0) {
                for (unsigned k = 0; k < m[i].instances; ++k) {
                    put(off + k / 8, static_cast<int>(k % 8), m[i].element, p, k, *t, 0u);
                }
                off += (m[i].instances + 7u) / 8u;
            } else {
                while (off % size) {
                    ++off;
                }
                for (unsigned k = 0; k < m[i].instances; ++k) {
                    put(off + k * size, -1, m[i].element, p, k, *t, size);
                }
                off += size * m[i].instances;
            }
        }
    }
    return off + (off & 1u);
}

void PutBE(uint8_t* at, uint32_t value, unsigned size)
{
    for (unsigned b = 0; b < size; ++b) {
        at[b] = static_cast<uint8_t>(value >> (8 * (size - 1 - b)));
    }
}

void Seal(uint8_t* block, uint32_t size)
{
    uint32_t last = (size & ~3u) - 4u;
    uint32_t sum = 0;
    for (uint32_t o = 0; o < last; o += 4) {
        sum +=
            (uint32_t(block[o]) << 24) | (uint32_t(block[o + 1]) << 16) | (uint32_t(block[o + 2]) << 8) | block[o + 3];
    }
    PutBE(block + last, ~sum, 4);
}

void SetTitle(uint8_t* entry, const char* text)
{
    std::memset(entry, ' ', 16);
    std::memcpy(entry, text, std::min<size_t>(std::strlen(text), 16));
}

std::vector<uint8_t> MakeBlock(const DefaultBlockSpec& spec)
{
    std::vector<uint8_t> out;
    const unsigned version = CurrentVersion(spec.kind);
    const LayoutRec* layout = Layout(spec.kind, version);
    if (layout == nullptr || spec.entries == 0) {
        return out;
    }
    const uint32_t size =
        Walk(layout, [](uint32_t, int, unsigned, unsigned, unsigned, const ParamTypeRec&, unsigned) {});
    out.assign(static_cast<size_t>(size) * spec.entries, 0);
    for (unsigned n = 0; n < spec.entries; ++n) {
        uint8_t* entry = out.data() + static_cast<size_t>(size) * n;
        const int presetType = spec.fill == kFillEffectTypes ? QarnEffectTypeOfPreset(n) : -1;
        Walk(layout,
             [&](uint32_t off, int bit, unsigned element, unsigned param, unsigned, const ParamTypeRec& t, unsigned) {
                 int32_t v = t.def;
                 if (presetType >= 0 && element == kEffectElement && param == kEffectTypeParam) {
                     v = presetType;
                 } else if (spec.fill == kFillDynamicsTypes && element == kInputDynamics1Element &&
                            param == kDynaTypeParam && n > 0) {
                     v = static_cast<int32_t>((n - 1) % kDynamicsTypeCount);
                 }
                 if (v < t.min || v > t.max) {
                     v = t.def;
                 }
                 if (bit >= 0) {
                     if (v & 1) {
                         entry[off] |= static_cast<uint8_t>(1u << bit);
                     }
                 } else {
                     PutBE(entry + off, static_cast<uint32_t>(v), ValueSize(t.typeCode));
                 }
             });
        // The header: title, data version, attribute, variant 0, the two kept words.
        char title[24];
        if (n == 0) {
            std::snprintf(title, sizeof title, "Initial Data");
        } else {
            std::snprintf(title, sizeof title, "Preset %u", n);
        }
        SetTitle(entry, title);
        PutBE(entry + 16, version, 2);
        entry[18] = 0;
        entry[19] = 0;
        PutBE(entry + 20, 0, 4);
        PutBE(entry + 24, 0, 4);
        Seal(entry, size);
    }
    return out;
}

struct DefaultBlocks {
    std::array<std::vector<uint8_t>, kQarnDefaultBlockCount> data;
    std::array<const uint8_t*, kQarnDefaultBlockCount> pointers {};
};

const DefaultBlocks& Blocks()
{
    static const DefaultBlocks blocks = [] {
        DefaultBlocks b;
        for (unsigned i = 1; i < kQarnDefaultBlockCount; ++i) {
            b.data[i] = MakeBlock(kBlockSpecs[i]);
            b.pointers[i] = b.data[i].empty() ? nullptr : b.data[i].data();
        }
        return b;
    }();
    return blocks;
}

} // namespace

const uint8_t* const* QarnDefaultBlockTable() { return Blocks().pointers.data(); }

uint32_t QarnDefaultBlockSize(unsigned index)
{
    return index < kQarnDefaultBlockCount ? static_cast<uint32_t>(Blocks().data[index].size()) : 0u;
}

uint32_t QarnDefaultBlockEntries(unsigned index)
{
    return index < kQarnDefaultBlockCount && index > 0 ? kBlockSpecs[index].entries : 0u;
}

uint32_t QarnLayoutDataSize(unsigned kind, unsigned version)
{
    const LayoutRec* layout = Layout(kind, version);
    if (layout == nullptr) {
        return 0;
    }
    return Walk(layout, [](uint32_t, int, unsigned, unsigned, unsigned, const ParamTypeRec&, unsigned) {});
}

uint32_t QarnWalkLayout(unsigned kind, unsigned version, QarnPackedValueFn fn, void* context)
{
    const LayoutRec* layout = Layout(kind, version);
    if (layout == nullptr) {
        return 0;
    }
    return Walk(layout, [&](uint32_t off, int bit, unsigned element, unsigned param, unsigned k, const ParamTypeRec& t,
                            unsigned size) {
        if (fn != nullptr) {
            fn(context, QarnPackedValue {off, bit, size, static_cast<uint16_t>(element), static_cast<uint16_t>(param),
                                         static_cast<uint16_t>(k), &t});
        }
    });
}

MixerMemoryDescRec QarnDataDescription()
{
    MixerMemoryDescRec d {};
    d.table[kDescElements] = kQarnElementDescTable;
    d.table[kDescParamTypes] = kQarnParamTypeTable;
    d.table[kDescCollections] = kQarnCollectionDescTable;
    d.table[kDescLibraries] = kQarnLibraryDescTable;
    d.table[kDescDefaultBlocks] = QarnDefaultBlockTable();
    return d;
}
