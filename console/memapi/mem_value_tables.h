#pragma once
// The display tables of the memory interface: text tables by value-table id
// (with up to four variants), real-value tables and meter threshold tables.

#include <QString>
#include <QStringList>
#include <QVector>

namespace MemValueTables {
// The texts of a table id in a variant (an absent variant falls back to
// variant 0); null when the id has no text table.
const QStringList* texts(int id, int variant);
// The real values of a table id (ids 3, 103, 9, 10, 30); null when none.
const QVector<double>* reals(int id);
// The thresholds of a meter table, ended by 65535; entries counts the end marker.
const quint16* meterTable(int id, int* entries);
// Level of the 1024-step fader tables in dB (level 0 is minus infinity and
// reads -141.0 in the real table).
double faderDb(int level);
} // namespace MemValueTables
