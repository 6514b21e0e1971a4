#pragma once
// The cells of a library row per library and side, as one table: every row of
// the table names the library (or every library), the rows it is for
// (console rows, file rows or both), the real column and the cell with its
// images. Console rows and file rows show the same cells, but file rows of
// libraries other than the scene library have no protect column, so their
// later cells stand one column further left.

#include <QString>

class CBaseListItem;

namespace NSLibraryList {

// The kinds of cell a layout places.
enum class CellKind {
    kNumber, // CItemElemId
    kTitle, // CItemElemSring standing for an empty entry with "[NO DATA!]"
    kText, // CItemElemSring
    kProtect, // CItemElemPix over "None;lib_protect;lib_read_only"
    kType, // CItemElemPixIndicator
    kPhantom, // CItemElemPix48v
    kDynamics, // CItemElemPixEffectiveDynamics (value: the processor)
    kFocusAll, // CItemElemPixFocusAll
    kFocus, // CItemElemPixFocus (value: the mask; dependent: the dependent cell's column)
    kDate, // CItemElemDate
    kFading, // CItemElemPixFading
    kFadeTime, // CItemElemFadeTime
};

enum RowSide : unsigned { kConsoleRows = 1, kFileRows = 2, kBothSides = 3 };
constexpr int kAnyLibrary = -1;
constexpr int kOtherThanScenes = -2;

struct TCellLayout {
    int library; // a library number, kAnyLibrary or kOtherThanScenes
    unsigned sides; // RowSide
    int column; // the real column
    CellKind kind;
    const char* property; // text cells
    int value; // edit length, processor or focus mask
    const char* const* images; // null-terminated state images
    const char* const* entry0Images; // console row of entry 0 only (null: as images)
    const char* disabledImage;
    int dependent; // focus: column of the dependent cell, else -1
};

// The table (for tests and the list windows' column checks).
const TCellLayout* cellLayouts(int* count);

// Creates the cells of a row of the library for its entry.
void buildCells(CBaseListItem& row, int library, bool fileRow, int entry);

} // namespace NSLibraryList
