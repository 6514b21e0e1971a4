#pragma once
// Byte forms of the console's single-parameter messages.
//
// Every message starts with F0 43, a device byte (0x10 | n for changes and
// commands, 0x30 | n for requests) and the model id 3E 11. 14-bit numbers
// travel as two bytes, high 7 bits first; a 32-bit value as five groups of
// bits 31..28, 27..21, 20..14, 13..7, 6..0.

#include <QByteArray>
#include <QtGlobal>

namespace MemLinkMsg {
constexpr int kParamChangeLength = 18;
constexpr int kParamRequestLength = 13;

inline void put14(quint8* at, int v) {
  at[0] = quint8((v >> 7) & 0x7F);
  at[1] = quint8(v & 0x7F);
}
inline int get14(const quint8* at) { return (int(at[0] & 0x7F) << 7) | int(at[1] & 0x7F); }

inline void putValue(quint8* at, quint32 v) {
  at[0] = quint8((v >> 28) & 0x0F);
  at[1] = quint8((v >> 21) & 0x7F);
  at[2] = quint8((v >> 14) & 0x7F);
  at[3] = quint8((v >> 7) & 0x7F);
  at[4] = quint8(v & 0x7F);
}
inline quint32 getValue(const quint8* at) {
  return (quint32(at[0] & 0x0F) << 28) | (quint32(at[1] & 0x7F) << 21) | (quint32(at[2] & 0x7F) << 14) |
         (quint32(at[3] & 0x7F) << 7) | quint32(at[4] & 0x7F);
}

// The 12 bytes both single-parameter messages start with; deviceClass is
// 0x10 for a change, 0x30 for a request.
inline void paramHeader(quint8* out, quint8 deviceClass, quint8 device, int element, int parameter, int channel) {
  out[0] = 0xF0;
  out[1] = 0x43;
  out[2] = quint8(deviceClass | (device & 0x0F));
  out[3] = 0x3E;
  out[4] = 0x11;
  out[5] = 0x01;
  put14(out + 6, element);
  put14(out + 8, parameter & 0xFF);
  put14(out + 10, channel);
}

// F0 43 1n 3E 11 01 ee ee pp pp cc cc vv vv vv vv vv F7 (the parameter field
// carries the low 8 bits of the parameter number).
inline void paramChange(quint8* out, quint8 device, int element, int parameter, int channel, quint32 value) {
  paramHeader(out, 0x10, device, element, parameter, channel);
  putValue(out + 12, value);
  out[17] = 0xF7;
}

// F0 43 3n 3E 11 01 ee ee pp pp cc cc F7
inline void paramRequest(quint8* out, quint8 device, int element, int parameter, int channel) {
  paramHeader(out, 0x30, device, element, parameter, channel);
  out[12] = 0xF7;
}
}  // namespace MemLinkMsg
