// The library list base over the real memory interface: rows of a console
// list in entry order, the cells each library's rows get on either side,
// titles of empty and untitled entries, the recall focus, fade time and
// trigger cells and the refusals of read-only and protected entries.

#include "addons/common/tests/addon_fixture.h"

#include <QApplication>

#include "addons/shared/library/sh_lib_cells.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_layouts.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "console/library/mem_lib_base.h"
#include "console/library/mem_lib_entry_info.h"
#include "console/memapi/mem_pellor_model.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {

// The memory interface counts from the first entry above the presets; the
// lists count from the library's first entry.
QObject* lookUp(IMemAPI* model, int library, int entry, bool fileSide, TMemLibCounts_qarn3* counts)
{
    // Stays null unless the interface delivers an object, and a null result is what makes a row
    // count as having no entry.
    CPellorLibInfoBase* info = nullptr;
    if (model->MAPI_getLibInfo(library, short(entry), &info, counts, fileSide) != S_OK)
        return nullptr;
    auto* pellor = dynamic_cast<PellorIMemAPI*>(model);
    // Only firstEntry is replaced; the other counts stay as MAPI_getLibInfo() filled them. Callers
    // that want just the object pass null for the counts and skip this step.
    if (counts && pellor && pellor->model())
        if (CLibraryBase* lib = pellor->model()->Library(uint32_t(library)))
            counts->firstEntry = quint16(lib->FirstEntry());
    return info;
}

// Fixture with a fresh list on the model of AddOnFixture. Tests change entries either through a
// row or directly through entry(), and both reach the data by lookUp(), so one way can be used to
// check the other.
class LibList : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        // Rows find their entries only through this registered function; without it element()
        // returns null and no row would get cells.
        NSLibraryList::setEntryLookup(lookUp);
        list = std::make_unique<CListWidge_qarn3>();
    }
    void TearDown() override
    {
        // The list goes before the base fixture is torn down, because its rows hold a plain
        // pointer to the model.
        list.reset();
        AddOnFixture::TearDown();
    }
    QObject* entry(int library, int n, bool fileSide = false)
    {
        return lookUp(model.get(), library, n, fileSide, nullptr);
    }
    // Stores the current state into a console entry of a library.
    void store(int library, int n, const QString& title = QString())
    {
        // A failed ASSERT in this helper leaves only the helper, so the calling test runs on after
        // the failure is recorded.
        QObject* e = entry(library, n);
        ASSERT_NE(e, nullptr);
        // The value written is the source of the store: 0 for the dynamics library and -1 for the
        // others used here.
        e->setProperty("lib_store", library == NSLibraryList::kDynamicsLibrary ? 0 : -1);
        ASSERT_TRUE(e->property("lib_valid").toBool()) << e->property("lib_recallstoreerr").toString().toStdString();
        // Left out, the title is null and the entry keeps the one the store gave it; an empty
        // title that is not null is still written.
        if (!title.isNull())
            e->setProperty("lib_title", title);
    }
    // Each call inserts a new row, even for an entry that already has one in the list. No library
    // file is attached to file rows either, so markFileModified() has no effect on them here.
    CLibTemplateListItem* row(int library, int n, bool fileRow = false)
    {
        CLibTemplateListItem* r = fileRow ? new CLibTemplateFileListItem(n, list.get(), model.get(), true)
                                          : new CLibTemplateListItem(n, list.get(), model.get(), true);
        // Side and library come before setupEntry(), which uses both for the lookup and the choice
        // of cells.
        r->setFileSide(fileRow);
        r->setLibrary(library);
        r->setupEntry(n);
        list->insertItem(r);
        return r;
    }
    QList<int> entryNumbers() const
    {
        QList<int> numbers;
        for (int i = 0; i < list->rowCount(); ++i)
            numbers << list->row(i)->entryNumber();
        return numbers;
    }
    std::unique_ptr<CListWidge_qarn3> list;
};

