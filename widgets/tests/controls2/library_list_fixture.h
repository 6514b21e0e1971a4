/*
 * Builds library lists inside the fixture's window and drives them without a mouse. SetUp hands
 * the test preferences to the model, makeList fills a list with rows over a TestLibrary, and
 * dragAndDrop makes the drag data, move and drop calls in turn, with at() supplying the drop
 * point.
 */
#pragma once
// A library list over a small library of the test's own (library_slots.h),
// over the real model's preferences.

#include <QMap>
#include <QMimeData>
#include <QSet>

#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/librarylist/wdg_paired_list.h"
#include "widgets/tests/controls2/library_slots.h"
#include "widgets/tests/controls/widget_fixture.h"

class LibraryListTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        model->MAPI_associate(nullptr, &prefs, 0, nullptr);
    }
    void TearDown() override
    {
        model->MAPI_associate(nullptr, nullptr, 0, nullptr);
        WidgetFixture::TearDown();
    }
    // A list of entries 0..count-1 in order, each holding "slot <n>" unless empty.
    template <class List = CListWidge_qarn3> List* makeList(TestLibrary& lib, int count, int contentType = 7)
    {
        auto* list = new List(window.get(), "list");
        list->setContentType(contentType);
        list->setColSizes(QStringLiteral("40;120"));
        list->setColTitles(QStringLiteral("#;Title"));
        // insertItem puts each row at the top, so counting down leaves entry 0 in row 0.
        for (int n = count - 1; n >= 0; --n)
            list->insertItem(new SlotRow(n, list, &lib, model.get()));
        list->setGeometry(0, 0, 200, 24 * count + 40);
        return list;
    }
    void fillSlots(TestLibrary& lib, int count)
    {
        for (int n = 0; n < count; ++n)
            lib.entries[n] = QStringLiteral("slot %1").arg(n).toLatin1();
    }
    void select(CListWidge_qarn3* list, std::initializer_list<int> rows)
    {
        // Clearing first makes selecting the same rows again count as a new selection.
        list->clearSelection();
        for (int r : rows)
            list->row(r)->setSelected(true);
    }
    enum Band { Top, Middle, Bottom };
    // Top and Bottom lie one pixel inside the row's edges, where a drop inserts between rows;
    // Middle replaces the row.
    QPoint at(CListWidge_qarn3* list, int row, Band band)
    {
        const QRect r = list->visualItemRect(list->row(row));
        return {r.center().x(), band == Top ? r.top() + 1 : band == Bottom ? r.bottom() - 1 : r.center().y()};
    }
    // Drags the selection of from and drops it at (row, band) of to.
    bool dragAndDrop(CListWidge_qarn3* from, CListWidge_qarn3* to, int row, Band band,
                     Qt::DropAction action = Qt::MoveAction)
    {
        bool copy = false;
        std::unique_ptr<QMimeData> data(from->dragDataForSelection(&copy));
        if (!data)
            return false;
        // dropData gets no position, so dragMoveTo has to run first and mark the target.
        if (!to->dragMoveTo(data.get(), at(to, row, band), action, from))
            return false;
        return to->dropData(data.get(), from);
    }
};
