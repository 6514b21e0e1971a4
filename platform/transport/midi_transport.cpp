#include "platform/transport/midi_transport.h"
#include "platform/transport/midi_port_accessor.h"

#include <QByteArray>
#include <cstdlib>
#include <cstring>

void TMIDITransport_qarn3::FreePortList(PortList* list)
{
    if (!list)
        return;
    for (int i = 0; list->entries && i < list->count; ++i)
        std::free(list->entries[i].name);
    std::free(list->entries);
    list->entries = nullptr;
    list->count = 0;
}

int TMIDITransport_qarn3::MIDIPorts(IMIDIPortAccessor_qarn3* accessor, bool output, void* target)
{
    auto* list = static_cast<PortList*>(target);
    if (!list)
        return 0;
    // A list handed in may hold garbage only when it was never filled; the
    // callers start from {0, null}.
    FreePortList(list);
    if (!accessor)
        return 0;
    const QMap<QUuid, QString> plugs = accessor->plugs(output);
    if (plugs.isEmpty())
        return 0;
    auto* entries = static_cast<PortEntry*>(std::calloc(size_t(plugs.size()), sizeof(PortEntry)));
    if (!entries)
        return -1;
    int n = 0;
    for (auto it = plugs.cbegin(); it != plugs.cend(); ++it) {
        PortEntry& e = entries[n];
        const QString& plug = it.value();
        const int sep = plug.indexOf(QLatin1Char(';'));
        const QString name = sep >= 0 ? plug.mid(sep + 1) : plug;
        e.handle = sep >= 0 ? plug.left(sep).toUInt() : 0;
        const QByteArray bytes = it.key().toRfc4122(); // most significant byte first
        std::memcpy(e.identifier, bytes.constData(), 16);
        e.name = static_cast<unsigned short*>(std::malloc(size_t(name.size() + 1) * sizeof(unsigned short)));
        if (!e.name) {
            list->count = n;
            list->entries = entries;
            FreePortList(list);
            return -1;
        }
        std::memcpy(e.name, name.utf16(), size_t(name.size()) * sizeof(unsigned short));
        e.name[name.size()] = 0;
        ++n;
    }
    list->count = n;
    list->entries = entries;
    return 0;
}