TEST_F(LibList, FillerListsEveryEntryInAscendingOrder)
{
    // The expected row count is last - first + 1: library 0 gives 301 rows, library 7 gives 199
    // because it starts at entry 1, and library 8 gives 200. Where both ends are 0 one row is
    // expected.
    struct Case {
        int library, first, last;
    } cases[] = {{0, 0, 300}, {7, 1, 199}, {8, 0, 199}, {1, 0, 0}, {2, 0, 0}, {10, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library);
        // The list is shared by the cases, so rows of the library before would be counted too.
        list->clear();
        LibraryListFiller filler;
        filler.model = model.get();
        filler.list = list.get();
        filler.fill(c.library);
        EXPECT_EQ(list->contentType(), c.library);
        ASSERT_EQ(list->rowCount(), c.last - c.first + 1);
        QList<int> expected;
        for (int n = c.first; n <= c.last; ++n)
            expected << n;
        // These rows report -1 because they have no number cell, while the expected list holds 0;
        // the comparison at the end of the loop is therefore skipped for them.
        if (c.library == 1 || c.library == 2 || c.library == 10) {
            // No entry objects: one row for entry 0, without cells.
            auto* only = dynamic_cast<CBaseListItem*>(list->row(0));
            ASSERT_NE(only, nullptr);
            EXPECT_EQ(only->cellCount(), 0);
            EXPECT_EQ(only->entryNumber(), -1);
            EXPECT_FALSE(only->isEntryValid());
            continue;
        }
        EXPECT_EQ(entryNumbers(), expected);
    }
}

TEST_F(LibList, SortingByAnyColumnOrdersByEntryNumber)
{
    list->setColTitles(QStringLiteral("No.;TITLE;R"));
    list->setColSizes(QStringLiteral("35.3;120.0;20.0"));
    for (int n : {5, 3, 9})
        row(NSLibraryList::kInputEQLibrary, n);
    // Sorting downwards first leaves 9, 5, 3, so the ascending sort has to move rows and cannot
    // pass on an order that was already right.
    list->sortItems(1, Qt::DescendingOrder);
    list->sortItems(1, Qt::AscendingOrder);
    EXPECT_EQ(entryNumbers(), (QList<int> {3, 5, 9}));
}

TEST_F(LibList, CellsPerLibraryAndSide)
{
    // Which cell kind each real column holds (-: none), console and file rows.
    struct Case {
        int library;
        bool fileRow;
        const char* columns;
    } cases[] = {
        {7, false, "NTPIDD"}, // type in 3, the processor marks in 4 and 5
        {7, true, "NTIDD"}, // one column further left: type 2, marks 3 and 4
        {8, false, "NTPI"},
        {8, true, "NTI"},
        {3, false, "NTPV"},
        {3, true, "NTV"},
        {4, false, "NTPI"},
        {4, true, "NTI"},
        {5, false, "NTP"},
        {6, true, "NT"},
        {9, false, "NTP"},
        {9, true, "NT"},
        {0, false, "NTPSAFFFFFFFCGM"},
        {0, true, "NTPSAFFFFFFFCGM"},
    };
    // The order of the casts matters. Type and focus cells are also CItemElemPix, so that test has
    // to come last or they would all be reported as P.
    auto kindOf = [](CBaseListItemElem* c) -> char {
        if (!c)
            return '-';
        if (dynamic_cast<CItemElemId*>(c))
            return 'N';
        if (dynamic_cast<CItemElemDate*>(c))
            return 'C';
        if (dynamic_cast<CItemElemFadeTime*>(c))
            return 'M';
        // Title and plain text cells can share a class, so the property they show tells them
        // apart.
        if (auto* s = dynamic_cast<CItemElemSring*>(c))
            return s->property() == QLatin1String("lib_title") ? 'T' : 'S';
        if (dynamic_cast<CItemElemPixIndicator*>(c))
            return 'I';
        if (dynamic_cast<CItemElemPix48v*>(c))
            return 'V';
        if (dynamic_cast<CItemElemPixEffectiveDynamics*>(c))
            return 'D';
        if (dynamic_cast<CItemElemPixFocusAll*>(c))
            return 'A';
        if (dynamic_cast<CItemElemPixFocus*>(c))
            return 'F';
        if (dynamic_cast<CItemElemPixFading*>(c))
            return 'G';
        if (dynamic_cast<CItemElemPix*>(c))
            return 'P';
        return '?';
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "library " << c.library << (c.fileRow ? " file" : " console"));
        CLibTemplateListItem* r = row(c.library, 50, c.fileRow);
        QString got;
        // Fifteen columns cover the widest row, the scene's, whose cells fill columns 0 to 14.
        for (int col = 0; col < 15; ++col)
            got += QLatin1Char(kindOf(r->cell(col)));
        // Only empty columns at the end are cut off; a gap between two cells stays in the string
        // as a dash and fails the comparison.
        while (got.endsWith(QLatin1Char('-')))
            got.chop(1);
        EXPECT_EQ(got.toStdString(), c.columns);
        // The count also catches a cell placed beyond column 14, which the loop above does not
        // visit.
        EXPECT_EQ(r->cellCount(), int(strlen(c.columns)));
    }
}

