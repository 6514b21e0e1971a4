// Small shared parts of the console memory model: the intrusive list with its
// fixed node pool, the callback lists of change notification, and byte and bit
// helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "console/model/mem_assert.h"

class CMixerMemory;

namespace WUtility {

template <typename T> class CListNodeRepository;

// A circular doubly linked list with a sentinel node. Nodes come from a
// repository when one is given, else from the heap.
template <typename T> class list {
public:
    struct node {
        node* next;
        node* prev;
        T value;
    };

    explicit list(CListNodeRepository<T>* repository = nullptr)
        : m_sentinel(new node {}), m_count(0), m_repository(repository)
    {
        m_sentinel->next = m_sentinel;
        m_sentinel->prev = m_sentinel;
    }
    list(const list&) = delete;
    list& operator=(const list&) = delete;
    virtual ~list()
    {
        clear();
        delete m_sentinel;
    }

    uint32_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    node* first() const { return m_sentinel->next == m_sentinel ? nullptr : m_sentinel->next; }
    node* end_node() const { return m_sentinel; }
    node* next_of(node* n) const { return n->next == m_sentinel ? nullptr : n->next; }

    // Appends a value; false when no node is available.
    bool push_back(const T& value) { return insert_before(m_sentinel, value) != nullptr; }

    // Inserts a value before the given node (the sentinel for the end).
    node* insert_before(node* where, const T& value)
    {
        node* n = take_node();
        if (n == nullptr)
            return nullptr;
        n->value = value;
        n->next = where;
        n->prev = where->prev;
        where->prev->next = n;
        where->prev = n;
        ++m_count;
        return n;
    }

    void remove(node* n)
    {
        if (n == nullptr || n == m_sentinel)
            return;
        n->prev->next = n->next;
        n->next->prev = n->prev;
        --m_count;
        give_node(n);
    }

    void clear()
    {
        node* n = m_sentinel->next;
        while (n != m_sentinel) {
            node* next = n->next;
            give_node(n);
            n = next;
        }
        m_sentinel->next = m_sentinel;
        m_sentinel->prev = m_sentinel;
        m_count = 0;
    }

protected:
    // Used by the repository, which keeps free nodes on itself.
    void link_free(node* n)
    {
        n->next = m_sentinel;
        n->prev = m_sentinel->prev;
        m_sentinel->prev->next = n;
        m_sentinel->prev = n;
        ++m_count;
    }
    node* unlink_last()
    {
        if (m_count == 0)
            return nullptr;
        node* n = m_sentinel->prev;
        n->prev->next = m_sentinel;
        m_sentinel->prev = n->prev;
        --m_count;
        return n;
    }

private:
    node* take_node();
    void give_node(node* n);

    node* m_sentinel;
    uint32_t m_count;
    CListNodeRepository<T>* m_repository;

    friend class CListNodeRepository<T>;
};

// A fixed pool of list nodes; itself a list of the free nodes.
template <typename T> class CListNodeRepository : public list<T> {
public:
    using node = typename list<T>::node;
    explicit CListNodeRepository(uint32_t count) : list<T>(nullptr), m_nodes(new node[count]()), m_capacity(count)
    {
        for (uint32_t i = 0; i < count; ++i)
            this->link_free(&m_nodes[i]);
    }
    ~CListNodeRepository() override
    {
        // The free list holds nodes of the array: unlink them without freeing.
        while (this->unlink_last() != nullptr) { }
        delete[] m_nodes;
    }
    uint32_t capacity() const { return m_capacity; }

    node* take()
    {
        node* n = this->unlink_last();
        if (n == nullptr)
            MEM_ASSERT(0); // the pool ran out of nodes
        return n;
    }
    void give(node* n)
    {
        n->value = T {};
        this->link_free(n);
    }
    bool owns(const node* n) const { return n >= m_nodes && n < m_nodes + m_capacity; }

private:
    node* m_nodes;
    uint32_t m_capacity;
};

template <typename T> typename list<T>::node* list<T>::take_node()
{
    if (m_repository != nullptr)
        return m_repository->take();
    return new node {};
}

template <typename T> void list<T>::give_node(node* n)
{
    if (m_repository != nullptr && m_repository->owns(n))
        m_repository->give(n);
    else
        delete n;
}

} // namespace WUtility

// ---------------------------------------------------------------------------
// Change notification.

