// Helpers of the memory-map tests: reading the map tables and walking the
// compiled description.
#pragma once

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/mem_desc_types.h"

namespace maptest {

using Row = std::vector<std::string>;

// Rows of a tab-separated map table (comment lines skipped).
inline std::vector<Row> ReadTable(const std::string& name)
{
    std::vector<Row> rows;
    std::ifstream in(std::string(QARN_MAP_DIR) + "/" + name);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        Row r;
        std::stringstream ss(line);
        std::string cell;
        while (std::getline(ss, cell, '\t')) {
            r.push_back(cell);
        }
        rows.push_back(r);
    }
    return rows;
}

inline long long Num(const std::string& s) { return std::stoll(s, nullptr, 0); }

// The element descriptors of the built-in table, in order.
inline std::vector<const ElementDescRec*> Elements()
{
    std::vector<const ElementDescRec*> v;
    const uint32_t* w = kQarnElementDescTable + 1;
    for (uint32_t i = 0; i < kQarnElementDescTable[0]; ++i) {
        const auto* d = reinterpret_cast<const ElementDescRec*>(w);
        v.push_back(d);
        w += d->WordCount();
    }
    return v;
}

inline const MemberRecordDesc* Collection(unsigned i)
{
    return reinterpret_cast<const MemberRecordDesc*>(kQarnCollectionDescTable + 1 + 7 * i);
}

struct LibraryView {
    const LibraryDescHeader* header;
    const MemberRecordDesc* members;
};

inline std::vector<LibraryView> Libraries()
{
    std::vector<LibraryView> v;
    const uint32_t* w = kQarnLibraryDescTable + 1;
    for (uint32_t i = 0; i < kQarnLibraryDescTable[0]; ++i) {
        const auto* h = reinterpret_cast<const LibraryDescHeader*>(w);
        v.push_back({h, reinterpret_cast<const MemberRecordDesc*>(w + 2)});
        w += 2 + 7u * h->memberCount;
    }
    return v;
}

inline const LayoutRec* Layout(unsigned kind, unsigned version)
{
    return reinterpret_cast<const LayoutRec*>(kQarnLayoutGroups[kind].layouts[version]);
}

inline unsigned CurrentVersion(unsigned kind) { return kQarnLayoutGroups[kind].versionCount - 1u; }

inline const ParamTypeRec& TypeOf(unsigned element, unsigned param)
{
    return kQarnParamTypeTable[Elements()[element]->ParamType(param)];
}

// Byte offset of the first value of (element, first parameter of a member)
// inside a block of a layout, by the packing rules; -1 when not in it.
inline long OffsetOf(const LayoutRec* layout, unsigned element, unsigned param)
{
    uint32_t off = 0;
    const LayoutMemberRec* m = layout->Members();
    for (uint32_t i = 0; i < layout->memberCount; ++i) {
        for (unsigned p = m[i].firstParam; p <= m[i].lastParam; ++p) {
            const ParamTypeRec& t = TypeOf(m[i].element, p);
            unsigned size = m[i].PackedKind(t.typeCode) & 0x7Fu;
            if (size != 0) {
                while (off % size) {
                    ++off;
                }
            }
            if (m[i].element == element && p == param) {
                return static_cast<long>(off);
            }
            off += size == 0 ? (m[i].instances + 7u) / 8u : size * m[i].instances;
        }
    }
    return -1;
}

} // namespace maptest
