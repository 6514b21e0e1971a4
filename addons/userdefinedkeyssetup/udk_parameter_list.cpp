/*
 * Builds a modal dialog whose three lists depend on one another in order. Making a function
 * current finds its table entry, refills the second list and selects the first row there, and that
 * selection refills the third list in the same way. Rows carry the position of their entry among
 * its table siblings, which leads back to the table, and a separate value, which callers pass in
 * and read out. setup() relies on this chain and has to select from the first list to the third.
 */
#include "addons/userdefinedkeyssetup/udk_parameter_list.h"

#include "addons/shared/form/sh_form_builder.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_onoff_button.h"

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace {

constexpr int kImageRole = Qt::UserRole + 1;
constexpr QColor kRowColour(51, 51, 51);

// Rows drawn as the console lists them: dark rows, the selected one
// highlighted; an image in place of the text where the entry has one.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Both casts rest on how the lists are set up: the delegate's parent is the list it
        // serves, and AddListViewItem creates the rows as ParameterListViewItem.
        const auto* list = static_cast<const QTreeWidget*>(parent());
        const auto* item = static_cast<const ParameterListViewItem*>(list->itemFromIndex(index));
        const bool selected = option.state & QStyle::State_Selected;
        const QRect r = option.rect;
        // The fill stops one pixel short, so the list's grey base shows as a line between rows: a
        // row 20 pixels high is filled for 19.
        const int h = r.height() - 1;
        p->fillRect(QRect(r.x(), r.y(), r.width(), h), selected ? option.palette.highlight().color() : kRowColour);
        QPixmap image = index.data(kImageRole).value<QPixmap>();
        if (selected && item && !item->selectedPixmap(index.column()).isNull())
            image = item->selectedPixmap(index.column());
        if (!image.isNull()) {
            p->drawPixmap(r.x() + 4, r.y() + (h - image.height()) / 2, image);
            return;
        }
        p->setPen(QPen(selected ? option.palette.highlightedText().color() : option.palette.text().color(), 0));
        p->setFont(option.font);
        p->drawText(QRect(r.x() + 4, r.y(), r.width(), h), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The margin counts above and below: 4 makes a row 8 pixels higher, 5 makes it 10 higher,
        // and 0 keeps the standard height.
        return QStyledItemDelegate::sizeHint(option, index) + QSize(0, m_margin * 2);
    }
    int m_margin = 4;
};

// The selection can be changed but not removed with the mouse.
class ListViewEventFilter : public QObject {
public:
    ListViewEventFilter(QTreeWidget* list) : QObject(list), m_list(list) { }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            // Returning true stops the press before the view sees it, so neither the right button
            // nor a click below the last row touches the selection. The filter sits on the
            // viewport, whose coordinates itemAt() expects.
            return m->button() == Qt::RightButton || !m_list->itemAt(m->position().toPoint());
        }
        if (e->type() == QEvent::MouseButtonRelease)
            return static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
        return false;
    }

private:
    QTreeWidget* m_list;
};

QPalette listPalette(QPalette p)
{
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Text, Qt::white);
        p.setColor(g, QPalette::BrightText, Qt::white);
        p.setColor(g, QPalette::Base, QColor(102, 102, 102));
        p.setColor(g, QPalette::Window, QColor(102, 102, 102));
        p.setColor(g, QPalette::WindowText, QColor(102, 102, 102));
        p.setColor(g, QPalette::Highlight, QColor(10, 36, 106));
        p.setColor(g, QPalette::HighlightedText, QColor(0, 255, 255));
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    return p;
}

} // namespace

ParameterListViewItem::ParameterListViewItem(QTreeWidget* list, const QString& text, int index, int value)
    : QTreeWidgetItem(list, QStringList {text}), m_index(index), m_value(value)
{
}

void ParameterListViewItem::setSelectedPixmap(int column, const QPixmap& pixmap) { m_selected.insert(column, pixmap); }

// Constructing the visitor empties the list, so a new one is needed for each fill; its counter
// then starts at 0 together with the list.
AddListViewItem::AddListViewItem(QTreeWidget* list, int consoleModel) : m_list(list), m_model(consoleModel)
{
    m_list->clear();
}

