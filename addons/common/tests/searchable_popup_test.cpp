// The searchable popup over the real model: the flat numbering of its cells,
// the search, clearing and writing a patch, and its notifiers.

#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/common/tests/addon_fixture.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"

using namespace NSPatchCommon;

// The model calls below are addressed with the NSPatchCommon constants, so these checks stop the
// build as soon as one of them drifts from the ElemIdx value of the same name.
static_assert(int(kPatchOutSlotOutSrc) == int(ElemIdx::kPatchOutSlotOutSrc));
static_assert(int(kPatchOutOmniOutSrc) == int(ElemIdx::kPatchOutOmniOutSrc));
static_assert(int(kPatchInInput) == int(ElemIdx::kPatchInInput));
static_assert(int(kPatchInInsertStereo) == int(ElemIdx::kPatchInInsertStereo));
static_assert(int(kPatchOutRackSrc) == int(ElemIdx::kPatchOutRackSrc));
static_assert(int(kRackMount) == int(ElemIdx::kRackMount));

// Pairs a popup of 57 entries, "none" and 1 to 56, with a searcher over 56 cells, so entry n
// stands for cell n - 1 and entry 0 for no cell. The searcher gets no model here; a test that
// needs one calls setMemAPI itself, mostly after placing its patches.
class SearchablePopupTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        popup = std::make_unique<CPopup_qarn3>(nullptr, "outPatch");
        QStringList labels {QStringLiteral("none")};
        for (int i = 1; i <= 56; ++i)
            labels << QString::number(i);
        popup->setLabels(labels.join(QLatin1Char(';')));
        search = std::make_unique<CSearchablePopup>();
        search->setPopup(popup.get(), false);
        // Omni outs 1-8 (element 149, channels 0-7), then the slot outs of
        // slots 0-2 (element 150, 16 parameters each).
        search->addSectionFromRow(kPatchOutOmniOutSrc, 0, 1, 8, 0, QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), 1);
        search->addSection(kPatchOutSlotOutSrc, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), 1);
        // Both sections carry offset 1, so a search for 4 matches cells that hold 5. That is why
        // the tests store 5 where they want a hit.
        search->setSearchValue(4);
        // All 56 cells start at zero, so the hits a test finds are the ones it placed itself.
        for (int ch = 0; ch < 8; ++ch)
            set(kPatchOutOmniOutSrc, 0, short(ch), 0);
        for (int row = 0; row < 3; ++row)
            for (int p = 0; p < 16; ++p)
                set(kPatchOutSlotOutSrc, short(p), short(row), 0);
    }
    void TearDown() override
    {
        // The searcher was given the popup as a raw pointer, so it goes first and the popup after
        // it.
        search.reset();
        popup.reset();
        AddOnFixture::TearDown();
    }
    std::unique_ptr<CPopup_qarn3> popup;
    std::unique_ptr<CSearchablePopup> search;
};

TEST_F(SearchablePopupTest, CellsAreNumberedFlatAcrossTheSectionsInTheirOrder)
{
    EXPECT_EQ(search->cellCount(), 8 + 48);
    // The cases sit on both sides of each boundary. In the slot section the parameter runs
    // fastest: cell 23 is 8 + 0 * 16 + 15, the last output of row 0, and cell 24 is 8 + 1 * 16 +
    // 0, the first of row 1.
    struct Case {
        int flat, element, parameter, row;
    } cases[] = {
        {0, kPatchOutOmniOutSrc, 0, 0},   {7, kPatchOutOmniOutSrc, 0, 7},  {8, kPatchOutSlotOutSrc, 0, 0},
        {23, kPatchOutSlotOutSrc, 15, 0}, {24, kPatchOutSlotOutSrc, 0, 1}, {55, kPatchOutSlotOutSrc, 15, 2},
    };
    for (const Case& c : cases) {
        const auto cell = search->cellAt(c.flat);
        ASSERT_TRUE(cell) << c.flat;
        EXPECT_EQ(cell->element, c.element) << c.flat;
        EXPECT_EQ(cell->parameter, c.parameter) << c.flat;
        EXPECT_EQ(cell->row, c.row) << c.flat;
    }
    // Valid cells run from 0 to 55; the first number outside at either end gives an empty result
    // instead of a cell.
    EXPECT_FALSE(search->cellAt(56));
    EXPECT_FALSE(search->cellAt(-1));
}

