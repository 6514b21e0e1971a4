/*
 * Turns the on/off button into a selection button that opens a list of entries. A press leads to
 * dynamicPopup, which shows m_labels in a CPopupItem. A choice made through setSelection is
 * written to the model and announced by signals, and a model value arrives through applyModelValue
 * and setRawSelection. An index is a position in m_labels, a raw value is what the entry stands
 * for, and the model value is the raw value plus m_valueOffset. Index and raw value differ once
 * entries have been removed, and m_mapping then translates between them.
 */
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_helpers.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_popup_list.h"

namespace {
const QColor kGreyText(128, 128, 128);
const QString kDisabledText = QStringLiteral("---");
} // namespace

// The name is not passed on, so the record has no cache key and doPolish leaves it private to this
// popup.
CPopup_qarn3::CPopup_qarn3(QWidget* parent, const char*) : COnOffButton_qarn3(parent, nullptr)
{
    // A selection button, not a toggle: its state never writes and never flips.
    disconnectAutomaticObserver();
    setCheckable(false);
    // The list opens on the press, not on the completed click.
    connect(this, &QAbstractButton::pressed, this, &CPopup_qarn3::dynamicPopup);
    setFocusPolicy(Qt::NoFocus);
    TMemProxy_qarn3::setNumDefaultKind(0);
}

CPopup_qarn3::~CPopup_qarn3()
{
    // The list's closing must not call back into a button that is going away.
    if (m_list)
        m_list->setPopupParent(nullptr);
    delete m_list.data();
}

// ---- entries ----

void CPopup_qarn3::setLabels(const QString& text)
{
    if (text == labels())
        return;
    // Empty parts are dropped and take no index: "A;;B" gives A as 0 and B as 1.
    m_labels = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    updateLabelSize();
}

void CPopup_qarn3::ensureEntries()
{
    // A table id of 1 or more means that the list has not been fetched yet;
    // createDynamicStringList makes the id negative once it is done.
    if (m_tableId >= 1)
        createDynamicStringList();
}

void CPopup_qarn3::createDynamicStringList()
{
    // A directly connected receiver runs before the test below, so an id it sets here is the one
    // used.
    emit updateTableId(tableId());
    if (m_tableId < 1)
        return;
    // The old mapping belongs to the old labels and would give wrong raw values for the new ones.
    m_mapping.reset();
    if (m_memAPI) {
        QStringList list;
        m_memAPI->MAPI_getTextList(m_tableId, &list);
        m_labels = list;
    }
    // The complement marks the table as fetched and can be undone: 5 becomes -6, and ~(-6) is 5
    // again.
    m_tableId = ~m_tableId;
    emit dynamicListCreated(this);
}

void CPopup_qarn3::forceDynamicListRecreation(int)
{
    // An open list still shows the old entries, so it is closed first.
    cancel();
    if (m_tableId < 0)
        m_tableId = ~m_tableId;
    createDynamicStringList();
    const int current = m_current;
    // Without this, setSelection would see an unchanged index and return early. If the new list is
    // too short for the old index, the popup stays without a selection.
    m_current = -1;
    setSelection(current);
    updateErasePixmap(nullptr);
}

void CPopup_qarn3::setGroupOverride(const QString& text)
{
    if (text == m_groupOverrideText)
        return;
    m_groupSizes.clear();
    for (const QString& part : text.split(QLatin1Char(';')))
        m_groupSizes.append(qint16(part.toInt()));
    // Cleared, so that the same text set again is parsed again.
    m_groupOverrideText.clear();
}

void CPopup_qarn3::updateLabelSize()
{
    if (!m_sizeToContents)
        return;
    const QFontMetrics metrics(font());
    QRect united;
    for (const QString& t : m_labels)
        united = united.united(metrics.boundingRect(t));
    // An empty label list leaves the previous size in place.
    if (united.width() > 0 && united.height() > 0)
        m_labelSize = QSize(united.width() + smallBorder, united.height() + smallBorderHeight);
}

QString CPopup_qarn3::entryText(int index) const
{
    return index >= 0 && index < m_labels.size() ? m_labels.at(index) : QString();
}

// An index outside the list is treated as entry 0.
int CPopup_qarn3::calculateValueFromIndex(int i) const
{
    if (i < 0 || i >= m_labels.size())
        i = 0;
    if (m_mapping)
        return i < m_mapping->size() ? m_mapping->at(i) : 0;
    return i;
}

int CPopup_qarn3::indexFromRaw(int raw) const
{
    if (m_mapping)
        return int(m_mapping->indexOf(raw));
    return raw >= 0 && raw < m_labels.size() ? raw : -1;
}

void CPopup_qarn3::removeMenuEntry(int raw)
{
    ensureEntries();
    if (raw < 0)
        return;
    // The first removal builds a mapping in which index and raw value are equal. Removing raw
    // value 1 from A, B, C leaves A, C with the mapping 0, 2, so index 1 now stands for raw value
    // 2.
    if (!m_mapping) {
        m_mapping = QList<int>();
        for (int i = 0; i < m_labels.size(); ++i)
            m_mapping->append(i);
    }
    const qsizetype index = m_mapping->indexOf(raw);
    if (index < 0 || index >= m_labels.size())
        return;
    m_labels.removeAt(index);
    m_mapping->removeAt(index);
}

