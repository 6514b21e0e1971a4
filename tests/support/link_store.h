// What a console holds for the console link's tests, kept as plain maps: the
// values of the fake model (TLinkTestModel) and, when the console simulator is
// given one, the console's own values and bulk items.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <map>

struct TLinkStore {
    std::map<uint32_t, int> values; // key element << 20 | parameter << 10 | channel
    std::map<int, std::map<int, QByteArray>> blocks; // library / block number -> item or entry -> data

    static uint32_t Key(int e, int p, int c)
    {
        return (uint32_t(e) << 20) | (uint32_t(p & 0x3FF) << 10) | uint32_t(c & 0x3FF);
    }
    int Value(int e, int p, int c) const
    {
        auto it = values.find(Key(e, p, c));
        return it == values.end() ? 0 : it->second;
    }
    bool operator==(const TLinkStore& o) const { return values == o.values && blocks == o.blocks; }
};
