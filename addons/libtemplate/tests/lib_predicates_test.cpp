// The library list predicates as one table: each case names a rule, the rows
// it is given and the target, and the answer the console's rules give.

#include <gtest/gtest.h>

#include "addons/libtemplate/lt_predicates.h"

namespace {

using namespace NSLibTemplate;

// Lets a table row name the predicate it exercises; answer() turns the name into the call.
enum Rule { DynRecall, GEQRecall, EffRecall, GEQEffStore, Conflict, GEQDrop, EffDrop };

// The entry number goes in twice, third and last: row(42, 2) gives {true, true, 42, true, 2, 42}.
// Passing false for valid makes the empty entry of the conflict cases.
TRowFacts row(int entry, int type = 0, bool valid = true) { return {true, true, entry, valid, type, entry}; }
// Both leading flags are false. The table expects such a row to be refused for recall and store
// but passed over in a drag.
TRowFacts foreign() { return {false, false, 0, false, 0, 0}; }
// Differs from foreign() in the first flag, and the difference matters: a drag holding this row is
// refused, while a foreign row in a drag is skipped.
TRowFacts lost() { return {true, false, 5, false, 0, 5}; }
// The value counts from zero, so target(true, 5) is rack 6 and target(true, 0, 10) is Dynamics 1
// with channel 10 selected. Cases that do not depend on selected or rack leave them at 0.
TTargetFacts target(bool has, int value, int selected = 0, int rack = 0) { return {has, value, selected, rack}; }

// The two drop rules look at the rows alone; their cases still fill in a target, which is ignored.
bool answer(Rule r, const RowFacts& rows, const TTargetFacts& t)
{
    switch (r) {
    case DynRecall:
        return dynamicsRecallAllowed(rows, t);
    case GEQRecall:
        return geqRecallAllowed(rows, t);
    case EffRecall:
        return effectRecallAllowed(rows, t);
    case GEQEffStore:
        return geqEffectStoreAllowed(rows, t);
    case Conflict:
        return outputConflictShown(rows, t);
    case GEQDrop:
        return dropWithoutEntryZero(rows);
    case EffDrop:
        return effectDropAllowed(rows);
    }
    // A rule added to the enum needs its own case above. Without one it would end up here, and
    // table rows that expect false would pass without testing anything.
    return false;
}

struct Case {
    // Printed when the case fails, and the only thing that tells one case from another there, so
    // keep each text distinct.
    const char* what;
    Rule rule;
    // May be empty, and the rules differ on that: a store with no rows is refused, a drag with no
    // rows is allowed.
    RowFacts rows;
    TTargetFacts target;
    // For Conflict, true means that the conflict is shown; for the other rules it means that the
    // action is allowed.
    bool expected;
};

TEST(LibraryListPredicates, AnswerAsTheConsoleAccepts)
{
    // Many cases come in pairs on either side of a limit, so change them together. Channel 55 on
    // Dynamics 2 takes type 6 but not type 0, while channel 56 takes types 2 and 5 and refuses 0
    // and 6. Effect 19 is refused by rack 6 (value 5) and accepted by rack 5 (value 4). In the GEQ
    // cases type 0 fits rack kind 1 and type 1 fits kind 2, except that entry 0 needs only a rack
    // to be there. A drag with effect 57 is refused, one with 58 is allowed.
    const Case cases[] = {
        // dynamics: processor, type and selected channel
        {"two dynamics rows", DynRecall, {row(42, 2), row(43, 2)}, target(true, 0, 0), false},
        {"gate into Dynamics 1", DynRecall, {row(42, 0)}, target(true, 0, 10), true},
        {"compander-H into Dynamics 1", DynRecall, {row(42, 4)}, target(true, 0, 10), false},
        {"ch 55, Dynamics 2, de-esser", DynRecall, {row(42, 6)}, target(true, 1, 55), true},
        {"ch 55, Dynamics 2, gate", DynRecall, {row(42, 0)}, target(true, 1, 55), false},
        {"ch 56 compressor", DynRecall, {row(42, 2)}, target(true, 0, 56), true},
        {"ch 56 compander-S", DynRecall, {row(42, 5)}, target(true, 0, 56), true},
        {"ch 56 gate", DynRecall, {row(42, 0)}, target(true, 0, 56), false},
        {"ch 56 de-esser", DynRecall, {row(42, 6)}, target(true, 1, 56), false},
        {"not a library row", DynRecall, {foreign()}, target(true, 0, 0), false},
        {"entry not found", DynRecall, {lost()}, target(true, 0, 0), false},
        // GEQ: entry 0 goes anywhere, else the rack's kind must match
        {"GEQ entry 0 with a rack", GEQRecall, {row(0, 1)}, target(true, 3, 0, 0), true},
        {"GEQ entry 0 without rack", GEQRecall, {row(0, 1)}, target(false, 3, 0, 0), false},
        {"31-band into 31-band", GEQRecall, {row(4, 0)}, target(true, 2, 0, 1), true},
        {"31-band into Strata", GEQRecall, {row(4, 0)}, target(true, 2, 0, 2), false},
        {"Strata into Strata", GEQRecall, {row(4, 1)}, target(true, 2, 0, 2), true},
        {"Strata into 31-band", GEQRecall, {row(4, 1)}, target(true, 2, 0, 1), false},
        // effects: fixed presets, racks 6 and 8
        {"effect 19 into rack 6", EffRecall, {row(19)}, target(true, 5), false},
        {"effect 42 into rack 8", EffRecall, {row(42)}, target(true, 7), false},
        {"effect 19 into rack 5", EffRecall, {row(19)}, target(true, 4), true},
        {"effect 42 into rack 7", EffRecall, {row(42)}, target(true, 6), true},
        {"effect 56 anywhere", EffRecall, {row(56)}, target(true, 4), false},
        {"effect without rack", EffRecall, {row(60)}, target(false, 4), false},
        {"effect 60 into rack 6", EffRecall, {row(60)}, target(true, 5), true},
        // store into GEQ and effect racks
        {"store without selection", GEQEffStore, {}, target(true, 4), false},
        {"store with a rack", GEQEffStore, {row(60), row(61)}, target(true, 4), true},
        {"store without rack", GEQEffStore, {row(60)}, target(false, 4), false},
        {"store of a foreign row", GEQEffStore, {foreign()}, target(true, 4), false},
        // output channel conflict
        {"matrix selected, mix entry", Conflict, {row(3, 0)}, target(false, -1, 72), true},
        {"matrix selected, matrix entry", Conflict, {row(3, 1)}, target(false, -1, 72), false},
        {"stereo selected, mix entry", Conflict, {row(3, 0)}, target(false, -1, 80), true},
        {"mix selected, mix entry", Conflict, {row(3, 0)}, target(false, -1, 56), false},
        {"entry 0 never", Conflict, {row(0, 0)}, target(false, -1, 72), false},
        {"empty entry never", Conflict, {row(3, 0, false)}, target(false, -1, 72), false},
        {"input selected", Conflict, {row(3, 0)}, target(false, -1, 12), false},
        // drops
        {"drag with entry 0", GEQDrop, {row(3), row(0)}, target(false, -1), false},
        {"drag without entry 0", GEQDrop, {row(3), row(4)}, target(false, -1), true},
        {"empty drag", GEQDrop, {}, target(false, -1), true},
        {"foreign rows are skipped", GEQDrop, {foreign(), row(3)}, target(false, -1), true},
        {"drag of a lost entry", GEQDrop, {lost()}, target(false, -1), false},
        {"effect drag with 55", EffDrop, {row(60), row(55)}, target(false, -1), false},
        {"effect drag with 57", EffDrop, {row(57)}, target(false, -1), false},
        {"effect drag with 58", EffDrop, {foreign(), row(58)}, target(false, -1), true},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every failing case.
    for (const Case& c : cases)
        EXPECT_EQ(answer(c.rule, c.rows, c.target), c.expected) << c.what;
}

} // namespace