void CPopup_qarn3::removeMenuRange(int low, int high)
{
    // Entries are looked up by raw value, so earlier removals do not shift later ones: removing 1
    // to 3 from five entries leaves raw values 0 and 4.
    for (int r = high; r >= low; --r)
        removeMenuEntry(r);
    process(nullptr, kProcessValueChanged, kProcessRefresh);
}

// ---- selection ----

void CPopup_qarn3::emitSelection(int index, int raw)
{
    emit selectionChanged(index);
    emit selectionChanged(index, this);
    emit rawSelectionChanged(raw);
}

// Returns false only for an index outside the list. True does not mean that something was written:
// an unchanged index, or a disabled popup without m_greyOnDisable, also gives true.
bool CPopup_qarn3::setSelection(int index)
{
    ensureEntries();
    if (index < 0 || index >= m_labels.size())
        return false;
    if (index == m_current && !m_alwaysEmit)
        return true;
    if (!isEnabled() && !m_greyOnDisable)
        return true;
    // Set before the write and the signals, so a nested call with the same index ends at the check
    // above unless m_alwaysEmit is set.
    m_current = index;
    if (!hasFilmStrip())
        setText(m_labels.at(index));
    const int raw = calculateValueFromIndex(index);
    // With an offset of 10, raw value 2 is written as 12.
    writeValue(raw + m_valueOffset);
    m_raw = raw;
    emitSelection(index, raw);
    updateErasePixmap(nullptr);
    return true;
}

void CPopup_qarn3::setRawSelection(int raw)
{
    ensureEntries();
    const int index = indexFromRaw(raw);
    if (index >= 0) {
        setSelection(index);
        return;
    }
    // A value no entry stands for: the model's own text for it.
    m_current = -1;
    m_raw = raw;
    QString text;
    if (m_memAPI && tableId() != 0) {
        QStringList list;
        m_memAPI->MAPI_getTextList(tableId(), &list);
        // The full table is read here because a removed entry is gone from m_labels but still has
        // its text in the table.
        if (raw >= 0 && raw < list.size())
            text = list.at(raw);
    }
    if (!hasFilmStrip())
        setText(text);
    emitSelection(-1, raw);
    updateErasePixmap(nullptr);
}

// Changes only what is shown: nothing is written to the model and no selection signal is emitted.
void CPopup_qarn3::setSelectText(int index, bool mapped)
{
    if (!isEnabled() && !m_greyOnDisable)
        return;
    if (mapped && m_mapping)
        index = int(m_mapping->indexOf(index));
    m_current = index;
    ensureEntries();
    if (!hasFilmStrip())
        setText(index >= 0 && index < m_labels.size() ? m_labels.at(index) : entryText(0));
    updateErasePixmap(nullptr);
}

void CPopup_qarn3::setSelectionConfirm(int index)
{
    if (index == m_current)
        return;
    if (!m_confirm) {
        setSelection(index);
        return;
    }
    // The confirmation compares raw values, not indexes. If the current value has no entry, the
    // last raw value is used.
    const int current = m_current >= 0 && m_current < m_labels.size() ? calculateValueFromIndex(m_current) : m_raw;
    int proposed = index;
    if (m_mapping)
        proposed = index >= 0 && index < m_mapping->size() ? m_mapping->at(index) : -1;
    // The popup may be destroyed while the user is being asked; the guard then turns null and the
    // selection is not touched.
    QPointer<CPopup_qarn3> guard(this);
    // Without two known values there is nothing to ask about.
    if (current != -1 && proposed != -1 && m_confirm->confirmUserAction(this, current, proposed) != 0)
        return;
    if (guard)
        setSelection(index);
}

// Returns whether there was a list to close.
bool CPopup_qarn3::cancel()
{
    if (!m_list)
        return false;
    m_list->cancelClose();
    return true;
}

// ---- model ----

void CPopup_qarn3::process(const quint8* stream, int type, quint32 flags)
{
    // The alternative default is a plain read for a popup.
    TBoundControl_qarn3::process(stream, type == kProcessResetAltDefault ? int(kProcessValueChanged) : type, flags);
}

void CPopup_qarn3::applyModelValue(int value, int, bool)
{
    double v = 0, minimum = 0, maximum = 0;
    bool valid = false;
    getInformation(v, minimum, maximum, valid);
    // The parameter's minimum becomes the offset: with a minimum of 10, model value 12 is raw
    // value 2.
    if (valid)
        m_valueOffset = int(minimum);
    setRawSelection(value - m_valueOffset);
    if (m_list)
        m_list->updateSelected(m_current);
}

