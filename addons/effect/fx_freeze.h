#pragma once
// The effect trigger message of the freeze effect: F0 43 1n 3E 11 00,
// "ModFxTrg", the 8-character command, unit, flag, F7 (25 bytes), n = the
// console's device number.

#include <QByteArray>

namespace NSEffectTrigger {

inline constexpr int kMessageLength = 25;
inline constexpr char kFreezeRecord[] = "FRZREC__";
inline constexpr char kFreezePlay[] = "FRZPLAY_";

// Empty when the command is not exactly 8 characters.
QByteArray triggerMessage(int device, const QByteArray& command, int unit, int flag);

} // namespace NSEffectTrigger
