#pragma once
// addons/shared/library/: the library and scene lists (cells, rows, layouts, entries, unsaved library files).
//
// The rows of the library lists: one entry of one library, on the console's
// own library or in the library file's buffer (the file side). A row keeps no
// entry data of its own: every operation looks up the entry's property object
// (NSLibraryList::entryLookup) and reads or writes its lib_* properties. What
// a row shows column by column is held in its cells; which cells a row of
// which library gets is the layout table (sh_lib_layouts.h).
//
// CLibTemplateListItem is the row of a console list and routes clicks to its
// cells; CLibTemplateFileListItem is the row of a file list. A file row knows
// the library file document it belongs to and marks it modified after every
// data write and every cell action. LibraryListFiller makes the rows of a
// console list.

#include <QMap>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include "platform/memapi/memapi_types.h"
#include "widgets/controls/librarylist/wdg_list_item.h"

class CBaseListItemElem;
class CListWidge_qarn3;
class IMemAPI;
namespace NS_Utilities {
class TDocuSaveLoad_qarn3;
}

class CBaseListItem : public CListWidgeItem_qarn3 {
public:
    CBaseListItem(int number, CListWidge_qarn3* list, IMemAPI* model);
    ~CBaseListItem() override;

    // ---- the row contract of the list ----
    int entryNumber() const override;
    void setSecondCellValue(int value) override;
    QString cellText(int column, int sub) const override;
    QPixmap cellPixmap(int column, bool selected) const override;
    bool readLibBuffer(QByteArray& data) const override;
    void writeLibBuffer(const QByteArray& data) override;
    bool isTextCell(int column, int sub) const override;
    void setCellSelection(int column, int value, int sub) override;
    void setCellText(int column, const QString& text) override;
    QString storeEntry() override;
    QString recallEntry() override;
    QString clearEntry() override;
    void undoEntry() override;
    QString toggleProtect() override;
    bool isReadOnly() const override;
    bool isProtected() const override;
    bool isEntryValid() const override;
    bool hasEntryUndo() const override;
    IMemAPI* memAPI() const override { return m_model; }
    void clearEntryUndo() override;
    QString libraryName() const override;
    // White while the entry holds data, else the normal text colour.
    QColor unselectedTextColour() const override;

    // ---- the row's own operations ----
    // Gives the row its entry and builds its cells.
    virtual void setupEntry(int entry) = 0;
    // Set the entry number; the last (first) entry number of the library, 0
    // when the library has no entry objects.
    virtual int lastEntry(int entry);
    virtual int firstEntry(int entry);
    int lastPresetEntry(int entry);
    // A scene number reported by a cell of an event row (-1: none).
    virtual void sceneNumberChanged(int scene) { }

    // The entry's property object, looked up again (null when there is none).
    QObject* element() const;
    // Sets the entry number (-1 also drops the object) and looks the entry up.
    void setEntry(int entry);
    int entry() const { return m_entry; }
    void setLibrary(int library) { m_library = library; }
    int library() const { return m_library; }
    void setFileSide(bool file) { m_fileSide = file; }
    bool fileSide() const { return m_fileSide; }
    // Takes the cell (the one held before for the column is deleted).
    void setCell(int column, CBaseListItemElem* cell);
    CBaseListItemElem* cell(int column) const { return m_cells.value(column); }
    int cellCount() const { return int(m_cells.size()); }
    // A property of the entry object (invalid without object); writes are
    // skipped without object.
    QVariant entryProperty(const char* name) const;
    bool setEntryProperty(const char* name, const QVariant& value);

    // The library titles ("Scene Memory", "Dynamics Library", ...).
    static QString libraryTitle(int library);

    // Orders rows by entry number, whatever column is sorted.
    bool operator<(const QTreeWidgetItem& other) const override;

protected:
    IMemAPI* m_model;
    int m_entry = -1;
    QMap<int, CBaseListItemElem*> m_cells;
    bool m_fileSide = false;
    int m_library = -1;
    mutable QObject* m_object = nullptr;
    mutable TMemLibCounts_qarn3 m_counts;
    QPixmap m_emptyImage;
    QString m_emptyText;
};

class CLibTemplateListItem : public CBaseListItem {
public:
    CLibTemplateListItem(int number, CListWidge_qarn3* list, IMemAPI* model, bool dragEnabled);

    void setupEntry(int entry) override;
    void writeLibBuffer(const QByteArray& data) override;
    void setCellText(int column, const QString& text) override;
    void setCellSelection(int column, int value, int sub) override;
    bool cellClicked(int column, const QPoint& screenPos) override { return routeClick(column, screenPos, false); }
    bool cellDoubleClicked(int column, const QPoint& screenPos) override { return routeClick(column, screenPos, true); }

    // File rows have cells of their own (no protect column but for scenes).
    virtual bool fileRow() const { return false; }
    // The library file the row belongs to (null: a console row).
    void setLibraryFile(NS_Utilities::TDocuSaveLoad_qarn3* file) { m_file = file; }
    NS_Utilities::TDocuSaveLoad_qarn3* libraryFile() const { return m_file; }
    // Marks the row's library file modified (nothing for a console row).
    void markFileModified();

    // The real column a click at x (viewport) in the visible column reaches.
    int targetColumn(int column, int x) const;

private:
    bool routeClick(int column, const QPoint& screenPos, bool doubleClick);
    NS_Utilities::TDocuSaveLoad_qarn3* m_file = nullptr;
};

class CLibTemplateFileListItem : public CLibTemplateListItem {
public:
    using CLibTemplateListItem::CLibTemplateListItem;
    bool fileRow() const override { return true; }
};

// Fills a console list with a row per entry of a library, first to last.
class LibraryListFiller {
public:
    void fill(int library);

    IMemAPI* model = nullptr;
    CListWidge_qarn3* list = nullptr;
};
