/*
 * Presets a toolkit switch through the process environment.
 */
#include "platform/host/host_display.h"

#include <QByteArray>
#include <QtGlobal>

namespace NS_Host {

void sendPixelsOverTheConnection()
{
    // A variable set but empty also counts as set.
    if (!qEnvironmentVariableIsSet(kNoSharedMemoryImages))
        qputenv(kNoSharedMemoryImages, QByteArray("1"));
}

} // namespace NS_Host
