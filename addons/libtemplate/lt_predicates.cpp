/*
 * Decides which buttons, drops and conflict marks a library list offers for its current rows and
 * target. rowFacts and targetFacts first reduce the live widgets and the model to plain values,
 * and the rules then work on those values alone. The button rules for recall and conflict need
 * exactly one usable row, the store rule takes several, and the drop rules look at the library
 * rows in the dragged set and pass over others.
 */
#include "addons/libtemplate/lt_predicates.h"

#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "platform/memapi/imemapi.h"

namespace NSLibTemplate {

using namespace NSLibraryList;

namespace {

// Dynamics types ("lib_type" of the dynamics library).
enum DynamicsType {
    kGate = 0,
    kDucking = 1,
    kCompressor = 2,
    kExpander = 3,
    kCompanderH = 4,
    kCompanderS = 5,
    kDeEsser = 6
};
// Effect presets that no rack may take from a drop, and racks 6 and 8 that
// refuse effect entries 19 and 42.
constexpr int kFirstFixedEffect = 55;
constexpr int kLastFixedEffect = 57;
bool fixedEffect(int index) { return index >= kFirstFixedEffect && index <= kLastFixedEffect; }
// Rack values count from 0, so 5 and 7 are racks 6 and 8.
bool narrowRack(int rack) { return rack == 5 || rack == 7; }
bool wideOnlyEffect(int entry) { return entry == 19 || entry == 42; }
constexpr int kRacks = 8;

// The one row of a button rule: null unless exactly one looked-up library row.
const TRowFacts* single(const RowFacts& rows)
{
    if (rows.size() != 1 || !rows[0].libraryRow || !rows[0].found)
        return nullptr;
    return &rows[0];
}

bool allLibraryRows(const RowFacts& rows)
{
    // An empty sequence passes this loop, which is why geqEffectStoreAllowed tests for emptiness
    // itself.
    for (const TRowFacts& r : rows)
        if (!r.libraryRow || !r.found)
            return false;
    return true;
}

// Drop rules: rows of other classes are skipped; a row not looked up refuses.
template <class Refuses> bool dropAllowed(const RowFacts& rows, Refuses refuses)
{
    // A drag with no library row in it, or with no row at all, is allowed, because nothing in it
    // can refuse.
    for (const TRowFacts& r : rows) {
        if (!r.libraryRow)
            continue;
        if (!r.found || refuses(r))
            return false;
    }
    return true;
}

} // namespace

bool dynamicsRecallAllowed(const RowFacts& rows, const TTargetFacts& t)
{
    const TRowFacts* r = single(rows);
    if (!r)
        return false;
    // The channel is tested first: beyond the input channels targetValue plays no part and types 2
    // to 5 pass. For an input channel, targetValue 0 takes types 0 to 3 and any other value takes
    // 2, 4, 5 and 6. An expander (3) is thus accepted on target 0 and refused on target 1.
    if (t.selectedChannel > kLastInputChannel)
        return r->type >= kCompressor && r->type <= kCompanderS;
    if (t.targetValue == 0)
        return r->type >= kGate && r->type <= kExpander;
    return r->type == kCompressor || r->type == kCompanderH || r->type == kCompanderS || r->type == kDeEsser;
}

bool geqRecallAllowed(const RowFacts& rows, const TTargetFacts& t)
{
    const TRowFacts* r = single(rows);
    if (!r)
        return false;
    // Index 0 fits either GEQ rack type, so it needs only a target; other rows must match the type
    // of rack found there.
    if (r->indexBuffer == 0)
        return t.hasTarget;
    return (r->type == 0 && t.rackType == kRack31BandGEQ) || (r->type != 0 && t.rackType == kRackStrataGEQ);
}

bool effectRecallAllowed(const RowFacts& rows, const TTargetFacts& t)
{
    const TRowFacts* r = single(rows);
    if (!t.hasTarget || !r || fixedEffect(r->indexBuffer))
        return false;
    // Entry 19 is refused for target 5 but accepted for target 4. This test goes by entry number,
    // while the fixed effects above go by index.
    return !(narrowRack(t.targetValue) && wideOnlyEffect(r->entry));
}

bool geqEffectStoreAllowed(const RowFacts& rows, const TTargetFacts& t)
{
    return !rows.isEmpty() && allLibraryRows(rows) && t.hasTarget;
}

bool outputConflictShown(const RowFacts& rows, const TTargetFacts& t)
{
    const TRowFacts* r = single(rows);
    if (!r || !r->valid || r->entry == 0)
        return false;
    const int s = t.selectedChannel;
    if (s < kFirstMix || s > kLastStereo)
        return false;
    // The comparisons rely on mix, matrix and stereo channels following one another in that order.
    // A row of type 0 on a matrix channel gives 0 against 1, so the conflict is shown.
    const int channelClass = s < kFirstMatrix ? 0 : s < kFirstStereo ? 1 : 2;
    return r->type != channelClass;
}

bool dropWithoutEntryZero(const RowFacts& rows)
{
    return dropAllowed(rows, [](const TRowFacts& r) { return r.indexBuffer == 0; });
}

bool effectDropAllowed(const RowFacts& rows)
{
    return dropAllowed(rows, [](const TRowFacts& r) { return fixedEffect(r.indexBuffer); });
}

RowFacts rowFacts(const CListWidge_qarn3::Rows& rows)
{
    RowFacts out;
    for (CListWidgeItem_qarn3* row : rows) {
        TRowFacts f;
        auto* lib = dynamic_cast<CBaseListItem*>(row);
        // Both flags start as true in the struct, so they have to be set from the cast and the
        // lookup. A row of another class keeps found as true, and the rules therefore test
        // libraryRow first.
        f.libraryRow = lib != nullptr;
        if (lib) {
            QObject* element = lib->element();
            f.found = element != nullptr;
            f.entry = lib->entryNumber();
            f.valid = lib->isEntryValid();
            if (element) {
                f.type = element->property("lib_type").toInt();
                f.indexBuffer = element->property("lib_index_buffer").toInt();
            }
        }
        out.append(f);
    }
    return out;
}

TTargetFacts targetFacts(const ILibTargetSource& window)
{
    TTargetFacts t;
    t.hasTarget = window.hasTarget();
    t.targetValue = window.targetValue();
    IMemAPI* model = window.memApi();
    t.selectedChannel = selectedChannel(model);
    // Outside 0 to 7 there is no rack to ask the model about, and rackType keeps its default of 0.
    if (model && t.targetValue >= 0 && t.targetValue < kRacks)
        t.rackType = model->MAPI_getValue(kElemRackMount, kParamRackMountType, short(t.targetValue), 0, nullptr);
    return t;
}

} // namespace NSLibTemplate