// Event codes of the callback lists (the code is the list index). The model,
// the libraries and the memory interface send them; the comment of each says
// what the record's value, element, parameter and channel fields carry.
enum MemAPIEvent : uint32_t {
    kEventLibStore = 0, // library, entry, channel kind, channel
    kEventLibRecall = 1, // library, entry, channel kind, channel
    kEventLibEntryWritten = 2, // library, entry
    kEventLibClear = 3, // library, entry
    kEventLibUndoState = 4, // library, entry, whether undone, 1 store / 2 recall / 4 clear
    kEventLibTitle = 5, // library, entry
    kEventLibProtect = 7, // library, entry, on
    kEventLibCut = 8, // library, entry, forced
    kEventLibCopy = 9, // library, entry
    kEventLibPaste = 10, // library, entry
    kEventLibClearEntries = 11, // library, entry, forced
    kEventLibInsert = 12, // library, entry
    kEventLibEditUndo = 13, // library, entry, edit kind
    kEventSceneInPatchLink = 15, // library, entry
    kEventSceneOutPatchLink = 16, // library, entry
    kEventSceneHALink = 17, // library, entry
    kEventSceneTitle = 18, // library, entry
    kEventSceneMIDI = 19, // library, entry, last MIDI message
    kEventSceneDateTime = 20, // library, entry
    kEventSceneGPIOut = 21, // library, entry, -, GPI output
    kEventSceneRemoteTransport = 22, // library, entry
    kEventSceneFocusMaster = 23, // library, entry
    kEventGlobalPaste = 24,
    kEventGlobalPasteDone = 25, // channel kind, -, 1, scene
    kEventPairMade = 26, // pair element, first channel, second channel, mode
    kEventChangeFlags = 27, // element flags & mask, element, parameter, channel
    kEventValueStored = 28, // value, element, parameter, channel
    kEventLibBeforeRecall = 29, // library, entry, channel kind, channel
    kEventChangeNotice = 30, // element flags & mask, element, parameter, channel
    kEventLibBeforeCut = 31, // library, entry, forced
    kEventProceduresEnabled = 32, // new state
    kEventLibBeforeUndo = 33, // library, entry, 1, 1 store / 2 recall / 4 clear
    kEventLibBeforeEditUndo = 34, // library, entry
    kEventLibBeforeInsert = 35, // library, entry
    kEventPairBroken = 36, // pair element, first channel, second channel
    kEventCollectionChanged = 37, // collection, 0, 0xFFFF, member
    kEventLibDataChanged = 38, // library, 0xFFFF, member set, channel or member
    kEventLibRecallDone = 39, // library, entry
    kEventRecallResult = 43, // library, entry, units moved
    kEventCueSwitchedOff = 45,
    kEventLibIndexMap = 50, // library
    kEventLibEntryParam = 54, // library, entry, value, element; extra1 parameter, extra2 channel
    kEventAccessRefused = 55, // origin or result
    kEventChannelCopy = 56
};

struct MemAPINotifyRec {
    uint32_t event; // event code (= list index)
    CMixerMemory* model;
    uint32_t value; // meaning told by the sender (libraries: library number)
    uint32_t element; // (libraries: entry number)
    uint32_t parameter;
    uint32_t channel;
    uint32_t extra1;
    uint32_t extra2;
    uint32_t mask; // written by NotifyCallbackList
};

using MemAPICallback = int (*)(MemAPINotifyRec*);

struct MemAPICallbackRec {
    uint32_t mask;
    MemAPICallback function;
};

using MemAPICallbackList = WUtility::list<MemAPICallbackRec>;
using MemAPICallbackRepository = WUtility::CListNodeRepository<MemAPICallbackRec>;

constexpr uint32_t kNumCallbackLists = 57;
constexpr uint32_t kCallbackNodeCount = 2048;

// 0 when the list is missing or the mask is 0; else appends and returns 1.
int AddToCallbackList(MemAPICallbackList* list, uint32_t mask, MemAPICallback function);
// Removes the first registration of the function; 1 when found.
int RemoveFromCallbackList(MemAPICallbackList* list, uint32_t mask, MemAPICallback function);
// Writes the mask into the record and calls every callback whose mask shares a bit.
void NotifyCallbackList(MemAPICallbackList* list, uint32_t mask, MemAPINotifyRec* record);

// ---------------------------------------------------------------------------
// Byte and bit helpers.

inline uint16_t ReadBE16(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return static_cast<uint16_t>((b[0] << 8) | b[1]);
}
inline uint32_t ReadBE32(const void* p)
{
    const uint8_t* b = static_cast<const uint8_t*>(p);
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}
inline void WriteBE16(void* p, uint16_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v >> 8);
    b[1] = uint8_t(v);
}
inline void WriteBE32(void* p, uint32_t v)
{
    uint8_t* b = static_cast<uint8_t*>(p);
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}

// One's complement of the sum of the big-endian words before the last whole
// word of the block; the result is the host value (store it big-endian).
uint32_t BlockChecksum(const void* data, uint32_t length);
// Seals a block: writes its checksum big-endian into its last whole word.
void SealBlockChecksum(void* data, uint32_t length);
// True when the last whole word holds the block's checksum.
bool CheckBlockChecksum(const void* data, uint32_t length);
// The checksum as stored: big-endian in memory order.
uint32_t CalcDataChecksum(const void* data, uint32_t length);

void MemSwap(void* a, void* b, uint32_t length);
int SwapByteRanges(void* a, void* b, uint32_t length, uint32_t offsetA, uint32_t offsetB);
int SwapBitRanges(void* a, void* b, uint32_t count, uint32_t bitOffsetA, uint32_t bitOffsetB);
// Converter 0 exchanges bit ranges, converter 1 byte ranges.
int CallBlockConverter(uint32_t converter, void* source, void* destination, uint32_t count, uint32_t a, uint32_t b);
void Fill16(void* address, uint32_t byteLength, uint16_t value);
void Fill32(void* address, uint32_t byteLength, uint32_t value);
int16_t SwapBytes16(uint16_t value);
uint32_t SwapBytes32(uint32_t value);
uint16_t Checksum16(const uint16_t* words, uint32_t byteLength);
int SplitModuleIndex(uint32_t index, uint32_t* kind, uint32_t* offset);
int32_t TimeCodeDistance(uint32_t a, uint32_t b);
// Writes the text of a model error code (at most 32 bytes with the terminator).
void ModelErrorText(int code, char* buffer);

using ApplyIdleHook = uint8_t (*)();
void SetApplyIdleHook(ApplyIdleHook hook);
uint8_t CallApplyIdleHook();

// Four ASCII characters as one text word, first character most significant.
constexpr uint32_t TextWord(const char (&s)[5])
{
    return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
           uint32_t(uint8_t(s[3]));
}
