/*
 * Implements the cells of a library list row, which turn properties of the row's entry into text
 * or pictures and write edits and clicks back to it. CBaseListItemElem supplies the property
 * access and the refusal of read-only or protected entries, and the text, date, fade-time and
 * picture cells build on it. Picture cells work out their state again when drawn, so the entry
 * stays the source of what is shown, and they take their images from the shared StatePixmapCache.
 * Time-code cells work the other way round: a notifier pushes values into them through
 * CItemElemNonLibTR.
 */
#include "addons/shared/library/sh_lib_cells.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QPainter>

#include <cmath>

#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {

const char kFocusProperty[] = "lib_focusrecall";
const char kFadingProperty[] = "lib_fadetime_level_on";
const char kFadeTimeProperty[] = "lib_fadetime_master";
const char kTypeProperty[] = "lib_type";
const char kPhantomProperty[] = "lib_ha_phantom";
const QString kNone = QStringLiteral("None");

// Two texts are the same when both are null or both are equal non-null texts
// (a null text and an empty text differ).
bool sameText(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

} // namespace

// ---- the base ----

const char CBaseListItemElem::kReadOnlyText[] = "Read only";
const char CBaseListItemElem::kProtectedText[] = "Protected";

CBaseListItemElem::CBaseListItemElem(int column, const QString& property, CBaseListItem* row)
    : m_column(column), m_property(property), m_row(row)
{
}

CBaseListItemElem::~CBaseListItemElem() = default;

// On false the value is left untouched, so callers need to initialise it or check the result.
bool CBaseListItemElem::readInt(unsigned& value)
{
    const QVariant v = m_row ? m_row->entryProperty(m_property.toLatin1().constData()) : QVariant();
    if (!v.isValid())
        return false;
    value = v.toUInt();
    return true;
}

bool CBaseListItemElem::readText(QString& text)
{
    if (m_property.isEmpty() || !m_row)
        return false;
    const QVariant v = m_row->entryProperty(m_property.toLatin1().constData());
    if (!v.isValid())
        return false;
    text = v.toString();
    return true;
}

bool CBaseListItemElem::writeInt(const unsigned& value)
{
    return m_row && m_row->setEntryProperty(m_property.toLatin1().constData(), value);
}

bool CBaseListItemElem::writeText(const QString& text)
{
    return m_row && m_row->setEntryProperty(m_property.toLatin1().constData(), text);
}

// The result of readText() is ignored on purpose of display: whatever it left in t is shown, which
// for a failed base read is a null text.
QString CBaseListItemElem::text(int)
{
    QString t;
    readText(t);
    return t;
}

QPixmap CBaseListItemElem::pixmap(bool) { return m_image; }

bool CBaseListItemElem::click(CBaseListItem*, CListWidge_qarn3*, QRect&, IMemAPI*, const QPoint&) { return false; }

void CBaseListItemElem::acceptText(const QString& text) { writeText(text); }

void CBaseListItemElem::acceptChoice(int value, int) { writeInt(unsigned(value)); }

void CBaseListItemElem::setValue(int) { }

void CBaseListItemElem::setVisible(bool shown) { m_shown = shown; }

// True means the edit must stop, and the user has then already been told why. Read-only is tested
// first, so an entry with both attributes reports "Read only". A cell without a row is not
// refused.
bool CBaseListItemElem::refusedByAttributes(CListWidge_qarn3* list) const
{
    if (!m_row)
        return false;
    const char* text = nullptr;
    if (m_row->entryProperty("lib_read_only").toBool())
        text = kReadOnlyText;
    else if (m_row->entryProperty("lib_protect").toBool())
        text = kProtectedText;
    if (!text)
        return false;
    NS_Utilities::userDialogs()->inform(list, NS_Utilities::IUserDialogs_qarn3::Critical, QStringLiteral("Error"),
                                        QString::fromLatin1(text));
    return true;
}

bool CBaseListItemElem::entryHoldsData() const { return m_row && m_row->isEntryValid(); }

