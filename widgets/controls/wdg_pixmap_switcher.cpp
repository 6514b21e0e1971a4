/*
 * Shows one row of a film strip and lets code or a click choose the row. Each change of row goes
 * through setCurrentImage, which refuses invalid or unchanged indexes, updates the display and
 * emits indexChanged. There are two ways of drawing: in palette mode the row becomes the
 * background brush and QLabel paints, otherwise paintEvent copies the row from the strip. The
 * widget's size follows from the strip and its counts.
 */
#include "widgets/controls/wdg_pixmap_switcher.h"

#include <QMouseEvent>
#include <QPainter>

#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"

namespace {
constexpr float kNarrowestTab = 0.1f;
}

CPixmapSwitcher_qarn3::CPixmapSwitcher_qarn3(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setScaledContents(false);
}

CPixmapSwitcher_qarn3::~CPixmapSwitcher_qarn3() = default;

void CPixmapSwitcher_qarn3::updateDimensions()
{
    if (m_strip.width() <= 0 || m_categories < 1 || m_subImages < 1)
        return;
    // A strip of 200 x 90 with 2 categories and 3 rows fixes the widget at 100 x 30.
    setFixedSize(m_strip.width() / m_categories, m_strip.height() / m_subImages);
}

void CPixmapSwitcher_qarn3::setnSubImages(int n)
{
    if (n == m_subImages)
        return;
    m_subImages = n;
    updateDimensions();
}

void CPixmapSwitcher_qarn3::setnImageCategories(int n)
{
    if (n == m_categories)
        return;
    m_categories = n;
    updateDimensions();
}

void CPixmapSwitcher_qarn3::setUsesPalleteBitmap(bool on)
{
    m_palette = on;
    updateDimensions();
}

void CPixmapSwitcher_qarn3::setCombinedImage(const QPixmap& strip)
{
    m_strip = strip;
    if (isVisible())
        update();
}

void CPixmapSwitcher_qarn3::setCurrentImage(int id)
{
    if (id >= m_subImages || id == m_current || id < 0)
        return;
    m_current = id;
    if (m_palette && m_subImages > 0) {
        // The row is shared with every switcher that shows it (the cell as
        // painted onto a transparent blank of its size).
        const QPixmap row = NS_Utilities::sharedStripCell(m_strip, 0, id, 1, m_subImages);
        if (!row.isNull()) {
            QPalette pal = palette();
            pal.setBrush(backgroundRole(), QBrush(row));
            setPalette(pal);
            setAutoFillBackground(true);
        }
    } else {
        update();
    }
    emit indexChanged(id);
}

// Wraps round: with 3 rows, row 2 is followed by row 0.
void CPixmapSwitcher_qarn3::toggleImage() { setCurrentImage(m_current + 1 >= m_subImages ? 0 : m_current + 1); }

void CPixmapSwitcher_qarn3::toggleVisible() { setVisible(isHidden()); }

bool CPixmapSwitcher_qarn3::event(QEvent* e)
{
    const bool result = QLabel::event(e);
    if (e->type() == QEvent::Polish)
        updateDimensions();
    return result;
}

void CPixmapSwitcher_qarn3::paintEvent(QPaintEvent* e)
{
    if (m_palette) {
        QLabel::paintEvent(e);
        return;
    }
    if (m_strip.width() <= 0 || m_subImages < 1)
        return;
    const int h = m_strip.height() / m_subImages;
    QPainter p(this);
    p.drawPixmap(0, 0, m_strip, 0, m_current * h, m_strip.width(), h);
}

void CPixmapSwitcher_qarn3::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    // The strict test leaves out the border pixels of the tab area.
    if (m_tabbed && m_tabArea.contains(pos, true) && m_subImages != 0) {
        // An area 300 wide with 3 rows has tabs of 100, so a click 250 from its left edge picks
        // row 2. The lower bound keeps the divisor above zero.
        const float tabWidth = std::max(kNarrowestTab, float(m_tabArea.width()) / float(m_subImages));
        setCurrentImage(int((float(pos.x()) - float(m_tabArea.left())) / tabWidth));
    }
    QLabel::mousePressEvent(e);
}
