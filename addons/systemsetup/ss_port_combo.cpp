/*
 * Turns the transport library's port list into combo entries and the selected entry back into a
 * stored choice. fill attaches the identifier and full name to each port entry, and choice reads
 * only those, so the shown text is never parsed.
 */
#include "addons/systemsetup/ss_port_combo.h"

#include "platform/sdk/host_uuid.h"
#include "utilities/utl_helpers.h"

#include <QComboBox>

#include <cstring>

TMIDIPortList* freeMIDIPortList(TMIDIPortList* list)
{
    TMIDITransport_qarn3::FreePortList(list);
    return list;
}

namespace NS_PortCombo {

namespace {
enum : int { kIdRole = Qt::UserRole, kNameRole };
} // namespace

void fill(QComboBox* combo, const TMIDIPortList& ports, const QString& marker, const QUuid& current,
          const QString& currentName)
{
    combo->clear();
    combo->addItem(QLatin1String(kNotAssigned));
    combo->setCurrentIndex(0);
    bool matched = false;
    // A list without an entry array counts as empty, whatever its count says.
    for (int i = 0; ports.entries && i < ports.count; ++i) {
        const TMIDITransport_qarn3::PortEntry& port = ports.entries[i];
        const unsigned short* raw = port.name;
        const QString name =
            raw ? QString::fromUtf16(reinterpret_cast<const char16_t*>(raw), NS_Utilities::wideStrLen(raw)) : QString();
        // Only the shown text loses the marker: "Desk<[Inp]>" appears as "Desk" but is stored
        // whole. A name that is nothing but the marker ends the list too.
        const QString shown = QString(name).remove(marker);
        if (shown.isEmpty())
            break;
        CFUUIDBytes bytes;
        static_assert(sizeof(bytes) == sizeof(port.identifier));
        std::memcpy(&bytes, port.identifier, sizeof(bytes));
        const QUuid id = UuidFromHostBytes(bytes);
        combo->addItem(shown);
        combo->setItemData(combo->count() - 1, id, kIdRole);
        combo->setItemData(combo->count() - 1, name, kNameRole);
        // If two ports share an identifier, the first one is selected.
        if (!matched && id == current) {
            matched = true;
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
    // A null current port adds nothing and leaves "Not Assigned" selected.
    if (!matched && !current.isNull()) {
        combo->addItem(QLatin1String(kUnavailablePrefix) + (currentName.isEmpty() ? current.toString() : currentName));
        combo->setItemData(combo->count() - 1, current, kIdRole);
        combo->setItemData(combo->count() - 1, currentName, kNameRole);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

TChoice choice(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // Covers index 0 and also -1, an empty combo.
    if (i <= 0)
        return TChoice();
    return TChoice {combo->itemData(i, kIdRole).toUuid(), combo->itemData(i, kNameRole)};
}

} // namespace NS_PortCombo
