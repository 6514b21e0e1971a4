#pragma once
// The entry lookup of the library lists in this add-on: the entry property
// object of the memory interface, and the library's counts from its first
// entry (presets included), as the lists number their rows.

class IMemAPI;
struct TMemLibCounts_qarn3;
class QObject;

namespace NSLibTemplate {

QObject* lookUpEntry(IMemAPI* model, int library, int entry, bool fileSide, TMemLibCounts_qarn3* counts);
// Installs lookUpEntry as the lists' lookup (done once when the add-on loads).
void installEntryLookup();

} // namespace NSLibTemplate
