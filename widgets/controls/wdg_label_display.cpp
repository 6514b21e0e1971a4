#include "widgets/controls/wdg_label_display.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include "utilities/utl_helpers.h"
#include "utilities/utl_num_edit.h"
#include "widgets/controls/wdg_helpers.h"

namespace {
const QColor kDisabledFill(52, 54, 63);
const QColor kGreyText(128, 128, 128);
constexpr const char kDefaultEditFormat[] = "%.1f";
} // namespace

CLabelDisplay_qarn3::CLabelDisplay_qarn3(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment(alignment() | Qt::AlignHCenter);
    setFocusPolicy(Qt::ClickFocus);
    setTextFormat(Qt::PlainText);
}

CLabelDisplay_qarn3::~CLabelDisplay_qarn3() = default;

// ---- texts ----

void CLabelDisplay_qarn3::setText(const QString& text)
{
    QString& target = m_altCount > 0 ? m_alternative : m_normal;
    if (m_textSet && target == text)
        return;
    m_textSet = true;
    target = text;
    withoutTextDocument([&] { QLabel::setText(text); });
    invalidateBackground();
}

template <class F> void CLabelDisplay_qarn3::withoutTextDocument(F&& f)
{
    // The label draws its text itself. The toolkit gives a label of a text
    // that takes the focus a text document of its own (some kilobytes, never
    // drawn here) when it is given its text and again when it is first
    // shown: both happen while it takes none.
    const Qt::FocusPolicy focus = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    f();
    setFocusPolicy(focus);
}

void CLabelDisplay_qarn3::setTextNoUnit(const QString& text)
{
    setText(text.left(std::max<qsizetype>(0, text.size() - 2)));
}

void CLabelDisplay_qarn3::altDisplayBegin()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    const int before = m_altCount++;
    setText(before == -1 ? m_normal : m_alternative);
}

void CLabelDisplay_qarn3::altDisplayEnd()
{
    if (!NS_Utilities::mainThreadRunning() || m_altCount <= 0)
        return;
    QTimer::singleShot(kAltDisplayHoldMs, this, &CLabelDisplay_qarn3::handle_altDisplayEnd);
}

void CLabelDisplay_qarn3::handle_altDisplayEnd()
{
    --m_altCount;
    const QString shown = m_altCount > 0 ? m_alternative : m_normal;
    // Clearing the slot makes the copy a change, so that it is shown again.
    (m_altCount > 0 ? m_alternative : m_normal).clear();
    setText(shown);
}

void CLabelDisplay_qarn3::setFocusColor(const QColor& color)
{
    setFocusPolicy(Qt::StrongFocus);
    m_hasFocusColor = color.isValid();
}

// ---- blinking ----

void CLabelDisplay_qarn3::timerStart()
{
    if (m_blinking)
        return;
    m_blinking = true;
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, &CLabelDisplay_qarn3::timerUpdate);
    m_blinkTimer->start(m_interval);
}

void CLabelDisplay_qarn3::timerStop()
{
    if (!m_blinking)
        return;
    if (isHidden())
        show();
    m_blinkTimer->stop();
    delete m_blinkTimer;
    m_blinkTimer = nullptr;
    m_blinking = false;
}

void CLabelDisplay_qarn3::timerUpdate() { setVisible(isHidden()); }

// ---- drawing ----

void CLabelDisplay_qarn3::setnSubImages(int n)
{
    m_subImages = n;
    invalidateBackground();
}

void CLabelDisplay_qarn3::setcombinedImage(const QPixmap& strip)
{
    m_strip = strip;
    invalidateBackground();
}

void CLabelDisplay_qarn3::setGreyOnDisable(bool on)
{
    m_greyOnDisable = on;
    invalidateBackground();
}

