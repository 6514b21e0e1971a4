/*
 * Builds a complete SysEx message in one pass, or returns nothing for a bad command.
 */
#include "addons/effect/fx_freeze.h"

namespace NSEffectTrigger {

QByteArray triggerMessage(int device, const QByteArray& command, int unit, int flag)
{
    constexpr int kCommandLength = 8;
    if (command.size() != kCommandLength)
        return QByteArray();
    QByteArray m;
    m.reserve(kMessageLength);
    m.append(char(0xF0)).append(char(0x43)).append(char(0x10 + (device & 0x0F))).append(char(0x3E));
    m.append(char(0x11)).append(char(0x00)).append("ModFxTrg").append(command);
    // Seven-bit masks keep these data bytes below 0x80: unit 0x83 goes out as 0x03.
    m.append(char(unit & 0x7F)).append(char(flag & 0x7F)).append(char(0xF7));
    return m;
}

} // namespace NSEffectTrigger
