// Drag and drop of library entries: the drag data, the markers, replace and
// insert, the confirmations and errors, paired lists, and drag data that is
// cut short or not ours.

#include <QMimeData>

#include "library_list_fixture.h"

namespace {
// Joins the slots from..to, both included, into one string, with "-" for an empty slot: slots 2 to
// 4 with 3 empty give "slot 2|-|slot 4|".
QByteArray slotData(const TestLibrary& lib, int from, int to)
{
    QByteArray out;
    for (int n = from; n <= to; ++n)
        out += lib.entries.value(n, "-") + '|';
    return out;
}
} // namespace

TEST_F(LibraryListTest, DragDataNamesItsFormatAndIsACopyWithAProtectedSlot)
{
    TestLibrary lib;
    fillSlots(lib, 6);
    auto* list = makeList(lib, 6, 7);
    EXPECT_EQ(list->dragFormat(), QStringLiteral("orla_type:7"));
    select(list, {1, 2});
    // Starts as true so that the false checked below must have been written by the call.
    bool copy = true;
    std::unique_ptr<QMimeData> move(list->dragDataForSelection(&copy));
    ASSERT_TRUE(move);
    EXPECT_TRUE(move->hasFormat(QStringLiteral("orla_type:7")));
    EXPECT_FALSE(copy);
    EXPECT_EQ(list->dragStartItem(), list->row(1));
    // A protected slot cannot give up its data, so one such row turns the whole drag into a copy.
    lib.protectedSlots.insert(2);
    std::unique_ptr<QMimeData> copied(list->dragDataForSelection(&copy));
    EXPECT_TRUE(copy);
    window->show();
    EXPECT_TRUE(dragAndDrop(list, list, 4, Middle, Qt::CopyAction));
    // Slots 1 and 2 land on 4 and 5, and the sources keep their data.
    EXPECT_EQ(slotData(lib, 1, 5), QByteArray("slot 1|slot 2|slot 3|slot 1|slot 2|"));
}

TEST_F(LibraryListTest, ReplaceFillsFromTheMarkedRowAndAnEmptySlotClearsItsTarget)
{
    TestLibrary lib;
    fillSlots(lib, 8);
    lib.entries.remove(3);
    auto* list = makeList(lib, 8);
    window->show();
    select(list, {2, 3});
    ASSERT_TRUE(dragAndDrop(list, list, 5, Middle));
    // Rows 2 and 3 go to 5 and 6. Slot 3 is empty, so 6 is cleared, while slot 2 keeps its data
    // even though the action is a move.
    EXPECT_EQ(slotData(lib, 2, 6), QByteArray("slot 2|-|slot 4|slot 2|-|"));
    EXPECT_TRUE(list->row(5)->isSelected());
    EXPECT_EQ(list->dropMark(), nullptr) << "markers go after the drop";
}

TEST_F(LibraryListTest, DroppingOntoTheDragStartRowOrFromAnotherContentTypeIsRefused)
{
    TestLibrary lib, other;
    fillSlots(lib, 6);
    fillSlots(other, 6);
    auto* list = makeList(lib, 6, 7);
    // The content type is part of the drag format, so type 9 data does not match a list of type 7.
    auto* foreign = makeList(other, 6, 9);
    foreign->move(220, 0);
    window->resize(500, 300);
    window->show();
    select(foreign, {1});
    bool copy = false;
    std::unique_ptr<QMimeData> data(foreign->dragDataForSelection(&copy));
    EXPECT_FALSE(list->dragMoveTo(data.get(), at(list, 2, Middle), Qt::MoveAction, foreign));
    // dropData must refuse by itself too, not only rely on the refused move.
    EXPECT_FALSE(list->dropData(data.get(), foreign));
    select(list, {1});
    std::unique_ptr<QMimeData> own(list->dragDataForSelection(&copy));
    EXPECT_FALSE(list->dragMoveTo(own.get(), at(list, 1, Middle), Qt::MoveAction, list));
    // Both libraries began with the same contents, so they are equal only if neither was changed.
    EXPECT_EQ(slotData(lib, 0, 5), slotData(other, 0, 5));
}

TEST_F(LibraryListTest, InsertingMovesTheBlockFromAboveOrBelow)
{
    TestLibrary lib;
    fillSlots(lib, 10);
    auto* list = makeList(lib, 10);
    window->show();
    select(list, {2, 3});
    // Between entries 6 and 7: the bottom band of 6.
    ASSERT_TRUE(dragAndDrop(list, list, 6, Bottom));
    // Slots 4, 5 and 6 move up by two to fill the gap, and the block lands on 5 and 6.
    EXPECT_EQ(slotData(lib, 0, 8), QByteArray("slot 0|slot 1|slot 4|slot 5|slot 6|slot 2|slot 3|slot 7|slot 8|"));
    // Restores the starting order, so the second move can be read on its own.
    fillSlots(lib, 10);
    select(list, {6, 7});
    // Between entries 2 and 3: the top band of 3.
    ASSERT_TRUE(dragAndDrop(list, list, 3, Top));
    // The other direction: slots 3, 4 and 5 move down by two to make room, and the block lands on
    // 3 and 4.
    EXPECT_EQ(slotData(lib, 0, 8), QByteArray("slot 0|slot 1|slot 2|slot 6|slot 7|slot 3|slot 4|slot 5|slot 8|"));
}

