/*
 * Runs a control that opens a checkable menu and keeps its choice in step with a model parameter.
 * Three numberings meet here: an entry's place in the given list, its menu id, which can differ
 * when the menu is sorted, and the model value, which is the place plus m_valueOffset. Menu picks
 * and model changes both go through changedTheMenu to setCurrentImage, which drops a repeated
 * choice, writes the value where allowed, repaints and emits valueChanged. The control draws one
 * image of a vertical strip or, without an image, the entry's text.
 */
#include "widgets/controls/wdg_pulldown_menu.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace {
const QColor kGreyText(128, 128, 128);
constexpr int kPadWidth = 10;
} // namespace

// ---- CMenuObject ----

CMenuObject::CMenuObject(QWidget* parent, const char* name) : QMenu(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setMouseTracking(true);
}

void CMenuObject::mouseReleaseEvent(QMouseEvent* event)
{
    // The menu opens on the press, so the release of that press can fall outside it; such a
    // release is not passed on to QMenu.
    if (rect().contains(event->position().toPoint()))
        QMenu::mouseReleaseEvent(event);
}

void CMenuObject::closeEvent(QCloseEvent* event)
{
    event->accept();
    QMenu::closeEvent(event);
    // The open menu holds the mouse, so on closing the owner is sent a left-button release of its
    // own, placed at its top-left corner.
    if (m_owner) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), m_owner->mapToGlobal(QPointF(0, 0)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_owner, &release);
    }
}

// ---- CPullDownMenu_qarn3 ----

CPullDownMenu_qarn3::CPullDownMenu_qarn3(QWidget* parent, const char*)
    : QLabel(parent), TBoundControl_qarn3(this), m_menu(new CMenuObject(this, "popup"))
{
    m_menu->hide();
    TBoundControl_qarn3::setNumDefaultKind(0);
    TBoundControl_qarn3::setUndoEnable(false);
}

CPullDownMenu_qarn3::~CPullDownMenu_qarn3() = default;

// 42 becomes 0000000042; text longer than the width is kept whole.
QString CPullDownMenu_qarn3::padWithZeros(const QString& text) { return text.trimmed().rightJustified(kPadWidth, '0'); }

QStringList CPullDownMenu_qarn3::menuTexts() const
{
    QStringList out;
    for (QAction* a : m_menu->actions())
        out << a->text();
    return out;
}

void CPullDownMenu_qarn3::setCombinedImage(const QPixmap& image)
{
    m_image = image;
    updateDimensions();
    if (isVisible())
        update();
}

void CPullDownMenu_qarn3::setnSubImages(int count)
{
    if (count == m_subImages)
        return;
    m_subImages = count;
    updateDimensions();
}

void CPullDownMenu_qarn3::setMenuItemList(const QString& text)
{
    if (text == menuItemList())
        return;
    const QStringList entries = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (entries.isEmpty())
        return; // the menu keeps its entries
    m_entries = entries;
    m_menu->clear();
    m_menuToValue.clear();
    m_valueToMenu.clear();
    m_sortedList.clear();
    if (m_sorted) {
        QList<int> numbers;
        for (const QString& e : m_entries)
            numbers << e.trimmed().toInt();
        std::sort(numbers.begin(), numbers.end());
        for (int n : numbers)
            m_sortedList << QString::number(n);
    }
    QMap<int, QString> byId;
    for (int i = 0; i < m_entries.size(); ++i) {
        int id = i;
        // The id is the rank by number: 30;10;20 gets ids 2, 0 and 1. With 5;7;5 the second 5
        // finds id 0 taken and moves to 1, which is free because 7 has rank 2. Text that is not a
        // number counts as 0.
        if (m_sorted)
            id = int(m_sortedList.indexOf(QString::number(m_entries[i].trimmed().toInt())));
        // Ids of equal numbers follow each other.
        while (byId.contains(id))
            ++id;
        QString shown = m_entries[i];
        // A single ampersand in an action's text marks a shortcut letter, so it is doubled to show
        // as typed.
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        byId.insert(id, shown);
        m_menuToValue[id] = i;
        m_valueToMenu[i] = id;
    }
    // QMap iterates in key order, so an action's position in the menu equals its id, which
    // updateCheck relies on.
    for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
        QAction* a = m_menu->addAction(it.value());
        a->setCheckable(true);
        const int id = it.key();
        connect(a, &QAction::triggered, this, [this, id] { changedTheMenu(id); });
    }
    if (memAPIReady()) {
        double v = 0, minimum = 0, maximum = 0;
        bool valid = false;
        getInformation(v, minimum, maximum, valid);
        // Set before changedTheMenu below, which may write a value built from this offset. A model
        // value outside the list leaves the selection alone.
        m_valueOffset = int(minimum);
        const int i = currentValue() - m_valueOffset;
        if (i >= 0 && i < items()) {
            const int id = m_valueToMenu.value(i, -1);
            if (id >= 0 && id < items())
                changedTheMenu(id);
        }
    } else {
        changedTheMenu(0);
    }
}