// The image names of a column are the same for every row: the rows share
// one list (a list of a thousand rows held a thousand copies).
TEST_F(LibList, TheRowsShareTheImageNamesOfTheirCells)
{
    CLibTemplateListItem* a = row(0, 50);
    CLibTemplateListItem* b = row(0, 51);
    int pictures = 0;
    // The cell count can serve as the column limit because a scene row has no gaps.
    for (int col = 0; col < a->cellCount(); ++col) {
        auto* pa = dynamic_cast<CItemElemPix*>(a->cell(col));
        auto* pb = dynamic_cast<CItemElemPix*>(b->cell(col));
        if (!pa || !pb)
            continue;
        ++pictures;
        EXPECT_EQ(pa->images(), pb->images()) << col;
        // Equal lists could still be separate copies; the same data address shows that both cells
        // use one shared list.
        EXPECT_EQ(pa->images().constData(), pb->images().constData()) << "column " << col << " holds a copy";
    }
    // Keeps the test from passing without having compared anything, should the casts above stop
    // matching.
    EXPECT_GT(pictures, 5);
}

TEST_F(LibList, EntryZeroOfGEQAndOutputChannelShowsABlankType)
{
    for (int library : {NSLibraryList::kGEQLibrary, NSLibraryList::kOutputChannelLibrary}) {
        SCOPED_TRACE(library);
        // The type stands in column 3 on the console and in column 2 of a file row, which has no
        // protect column for these libraries.
        auto* type = dynamic_cast<CItemElemPix*>(row(library, 0)->cell(3));
        ASSERT_NE(type, nullptr);
        // Every state has to show the blank image, so the picture does not depend on the type
        // value entry 0 happens to hold.
        for (const QString& image : type->images())
            EXPECT_EQ(image, QStringLiteral("qarn_scen_txt_geqtype_blank.png"));
        auto* fileType = dynamic_cast<CItemElemPix*>(row(library, 1, true)->cell(2));
        ASSERT_NE(fileType, nullptr);
        EXPECT_GT(fileType->images().size(), 2);
    }
}

