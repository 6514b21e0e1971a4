// The element and parameter name table of the console model.
//
// Every element has a key and every parameter of an element has a key; named
// addresses ("FEkEffect/kEffectParam%1") are resolved through this table. Entry
// n of the element table describes element n; its parameter list names
// parameters 0 .. N-1 in order and ends with {nullptr, 0xFFFF, 0xFFFF}. The list
// of the last meter element (529) also holds, after its own parameters, the four
// records of element 528.
#ifndef CONSOLE_MODEL_MEM_NAMES_H
#define CONSOLE_MODEL_MEM_NAMES_H

#include <cstdint>
#include <optional>
#include <string_view>

struct ParamNameRec {
    const char* key; // null ends the list
    uint16_t element;
    uint16_t parameter;
};

struct ElementNameRec {
    const char* key;
    const ParamNameRec* params;
};

constexpr unsigned kQarnElementNameCount = 530;

// The element table, in element-number order.
extern const ElementNameRec kQarnElementNames[kQarnElementNameCount];

struct QarnParamAddress {
    uint16_t element;
    uint16_t parameter;
    bool operator==(const QarnParamAddress&) const = default;
};

// Element number of an element key; nothing for a key the table does not hold.
std::optional<uint16_t> QarnElementByKey(std::string_view elementKey);

// (element, parameter) of a key pair: the element key is looked up, then its
// list is walked for the first record with the parameter key (so the list of
// element 529 resolves the four rack keys to element 528). Nothing when either
// key is unknown.
std::optional<QarnParamAddress> QarnParamByKey(std::string_view elementKey, std::string_view paramKey);

// Keys of an element and of one of its parameters; null when out of range.
const char* QarnElementKey(unsigned element);
const char* QarnParamKey(unsigned element, unsigned parameter);

// Number of records in an element's list (without the end record).
unsigned QarnParamNameCount(unsigned element);

// Number of parameter records over all lists.
unsigned QarnParamNameTotal();

#endif // CONSOLE_MODEL_MEM_NAMES_H