void CLabelDisplay_qarn3::repaintScreenPrimitive(QPainter& painter)
{
    const bool enabled = isEnabled();
    bool filled = false;
    if (!m_strip.isNull() && m_subImages > 1) {
        NS_Utilities::drawPartialPixmap(painter, QPoint(0, enabled ? 0 : m_subImages - 1), m_strip,
                                        QSize(1, m_subImages), nullptr);
        filled = true;
    } else if (!m_strip.isNull() && m_subImages == 1 && enabled) {
        painter.drawPixmap(0, 0, m_strip);
        filled = true;
    }
    // A label given no background colour of its own (nor by its parents)
    // shows what lies under it, as on the strips' panels: the toolkit's
    // default colour would put a light box behind light text.
    const bool ownBackground = autoFillBackground() || palette().isBrushSet(QPalette::Active, backgroundRole());
    if (!filled && (ownBackground || !enabled))
        painter.fillRect(rect(), enabled ? palette().color(backgroundRole()) : kDisabledFill);
    if (!enabled && !m_greyOnDisable)
        return;
    painter.setFont(font());
    painter.setPen(enabled ? palette().color(foregroundRole()) : kGreyText);
    // A label that reaches past its parent's edge places its text in the
    // part that is seen.
    QRect box = contentsRect();
    if (const QWidget* parent = parentWidget(); parent && box.intersects(parent->rect().translated(-pos())))
        box &= parent->rect().translated(-pos());
    NS_Widgets::fullTextAsToolTip(this, text(), NS_Widgets::drawFittedText(painter, box, int(alignment()), text()));
}

void CLabelDisplay_qarn3::updateErasePixmap(QPixmap* pm)
{
    if (pm) {
        m_background = *pm;
        m_backgroundStale = false;
    } else {
        drawBackground();
    }
    update();
}

void CLabelDisplay_qarn3::invalidateBackground()
{
    m_backgroundStale = true;
    update();
}

void CLabelDisplay_qarn3::drawBackground()
{
    m_background =
        NS_Widgets::renderedPicture(size().expandedTo(QSize(1, 1)), [this](QPainter& p) { repaintScreenPrimitive(p); });
    m_backgroundStale = false;
}

QPixmap CLabelDisplay_qarn3::background() const
{
    if (m_backgroundStale)
        const_cast<CLabelDisplay_qarn3*>(this)->drawBackground();
    return m_background;
}

void CLabelDisplay_qarn3::paintEvent(QPaintEvent*)
{
    if (m_backgroundStale || m_background.size() != size())
        drawBackground();
    QPainter p(this);
    p.drawPixmap(0, 0, m_background);
}

bool CLabelDisplay_qarn3::event(QEvent* e)
{
    // The drawing sets the full text as the tip of a text too wide.
    if (e->type() == QEvent::ToolTip && m_backgroundStale)
        drawBackground();
    if (e->type() == QEvent::Polish) {
        bool handled = false;
        withoutTextDocument([&] { handled = QLabel::event(e); });
        return handled;
    }
    return QLabel::event(e);
}

void CLabelDisplay_qarn3::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange)
        invalidateBackground();
}

void CLabelDisplay_qarn3::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    invalidateBackground();
}

// ---- numeric entry ----

void CLabelDisplay_qarn3::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (!m_editable) {
        QLabel::mouseDoubleClickEvent(e);
        return;
    }
    if (!m_numEdit) {
        m_numEdit = new NS_Utilities::CNumEdit_qarn3(this, "numEdit");
        connect(m_numEdit, &NS_Utilities::CNumEdit_qarn3::numberProposed, this, &CLabelDisplay_qarn3::acceptNum);
    }
    QString text = this->text();
    QString format = m_editFormat;
    if (m_preprocessor)
        m_preprocessor->preprocess(text, format);
    if (format.isEmpty())
        format = QString::fromLatin1(kDefaultEditFormat);
    m_numEdit->doEdit(text, format.toLatin1().constData());
    e->accept();
}

void CLabelDisplay_qarn3::acceptNum(double number)
{
    setFocus(Qt::OtherFocusReason);
    emit valueChanged(number);
}
