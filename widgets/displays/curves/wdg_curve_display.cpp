/*
 * Gives display-only curves a size hint and a background pixmap that is built on first use and
 * then reused.
 */
#include "widgets/displays/curves/wdg_curve_display.h"

namespace {
// The size of a curve without a picture to size it by.
constexpr QSize kDefaultCurveSize(40, 30);
} // namespace

CCurveDisplay_qarn3::CCurveDisplay_qarn3(QWidget* parent) : CBoundDisplayWidget_qarn3(parent) { takeNoEdits(); }

CCurveDisplay_qarn3::~CCurveDisplay_qarn3() = default;

QSize CCurveDisplay_qarn3::sizeHint() const
{
    const QPixmap picture = sizingPicture();
    return picture.isNull() ? kDefaultCurveSize : picture.size();
}

const QPixmap& CCurveDisplay_qarn3::background()
{
    // The fallback takes the widget's size at this moment; a later resize does not rebuild it.
    if (m_background.isNull()) {
        m_background = paletteBackground();
        if (m_background.isNull()) {
            m_background = QPixmap(size());
            m_background.fill(palette().color(backgroundRole()));
        }
    }
    return m_background;
}
