/*
 * Walks a table of variable-length library records once, keeping a pointer to each start; the
 * table must outlive the parser because no record is copied.
 */
#include "console/model/mem_library_storage.h"

#include <cstddef>

CLibraryDescParser::CLibraryDescParser(const void* table)
{
    const uint32_t* words = static_cast<const uint32_t*>(table);
    if (words == nullptr)
        return;
    m_count = words[0];
    m_index = new const uint32_t*[m_count ? m_count : 1];
    size_t at = 1;
    for (uint32_t i = 0; i < m_count; ++i) {
        m_index[i] = words + at;
        const LibraryDescHeader* h = reinterpret_cast<const LibraryDescHeader*>(words + at);
        m_totalMembers += h->memberCount;
        // Two header words plus seven per member: a record with three members moves the walk on by
        // 23 words.
        at += 2 + 7 * size_t(h->memberCount);
    }
}

CLibraryDescParser::~CLibraryDescParser() { delete[] m_index; }

const uint32_t* CLibraryDescParser::Get(uint32_t i) const
{
    if (m_count == 0)
        return nullptr;
    return m_index[i < m_count ? i : 0];
}