// ---- number ----

CItemElemId::CItemElemId(int column, CBaseListItem* row, const QString& format)
    : CBaseListItemElem(column, QString(), row), m_format(format)
{
}

void CItemElemId::setNumber(int number)
{
    m_number = number;
    // The format is used as a printf pattern and must take exactly one int; "%03d" would turn 7
    // into "007".
    m_text = QString::asprintf(m_format.toLatin1().constData(), number);
}

// ---- text ----

CItemElemSring::CItemElemSring(int column, const QString& property, CBaseListItem* row, int editLength,
                               const QString& substitute, const QString& match)
    : CBaseListItemElem(column, property, row), m_substitute(substitute), m_match(match), m_editLength(editLength)
{
}

// A hidden cell or one without a property succeeds with a null text. A row without an element
// gives the substitute but returns false, so text() still shows it. A stored value equal to
// m_match is also replaced by the substitute.
bool CItemElemSring::readText(QString& text)
{
    if (!m_shown || m_property.isEmpty()) {
        text = QString();
        return true;
    }
    if (!m_row || !m_row->element()) {
        text = m_substitute;
        return false;
    }
    const QVariant v = m_row->entryProperty(m_property.toLatin1().constData());
    if (!v.isValid()) {
        text = QString();
        return false;
    }
    // A QVariant holding a null text is not null: the text itself tells.
    const QString value = v.toString();
    text = sameText(value, m_match) ? m_substitute : value;
    return true;
}

// The return value is false whether the edit box was opened or refused, and nothing is written to
// the entry here.
bool CItemElemSring::edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI*, const QPoint&)
{
    if (!list || refusedByAttributes(list))
        return false;
    QString current;
    readText(current);
    list->doEditBox(row, m_column, current, cell, m_editLength);
    return false;
}

// ---- date ----

CItemElemDate::CItemElemDate(int column, const QString& property, CBaseListItem* row)
    : CItemElemSring(column, property, row, 0)
{
}

QString CItemElemDate::text(int)
{
    if (!m_shown || !m_row)
        return QString();
    const QDateTime when = m_row->entryProperty(m_property.toLatin1().constData()).toDateTime();
    // A time stamp of exactly 0 ms since the epoch counts as no date and leaves the cell blank.
    if (!when.isValid() || when.toMSecsSinceEpoch() == 0 || !when.date().isValid() || !when.time().isValid())
        return QString();
    return when.toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
}

// ---- fade time ----

void CItemElemFadeTimeBridge::acceptNum(double seconds) { m_cell->acceptNum(seconds); }

CItemElemFadeTime::CItemElemFadeTime(int column, const QString& property, CBaseListItem* row)
    : CItemElemSring(column, property, row, 0), m_bridge(this)
{
}

QString CItemElemFadeTime::text(int)
{
    if (!m_shown || !entryHoldsData())
        return QString();
    unsigned tenths = 0;
    if (!readInt(tenths))
        return QString();
    // The entry holds tenths of a second: 23 shows as "2.3s".
    return QString::asprintf("%.1fs", double(tenths) / 10.0);
}

bool CItemElemFadeTime::edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI*, const QPoint&)
{
    if (!list || refusedByAttributes(list))
        return false;
    // The number editor is given the bridge as its receiver, and the bridge passes the number on
    // to acceptNum() of this cell.
    list->doNumEditBox(row, &m_bridge, text(0), QString(), cell);
    return false;
}

void CItemElemFadeTime::acceptNum(double seconds)
{
    // NaN needs its own test, because it compares false with both limits and would reach the
    // conversion to unsigned, which is undefined for it.
    if (std::isnan(seconds) || seconds < 0.0)
        seconds = 0.0;
    if (seconds > kMaxSeconds)
        seconds = kMaxSeconds;
    // Tenths truncated towards zero; the small allowance keeps a decimal
    // entry such as 2.3 (22.999... in binary) at 23.
    writeInt(unsigned(std::floor(seconds * 10.0 + 1e-6)));
    // Rows of another type, or no row, give a null pointer here and are not marked.
    if (auto* fileRow = dynamic_cast<CLibTemplateListItem*>(m_row))
        fileRow->markFileModified();
}

