/*
 * Keeps a library in plain maps and sets and lets list rows read and change it. Every SlotRow
 * looks its data up by number in the shared TestLibrary, so rows of two lists over one library
 * show the same slots. Operations return an empty string on success or an error text, and many of
 * them leave a line in the log for the tests to check.
 */
#pragma once
// A small library of the tests' own and its rows: they implement the row
// contract of the library list as the library windows do (slot data,
// protection, read-only entries, one undo per slot).

#include <QMap>
#include <QSet>
#include <QStringList>

#include "widgets/controls/librarylist/wdg_list_item.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

// A slot is empty when entries has no key for it; a key with empty data still counts as a valid
// entry.
struct TestLibrary {
    QMap<int, QByteArray> entries;
    QSet<int> protectedSlots, readOnly;
    QMap<int, QByteArray> undo; // previous data of a slot ("" = it was empty)
    // Slot numbers with the message the operation is to fail with; a number that is not listed
    // succeeds.
    QMap<int, QString> storeErrors, clearErrors, protectErrors;
    QStringList log;
};

class SlotRow : public CListWidgeItem_qarn3 {
public:
    SlotRow(int number, CListWidge_qarn3* list, TestLibrary* lib, IMemAPI* model)
        : CListWidgeItem_qarn3(number, list), m_lib(lib), m_model(model)
    {
    }
    int entryNumber() const override { return number(); }
    void setSecondCellValue(int) override { }
    // Column 0 the number, the last column the title, the ones between the
    // protection and read-only marks.
    QString cellText(int realColumn, int) const override
    {
        if (realColumn == 0)
            return QString::asprintf("#%03d", number());
        const int last = list() ? list()->getRealColumn(list()->columnCount() - 1, 0) : 1;
        // Tested before column 1, because in a list of two plain columns the last one is column 1
        // and must show the title, not the protection mark.
        if (realColumn == last)
            return QString::fromLatin1(m_lib->entries.value(number()));
        if (realColumn == 1)
            return isProtected() ? QStringLiteral("P") : QString();
        return isReadOnly() ? QStringLiteral("R") : QString();
    }
    QPixmap cellPixmap(int, bool) const override { return {}; }
    bool readLibBuffer(QByteArray& data) const override
    {
        // An empty slot returns false and leaves data untouched, so the caller can tell it from a
        // slot with empty data.
        if (!m_lib->entries.contains(number()))
            return false;
        data = m_lib->entries.value(number());
        return true;
    }
    void writeLibBuffer(const QByteArray& data) override
    {
        m_lib->entries[number()] = data;
        // Lets a test show that a refused drop wrote nothing.
        m_lib->log << QStringLiteral("write %1").arg(number());
    }
    bool isTextCell(int, int) const override { return true; }
    void setCellSelection(int column, int index, int extra) override
    {
        m_lib->log << QStringLiteral("select %1 %2 %3 %4").arg(number()).arg(column).arg(index).arg(extra);
    }
    // The column is ignored, and neither the log nor the undo data notes the change.
    void setCellText(int, const QString& text) override { m_lib->entries[number()] = text.toLatin1(); }
    QString storeEntry() override
    {
        // The error is returned before anything changes, so the slot keeps its data and its undo
        // state.
        if (m_lib->storeErrors.contains(number()))
            return m_lib->storeErrors.value(number());
        // Must come before the overwrite, or the undo data would be the new contents.
        m_lib->undo[number()] = m_lib->entries.value(number());
        m_lib->entries[number()] = "stored";
        m_lib->log << QStringLiteral("store %1").arg(number());
        return {};
    }
    QString recallEntry() override
    {
        m_lib->log << QStringLiteral("recall %1").arg(number());
        return {};
    }
    QString clearEntry() override
    {
        if (m_lib->clearErrors.contains(number()))
            return m_lib->clearErrors.value(number());
        m_lib->entries.remove(number());
        m_lib->log << QStringLiteral("clear %1").arg(number());
        return {};
    }
    void undoEntry() override
    {
        if (!m_lib->undo.contains(number()))
            return;
        // take removes the undo data as it is used, so a second undo does nothing.
        m_lib->entries[number()] = m_lib->undo.take(number());
    }
    QString toggleProtect() override
    {
        if (m_lib->protectErrors.contains(number()))
            return m_lib->protectErrors.value(number());
        if (m_lib->protectedSlots.contains(number()))
            m_lib->protectedSlots.remove(number());
        else
            m_lib->protectedSlots.insert(number());
        return {};
    }
    bool isReadOnly() const override { return m_lib->readOnly.contains(number()); }
    bool isProtected() const override { return m_lib->protectedSlots.contains(number()); }
    bool isEntryValid() const override { return m_lib->entries.contains(number()); }
    bool hasEntryUndo() const override { return m_lib->undo.contains(number()); }
    IMemAPI* memAPI() const override { return m_model; }
    void clearEntryUndo() override { m_lib->undo.remove(number()); }
    QString libraryName() const override { return QStringLiteral("Scene Memory"); }

private:
    // Neither pointer is owned by the row.
    TestLibrary* m_lib;
    IMemAPI* m_model;
};