TEST_F(SearchablePopupTest, ShowsTheFirstHitAndPickingAnotherClearsEveryHitAndWritesOnlyThePick)
{
    search->setMemAPI(model.get());
    set(kPatchOutOmniOutSrc, 0, 6, 5); // value 4 + offset 1
    set(kPatchOutSlotOutSrc, 3, 1, 5);
    // Two cells hold 5: omni channel 6 is cell 6, and slot row 1, parameter 3 is cell 8 + 16 + 3 =
    // 27. The lower cell wins, and its entry is one higher.
    search->selectValue(4);
    EXPECT_EQ(popup->currentSelection(), 7) << "omni out 7 is cell 6, entry 7";
    EXPECT_TRUE(model->writes().isEmpty()) << "a selection made by the search writes nothing";

    model->clearWrites();
    search->setValue(10); // cell 9: slot 0, output 2
    QList<RecordingMemAPI::Write> w = model->writes();
    // The order matters as much as the values: the two old hits are zeroed in cell order, then the
    // pick is written. The lower bound leaves room for further writes, which the test does not
    // look at.
    ASSERT_GE(w.size(), 3);
    EXPECT_EQ(w[0].element, kPatchOutOmniOutSrc);
    EXPECT_EQ(w[0].channel, 6);
    EXPECT_EQ(w[0].value, 0);
    EXPECT_EQ(w[1].element, kPatchOutSlotOutSrc);
    EXPECT_EQ(w[1].parameter, 3);
    EXPECT_EQ(w[1].channel, 1);
    EXPECT_EQ(w[1].value, 0);
    EXPECT_EQ(w[2].element, kPatchOutSlotOutSrc);
    EXPECT_EQ(w[2].parameter, 1);
    EXPECT_EQ(w[2].channel, 0);
    // The pick is cell 10 - 1 = 9, which is 9 - 8 = 1 within the slot section, and it receives the
    // search value 4 plus offset 1.
    EXPECT_EQ(w[2].value, 5);
    EXPECT_EQ(w[2].mask, model->MAPI_allClientsMask());
    EXPECT_EQ(w[2].send, 1);
    EXPECT_EQ(popup->currentSelection(), 10);
}

TEST_F(SearchablePopupTest, EntryZeroClearsAndAnEntryPastTheLastCellChangesNothing)
{
    search->setMemAPI(model.get());
    set(kPatchOutOmniOutSrc, 0, 2, 5);
    model->clearWrites();
    // Entry 57 would be cell 56, which does not exist. It has to be turned down before the
    // clearing step, or the patch on channel 2 would be lost with nothing written in its place.
    search->setValue(57); // one past the last cell
    EXPECT_TRUE(model->writes().isEmpty()) << "the channel keeps its patch";
    EXPECT_EQ(get(kPatchOutOmniOutSrc, 0, 2), 5);

    // Entry 0 runs the clearing step without a pick, so the single hit leads to exactly one write.
    search->setValue(0);
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].channel, 2);
    EXPECT_EQ(model->writes()[0].value, 0);
}