TEST_F(LibList, TitleTellsAnEmptyEntryFromAnUntitledOne)
{
    using NSLibraryList::kInputEQLibrary;
    // An empty entry reads sixteen blanks; an entry past the library's last
    // one reads a null title.
    EXPECT_EQ(row(kInputEQLibrary, 60)->cellText(1, 0), QString(16, QLatin1Char(' ')));
    CLibTemplateListItem* beyond = row(kInputEQLibrary, 250);
    // The object has to exist for this check to mean something: without it the row would have no
    // title cell and cellText() would return its empty text instead of the placeholder.
    ASSERT_NE(beyond->element(), nullptr);
    EXPECT_EQ(beyond->cellText(1, 0), QStringLiteral("[NO DATA!]"));
    store(kInputEQLibrary, 61, QStringLiteral(""));
    CLibTemplateListItem* untitled = row(kInputEQLibrary, 61);
    EXPECT_TRUE(untitled->cellText(1, 0).isEmpty());
    // Being null or not is what separates the two cases: a null title gives the placeholder, a
    // stored empty title has to stay empty.
    EXPECT_FALSE(untitled->cellText(1, 0).isNull());
    store(kInputEQLibrary, 62, QStringLiteral("Vocal"));
    EXPECT_EQ(row(kInputEQLibrary, 62)->cellText(1, 0), QStringLiteral("Vocal"));
    // The number cell pads to three digits, so 62 reads 062.
    EXPECT_EQ(row(kInputEQLibrary, 62)->cellText(0, 0), QStringLiteral("062"));
    // A row of a library without entry objects shows no text at all.
    EXPECT_TRUE(row(NSLibraryList::kHeadAmpLibrary, 0)->cellText(1, 0).isEmpty());
}

TEST_F(LibList, RowOperationsReachTheEntry)
{
    using NSLibraryList::kInputEQLibrary;
    CLibTemplateListItem* r = row(kInputEQLibrary, 70);
    EXPECT_FALSE(r->isEntryValid());
    QByteArray data;
    // The entry is still empty here, so there is no buffer to read; the same call succeeds after
    // the store.
    EXPECT_FALSE(r->readLibBuffer(data));
    list->storeSource = -1;
    // storeEntry() returns the error text, so an empty string means that the store went through.
    EXPECT_EQ(r->storeEntry(), QString());
    EXPECT_TRUE(r->isEntryValid());
    EXPECT_TRUE(r->readLibBuffer(data));
    EXPECT_FALSE(data.isEmpty());
    EXPECT_FALSE(r->isProtected());
    r->toggleProtect();
    EXPECT_TRUE(r->isProtected());
    r->toggleProtect();
    // Undo goes back over every change since the undo state was cleared.
    r->clearEntryUndo();
    r->clearEntry();
    EXPECT_FALSE(r->isEntryValid());
    EXPECT_TRUE(r->hasEntryUndo());
    r->undoEntry();
    EXPECT_TRUE(r->isEntryValid());
    // A file row of the same entry is another entry: the library file's.
    CLibTemplateListItem* f = row(kInputEQLibrary, 70, true);
    EXPECT_FALSE(f->isEntryValid());
    // The bytes read from the console entry make the file entry valid, so a buffer can be carried
    // from one side to the other.
    f->writeLibBuffer(data);
    EXPECT_TRUE(f->isEntryValid());
    EXPECT_EQ(CBaseListItem::libraryTitle(kInputEQLibrary), QStringLiteral("Input EQ Library"));
    EXPECT_EQ(CBaseListItem::libraryTitle(1), QString());
}

TEST_F(LibList, ProtectColumnDecidesReadOnlyAndProtected)
{
    // Presets are read-only; a file row of a library other than scenes has
    // no protect column: without an image cell in column 2 it is neither.
    using NSLibraryList::kInputEQLibrary;
    CLibTemplateListItem* preset = row(kInputEQLibrary, 1);
    ASSERT_TRUE(preset->isEntryValid());
    EXPECT_TRUE(preset->isReadOnly());
    CLibTemplateListItem* fileRow = row(kInputEQLibrary, 42, true);
    QByteArray data;
    // The file entry gets valid data and its protect property is set and verified first. The two
    // refusals at the end can then only come from the row's missing image cell, not from the
    // entry.
    ASSERT_TRUE(preset->readLibBuffer(data));
    fileRow->writeLibBuffer(data);
    entry(kInputEQLibrary, 42, true)->setProperty("lib_protect", true);
    ASSERT_TRUE(entry(kInputEQLibrary, 42, true)->property("lib_protect").toBool());
    EXPECT_FALSE(fileRow->isReadOnly());
    EXPECT_FALSE(fileRow->isProtected());
}