// ---- images ----

CItemElemPix::CItemElemPix(int column, const QString& properties, CBaseListItem* row, const QStringList& images,
                           bool clickable)
    : CBaseListItemElem(column, properties, row), m_images(images), m_clickable(clickable)
{
}

bool CItemElemPix::readFlag(const QString& property)
{
    // "None" in a property list stands for a state that has no flag of its own.
    if (property.isEmpty() || property == kNone || !m_row)
        return false;
    return m_row->entryProperty(property.toLatin1().constData()).toBool();
}

// The property string is a list split at semicolons, and a name's position is its state. If
// several flags are set the last one wins: with "None;a;b" and both a and b set, the state is 2.
// With no flag set it is 0.
void CItemElemPix::readState()
{
    m_state = 0;
    const QStringList names = m_property.split(QLatin1Char(';'));
    for (int i = 0; i < names.size(); ++i)
        if (readFlag(names[i]))
            m_state = i;
}

void CItemElemPix::writeState(bool on)
{
    const QStringList names = m_property.split(QLatin1Char(';'));
    // State 0 has no flag to write; it is expressed by the other flags being off. An empty
    // property string splits into one empty name, so for such a cell nothing is written in any
    // state.
    if (m_state <= 0 || m_state >= names.size() || names[m_state] == kNone || !m_row)
        return;
    m_row->setEntryProperty(names[m_state].toLatin1().constData(), on ? 1 : 0);
}

void CItemElemPix::loadPixmap(QPixmap& out, const QString& image, bool selected)
{
    out = image.isEmpty() ? QPixmap() : StatePixmapCache::instance().pixmap(image, selected);
}

QPixmap CItemElemPix::pixmap(bool selected)
{
    readState();
    loadPixmap(m_image, m_images.value(m_state), selected);
    m_selected = selected;
    return m_image;
}

// The step starts from the state found by the last readState(), normally that of the last draw.
// Unlike refusedByAttributes(), a read-only or protected entry is turned down here without a
// message.
bool CItemElemPix::click(CBaseListItem*, CListWidge_qarn3*, QRect&, IMemAPI*, const QPoint&)
{
    if (!m_clickable || m_images.isEmpty() || !m_row || m_row->entryProperty("lib_read_only").toBool() ||
        m_row->entryProperty("lib_protect").toBool())
        return false;
    // The old flag must be cleared before m_state moves on, since writeState() picks the property
    // by m_state. With "None;a;b" and three images, state 1 clears a and sets b; the next click
    // clears b and returns to state 0, which sets nothing.
    writeState(false);
    m_state = (m_state + 1) % int(m_images.size());
    writeState(true);
    return true;
}

bool CItemElemPix::edit(CBaseListItem* row, CListWidge_qarn3* list, QRect& cell, IMemAPI* model, const QPoint& point)
{
    return click(row, list, cell, model, point);
}

CItemElemPixIndicator::CItemElemPixIndicator(int column, CBaseListItem* row, const QStringList& images)
    : CItemElemPix(column, QString(), row, images, true)
{
}

// Picture 0 is for entries without data, so type 0 uses picture 1. A type with no picture falls
// back to 0: with four images, type 3 gives 4, which is out of range.
void CItemElemPixIndicator::readState()
{
    m_state = entryHoldsData() ? m_row->entryProperty(kTypeProperty).toInt() + 1 : 0;
    if (m_state < 0 || m_state >= m_images.size())
        m_state = 0;
}

CItemElemPix48v::CItemElemPix48v(int column, CBaseListItem* row, const QStringList& images)
    : CItemElemPix(column, QString(), row, images, true)
{
}

void CItemElemPix48v::readState()
{
    m_state = entryHoldsData() && m_row->entryProperty(kPhantomProperty).toInt() != 0 ? 1 : 0;
}

