/*
 * Provides the memory model's low-level helpers: assertion failure, callback lists, block
 * checksums, swapping and filling of raw memory, and small conversions. Apart from two
 * process-wide pointers, the assert handler and the idle hook, the functions work on memory the
 * caller passes in. A checksum occupies the last whole word of its block and is left out of its
 * own sum, so a block is sealed after its last change and checked with the same length.
 */
#include "console/model/mem_utility.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace NS_MemModel {
namespace {
AssertHandler gAssertHandler = nullptr;
}

AssertHandler SetAssertHandler(AssertHandler handler)
{
    AssertHandler old = gAssertHandler;
    gAssertHandler = handler;
    return old;
}

// A handler that returns does not prevent the abort; the message is still printed and the process
// ends.
void AssertFailed(const char* source, unsigned line, const char* condition)
{
    if (gAssertHandler != nullptr)
        gAssertHandler(source, line, condition);
    std::fprintf(stderr, "%s:%u: failed assertion `%s'\n", source, line, condition);
    std::fflush(stderr);
    std::abort();
}

} // namespace NS_MemModel

// ---------------------------------------------------------------------------

int AddToCallbackList(MemAPICallbackList* list, uint32_t mask, MemAPICallback function)
{
    // A mask of 0 could never match a notification, so it is refused. Duplicates are not looked
    // for: a function added twice is called twice and needs two removals.
    if (list == nullptr || mask == 0)
        return 0;
    return list->push_back(MemAPICallbackRec {mask, function}) ? 1 : 0;
}

int RemoveFromCallbackList(MemAPICallbackList* list, uint32_t, MemAPICallback function)
{
    if (list == nullptr)
        return 0;
    for (auto* n = list->first(); n != nullptr; n = list->next_of(n)) {
        if (n->value.function == function) {
            list->remove(n);
            return 1;
        }
    }
    return 0;
}

void NotifyCallbackList(MemAPICallbackList* list, uint32_t mask, MemAPINotifyRec* record)
{
    if (list == nullptr || mask == 0 || record == nullptr)
        return;
    record->mask = mask;
    auto* n = list->first();
    while (n != nullptr) {
        // The successor is taken after the callback: a callback may remove its own registration.
        MemAPICallbackRec rec = n->value;
        auto* sentinel = list->end_node();
        // Kept to find the way on if n is gone after the call, so a callback must leave the
        // preceding registration in place. Nodes it appends are still reached in this pass.
        auto* before = n->prev;
        if ((rec.mask & mask) != 0 && rec.function != nullptr)
            rec.function(record);
        // When the callback removed its own node, continue from its predecessor.
        auto* next = (before->next == n) ? n->next : before->next;
        n = (next == sentinel) ? nullptr : next;
    }
}

// ---------------------------------------------------------------------------

uint32_t BlockChecksum(const void* data, uint32_t length)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    // Trailing bytes beyond a multiple of 4 are ignored. With length 14 the words at 0 and 4 are
    // summed and the one at 8 is skipped as the checksum's place; words 1 and 2 give ~3, or
    // 0xFFFFFFFC.
    uint32_t words = (length & ~3u);
    if (words < 4)
        return ~0u;
    // Four running sums (modulo 2^32, so the order of the additions does not matter).
    const uint32_t end = words - 4;
    uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    uint32_t off = 0;
    for (; off + 16 <= end; off += 16) {
        s0 += ReadBE32(p + off);
        s1 += ReadBE32(p + off + 4);
        s2 += ReadBE32(p + off + 8);
        s3 += ReadBE32(p + off + 12);
    }
    for (; off < end; off += 4)
        s0 += ReadBE32(p + off);
    return ~(s0 + s1 + s2 + s3);
}

void SealBlockChecksum(void* data, uint32_t length)
{
    uint32_t last = (length & ~3u);
    if (last < 4)
        return;
    WriteBE32(static_cast<uint8_t*>(data) + last - 4, BlockChecksum(data, length));
}