TEST_F(LibList, ReadOnlyAndProtectedEntriesRefuseEditsInThatOrder)
{
    QRect rect(0, 0, 100, 20);
    CLibTemplateListItem* preset = row(NSLibraryList::kDynamicsLibrary, 1);
    // The preset is now marked both read-only and protected, so the single message shows which of
    // the two is checked first.
    entry(NSLibraryList::kDynamicsLibrary, 1)->setProperty("lib_protect", true);
    EXPECT_FALSE(preset->cell(1)->edit(preset, list.get(), rect, model.get(), QPoint()));
    ASSERT_EQ(dialogs.informed.size(), 1);
    EXPECT_EQ(dialogs.informed.last(), QStringLiteral("Read only"));
    store(NSLibraryList::kSceneLibrary, 7, QStringLiteral("Act 1"));
    entry(NSLibraryList::kSceneLibrary, 7)->setProperty("lib_protect", true);
    CLibTemplateListItem* scene = row(NSLibraryList::kSceneLibrary, 7);
    EXPECT_FALSE(scene->cell(1)->edit(scene, list.get(), rect, model.get(), QPoint()));
    EXPECT_EQ(dialogs.informed.last(), QStringLiteral("Protected"));
    // A focus click on the protected scene changes nothing.
    const int focus = entry(0, 7)->property("lib_focusrecall").toInt();
    EXPECT_FALSE(scene->cell(5)->click(scene, list.get(), rect, model.get(), QPoint()));
    EXPECT_EQ(entry(0, 7)->property("lib_focusrecall").toInt(), focus);
    // Three refusals, three messages: the edit of the preset, the edit of the scene and the focus
    // click.
    EXPECT_EQ(dialogs.informed.size(), 3);
}

TEST_F(LibList, RecallFocusCells)
{
    store(NSLibraryList::kSceneLibrary, 9, QStringLiteral("Focus"));
    QObject* scene = entry(0, 9);
    // Starts from an empty mask, so that each value checked below is the sum of the bits clicked
    // on.
    scene->setProperty("lib_focusrecall", 0);
    CLibTemplateListItem* r = row(NSLibraryList::kSceneLibrary, 9);
    auto state = [&](int column) {
        auto* pix = dynamic_cast<CItemElemPix*>(r->cell(column));
        // The picture itself is not needed; the call is made so that the state is read after the
        // cell has worked out its pixmap.
        pix->pixmap(false);
        return pix->state();
    };
    QRect rect;
    EXPECT_EQ(state(4), 1) << "ALL lit with no focus bit";
    for (int c = 5; c <= 11; ++c)
        EXPECT_EQ(state(c), 0) << c;
    // Racks (column 5, mask 8) on: ALL goes dark.
    EXPECT_TRUE(r->cell(5)->click(r, list.get(), rect, model.get(), QPoint()));
    EXPECT_EQ(scene->property("lib_focusrecall").toInt(), 8);
    EXPECT_EQ(state(4), 0);
    // Outputs (32) and with sends (64) on, then outputs off clears both.
    r->cell(10)->click(r, list.get(), rect, model.get(), QPoint());
    state(10);
    r->cell(11)->click(r, list.get(), rect, model.get(), QPoint());
    // The three bits add up to 8 + 32 + 64 = 104. Switching outputs off takes away 32 and the
    // dependent 64 and leaves 8.
    EXPECT_EQ(scene->property("lib_focusrecall").toInt(), 8 | 32 | 64);
    r->cell(10)->click(r, list.get(), rect, model.get(), QPoint());
    EXPECT_EQ(scene->property("lib_focusrecall").toInt(), 8);
    auto* withSends = dynamic_cast<CItemElemPixFocus*>(r->cell(11));
    EXPECT_FALSE(withSends->isEnabled()) << "greyed while outputs is off";
    // A click on the greyed cell reports no change, and the mask stays at 8.
    EXPECT_FALSE(withSends->click(r, list.get(), rect, model.get(), QPoint()));
    EXPECT_EQ(scene->property("lib_focusrecall").toInt(), 8);
    // ALL clears every bit.
    EXPECT_TRUE(r->cell(4)->click(r, list.get(), rect, model.get(), QPoint()));
    EXPECT_EQ(scene->property("lib_focusrecall").toInt(), 0);
    EXPECT_EQ(state(4), 1);
}