CItemElemPixEffectiveDynamics::CItemElemPixEffectiveDynamics(int column, CBaseListItem* row, int processor,
                                                             const QStringList& images)
    : CItemElemPix(column, QString(), row, images, true), m_processor(processor)
{
}

// Beyond the last input channel just the kInputDynamics1 processor fits, with types 2 to 5. On an
// input channel that processor takes types 0 to 3 and the other one takes 2, 4, 5 and 6. Type 6,
// for example, suits the other processor of an input channel and nothing else.
bool CItemElemPixEffectiveDynamics::suits(int processor, int type, int selected)
{
    // Types: 0 gate, 1 ducking, 2 compressor, 3 expander, 4 compander-H, 5 compander-S, 6 de-esser.
    if (selected > NSLibraryList::kLastInputChannel)
        return processor == kInputDynamics1 && type >= 2 && type <= 5;
    if (processor == kInputDynamics1)
        return type >= 0 && type <= 3;
    return type == 2 || type == 4 || type == 5 || type == 6;
}

void CItemElemPixEffectiveDynamics::readState()
{
    if (!entryHoldsData()) {
        m_state = 0;
        return;
    }
    const int type = m_row->entryProperty(kTypeProperty).toInt();
    // The selected channel is read from the model at each call, so the same entry may change its
    // picture when another channel is selected.
    m_state = suits(m_processor, type, NSLibraryList::selectedChannel(m_row->memAPI())) ? 1 : 0;
}

// ---- recall focus ----

CItemElemPixFocus::CItemElemPixFocus(int column, CBaseListItem* row, int mask, const QStringList& images,
                                     const QString& disabledImage, bool clickable)
    : CItemElemPix(column, QString(), row, images, clickable), m_mask(mask), m_disabledImage(disabledImage)
{
}

// Reading has a side effect: the dependent cell is enabled or disabled to match this bit. A
// dependent drawn before this cell therefore still shows the result of the previous read.
void CItemElemPixFocus::readState()
{
    const int focus = m_row ? m_row->entryProperty(kFocusProperty).toInt() : 0;
    m_state = (focus & m_mask) != 0 ? 1 : 0;
    if (m_dependent)
        m_dependent->setEnabled(m_state != 0);
}

void CItemElemPixFocus::writeState(bool on)
{
    if (!m_row || !m_row->element())
        return;
    // The dependent's bit has to be cleared before the focus value is read below. With focus 3,
    // own mask 1 and dependent mask 2, the dependent writes 1 and this cell then writes 0. Had the
    // 3 been read first, writing 2 would bring the dependent's bit back.
    if (m_dependent && !on)
        m_dependent->writeState(false);
    int focus = m_row->entryProperty(kFocusProperty).toInt();
    // Just the bits of this cell's mask change; other cells share the same focus property.
    focus = on ? (focus | m_mask) : (focus & ~m_mask);
    m_row->setEntryProperty(kFocusProperty, focus);
    m_state = on ? 1 : 0;
    if (m_dependent)
        m_dependent->setEnabled(on);
}

QPixmap CItemElemPixFocus::pixmap(bool selected)
{
    readState();
    // The disabled picture covers two cases: an entry without data and a cell whose controlling
    // cell is switched off.
    if (entryHoldsData() && m_enabled)
        loadPixmap(m_image, m_images.value(m_state), selected);
    else
        loadPixmap(m_image, m_disabledImage, selected);
    m_selected = selected;
    return m_image;
}

bool CItemElemPixFocus::click(CBaseListItem*, CListWidge_qarn3* list, QRect&, IMemAPI*, const QPoint&)
{
    // The attributes are checked first, so a click on a protected entry shows the message even
    // when the cell is disabled.
    if (refusedByAttributes(list))
        return false;
    if (!m_enabled || !m_clickable)
        return false;
    if (list)
        list->goClearAllUndo(true);
    // The state is read again so that the toggle starts from the entry's present value and not
    // from the last draw.
    readState();
    writeState(m_state == 0);
    return true;
}

