/*
 * Answers lookups between element or parameter keys and their numbers from one constant table.
 * Element keys go through a map built on first use, while parameter keys are found by walking the
 * element's null-terminated list. Unknown keys and out-of-range numbers give an empty result, null
 * or 0.
 */
#include "console/model/mem_names.h"

#include <map>
#include <string>

namespace {

// The lookup map: element key -> element number, built once on first use.
const std::map<std::string_view, uint16_t>& ElementMap()
{
    static const std::map<std::string_view, uint16_t> map = [] {
        std::map<std::string_view, uint16_t> m;
        for (unsigned e = 0; e < kQarnElementNameCount; ++e) {
            // emplace keeps the first entry if a key occurs twice, so the lowest element number
            // wins. The views point into the constant table and copy no text.
            m.emplace(kQarnElementNames[e].key, static_cast<uint16_t>(e));
        }
        return m;
    }();
    return map;
}

} // namespace

std::optional<uint16_t> QarnElementByKey(std::string_view elementKey)
{
    const auto& map = ElementMap();
    auto it = map.find(elementKey);
    if (it == map.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<QarnParamAddress> QarnParamByKey(std::string_view elementKey, std::string_view paramKey)
{
    auto e = QarnElementByKey(elementKey);
    if (!e) {
        return std::nullopt;
    }
    for (const ParamNameRec* p = kQarnElementNames[*e].params; p->key; ++p) {
        if (paramKey == p->key) {
            return QarnParamAddress {p->element, p->parameter};
        }
    }
    return std::nullopt;
}

const char* QarnElementKey(unsigned element)
{
    return element < kQarnElementNameCount ? kQarnElementNames[element].key : nullptr;
}

const char* QarnParamKey(unsigned element, unsigned parameter)
{
    if (element >= kQarnElementNameCount) {
        return nullptr;
    }
    const ParamNameRec* p = kQarnElementNames[element].params;
    for (unsigned i = 0; p[i].key; ++i) {
        if (i == parameter) {
            // A record that names another element counts as no match: the records of 528 at the
            // end of 529's list give null for 529.
            return p[i].element == element ? p[i].key : nullptr;
        }
    }
    return nullptr;
}

unsigned QarnParamNameCount(unsigned element)
{
    if (element >= kQarnElementNameCount) {
        return 0;
    }
    unsigned n = 0;
    for (const ParamNameRec* p = kQarnElementNames[element].params; p->key; ++p) {
        ++n;
    }
    return n;
}

unsigned QarnParamNameTotal()
{
    unsigned n = 0;
    for (unsigned e = 0; e < kQarnElementNameCount; ++e) {
        n += QarnParamNameCount(e);
    }
    return n;
}
