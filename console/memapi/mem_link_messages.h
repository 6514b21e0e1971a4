#pragma once
// Byte forms of the console's single-parameter messages.
//
// Changes and commands carry the device class 0x10, requests 0x30 (see
// mem_sysex_frame.h for the frame and the number encodings).

#include <QByteArray>
#include <QtGlobal>

#include "console/memapi/mem_sysex_frame.h"

namespace MemLinkMsg {
constexpr int kParamChangeLength = 18;
constexpr int kParamRequestLength = 13;

// F0 43 1n 3E 11 01 ee ee pp pp cc cc vv vv vv vv vv F7 (the parameter field
// carries the low 8 bits of the parameter number).
inline void paramChange(quint8* out, quint8 device, int element, int parameter, int channel, quint32 value)
{
    TSysExFrame(out, kParamChangeLength, kDeviceCommand, device)
        .Byte(kSubIdParameter)
        .Number14(element)
        .Number14(parameter & 0xFF)
        .Number14(channel)
        .Value32(value)
        .End();
}

// F0 43 3n 3E 11 01 ee ee pp pp cc cc F7
inline void paramRequest(quint8* out, quint8 device, int element, int parameter, int channel)
{
    TSysExFrame(out, kParamRequestLength, kDeviceRequest, device)
        .Byte(kSubIdParameter)
        .Number14(element)
        .Number14(parameter & 0xFF)
        .Number14(channel)
        .End();
}
} // namespace MemLinkMsg