CItemElemPixFocusAll::CItemElemPixFocusAll(int column, CBaseListItem* row, const QStringList& images,
                                           const QString& disabledImage, bool clickable)
    : CItemElemPix(column, QString(), row, images, clickable), m_disabledImage(disabledImage)
{
}

// This cell is lit when no focus bit is set at all. It reads the same property as the single focus
// cells, so setting one of their bits turns it off at the next draw.
void CItemElemPixFocusAll::readState()
{
    m_state = m_row && m_row->element() && m_row->entryProperty(kFocusProperty).toInt() == 0 ? 1 : 0;
}

QPixmap CItemElemPixFocusAll::pixmap(bool selected)
{
    if (!entryHoldsData()) {
        loadPixmap(m_image, m_disabledImage, selected);
        return m_image;
    }
    return CItemElemPix::pixmap(selected);
}

bool CItemElemPixFocusAll::click(CBaseListItem*, CListWidge_qarn3* list, QRect&, IMemAPI*, const QPoint&)
{
    if (refusedByAttributes(list) || !m_clickable || m_images.isEmpty())
        return false;
    if (list)
        list->goClearAllUndo(true);
    // The step of m_state is provisional. The write below clears the whole focus value whatever
    // the state was, so clicking a lit cell does not turn it off: the next readState() gives 1
    // again.
    m_state = (m_state + 1) % int(m_images.size());
    if (m_row)
        m_row->setEntryProperty(kFocusProperty, 0);
    return true;
}

CItemElemPixFading::CItemElemPixFading(int column, CBaseListItem* row, const QStringList& images,
                                       const QString& disabledImage, bool clickable)
    : CItemElemPix(column, QString(), row, images, clickable), m_disabledImage(disabledImage)
{
}

void CItemElemPixFading::readState() { m_state = m_row && m_row->entryProperty(kFadingProperty).toBool() ? 1 : 0; }

QPixmap CItemElemPixFading::pixmap(bool selected)
{
    // Without data the state is not read, and the disabled picture is used.
    if (!entryHoldsData()) {
        loadPixmap(m_image, m_disabledImage, selected);
        return m_image;
    }
    return CItemElemPix::pixmap(selected);
}

bool CItemElemPixFading::click(CBaseListItem*, CListWidge_qarn3* list, QRect&, IMemAPI*, const QPoint&)
{
    if (refusedByAttributes(list) || !m_clickable)
        return false;
    if (list)
        list->goClearAllUndo(true);
    readState();
    // The opposite of the state just read is stored: a state of 0 writes true.
    if (m_row)
        m_row->setEntryProperty(kFadingProperty, m_state == 0);
    return true;
}

// ---- time-code event cells ----

CItemElemNonLib::CItemElemNonLib(int column, CBaseListItem* row) : CBaseListItemElem(column, QString(), row) { }

CItemElemNonLib::~CItemElemNonLib() = default;

// Watching again replaces the former watcher, whose destructor deletes its notifier.
void CItemElemNonLib::watch(const QString& namedAddress, int a, int b, int c)
{
    m_watcher = std::make_unique<CItemElemNonLibTR>(this, m_row, namedAddress, a, b, c);
}

// The two top bits choose the form. Both set means manual, and this must be tested first because
// the delay test looks at the top bit alone. A delay holds tenths of a second: 0x80000019 is 25
// tenths and ends in "2.5SEC". Otherwise the four bytes are shown as they are: 0x01020304 gives
// "01:02:03.04".
QString CItemElemNonLibTrigger::triggerText(quint32 v)
{
    constexpr quint32 kManual = 0xC0000000u;
    constexpr quint32 kDelay = 0x80000000u;
    if ((v & kManual) == kManual)
        return QStringLiteral("[MANUAL]");
    if (v & kDelay)
        return QString::asprintf("%lc %.1fSEC", wint_t(0x20AC), double(v & 0x7FFFFFFFu) / 10.0);
    return QString::asprintf("%02d:%02d:%02d.%02d", int((v >> 24) & 0xFF), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                             int(v & 0xFF));
}

