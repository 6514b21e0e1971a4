/*
 * Builds the cells of a library list row from one constant table, whose lines say for which
 * library and side they hold, which column they fill and with what kind of cell. buildCells walks
 * the table twice: first it makes and places the cells of the lines that apply, then it links
 * focus cells to the cells depending on them. makeCell takes its strings from textsOf, which
 * converts the table's literals once per process. A file row of a library other than scenes has no
 * protect cell, so its later cells sit one column further left than on a console row.
 */
#include "addons/shared/library/sh_lib_layouts.h"

#include <QStringList>

#include <vector>

#include "addons/shared/library/sh_lib_cells.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_rows.h"

namespace NSLibraryList {

namespace {

using Images = const char* const[];

// The position in an image list is the cell's state, so the order matters. For a protect cell 0 is
// the blank picture, 1 the protected one and 2 the read-only one; an entry that is both shows 2,
// as the last true property wins. The closing nullptr ends the list for imageList, which gets a
// bare pointer without a length.
constexpr Images kProtectScene = {"qarn_scen_btn_rock_blank.png", "qarn_scen_btn_rock.png", "qarn_libr_btn_r_on.png",
                                  nullptr};
constexpr Images kProtectOther = {"qarn_libr_btn_r_blank.png", "qarn_libr_btn_r_on.png", "qarn_libr_btn_r_on.png",
                                  nullptr};
// Indexed by "lib_type" + 1, with 0 for an entry without data: type 0 shows the gate picture at
// position 1, type 6 the deesser picture at position 7.
constexpr Images kDynamicsTypes = {
    "qarn_libr_txt_dynatype_blank.png",   "qarn_libr_txt_dynatype_gate.png",    "qarn_libr_txt_dynatype_ducking.png",
    "qarn_libr_txt_dynatype_comp.png",    "qarn_libr_txt_dynatype_expand.png",  "qarn_libr_txt_dynatype_compa_h.png",
    "qarn_libr_txt_dynatype_compa_s.png", "qarn_libr_txt_dynatype_deesser.png", nullptr};
constexpr Images kDynamics1 = {"qarn_libr_btn_r_blank.png", "qarn_libr_btn_1_on.png", nullptr};
constexpr Images kDynamics2 = {"qarn_libr_btn_r_blank.png", "qarn_libr_btn_2_on.png", nullptr};
constexpr Images kGEQTypes = {"qarn_scen_txt_geqtype_blank.png", "qarn_scen_txt_31band.png", "qarn_scen_txt_strata.png",
                              nullptr};
constexpr Images kOutputTypes = {"qarn_scen_txt_geqtype_blank.png", "qarn_scen_txt_mix.png", "qarn_scen_txt_matrix.png",
                                 "qarn_scen_txt_stmono.png", nullptr};
// For entry 0 of a console row: states 0 and 1 show the same blank picture, so an entry of type 0
// looks like one without data.
constexpr Images kBlankType = {"qarn_scen_txt_geqtype_blank.png", "qarn_scen_txt_geqtype_blank.png", nullptr};
constexpr Images kPhantom = {"qarn_scen_btn_rock_blank.png", "qarn_scen_btn_48v.png", nullptr};
constexpr Images kFocusAll = {"qarn_scen_btn_focus_all_off.png", "qarn_scen_btn_focus_all_on.png", nullptr};
constexpr Images kFocusRack = {"qarn_scen_btn_focus_rack_off.png", "qarn_scen_btn_focus_rack_on.png", nullptr};
constexpr Images kFocusHA = {"qarn_scen_btn_focus_ha_off.png", "qarn_scen_btn_focus_ha_on.png", nullptr};
constexpr Images kFocusInPatch = {"qarn_scen_btn_focus_inpatch_off.png", "qarn_scen_btn_focus_inpatch_on.png", nullptr};
constexpr Images kFocusOutPatch = {"qarn_scen_btn_focus_outpatch_off.png", "qarn_scen_btn_focus_outpatch_on.png",
                                   nullptr};
constexpr Images kFocusIn = {"qarn_scen_btn_focus_in_off.png", "qarn_scen_btn_focus_in_on.png", nullptr};
constexpr Images kFocusOut = {"qarn_scen_btn_focus_out_off.png", "qarn_scen_btn_focus_out_on.png", nullptr};
constexpr Images kFocusWithSend = {"qarn_scen_btn_focus_withsend_off.png", "qarn_scen_btn_focus_withsend_on.png",
                                   nullptr};
constexpr Images kFading = {"qarn_scen_btn_focus_fading_off.png", "qarn_scen_btn_focus_fading_on.png", nullptr};
// Kept outside the state lists because being disabled is a separate condition and not a state. The
// ALL cell and the single focus cells share this picture.
constexpr const char kFocusDisabled[] = "qarn_scen_btn_focus_outpatch_dis.png";
constexpr const char kFadingDisabled[] = "qarn_scen_btn_focus_fading_dis.png";
// What a title shows for an entry that has none.
constexpr const char kNoData[] = "[NO DATA!]";

// The recall focus bits of a scene.
enum FocusMask : int {
    // Each mask is a single bit, so a scene's focus is their sum: rack and HA together read as 9.
    // A focus cell finds its bit by mask and not by column, so the column order may differ from
    // the bit order.
    kFocusMaskHA = 1,
    kFocusMaskInPatch = 2,
    kFocusMaskOutPatch = 4,
    kFocusMaskRack = 8,
    kFocusMaskInputs = 16,
    kFocusMaskOutputs = 32,
    kFocusMaskWithSends = 64,
};

// Lengths go into the table's value field, whose meaning depends on the kind: edit length for
// titles and texts, processor element number for dynamics cells, bit mask for focus cells. The
// other kinds ignore it and carry 0.
constexpr int kTitleLength = 16;
constexpr int kCommentLength = 32;
using K = CellKind;

// clang-format off
constexpr TCellLayout kLayouts[] = {
    // library            sides         col kind          property                value               images          entry 0      disabled         dependent
    {kAnyLibrary,         kBothSides,    0, K::kNumber,   nullptr,                0,                  nullptr,        nullptr,     nullptr,         -1},
    {kAnyLibrary,         kBothSides,    1, K::kTitle,    "lib_title",            kTitleLength,       nullptr,        nullptr,     nullptr,         -1},
    {kSceneLibrary,       kBothSides,    2, K::kProtect,  nullptr,                0,                  kProtectScene,  nullptr,     nullptr,         -1},
    {kOtherThanScenes,    kConsoleRows,  2, K::kProtect,  nullptr,                0,                  kProtectOther,  nullptr,     nullptr,         -1},
    {kDynamicsLibrary,    kConsoleRows,  3, K::kType,     nullptr,                0,                  kDynamicsTypes, nullptr,     nullptr,         -1},
    {kDynamicsLibrary,    kConsoleRows,  4, K::kDynamics, nullptr,                CItemElemPixEffectiveDynamics::kInputDynamics1, kDynamics1, nullptr, nullptr, -1},
    {kDynamicsLibrary,    kConsoleRows,  5, K::kDynamics, nullptr,                CItemElemPixEffectiveDynamics::kInputDynamics2, kDynamics2, nullptr, nullptr, -1},
    {kDynamicsLibrary,    kFileRows,     2, K::kType,     nullptr,                0,                  kDynamicsTypes, nullptr,     nullptr,         -1},
    {kDynamicsLibrary,    kFileRows,     3, K::kDynamics, nullptr,                CItemElemPixEffectiveDynamics::kInputDynamics1, kDynamics1, nullptr, nullptr, -1},
    {kDynamicsLibrary,    kFileRows,     4, K::kDynamics, nullptr,                CItemElemPixEffectiveDynamics::kInputDynamics2, kDynamics2, nullptr, nullptr, -1},
    {kGEQLibrary,         kConsoleRows,  3, K::kType,     nullptr,                0,                  kGEQTypes,      kBlankType,  nullptr,         -1},
    {kGEQLibrary,         kFileRows,     2, K::kType,     nullptr,                0,                  kGEQTypes,      nullptr,     nullptr,         -1},
    {kInputChannelLibrary, kConsoleRows, 3, K::kPhantom,  nullptr,                0,                  kPhantom,       nullptr,     nullptr,         -1},
    {kInputChannelLibrary, kFileRows,    2, K::kPhantom,  nullptr,                0,                  kPhantom,       nullptr,     nullptr,         -1},
    {kOutputChannelLibrary, kConsoleRows, 3, K::kType,    nullptr,                0,                  kOutputTypes,   kBlankType,  nullptr,         -1},
    {kOutputChannelLibrary, kFileRows,   2, K::kType,     nullptr,                0,                  kOutputTypes,   nullptr,     nullptr,         -1},
    {kSceneLibrary,       kBothSides,    3, K::kText,     "lib_comment",          kCommentLength,     nullptr,        nullptr,     nullptr,         -1},
    {kSceneLibrary,       kBothSides,    4, K::kFocusAll, nullptr,                0,                  kFocusAll,      nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,    5, K::kFocus,    nullptr,                kFocusMaskRack,     kFocusRack,     nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,    6, K::kFocus,    nullptr,                kFocusMaskHA,       kFocusHA,       nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,    7, K::kFocus,    nullptr,                kFocusMaskInPatch,  kFocusInPatch,  nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,    8, K::kFocus,    nullptr,                kFocusMaskOutPatch, kFocusOutPatch, nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,    9, K::kFocus,    nullptr,                kFocusMaskInputs,   kFocusIn,       nullptr,     kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,   10, K::kFocus,    nullptr,                kFocusMaskOutputs,  kFocusOut,      nullptr,     kFocusDisabled,  11},
    {kSceneLibrary,       kBothSides,   11, K::kFocus,    nullptr,                kFocusMaskWithSends, kFocusWithSend, nullptr,    kFocusDisabled,  -1},
    {kSceneLibrary,       kBothSides,   12, K::kDate,     "lib_data_time",        0,                  nullptr,        nullptr,     nullptr,         -1},
    {kSceneLibrary,       kBothSides,   13, K::kFading,   nullptr,                0,                  kFading,        nullptr,     kFadingDisabled, -1},
    {kSceneLibrary,       kBothSides,   14, K::kFadeTime, "lib_fadetime_master",  0,                  nullptr,        nullptr,     nullptr,         -1},
};
// clang-format on

bool applies(const TCellLayout& l, int library, bool fileRow)
{
    // The sides are a bit set, so one line can serve console rows, file rows or both. This test
    // also holds for the lines meant for any library.
    if (!(l.sides & (fileRow ? kFileRows : kConsoleRows)))
        return false;
    if (l.library == kAnyLibrary)
        return true;
    // Library 1, for example, has no line of its own: its console rows get columns 0 and 1 from
    // the any-library lines and column 2 from this case, its file rows only columns 0 and 1.
    if (l.library == kOtherThanScenes)
        return library != kSceneLibrary;
    return l.library == library;
}

// A null pointer, the table's mark for no images, gives an empty list. An array must end in
// nullptr, or the loop runs past its end.
QStringList imageList(const char* const* images)
{
    QStringList out;
    for (; images && *images; ++images)
        out << QString::fromLatin1(*images);
    return out;
}

// The texts of a layout row as strings, made once: every cell of every row
// shares them (a list of a thousand rows made them a thousand times).
struct TLayoutTexts {
    QStringList images, entry0Images;
    QString disabled, property;
};
// The argument must be an element of kLayouts itself: the index comes from its address, so a copy
// of a line would give a meaningless one.
const TLayoutTexts& textsOf(const TCellLayout& l)
{
    // Initialized on the first call, once even if several threads arrive together. Pushing in
    // table order keeps position n here matched to line n there. A null disabled image or property
    // becomes a null QString.
    static const std::vector<TLayoutTexts> all = [] {
        std::vector<TLayoutTexts> t;
        t.reserve(std::size(kLayouts));
        for (const TCellLayout& row : kLayouts)
            t.push_back({imageList(row.images), imageList(row.entry0Images), QString::fromLatin1(row.disabledImage),
                         QString::fromLatin1(row.property)});
        return t;
    }();
    return all[size_t(&l - kLayouts)];
}

CBaseListItemElem* makeCell(const TCellLayout& l, CBaseListItem& row, bool fileRow, int entry)
{
    const TLayoutTexts& texts = textsOf(l);
    // Only console rows treat entry 0 specially, and only where the line names pictures for it. In
    // the GEQ library console entry 0 gets kBlankType, while console entry 1 and file entry 0 get
    // kGEQTypes.
    const bool entry0 = !fileRow && entry == 0 && l.entry0Images;
    const QStringList& images = entry0 ? texts.entry0Images : texts.images;
    const QString& disabled = texts.disabled;
    const QString& property = texts.property;
    constexpr bool kClickable = true;
    switch (l.kind) {
    case K::kNumber: {
        auto* cell = new CItemElemId(l.column, &row, QStringLiteral("%03d"));
        // The entry number is shown without an offset: entry 7 reads 007.
        cell->setNumber(entry);
        return cell;
    }
    case K::kTitle:
        // The match text stays at its null default and the comparison counts nullness, so a null
        // title shows the substitute while an empty but non-null one does not.
        return new CItemElemSring(l.column, property, &row, l.value, QString::fromLatin1(kNoData));
    case K::kText:
        return new CItemElemSring(l.column, property, &row, l.value);
    case K::kProtect:
        // "None" never reads true; it only holds place 0, so that the two real properties count as
        // states 1 and 2 and fit the picture lists.
        return new CItemElemPix(l.column, QStringLiteral("None;lib_protect;lib_read_only"), &row, images, false);
    case K::kType:
        return new CItemElemPixIndicator(l.column, &row, images);
    case K::kPhantom:
        return new CItemElemPix48v(l.column, &row, images);
    case K::kDynamics:
        return new CItemElemPixEffectiveDynamics(l.column, &row, l.value, images);
    case K::kFocusAll:
        return new CItemElemPixFocusAll(l.column, &row, images, disabled, kClickable);
    case K::kFocus:
        return new CItemElemPixFocus(l.column, &row, l.value, images, disabled, kClickable);
    case K::kDate:
        return new CItemElemDate(l.column, property, &row);
    case K::kFading:
        return new CItemElemPixFading(l.column, &row, images, disabled, kClickable);
    case K::kFadeTime:
        return new CItemElemFadeTime(l.column, property, &row);
    }
    // Reached only by a kind without a case above; buildCells then passes null to setCell. Leaving
    // out a default case lets compilers warn about a forgotten kind.
    return nullptr;
}

} // namespace

// The table has static storage, so the pointer stays valid for the whole run. The count may be
// null when the caller does not want it.
const TCellLayout* cellLayouts(int* count)
{
    if (count)
        *count = int(std::size(kLayouts));
    return kLayouts;
}

// A scene row gets columns 0 to 14, a dynamics row 0 to 5 on the console side and 0 to 4 on the
// file side. No two lines that apply to the same row share a column; a new line must keep to that,
// or it sets a column a second time.
void buildCells(CBaseListItem& row, int library, bool fileRow, int entry)
{
    for (const TCellLayout& l : kLayouts)
        if (applies(l, library, fileRow))
            row.setCell(l.column, makeCell(l, row, fileRow, entry));
    // This needs its own pass because the dependent cell stands later in the table: column 10
    // names column 11, which does not exist yet when column 10 is made. The value -1 means no
    // dependent.
    for (const TCellLayout& l : kLayouts)
        if (applies(l, library, fileRow) && l.dependent >= 0) {
            auto* cell = dynamic_cast<CItemElemPixFocus*>(row.cell(l.column));
            auto* dependent = dynamic_cast<CItemElemPixFocus*>(row.cell(l.dependent));
            // Either cast gives null for a missing cell or one of another kind, and the link is
            // then left out. The link is a bare pointer, so replacing the dependent cell later
            // means setting it again.
            if (cell && dependent)
                cell->setDependent(dependent);
        }
}

} // namespace NSLibraryList
