/*
 * Presents single library entries as byte arrays through an accessor, which either works on a live
 * library or keeps its entries in a map of its own. An info object binds one accessor to one
 * entry, owns it, and takes the mutex around each access. Setting a buffer first saves the old
 * content.
 */
#include "console/memapi/mem_lib_info.h"

#include <QMutexLocker>

#include "console/library/mem_lib_base.h"

CLibAccessMapi::CLibAccessMapi(IMemAPI* model, int library, CLibraryBase* lib) : m_model(model)
{
    m_library = library;
    m_lib = lib;
}

QByteArray CLibAccessMapi::ReadEntry(int entry)
{
    if (!m_lib || entry < 0 || !m_lib->IsEntryValid(uint32_t(entry), true))
        return QByteArray();
    // The buffer starts at the library's DataSize and is cut to the length the read reports, so a
    // shorter entry carries no zero padding.
    QByteArray data(qsizetype(m_lib->DataSize()), 0);
    uint32_t length = uint32_t(data.size());
    if (m_lib->ReadEntryData(uint32_t(entry), reinterpret_cast<uint8_t*>(data.data()), &length, 1) != 0)
        return QByteArray();
    data.truncate(qsizetype(length));
    return data;
}

// Empty data means clear, not a write of zero bytes. The mask is 2047 - 16 = 2031, so the
// console's bit stays clear.
int CLibAccessMapi::WriteEntry(int entry, const QByteArray& data)
{
    if (!m_lib || entry < 0)
        return -3;
    // The scenes clear through their edit commands.
    if (data.isEmpty())
        return m_library == 0 ? m_lib->ClearEntries(uint32_t(entry), 1, 2047u & ~16u, 0)
                              : m_lib->ClearEntry(uint32_t(entry), 2047u & ~16u, 0);
    return m_lib->WriteEntryData(uint32_t(entry), reinterpret_cast<const uint8_t*>(data.constData()),
                                 uint32_t(data.size()), 2047u & ~16u, 1);
}

CLibAccessFile::CLibAccessFile(IMemAPI*, int library, CLibraryBase* lib)
{
    m_library = library;
    m_lib = lib;
}

// A missing entry reads as an empty array, the same as a cleared one, and reading it adds nothing
// to the map.
QByteArray CLibAccessFile::ReadEntry(int entry) { return m_entries.value(entry); }

int CLibAccessFile::WriteEntry(int entry, const QByteArray& data)
{
    if (data.isEmpty())
        m_entries.remove(entry);
    else
        m_entries[entry] = data;
    return 0;
}

CPellorLibInfoBase::CPellorLibInfoBase(IMemAPI* model, CLibAccessBase* access, int entry, QRecursiveMutex* modelMutex)
    : m_model(model), m_access(access), m_entry(entry), m_modelMutex(modelMutex)
{
}

CPellorLibInfoBase::~CPellorLibInfoBase() { delete m_access; }

QByteArray CPellorLibInfoBase::libBuffer() const
{
    if (!m_access)
        return QByteArray();
    QMutexLocker lock(Mutex());
    return m_access->ReadEntry(m_entry);
}

void CPellorLibInfoBase::setLibBuffer(const QByteArray& data)
{
    if (!m_access)
        return;
    QMutexLocker lock(Mutex());
    // Read before the write and under the same lock, so the saved content is exactly what this
    // write replaces.
    m_undo.append(m_access->ReadEntry(m_entry));
    m_access->WriteEntry(m_entry, data);
}

void CPellorLibInfoBase::ClearUndo()
{
    QMutexLocker lock(Mutex());
    m_undo.clear();
}

int CPellorLibInfoBase::UndoCount() const
{
    QMutexLocker lock(Mutex());
    return int(m_undo.size());
}