bool CheckBlockChecksum(const void* data, uint32_t length)
{
    uint32_t last = (length & ~3u);
    // Too short to hold a checksum: sealing leaves such a block alone, and checking it fails.
    if (last < 4)
        return false;
    return ReadBE32(static_cast<const uint8_t*>(data) + last - 4) == BlockChecksum(data, length);
}

// Returns the checksum with its bytes already in stored order, so copying the result into a block
// matches what SealBlockChecksum writes.
uint32_t CalcDataChecksum(const void* data, uint32_t length)
{
    uint32_t v = BlockChecksum(data, length);
    uint32_t out;
    WriteBE32(&out, v);
    return out;
}

// Uses the widest step that both addresses are aligned for, then narrower ones for the rest: 7
// bytes at 4-aligned addresses go as 4, 2 and 1. The ranges must not overlap.
void MemSwap(void* a, void* b, uint32_t length)
{
    uint8_t* pa = static_cast<uint8_t*>(a);
    uint8_t* pb = static_cast<uint8_t*>(b);
    uint32_t i = 0;
    if (((reinterpret_cast<uintptr_t>(pa) | reinterpret_cast<uintptr_t>(pb)) & 3) == 0) {
        for (; i + 4 <= length; i += 4) {
            uint32_t t;
            std::memcpy(&t, pa + i, 4);
            std::memcpy(pa + i, pb + i, 4);
            std::memcpy(pb + i, &t, 4);
        }
    }
    if (((reinterpret_cast<uintptr_t>(pa + i) | reinterpret_cast<uintptr_t>(pb + i)) & 1) == 0) {
        for (; i + 2 <= length; i += 2) {
            uint16_t t;
            std::memcpy(&t, pa + i, 2);
            std::memcpy(pa + i, pb + i, 2);
            std::memcpy(pb + i, &t, 2);
        }
    }
    for (; i < length; ++i) {
        uint8_t t = pa[i];
        pa[i] = pb[i];
        pb[i] = t;
    }
}

int SwapByteRanges(void* a, void* b, uint32_t length, uint32_t offsetA, uint32_t offsetB)
{
    if (a == nullptr || b == nullptr)
        return -1;
    uint8_t* pa = static_cast<uint8_t*>(a) + offsetA;
    uint8_t* pb = static_cast<uint8_t*>(b) + offsetB;
    if (length == 0 || pa == pb)
        return 0;
    // The ranges may overlap, hence the copy and the memmove. The second range then ends up with
    // all of the first one's old bytes, written last over the shared part.
    std::vector<uint8_t> tmp(pa, pa + length);
    std::memmove(pa, pb, length);
    std::memcpy(pb, tmp.data(), length);
    return 0;
}

// Bits count from the lowest of each byte: bit 10 is bit 2 of byte 1.
static inline bool GetBit(const uint8_t* p, uint32_t bit) { return (p[bit >> 3] >> (bit & 7)) & 1; }
static inline void PutBit(uint8_t* p, uint32_t bit, bool on)
{
    if (on)
        p[bit >> 3] = uint8_t(p[bit >> 3] | (1u << (bit & 7)));
    else
        p[bit >> 3] = uint8_t(p[bit >> 3] & ~(1u << (bit & 7)));
}

int SwapBitRanges(void* a, void* b, uint32_t count, uint32_t bitOffsetA, uint32_t bitOffsetB)
{
    if (a == nullptr || b == nullptr)
        return -1;
    if (count == 0 || (a == b && bitOffsetA == bitOffsetB))
        return 0;
    uint8_t* pa = static_cast<uint8_t*>(a);
    uint8_t* pb = static_cast<uint8_t*>(b);
    std::vector<uint8_t> tmp(count);
    for (uint32_t i = 0; i < count; ++i)
        tmp[i] = GetBit(pa, bitOffsetA + i);
    for (uint32_t i = 0; i < count; ++i)
        PutBit(pa, bitOffsetA + i, GetBit(pb, bitOffsetB + i));
    for (uint32_t i = 0; i < count; ++i)
        PutBit(pb, bitOffsetB + i, tmp[i]);
    return 0;
}