// The counter also advances over entries the model does not have, so index() is the position in
// the table and not the row in the list. If the second of three entries is skipped, the rows get
// indexes 0 and 2. An entry whose own value is -1 takes its index as value, here 2 for the last
// row.
void AddListViewItem::visit(const ParamNameTable::Item& entry)
{
    if (entry.modelMask() & ParamNameTable::modelBit(m_model)) {
        auto* item =
            new ParameterListViewItem(m_list, entry.name(), m_counter, entry.value() == -1 ? m_counter : entry.value());
        if (!entry.pixmapName().isEmpty())
            item->setData(0, kImageRole, NS_Utilities::loadPixmap(entry.pixmapName()));
        if (!entry.selectedPixmapName().isEmpty())
            item->setSelectedPixmap(0, NS_Utilities::loadPixmap(entry.selectedPixmapName()));
    }
    ++m_counter;
}

ParameterList::ParameterList(QWidget* parent, const ParamNameTable& table) : QDialog(parent), m_table(table)
{
    setObjectName(QStringLiteral("ParameterList"));
    setModal(true);
    setFixedSize(640, 572);
    QPalette p = palette();
    p.setColor(QPalette::Window, kRowColour);
    setPalette(p);
    setAutoFillBackground(true);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/udk_parameter_list.tsv"));
    for (const QString& e : form.errors)
        qWarning("ParameterList: %s", qPrintable(e));
    m_controls = form.controls;
    const char* lists[] = {"listFunction", "listParameter1", "listParameter2"};
    const char* labels[] = {"labelFunction", "labelParameter1", "labelParameter2"};
    const int margins[] = {4, 0, 5};
    for (int n = 0; n < 3; ++n) {
        m_lists[n] = qobject_cast<QTreeWidget*>(m_controls.value(QLatin1String(lists[n])));
        m_labels[n] = qobject_cast<QLabel*>(m_controls.value(QLatin1String(labels[n])));
        QTreeWidget* l = m_lists[n];
        if (!l)
            continue;
        l->setHeaderHidden(true);
        l->setRootIsDecorated(false);
        l->setIndentation(0);
        l->setSortingEnabled(false);
        l->setFrameShape(QFrame::NoFrame);
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setAutoScroll(n != 0);
        l->header()->setStretchLastSection(true);
        l->setPalette(listPalette(l->palette()));
        auto* delegate = new TRowDelegate(l);
        delegate->m_margin = margins[n];
        l->setItemDelegate(delegate);
        l->setFocusPolicy(Qt::StrongFocus);
        // A scroll area receives its mouse events at the viewport, so a filter on the list itself
        // would miss them. The list is the filter's parent and deletes it.
        l->viewport()->installEventFilter(new ListViewEventFilter(l));
    }
    if (m_lists[0])
        connect(m_lists[0], &QTreeWidget::currentItemChanged, this,
                [this](QTreeWidgetItem* item) { listFunctionSelectionChanged(item); });
    if (m_lists[1])
        connect(m_lists[1], &QTreeWidget::itemSelectionChanged, this, [this] {
            // The signal carries no item, so the row is read back from the selection; with nothing
            // selected the handler gets null and returns without a change.
            const QList<QTreeWidgetItem*> s = m_lists[1]->selectedItems();
            listParameter1SelectionChanged(s.isEmpty() ? nullptr : s.first());
        });
    if (auto* ok = qobject_cast<COnOffButton_qarn3*>(m_controls.value(QStringLiteral("buttonOk"))))
        connect(ok, &COnOffButton_qarn3::clicked, this, &QDialog::accept);
    if (auto* cancel = qobject_cast<COnOffButton_qarn3*>(m_controls.value(QStringLiteral("buttonCancel"))))
        connect(cancel, &COnOffButton_qarn3::clicked, this, &QDialog::reject);
    languageChange();
    if (m_table.root() && m_lists[0]) {
        AddListViewItem filler(m_lists[0], m_model);
        m_table.root()->visitChildren(filler);
    }
}

void ParameterList::languageChange()
{
    setWindowTitle(tr("ParameterList"));
    // Names and texts alternate, hence the step of 2 below. The 99 holds the place until setup()
    // writes the key's number.
    const char* texts[] = {"labelKey",        "KEY",        "labelKeyNo",      "99",        "labelFunction", "FUNCTION",
                           "labelParameter1", "PARAMETER1", "labelParameter2", "PARAMETER2"};
    for (int i = 0; i < 10; i += 2)
        if (auto* l = qobject_cast<QLabel*>(m_controls.value(QLatin1String(texts[i]))))
            l->setText(tr(texts[i + 1]));
    const char* columns[] = {"Function", "Parameter1", "Parameter2"};
    for (int n = 0; n < 3; ++n)
        if (m_lists[n])
            m_lists[n]->setHeaderLabels({tr(columns[n])});
}