TEST_F(SearchablePopupTest, WithoutAModelNothingIsFoundOrWritten)
{
    set(kPatchOutOmniOutSrc, 0, 0, 5);
    // This test leaves out setMemAPI. The hit in cell 0 would show as entry 1 if the searcher
    // could read it, so entry 0 proves that no search took place.
    search->selectValue(4);
    EXPECT_EQ(popup->currentSelection(), 0);
    search->setValue(3);
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(SearchablePopupTest, ThresholdSwitchesToTheAlternativeOffset)
{
    CSearchablePopup::Section s {kPatchOutSlotOutSrc, 0, 16, 3, QString(), 1, 48, 2, 0};
    // Offset 1 holds below the threshold 48 and offset 2 from the threshold on: 47 + 1 = 48, but
    // 48 + 2 = 50. The threshold itself belongs to the alternative.
    EXPECT_EQ(47 + CSearchablePopup::offsetFor(s, 47), 48);
    EXPECT_EQ(48 + CSearchablePopup::offsetFor(s, 48), 50);
}

TEST_F(SearchablePopupTest, OneNotifierPerCellAddressedByRowAndColumn)
{
    // A searcher of its own with no popup set, which shows that sections and notifiers work
    // without one. Notifier numbers follow the cells: 47 is 2 * 16 + 15, so row 2 and parameter
    // 15, and 17 is 1 * 16 + 1.
    CSearchablePopup cells;
    cells.addSection(kPatchOutSlotOutSrc, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"));
    cells.setMemAPI(model.get());
    ASSERT_EQ(cells.notifierCount(), 48);
    EXPECT_EQ(cells.notifier(0)->boundChannel(), 0);
    EXPECT_EQ(cells.notifier(0)->boundElement(), kPatchOutSlotOutSrc);
    EXPECT_EQ(cells.notifier(47)->boundChannel(), 2);
    EXPECT_EQ(cells.notifier(47)->boundParameter(), 15);
    EXPECT_EQ(cells.notifier(17)->boundParameter(), 1);
}

TEST_F(SearchablePopupTest, AttachingSearchesTheCellsOnceNotOncePerCell)
{
    set(kPatchOutSlotOutSrc, 0, 2, 5);
    // The count starts after the patch is placed, so it covers the attaching alone.
    model->clearReads();
    search->setMemAPI(model.get());
    // The slot outs: 48 cells, each read once by the one search (the
    // notifiers' own first reports aside), not once per new notifier.
    EXPECT_LE(model->readsOf(kPatchOutSlotOutSrc), 2 * 48);
    // Row 2, parameter 0 is cell 40 and so entry 41. The hit lies in the last row, where a search
    // made before all cells were attached could miss it.
    EXPECT_EQ(popup->currentSelection(), 8 + 32 + 1) << "the search ran after the last notifier";
}

TEST_F(SearchablePopupTest, PopupsOverTheSameCellsShareTheirNotifiersAndEachFollowsAChange)
{
    // Declared before the searcher that points to it, so it is destroyed after that searcher when
    // the test ends.
    CPopup_qarn3 otherPopup(nullptr, "outPatch2");
    otherPopup.setLabels(popup->labels());
    auto other = std::make_unique<CSearchablePopup>();
    other->setPopup(&otherPopup, false);
    other->addSectionFromRow(kPatchOutOmniOutSrc, 0, 1, 8, 0, QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"), 1);
    other->addSection(kPatchOutSlotOutSrc, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"), 1);
    other->setSearchValue(5);
    search->setMemAPI(model.get());
    other->setMemAPI(model.get());
    ASSERT_EQ(other->notifierCount(), 8 + 48);
    EXPECT_EQ(other->notifier(0), search->notifier(0)) << "one notifier per cell for both";
    // The two searchers look for different values in the same cells: 5 now lies in cell 9 for the
    // first, 6 in cell 3 for the other. Each popup has to pick out its own change.
    model->MAPI_setValue(kPatchOutSlotOutSrc, 1, 0, 5, MAPI_ALL_CLIENTS, 0); // value 4 + offset 1
    model->MAPI_setValue(kPatchOutOmniOutSrc, 0, 3, 6, MAPI_ALL_CLIENTS, 0); // value 5 + offset 1
    deliver();
    EXPECT_EQ(popup->currentSelection(), 8 + 1 + 1);
    EXPECT_EQ(otherPopup.currentSelection(), 3 + 1);
    // The other keeps the notifiers when the first goes.
    search.reset();
    // The old hit in cell 3 is cleared because the lowest cell wins; left in place it would hide
    // the new hit in cell 8 + 32 + 2 = 42, which is entry 43.
    model->MAPI_setValue(kPatchOutOmniOutSrc, 0, 3, 0, MAPI_ALL_CLIENTS, 0);
    model->MAPI_setValue(kPatchOutSlotOutSrc, 2, 2, 6, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_EQ(otherPopup.currentSelection(), 8 + 32 + 2 + 1);
}

TEST_F(SearchablePopupTest, FollowsAChangeMadeElsewhere)
{
    search->setMemAPI(model.get());
    deliver();
    // With no hit the popup rests on entry 0, so the later move to entry 41 can only come from the
    // change in the model.
    EXPECT_EQ(popup->currentSelection(), 0);
    model->MAPI_setValue(kPatchOutSlotOutSrc, 0, 2, 5, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_EQ(popup->currentSelection(), 8 + 32 + 1);
}