void CPopup_qarn3::dynamicPopup()
{
    // A list left from an earlier press is removed first, so there is one at most. The entries
    // must be ready before the new list takes them.
    delete m_list.data();
    ensureEntries();
    m_list = new CPopupItem(this, m_labels, parentWidget());
    m_list->setSelectedItem(m_current);
    m_list->popup();
}

// ---- drawing ----

void CPopup_qarn3::setFocusColor(const QColor& colour)
{
    m_focusColour = colour;
    // The constructor switched focus off; a focus colour can only show if the popup is able to
    // take it.
    setFocusPolicy(Qt::StrongFocus);
}

void CPopup_qarn3::setEnableFocusRect(bool on)
{
    setFocusPolicy(Qt::StrongFocus);
    m_focusRect = on;
}

void CPopup_qarn3::setButtonTextColor(const QColor& colour)
{
    if (colour == m_textColour)
        return;
    m_textColour = colour;
    updateErasePixmap(nullptr);
}

void CPopup_qarn3::drawAll(QPainter& painter)
{
    QColor background = palette().color(backgroundRole());
    QColor text = m_textColour;
    if (!isEnabled() && m_greyOnDisable) {
        text = kGreyText;
    } else if (m_focusColour.isValid() && hasFocus()) {
        // Both colours take the focus colour's hue, saturated towards it.
        auto tint = [&](const QColor& c) {
            const int s = m_focusColour.hsvSaturation();
            // The brightness stays and the saturation is raised: with s = 155, a colour of
            // saturation 51 gets 155 + 100 * 51 / 255 = 175. A pure grey gets 155.
            return QColor::fromHsv(m_focusColour.hsvHue(), s + (255 - s) * c.hsvSaturation() / 255, c.value());
        };
        background = tint(background);
        text = tint(text);
    }
    // A popup given no background colour of its own (nor by its parents)
    // shows the panel under it, as the value displays do: the toolkit's
    // default colour would put a light box behind the light button text.
    const bool ownBackground = autoFillBackground() || palette().isBrushSet(QPalette::Active, backgroundRole());
    if (ownBackground || (m_focusColour.isValid() && hasFocus()))
        painter.fillRect(rect(), background);
    // A disabled popup that is not greyed shows its background at most, without text.
    if (!isEnabled() && !m_greyOnDisable)
        return;
    painter.setPen(text);
    NS_Widgets::fullTextAsToolTip(this, this->text(),
                                  NS_Widgets::drawFittedText(painter, rect(), m_alignment, this->text()));
    if (hasFocus() && m_focusRect) {
        painter.setPen(palette().color(QPalette::WindowText));
        // A one-pixel outline reaches one pixel past the given width and height, so the rectangle
        // is made smaller to keep the right and bottom edges inside.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void CPopup_qarn3::drawButtonImage(QPainter& painter)
{
    if (hasFilmStrip())
        COnOffButton_qarn3::drawButtonImage(painter);
    else
        drawAll(painter);
}

// The base class is not called: without a strip it would draw an ordinary push button.
void CPopup_qarn3::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawButtonImage(p);
}

void CPopup_qarn3::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::EnabledChange && !hasFilmStrip()) {
        // The text follows the current entry again; entry 0 stands in when m_current names none.
        if (m_greyOnDisable || isEnabled())
            setText(m_current >= 0 && m_current < m_labels.size() ? m_labels.at(m_current) : entryText(0));
        else
            setText(kDisabledText);
    }
    COnOffButton_qarn3::changeEvent(e);
}

void CPopup_qarn3::mousePressEvent(QMouseEvent* e)
{
    // A press on the label area starts the label edit and stops here, so the list does not open.
    if (!m_labelContains.isNull() && m_labelContains.contains(e->position().toPoint())) {
        emit hideLabel();
        emit labelEdit();
        e->accept();
        return;
    }
    if (rightButtonOpensList && e->button() == Qt::RightButton) {
        // The base class reacts to the left button only, so it is given a copy of the event with
        // the buttons exchanged. The accepted state is copied back, so that Qt passes the real
        // event on or not as it would the copy.
        QMouseEvent left(e->type(), e->position(), e->globalPosition(), Qt::LeftButton,
                         (e->buttons() & ~Qt::RightButton) | Qt::LeftButton, e->modifiers());
        COnOffButton_qarn3::mousePressEvent(&left);
        e->setAccepted(left.isAccepted());
        return;
    }
    COnOffButton_qarn3::mousePressEvent(e);
}

void CPopup_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    if (isEnabled())
        emit closePopup();
    if (rightButtonOpensList && e->button() == Qt::RightButton) {
        // The release has to be translated like the press, or the base class would never see the
        // left button go up and would stay pressed.
        QMouseEvent left(e->type(), e->position(), e->globalPosition(), Qt::LeftButton, e->buttons() & ~Qt::RightButton,
                         e->modifiers());
        COnOffButton_qarn3::mouseReleaseEvent(&left);
        e->setAccepted(left.isAccepted());
        return;
    }
    COnOffButton_qarn3::mouseReleaseEvent(e);
}