TEST_F(LibList, FadeTimeIsClampedAndStoredInTenths)
{
    store(NSLibraryList::kSceneLibrary, 11, QStringLiteral("Fade"));
    CLibTemplateListItem* r = row(NSLibraryList::kSceneLibrary, 11);
    auto* fade = dynamic_cast<CItemElemFadeTime*>(r->cell(14));
    ASSERT_NE(fade, nullptr);
    // Seconds are limited to 0 to 60 and kept as whole tenths. -3 becomes 0 and 75 becomes 600,
    // while 1.25 is 12.5 tenths and is stored as 12, so the text reads 1.2s and not 1.3s.
    struct Case {
        double seconds;
        int stored;
        const char* shown;
    } cases[] = {{-3, 0, "0.0s"}, {75, 600, "60.0s"}, {1.25, 12, "1.2s"}, {60, 600, "60.0s"}, {2.3, 23, "2.3s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // The value enters through the cell's bridge, and the entry is read back separately to
        // show that it was written and not only displayed.
        fade->bridge()->acceptNum(c.seconds);
        EXPECT_EQ(entry(0, 11)->property("lib_fadetime_master").toInt(), c.stored);
        EXPECT_EQ(fade->text(0), QString::fromLatin1(c.shown));
    }
    // An empty scene shows no fade time.
    EXPECT_TRUE(row(NSLibraryList::kSceneLibrary, 12)->cellText(14, 0).isEmpty());
}

TEST_F(LibList, TriggerTexts)
{
    // The top bits select the form. With neither set the four bytes are the fields of a time, so
    // 0x01020304 reads 01:02:03.04 and 0 is a real time. With only the highest set the rest counts
    // tenths of a second, 15 giving 1.5. With both set the text is manual, whatever the lower bits
    // hold.
    struct Case {
        quint32 value;
        QString text;
    } cases[] = {
        {0x01020304u, QStringLiteral("01:02:03.04")},
        {0x80000000u + 15, QString(QChar(0x20AC)) + QStringLiteral(" 1.5SEC")},
        {0xC0000000u, QStringLiteral("[MANUAL]")},
        {0xFFFFFFFFu, QStringLiteral("[MANUAL]")},
        {0, QStringLiteral("00:00:00.00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CItemElemNonLibTrigger::triggerText(c.value), c.text) << std::hex << c.value;
}

TEST_F(LibList, DynamicsSuitability)
{
    using D = CItemElemPixEffectiveDynamics;
    // The character at position t belongs to type t. With 0 selected, type 4 is dark on the first
    // processor and lit on the second, and type 2 is lit on both. With 56 or 82 selected the
    // second processor lights nothing.
    struct Case {
        int selected;
        const char* lit1; // types 0..6 lit on processor 54
        const char* lit2; // and on processor 57
    } cases[] = {
        {0, "1111000", "0010111"}, {55, "1111000", "0010111"}, {56, "0011110", "0000000"}, {82, "0011110", "0000000"}};
    for (const Case& c : cases)
        for (int t = 0; t < 7; ++t) {
            EXPECT_EQ(D::suits(D::kInputDynamics1, t, c.selected), c.lit1[t] == '1') << c.selected << " " << t;
            EXPECT_EQ(D::suits(D::kInputDynamics2, t, c.selected), c.lit2[t] == '1') << c.selected << " " << t;
        }
}

} // namespace