TEST_F(LibraryListTest, InsertRefusesSeparatedRowsAndAPlaceInsideTheBlock)
{
    TestLibrary lib;
    fillSlots(lib, 10);
    auto* list = makeList(lib, 10);
    window->show();
    // Row 4 is missing between them, so the rows form no single block that could be moved.
    select(list, {3, 5});
    EXPECT_FALSE(dragAndDrop(list, list, 8, Bottom));
    EXPECT_EQ(dialogs.informed,
              QStringList {QStringLiteral("Unsupported Operation: Separated rows cannot be inserted.")});
    select(list, {3, 4});
    EXPECT_FALSE(dragAndDrop(list, list, 4, Bottom)) << "between 4 and 5 lies inside the block 3-4";
    EXPECT_EQ(lib.log, QStringList {}) << "nothing was written";
}

TEST_F(LibraryListTest, ReplaceOntoProtectedSlotsIsRefusedAndTooManyRowsAsks)
{
    TestLibrary lib;
    fillSlots(lib, 10);
    lib.protectedSlots.insert(7);
    auto* list = makeList(lib, 10);
    window->show();
    select(list, {1, 2, 3});
    // Three rows from 6 on would fill 6, 7 and 8, and one protected target is enough to refuse
    // them all.
    EXPECT_FALSE(dragAndDrop(list, list, 6, Middle));
    EXPECT_EQ(dialogs.informed, QStringList {QStringLiteral("(7) Is Protected")});
    prefs.SetPref(CListWidge_qarn3::kPrefConfirmStore, true);
    dialogs.buttonAnswer = 1; // No
    // From row 8 the targets would be 8, 9 and 10, but the list ends at 9.
    EXPECT_FALSE(dragAndDrop(list, list, 8, Middle));
    EXPECT_EQ(dialogs.asked, QStringList {QStringLiteral("Too many rows are selected. \nStore anyway?")});
    dialogs.asked.clear();
    select(list, {1});
    EXPECT_FALSE(dragAndDrop(list, list, 5, Middle));
    EXPECT_EQ(dialogs.asked, QStringList {QStringLiteral("Store to Scene Memory #005?")});
    EXPECT_EQ(lib.entries.value(5), QByteArray("slot 5"));
}

TEST_F(LibraryListTest, DragDataCutShortOrNotOursChangesNothing)
{
    TestLibrary lib;
    fillSlots(lib, 6);
    // The length is given, so all six bytes are taken: 0xFF, 0x01 and "real".
    lib.entries[1] = QByteArray("\xFF\x01real", 6); // stored data that starts with 0xFF
    auto* list = makeList(lib, 6);
    window->show();
    select(list, {1});
    bool copy = false;
    std::unique_ptr<QMimeData> data(list->dragDataForSelection(&copy));
    const QByteArray good = data->data(list->dragFormat());
    // Sends raw bytes through both the move and the drop, under the list's own format name, so
    // only the contents can cause a refusal.
    auto dropBytes = [&](const QByteArray& bytes) {
        QMimeData m;
        m.setData(list->dragFormat(), bytes);
        if (!list->dragMoveTo(&m, at(list, 4, Middle), Qt::CopyAction, list))
            return false;
        return list->dropData(&m, list);
    };
    EXPECT_FALSE(dropBytes(good.left(good.size() - 2))) << "a record that runs past the end";
    // Two further bytes look like the start of another record, but they are too few for its
    // length.
    EXPECT_FALSE(dropBytes(good + QByteArray(2, '\0'))) << "a cut-off length";
    QByteArray foreign = good;
    // The record ends with the six data bytes, so the byte before them is seventh from the end.
    foreign[good.size() - 7] = 'X'; // the kind byte of the slot record
    EXPECT_FALSE(dropBytes(foreign));
    QByteArray unknownRow = good;
    unknownRow[4] = char(unknownRow[4] ^ 0x55); // an identity that names no row
    EXPECT_FALSE(dropBytes(unknownRow));
    EXPECT_EQ(lib.entries.value(4), QByteArray("slot 4"));
    EXPECT_FALSE(list->dropData(data.get(), nullptr)) << "a drop from outside the program";
    // The unchanged bytes are accepted by the same helper, which shows that the refusals above
    // came from the damage.
    EXPECT_TRUE(dropBytes(good));
    EXPECT_EQ(lib.entries.value(4), QByteArray("\xFF\x01real", 6)) << "the 0xFF record is data, not a clear";
}

// Both lists show the same library, so a drag from one to the other moves slots within it.
TEST_F(LibraryListTest, PairedListsMirrorSelectionAndAcceptEachOtherForInsertions)
{
    TestLibrary lib;
    fillSlots(lib, 6);
    auto* left = makeList<CPairedListWidge_qarn3>(lib, 6);
    auto* right = makeList<CPairedListWidge_qarn3>(lib, 6);
    right->move(220, 0);
    window->resize(500, 300);
    window->show();
    // One call links both sides, as the partner of right shows.
    left->setPair(right);
    ASSERT_EQ(right->partner(), left);
    left->row(2)->setSelected(true);
    EXPECT_TRUE(left->row(2)->isSelected());
    EXPECT_EQ(right->pairedRow(right->row(2)), left->row(2));
    EXPECT_TRUE(right->row(2)->isSelected());
    EXPECT_TRUE(left->isAllowInsert(Qt::MoveAction, right, left->row(3)));
    // The mirrored row 2 must be given up here, leaving a single selected row to drag.
    select(right, {1});
    EXPECT_TRUE(right->row(1)->isSelected());
    EXPECT_EQ(right->selectedRows().size(), 1);
    ASSERT_TRUE(dragAndDrop(right, left, 4, Bottom));
    // Slot 1 goes between 4 and 5: slots 2, 3 and 4 move up by one, and it lands on 4.
    EXPECT_EQ(slotData(lib, 0, 5), QByteArray("slot 0|slot 2|slot 3|slot 4|slot 1|slot 5|"));
}
