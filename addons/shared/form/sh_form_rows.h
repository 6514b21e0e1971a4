#pragma once
// The columns of the form rows (see sh_form_builder.h) and the values of
// their binding columns, shared by the form reader and the binding of the
// rows to the model.

#include <QString>

#include <optional>

namespace NS_Form {

enum ControlColumn { kName, kClass, kParent, kX, kY, kW, kH, kSettings, kAddress, kControlColumns };
enum ClassColumn { kClassName = 1, kClassSettings, kClassColumns };
enum PairColumn { kPairControl = 1, kPairDisplay, kPairDirection, kPairColumns };
enum NotifyColumn { kNotifyGroup = 1, kNotifyAddress, kNotifyInstances, kNotifyAt, kNotifySlot, kNotifyColumns };
// Every popup row names its popup first; the rows but @confirm the models next.
enum PopupColumn { kPopup = 1, kConfirmKind = 2, kConfirmColumns = 3, kPopupModels = 2 };
enum RangeColumn { kRangeFirst = 3, kRangeLast, kRangeColumns };
enum GroupsColumn { kGroupsOverride = 3, kGroupsColumns };
enum SearchColumn {
    kSearchElement = 3,
    kSearchColumnCount,
    kSearchRows,
    kSearchStartRow,
    kSearchPattern,
    kSearchOffset,
    kSearchColumns
};

// The instances of a notifier row: one notifier, or one per instance.
struct TInstances {
    int first = 0;
    int last = 0;
    bool perInstance = false;
};
std::optional<TInstances> instancesOf(const QString& column);
// The channel index of a notifier row's "at" column; kAtInstance for "#".
constexpr int kAtInstance = -2;
std::optional<int> atOf(const QString& column);
// A notifier's address for one instance ("%02X" and "%02x" replaced).
QString instanceAddress(const QString& pattern, int instance);
bool isSlot(const QString& column);

// The console models of a models column as bits (1 << model); 0 when the
// column names an unknown model.
unsigned modelsOf(const QString& column);

enum class ConfirmKind { InPatch, OutPatch, DirectOut, InsertIn, InsertOut };
std::optional<ConfirmKind> confirmKindOf(const QString& column);
// Whether the confirmation takes its source from the popup's searchable popup.
bool searches(ConfirmKind kind);
// A patch element of ac_patch_elements.h by its name.
std::optional<short> patchElementOf(const QString& column);

} // namespace NS_Form