// Picks the first row with the value. In single selection mode, setting the current row also
// selects it and so runs the handlers that refill the next list before this returns. A value
// without a row leaves the selection as it was.
void ParameterList::select(QTreeWidget* list, int value)
{
    for (int i = 0; list && i < list->topLevelItemCount(); ++i) {
        auto* item = static_cast<ParameterListViewItem*>(list->topLevelItem(i));
        if (item->value() == value) {
            list->setCurrentItem(item);
            list->scrollToItem(item);
            return;
        }
    }
}

void ParameterList::setup(int consoleModel, int keyIndex, int function, int param1, int param2)
{
    // Must be set before the calls to select(), because the handlers they trigger filter the
    // parameter entries by it.
    m_model = consoleModel;
    if (auto* l = qobject_cast<QLabel*>(m_controls.value(QStringLiteral("labelKeyNo"))))
        l->setText(QString::number(keyIndex + 1));
    // A newly selected function puts the second list on its first row, and a new row there does
    // the same for the third, so a parameter selected too early would be lost in the refill.
    select(m_lists[0], function);
    select(m_lists[1], param1);
    select(m_lists[2], param2);
}

// Gives 0 for a null list and when no row is selected, which a caller cannot tell from a row whose
// value is 0.
int ParameterList::selectedValue(const QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> s = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    return s.isEmpty() ? 0 : static_cast<ParameterListViewItem*>(s.first())->value();
}

int ParameterList::function() const { return selectedValue(m_lists[0]); }
int ParameterList::parameter1() const { return selectedValue(m_lists[1]); }
int ParameterList::parameter2() const { return selectedValue(m_lists[2]); }

const ParamNameTable::Item* ParameterList::functionEntry() const
{
    const QList<QTreeWidgetItem*> s = m_lists[0]->selectedItems();
    QTreeWidgetItem* item = s.isEmpty() ? m_lists[0]->currentItem() : s.first();
    const ParamNameTable::Item* root = m_table.root();
    if (!item || !root)
        return nullptr;
    const int index = static_cast<ParameterListViewItem*>(item)->index();
    return index < root->childCount() ? root->child(index) : nullptr;
}

void ParameterList::listFunctionSelectionChanged(QTreeWidgetItem* item)
{
    if (!item || !m_table.root())
        return;
    const int index = static_cast<ParameterListViewItem*>(item)->index();
    if (index >= m_table.root()->childCount())
        return;
    const ParamNameTable::Item* entry = m_table.root()->child(index);
    {
        AddListViewItem filler(m_lists[1], m_model);
        entry->visitChildren(filler);
    }
    // Making the first row current fires the second list's selection signal, so
    // listParameter1SelectionChanged() has dealt with the third list before the show() calls run.
    // Without a first row that handler has nothing to act on, so the other branch hides both
    // parameter lists itself.
    if (QTreeWidgetItem* first = m_lists[1]->topLevelItem(0)) {
        m_lists[1]->setCurrentItem(first);
        m_lists[1]->show();
        m_labels[1]->show();
    } else {
        m_lists[1]->hide();
        m_labels[1]->hide();
        m_labels[2]->hide();
        m_lists[2]->hide();
    }
}

void ParameterList::listParameter1SelectionChanged(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The row knows just its own index, so the function above it is fetched again: index 2 under
    // the function with index 5 is child 2 of the root's child 5.
    const ParamNameTable::Item* function = functionEntry();
    if (function && function->childCount() > 0) {
        const int index = static_cast<ParameterListViewItem*>(item)->index();
        if (index < function->childCount()) {
            AddListViewItem filler(m_lists[2], m_model);
            function->child(index)->visitChildren(filler);
        }
    }
    if (QTreeWidgetItem* first = m_lists[2]->topLevelItem(0)) {
        m_lists[2]->setCurrentItem(first);
        m_labels[2]->show();
        m_lists[2]->show();
    } else {
        m_labels[2]->hide();
        m_lists[2]->hide();
    }
}
