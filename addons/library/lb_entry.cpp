// The library add-on: one tab window with the library list editors of the
// seven libraries as its pages (editor kind = library number + 1 of the
// library-template add-on), reached by seven menu items under "Library" and
// by the library buttons of other windows, whose library kind is the page.
// The current page is kept with the window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/window/sh_tab_dialog.h"
#include "addons/shared/library/sh_unsaved_libraries.h"

namespace {

using NSTabCommon::TTabForm;
using NSTabCommon::TTabPage;

constexpr TTabPage kLibraryPages[] = {
    {.editor = LibraryTemplateEditorGuid, .title = "DYNAMICS", .editorKind = 8, .name = "page_Dynamics"},
    {.editor = LibraryTemplateEditorGuid, .title = "INPUT EQ", .editorKind = 6, .name = "page_InputEq"},
    {.editor = LibraryTemplateEditorGuid, .title = "OUTPUT EQ", .editorKind = 7, .name = "page_OutputEq"},
    {.editor = LibraryTemplateEditorGuid, .title = "EFFECT", .editorKind = 10, .name = "page_Effect"},
    {.editor = LibraryTemplateEditorGuid, .title = "GEQ", .editorKind = 9, .name = "page_Geq"},
    {.editor = LibraryTemplateEditorGuid, .title = "INPUT CH", .editorKind = 4, .name = "page_InputChan"},
    {.editor = LibraryTemplateEditorGuid, .title = "OUTPUT CH", .editorKind = 5, .name = "page_OutputChan"},
};

// The libraries the close check names, in its order, with their pages.
constexpr NSLibraryCommon::TLibraryName kLibraryNames[] = {{7, "Dynamics", 0}, {5, "Input EQ", 1}, {6, "Output EQ", 2},
                                                           {9, "Effect", 3},   {8, "GEQ", 4},      {3, "Input CH", 5},
                                                           {4, "Output CH", 6}};

bool closeCheck(NSTabCommon::CTabDialog& dialog)
{
    return NSLibraryCommon::confirmCloseWithUnsaved(dialog, kLibraryNames,
                                                    QObject::tr("Library is not saved yet !\n\n(%1)"));
}

constexpr TTabForm kLibraryTab = {.name = "Library Window",
                                  .caption = "Library",
                                  .pages = kLibraryPages,
                                  .minimumSize = {900, 648},
                                  .disabledFont = QColor(102, 102, 102),
                                  .disabledTab = QColor(0, 0, 0),
                                  .page = QColor(51, 51, 51),
                                  .tab = QColor(102, 102, 102),
                                  .tabWidth = 76,
                                  .pageStack = {26, 27, 842, 589},
                                  .closeCheck = closeCheck};

#define QARN_LIBRARY_KIND(n, name, key, flags)                                                                         \
    NSTabCommon::tabKind<kLibraryTab>(n - 1, "Library", "&Windows[/]Library[/]" name, key, "LIBRARY_", 300, 500 + n,   \
                                      flags)

const TAddOnKind_qarn3 kLibraryKinds[] = {
    QARN_LIBRARY_KIND(1, "Dynamics Library", "Ctrl+4", kEditorSingleInstance | kEditorSeparatorBefore),
    QARN_LIBRARY_KIND(2, "Input EQ Library", nullptr, kEditorSingleInstance),
    QARN_LIBRARY_KIND(3, "Output EQ Library", nullptr, kEditorSingleInstance),
    QARN_LIBRARY_KIND(4, "Effect Library", nullptr, kEditorSingleInstance),
    QARN_LIBRARY_KIND(5, "GEQ Library", nullptr, kEditorSingleInstance),
    QARN_LIBRARY_KIND(6, "Input CH Library", nullptr, kEditorSingleInstance),
    QARN_LIBRARY_KIND(7, "Output CH Library", nullptr, kEditorSingleInstance),
};
#undef QARN_LIBRARY_KIND

// A kind that is not a page is refused.
constexpr TAddOnPolicy_qarn3 kLibraryPolicy = {.unknownKind = EUnknownKind_qarn3::Fail,
                                               .selectInstance = NSTabCommon::selectTabPage};

} // namespace

QARN_ADDON_FACTORY("CLibraryAddOn", LibraryWindowGuid, kLibraryKinds, kLibraryPolicy)
