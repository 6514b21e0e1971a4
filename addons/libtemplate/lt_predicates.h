#pragma once
// The button, drop and conflict predicates of the library list window: what
// the console accepts for the dynamics, GEQ, effect and output channel
// libraries. Each predicate gathers the facts of the rows it is given (entry
// number, whether it holds data, its type and index) and of the window's
// target (processor or rack, the selected channel, the rack contents), and
// answers through one rule function per class; the rules are plain functions
// so that they can be checked as one table.

#include <QVector>

#include "widgets/controls/librarylist/wdg_list_widget.h"

class IMemAPI;

namespace NSLibTemplate {

// What a predicate asks of its window.
class ILibTargetSource {
public:
    virtual ~ILibTargetSource() = default;
    virtual IMemAPI* memApi() const = 0;
    virtual bool hasTarget() const = 0;
    virtual int targetValue() const = 0;
};

// One row as the predicates see it.
struct TRowFacts {
    bool libraryRow = true; // a library row (CBaseListItem)
    bool found = true; // its entry property object was looked up
    int entry = 0; // entry number
    bool valid = false; // the entry holds data
    int type = 0; // "lib_type"
    int indexBuffer = 0; // "lib_index_buffer"
};

// The window's target and the console state the rules read.
struct TTargetFacts {
    bool hasTarget = false;
    int targetValue = -1;
    int selectedChannel = 0; // kKeySelectSelCh
    int rackType = 0; // kRackMountType of the rack targetValue names
};

using RowFacts = QVector<TRowFacts>;

bool dynamicsRecallAllowed(const RowFacts& rows, const TTargetFacts& t);
bool geqRecallAllowed(const RowFacts& rows, const TTargetFacts& t);
bool effectRecallAllowed(const RowFacts& rows, const TTargetFacts& t);
bool geqEffectStoreAllowed(const RowFacts& rows, const TTargetFacts& t);
bool outputConflictShown(const RowFacts& rows, const TTargetFacts& t);
// GEQ and output channel libraries: entry 0 (the initial data) is never dropped.
bool dropWithoutEntryZero(const RowFacts& rows);
bool effectDropAllowed(const RowFacts& rows);

// The facts of a sequence of list rows; of the window's target.
RowFacts rowFacts(const CListWidge_qarn3::Rows& rows);
TTargetFacts targetFacts(const ILibTargetSource& window);

// A button predicate of one rule over the rows and the window's target.
template <bool (*Rule)(const RowFacts&, const TTargetFacts&)>
class TButtonPred : public CListWidge_qarn3::ButtonEnablePred {
public:
    explicit TButtonPred(const ILibTargetSource* window) : m_window(window) { }
    bool isEnabled(const CListWidge_qarn3::Rows& rows) const override
    {
        return Rule(rowFacts(rows), m_window ? targetFacts(*m_window) : TTargetFacts());
    }

private:
    const ILibTargetSource* m_window;
};

// A drop predicate of one rule over the dragged rows.
template <bool (*Rule)(const RowFacts&)> class TDropPred : public CListWidge_qarn3::DropEnablePred {
public:
    bool isDropEnabled(const CListWidge_qarn3::Rows& rows) const override { return Rule(rowFacts(rows)); }
};

} // namespace NSLibTemplate

// The predicates the library list window installs on its lists.
using RecallButtonEnablePred_DynamicsLibrary = NSLibTemplate::TButtonPred<NSLibTemplate::dynamicsRecallAllowed>;
using RecallButtonEnablePred_GEQLibrary = NSLibTemplate::TButtonPred<NSLibTemplate::geqRecallAllowed>;
using RecallButtonEnablePred_EffectLibrary = NSLibTemplate::TButtonPred<NSLibTemplate::effectRecallAllowed>;
using StoreButtonEnablePred_GEQEffectLibrary = NSLibTemplate::TButtonPred<NSLibTemplate::geqEffectStoreAllowed>;
using ConflictIndicatorVisibilityPred = NSLibTemplate::TButtonPred<NSLibTemplate::outputConflictShown>;
using DropEnablePred_GEQLibrary = NSLibTemplate::TDropPred<NSLibTemplate::dropWithoutEntryZero>;
using DropEnablePred_OutChLibrary = NSLibTemplate::TDropPred<NSLibTemplate::dropWithoutEntryZero>;
using DropEnablePred_EffectLibrary = NSLibTemplate::TDropPred<NSLibTemplate::effectDropAllowed>;
