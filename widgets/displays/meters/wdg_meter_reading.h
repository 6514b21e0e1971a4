#pragma once
// How meter readings reach the meters' process(): the model's meter observer
// hands each reading over as (its four bytes, their count, 0): level high and
// low 7 bits, peak high and low 7 bits. A reading re-delivered on the GUI
// thread comes as (null, kProcessValueChanged, 0). Defaults, paste and copy
// mean nothing to a meter.

#include "platform/memapi/mem_proxy.h"

inline bool isMeterReading(const quint8* bytes, int type)
{
    return type == kProcessValueChanged || (bytes && type == kMeterReadingBytes);
}