int CPullDownMenu_qarn3::memapiToMenu(int index) const
{
    if (m_valueToMenu.isEmpty() || index == -1 || !m_valueToMenu.contains(index))
        return index;
    return m_valueToMenu.value(index);
}

int CPullDownMenu_qarn3::menuToMemapi(int id) const
{
    if (m_menuToValue.isEmpty() || id == -1 || !m_menuToValue.contains(id))
        return id;
    return m_menuToValue.value(id);
}

void CPullDownMenu_qarn3::changedTheMenu(int id)
{
    m_selected = id;
    updateCheck(id);
    if (id >= 0)
        setCurrentImage(id);
}

void CPullDownMenu_qarn3::updateCheck(int id)
{
    const QList<QAction*> actions = m_menu->actions();
    // Qt toggles a checkable action when it is triggered, so the marks are all set anew and at
    // most one stays.
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setChecked(m_wantCheck && i == id);
}

void CPullDownMenu_qarn3::setWantCheck(bool on)
{
    m_wantCheck = on;
    updateCheck(m_current);
}

void CPullDownMenu_qarn3::writeChoice(int id)
{
    // With offset 5 and the list 30;10;20 sorted, id 0 is the entry 10 at place 1, so 6 is
    // written.
    if (mayWrite())
        m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, m_valueOffset + menuToMemapi(id),
                                m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

void CPullDownMenu_qarn3::setCurrentImage(int id)
{
    if (!m_image.isNull() && m_image.width() != 0) {
        if (id >= m_subImages || id == m_current)
            return;
        m_current = id;
    } else {
        // A repeat is dropped except while m_selected is -1: then a choice goes through even if it
        // equals m_current.
        if (id == m_current && m_selected != -1)
            return;
        m_current = m_selected = id;
    }
    writeChoice(id);
    updateDimensions();
    update();
    emit valueChanged(id);
}

void CPullDownMenu_qarn3::applyModelValue(int value, int, bool)
{
    // Reverses the sum in writeChoice: value 6 with offset 5 is place 1. Values outside the list
    // are ignored.
    const int i = value - m_valueOffset;
    if (i < 0 || i >= items())
        return;
    const int id = memapiToMenu(i);
    if (id >= 0 && id < items())
        changedTheMenu(id);
}

void CPullDownMenu_qarn3::indexChanged(int index)
{
    if (index < 0 || index >= items())
        return;
    setCurrentImage(index);
    updateCheck(index);
}

void CPullDownMenu_qarn3::incMenu()
{
    // Stops at the last image, while toggleImage goes round: with 3 images and the last one shown,
    // this stays at 2 and toggleImage goes to 0.
    const int n = std::min(m_current + 1, m_subImages - 1);
    setCurrentImage(n);
    if (n >= 0 && n < m_subImages)
        updateCheck(n);
}

void CPullDownMenu_qarn3::decMenu()
{
    const int n = std::max(m_current - 1, 0);
    setCurrentImage(n);
    if (n < items())
        updateCheck(n);
}

void CPullDownMenu_qarn3::toggleImage() { setCurrentImage(m_subImages > 0 ? (m_current + 1) % m_subImages : 0); }

void CPullDownMenu_qarn3::updateDimensions()
{
    if (m_image.isNull())
        return;
    // One image of the strip sets the size: a strip 90 pixels high with 3 images gives a height of
    // 30.
    setFixedSize(m_image.width(), m_subImages > 1 ? m_image.height() / m_subImages : m_image.height());
}

void CPullDownMenu_qarn3::setEnableFocusRect(bool on)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(
        m_menu, &QMenu::aboutToHide, this, [this] { setFocus(); }, Qt::UniqueConnection);
    m_focusRect = on;
}

void CPullDownMenu_qarn3::popup()
{
    m_menu->setOwner(this);
    m_menu->popup(mapToGlobal(rect().bottomLeft()));
}

void CPullDownMenu_qarn3::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        popup();
}

void CPullDownMenu_qarn3::keyPressEvent(QKeyEvent* event)
{
    if (hasFocus() && m_focusRect && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return))
        popup();
    // Accepts every key, so none is passed on to the parent widget.
    event->accept();
}

void CPullDownMenu_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (!m_image.isNull() && m_image.width() != 0) {
        const int rowHeight = m_subImages > 1 ? m_image.height() / m_subImages : m_image.height();
        p.drawPixmap(0, 0, m_image, 0, m_current * rowHeight, m_image.width(), rowHeight);
    } else if (m_selected >= 0 && m_selected < items()) {
        if (!isEnabled())
            p.setPen(kGreyText);
        // Sorted text comes from the parsed numbers, so an entry 007 shows as 7.
        const QString text = m_sorted ? m_sortedList.value(m_selected) : m_entries.value(m_selected);
        p.drawText(rect(), Qt::AlignCenter, text);
    }
    if (hasFocus() && m_focusRect) {
        QStyleOptionFocusRect opt;
        opt.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opt, &p, this);
    }
}