int CallBlockConverter(uint32_t converter, void* source, void* destination, uint32_t count, uint32_t a, uint32_t b)
{
    // Converter 0 takes count and offsets in bits, 1 in bytes. Both exchange the data, so source
    // is modified too.
    if (source == nullptr || destination == nullptr || converter > 1)
        return -1;
    if ((source == destination && a == b) || count == 0)
        return 0;
    if (converter == 0)
        return SwapBitRanges(source, destination, count, a, b);
    return SwapByteRanges(source, destination, count, a, b);
}

void Fill16(void* address, uint32_t byteLength, uint16_t value)
{
    uint8_t* p = static_cast<uint8_t*>(address);
    // An odd last byte stays untouched; memcpy allows any alignment.
    for (uint32_t i = 0; i + 2 <= byteLength; i += 2)
        std::memcpy(p + i, &value, 2);
}

void Fill32(void* address, uint32_t byteLength, uint32_t value)
{
    uint8_t* p = static_cast<uint8_t*>(address);
    for (uint32_t i = 0; i + 4 <= byteLength; i += 4)
        std::memcpy(p + i, &value, 4);
}

// The result is signed, so cast it to uint16_t before widening, as Checksum16 does.
int16_t SwapBytes16(uint16_t value) { return static_cast<int16_t>(uint16_t((value >> 8) | (value << 8))); }

uint32_t SwapBytes32(uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

uint16_t Checksum16(const uint16_t* words, uint32_t byteLength)
{
    // The 16-bit words before the last whole word are summed (bytes exchanged).
    uint32_t whole = byteLength / 2;
    uint32_t count = whole >= 1 ? whole - 1 : 0;
    uint16_t sum = 0;
    for (uint32_t i = 0; i < count; ++i)
        sum = uint16_t(sum + uint16_t(SwapBytes16(words[i])));
    // The complement is swapped back to the byte order of the input. For 6 bytes holding 0x0100,
    // 0x0200 and a last word, the sum is 3 and the result 0xFCFF.
    return uint16_t(SwapBytes16(uint16_t(~sum)));
}

int SplitModuleIndex(uint32_t index, uint32_t* kind, uint32_t* offset)
{
    static const uint32_t kCounts[] = {56, 16, 8, 3};
    // The counts add up to 83. Index 60 gives kind 1, offset 4; on -1 the outputs are not written.
    if (index > 82)
        return -1;
    uint32_t k = 0;
    uint32_t rest = index;
    while (k < 4 && rest >= kCounts[k]) {
        rest -= kCounts[k];
        ++k;
    }
    if (kind)
        *kind = k;
    if (offset)
        *offset = rest;
    return 0;
}

// Each byte is one field, from hours at the top down to frames, at 30 frames a second: 0x01000005
// is 108005.
static int32_t TimeCodeFrames(uint32_t t)
{
    return int32_t((t >> 24) & 0xFF) * 108000 + int32_t((t >> 16) & 0xFF) * 1800 + int32_t((t >> 8) & 0xFF) * 30 +
           int32_t(t & 0xFF);
}

int32_t TimeCodeDistance(uint32_t a, uint32_t b) { return TimeCodeFrames(b) - TimeCodeFrames(a); }

void ModelErrorText(int code, char* buffer)
{
    static const char* const kTexts[] = {"MEM:Out Of Range",     "MEM:Invalid Check Sum", "MEM:Not Available",
                                         "MEM:Same Param",       "MEM:Read Only",         "MEM:Wrong Data Size",
                                         "MEM:Different Kind",   "MEM:Canceled",          "MEM:Wrong Version",
                                         "MEM:Edit Flag Is Set", "MEM:Protected",         "EFF:Not Available"};
    // No size is passed: the longest text needs 22 bytes with its terminator. Codes outside -1 to
    // -12 give an empty string.
    if (buffer == nullptr)
        return;
    if (code <= -1 && code >= -12)
        std::strcpy(buffer, kTexts[-code - 1]);
    else
        buffer[0] = 0;
}

namespace {
ApplyIdleHook gApplyIdleHook = nullptr;
}
void SetApplyIdleHook(ApplyIdleHook hook) { gApplyIdleHook = hook; }
uint8_t CallApplyIdleHook() { return gApplyIdleHook ? gApplyIdleHook() : 0; }
