// The matrix overview add-on: the MATRIX overview window, which every kind
// opens.

#include "addons/common/ac_editor_guids.h"
#include "addons/matrix/mt_window.h"
#include "addons/shared/overview/sh_overview_kind.h"

namespace {

const TAddOnKind_qarn3 kMatrixKinds[] = {
    overviewKind(5, "MATRIX", "&Windows[/]Overview[/]MATRIX", "Ctrl+Alt+6", createWindow<MatrixIEditorExtensions>)};

} // namespace

QARN_ADDON_FACTORY("MatrixAddOn", MatrixOverviewGuid, kMatrixKinds, {.unknownKind = EUnknownKind_qarn3::FirstKind})
