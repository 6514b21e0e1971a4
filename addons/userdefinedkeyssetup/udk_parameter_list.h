#pragma once
// ParameterList: the choice of one user-defined key's function, first and
// second parameter, in three lists filled from the function table for the
// console model. Selecting a function fills the first-parameter list and
// selects its first entry, which fills the second-parameter list; a list
// without entries is hidden with its label. The dialog writes nothing: its
// caller reads function(), parameter1() and parameter2() after OK.

#include "addons/userdefinedkeyssetup/udk_param_name_table.h"

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QTreeWidgetItem>

class QLabel;
class QTreeWidget;

// One shown entry: its position among its table siblings and its value.
class ParameterListViewItem : public QTreeWidgetItem {
public:
    ParameterListViewItem(QTreeWidget* list, const QString& text, int index, int value);
    int index() const { return m_index; }
    int value() const { return m_value; }
    // The image of the column while the item is selected (replaces an earlier one).
    void setSelectedPixmap(int column, const QPixmap& pixmap);
    QPixmap selectedPixmap(int column) const { return m_selected.value(column); }

private:
    int m_index, m_value;
    QHash<int, QPixmap> m_selected;
};

// Fills a list with the visited entries that apply to the console model.
class AddListViewItem : public ParamNameTable::ItemVisitor {
public:
    AddListViewItem(QTreeWidget* list, int consoleModel);
    void visit(const ParamNameTable::Item& item) override;

private:
    QTreeWidget* m_list;
    int m_model;
    int m_counter = 0;
};

class ParameterList : public QDialog {
    Q_OBJECT
public:
    explicit ParameterList(QWidget* parent, const ParamNameTable& table = ParamNameTable::instance());

    // Shows key keyIndex (0-11) with its values selected, for the console model.
    virtual void setup(int consoleModel, int keyIndex, int function, int param1, int param2);
    int function() const;
    int parameter1() const;
    int parameter2() const;
    QTreeWidget* list(int n) const { return m_lists[n]; }

public slots:
    virtual void languageChange();
    virtual void listFunctionSelectionChanged(QTreeWidgetItem* item);
    virtual void listParameter1SelectionChanged(QTreeWidgetItem* item);

private:
    static int selectedValue(const QTreeWidget* list);
    static void select(QTreeWidget* list, int value);
    const ParamNameTable::Item* functionEntry() const;

    const ParamNameTable& m_table;
    QHash<QString, QWidget*> m_controls;
    QTreeWidget* m_lists[3] = {};
    QLabel* m_labels[3] = {};
    int m_model = 0;
};
