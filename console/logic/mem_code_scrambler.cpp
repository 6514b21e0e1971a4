#include "console/logic/mem_code_scrambler.h"

#include <cstring>

#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"

namespace {
// The fixed values of the scramble (the same in both directions).
constexpr uint32_t kExchangeMask = 0x0F0F0F0Fu; // bits of the second value that trade places
constexpr unsigned kExchangeDistance = 2; // ... with these bits of the first value moved down
constexpr uint32_t kExchangedFirst = kExchangeMask << kExchangeDistance;
constexpr unsigned kWordRotation[2] = {7, 13};
// Code positions of the four bytes (highest first) of each recombined word.
constexpr int kPlacement[2][4] = {{5, 0, 6, 3}, {2, 7, 1, 4}};
// Rotation within 8 bits of each code position.
constexpr unsigned kByteRotation[8] = {3, 0, 5, 1, 0, 6, 2, 4};
static_assert((kExchangeMask >> (32 - kExchangeDistance)) == 0, "the exchanged bits stay within the word");

uint32_t rotl32(uint32_t v, unsigned n) { return n % 32 ? (v << (n % 32)) | (v >> (32 - n % 32)) : v; }
uint32_t rotr32(uint32_t v, unsigned n) { return rotl32(v, 32 - n % 32); }
uint8_t rotl8(uint8_t v, unsigned n) { return n % 8 ? uint8_t((v << (n % 8)) | (v >> (8 - n % 8))) : v; }
uint8_t rotr8(uint8_t v, unsigned n) { return rotl8(v, 8 - n % 8); }

constexpr uint32_t kPasswordFirst = 0; // kPassword1
constexpr uint32_t kPasswordSecond = 1; // kPassword2

CElement* passwordElement(CElement** elements, int element)
{
    if (!elements || element < int(ElemIdx::kUK_Password_Admin) || element > int(ElemIdx::kUK_Password_Create))
        return nullptr;
    return elements[element];
}
} // namespace

int ScrambleCode(uint32_t first, uint32_t second, char* code)
{
    const uint32_t words[2] = {
        (first & ~kExchangedFirst) | ((second & kExchangeMask) << kExchangeDistance),
        (second & ~kExchangeMask) | ((first & kExchangedFirst) >> kExchangeDistance),
    };
    for (int w = 0; w < 2; ++w) {
        const uint32_t rotated = rotl32(words[w], kWordRotation[w]);
        for (int b = 0; b < 4; ++b) {
            const int at = kPlacement[w][b];
            code[at] = char(rotl8(uint8_t(rotated >> (24 - 8 * b)), kByteRotation[at]));
        }
    }
    code[8] = 0;
    return 0;
}

int UnscrambleCode(const char* code, uint32_t* first, uint32_t* second)
{
    uint32_t words[2] = {0, 0};
    for (int w = 0; w < 2; ++w) {
        uint32_t rotated = 0;
        for (int b = 0; b < 4; ++b) {
            const int at = kPlacement[w][b];
            rotated |= uint32_t(rotr8(uint8_t(code[at]), kByteRotation[at])) << (24 - 8 * b);
        }
        words[w] = rotr32(rotated, kWordRotation[w]);
    }
    if (first)
        *first = (words[0] & ~kExchangedFirst) | ((words[1] & kExchangeMask) << kExchangeDistance);
    if (second)
        *second = (words[1] & ~kExchangeMask) | ((words[0] & kExchangedFirst) >> kExchangeDistance);
    return 0;
}

int SetScrambledCode(CElement** elements, int element, const char* code, uint32_t mask)
{
    CElement* el = passwordElement(elements, element);
    if (!el)
        return kMemNotAvailable;
    uint32_t first = 0, second = 0;
    UnscrambleCode(code, &first, &second);
    int rc = el->SetValueGuarded(0, kPasswordFirst, int32_t(first), mask, kOriginUser);
    if (rc == 0 || rc == kMemSameParam)
        rc = el->SetValueGuarded(0, kPasswordSecond, int32_t(second), mask, kOriginUser);
    return rc == kMemSameParam ? 0 : rc; // the value was already stored
}

int GetScrambledCode(CElement** elements, int element, char* code)
{
    CElement* el = passwordElement(elements, element);
    if (!el) {
        std::memset(code, ' ', 8);
        code[8] = 0;
        return kMemNotAvailable;
    }
    return ScrambleCode(uint32_t(el->GetValue(0, kPasswordFirst)), uint32_t(el->GetValue(0, kPasswordSecond)), code);
}