void CItemElemNonLibTrigger::setValue(int value)
{
    m_text = triggerText(quint32(value));
    // The value arrives from the notifier and not from a draw, so the row has to be repainted
    // explicitly.
    if (m_row && m_row->list())
        m_row->list()->repaintRow(m_row);
}

void CItemElemNonLibId::setValue(int value)
{
    // The value is one more than the number shown, which leaves 0 free for none: 1 shows "000" and
    // 13 shows "012". For 0 the text is blank and the row is told -1.
    m_text = value == 0 ? QString() : QString::asprintf("%03d", value - 1);
    if (m_row)
        m_row->sceneNumberChanged(value - 1);
}

CItemElemNonLibTR::CItemElemNonLibTR(CBaseListItemElem* cell, CBaseListItem* row, const QString& namedAddress, int a,
                                     int b, int c)
    : m_cell(cell), m_values {a, b, c}
{
    // Without a row or a model no notifier is made, and this object then passes nothing to the
    // cell. The slot is given by its text, so renaming slotTimeUpdate() needs a change here that
    // the compiler will not ask for.
    if (row && row->memAPI())
        m_notifier = CSimpleNotifier_qarn3::Create(*row->memAPI(), this, namedAddress, row->number(),
                                                   SLOT(slotTimeUpdate(int)), nullptr, nullptr);
}

// With no notifier the pointer is null and the delete does nothing.
CItemElemNonLibTR::~CItemElemNonLibTR() { delete m_notifier.data(); }

void CItemElemNonLibTR::slotTimeUpdate(int value) { m_cell->setValue(value); }

// ---- the state image cache ----

StatePixmapCache& StatePixmapCache::instance()
{
    static StatePixmapCache cache;
    return cache;
}

int StatePixmapCache::loads() const
{
    QMutexLocker lock(&m_mutex);
    return m_loads;
}

// An image file holds two pictures stacked: the upper half is the normal one, the lower half the
// selected one. From a file 40 high, the selected picture is taken from y = 20 down. Both halves
// are kept for later calls.
QPixmap StatePixmapCache::pixmap(const QString& image, bool selected)
{
    // The lock is held through the load as well, so two threads asking for the same image do not
    // both load it.
    QMutexLocker lock(&m_mutex);
    auto id = m_ids.find(image);
    if (id == m_ids.end())
        id = m_ids.insert(image, int(m_ids.size()));
    // Each image gets its own group of four keys, of which two are used: id 3 has 12 for normal
    // and 13 for selected.
    const int key = id.value() * 4 + (selected ? 1 : 0);
    if (auto cached = m_halves.constFind(key); cached != m_halves.cend())
        return cached.value();
    const QPixmap combined = NS_Utilities::loadPixmap(image);
    ++m_loads;
    const int half = combined.height() / 2;
    // The height is kept at 1 or more, because half of a one-pixel image would be 0.
    QPixmap out(combined.width(), qMax(1, half));
    out.fill(Qt::transparent);
    if (!combined.isNull()) {
        QPainter p(&out);
        p.drawPixmap(0, 0, combined, 0, selected ? half : 0, combined.width(), half);
    }
    // The result is stored even when the load failed, so the same half is not loaded again on the
    // next draw.
    m_halves.insert(key, out);
    // The other half of the same image comes from the same load.
    const int otherKey = id.value() * 4 + (selected ? 0 : 1);
    if (!m_halves.contains(otherKey) && !combined.isNull()) {
        QPixmap other(combined.width(), qMax(1, half));
        other.fill(Qt::transparent);
        QPainter p(&other);
        p.drawPixmap(0, 0, combined, 0, selected ? 0 : half, combined.width(), half);
        m_halves.insert(otherKey, other);
    }
    return out;
}
