/*
 * Shared helpers for focus, image strips, text fitting and text colour. Fitting runs as a chain:
 * drawFittedText() narrows the font through fittedFont(), elides what still does not fit and
 * returns whether the text is whole, a result that fullTextAsToolTip() takes to offer the full
 * text. readableTextColour() rests on contrastRatio().
 */
#include "widgets/controls/wdg_helpers.h"

#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QVariant>

#include <cmath>
#include <QWidget>

#include "utilities/utl_shared_pixmaps.h"

namespace NS_Widgets {

void focusEditorWindow(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* target = widget->window();
    // Climbs to the widget directly inside an MDI subwindow; if there is none, the top-level
    // window gets the focus.
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
            target = w;
            break;
        }
    }
    if (target && target != widget)
        target->setFocus(Qt::OtherFocusReason);
}

QSize stripCellSize(const QPixmap& strip, int columns, int rows)
{
    if (strip.isNull() || columns < 1 || rows < 1)
        return {};
    // Whole-number division: a strip 100 wide with 3 columns gives cells of 33, and the last pixel
    // column belongs to none.
    return {strip.width() / columns, strip.height() / rows};
}

QPixmap stripCell(const QPixmap& strip, int column, int row, int columns, int rows)
{
    return NS_Utilities::sharedStripCell(strip, column, row, columns, rows);
}

} // namespace NS_Widgets

namespace NS_Widgets {

QFont fittedFont(const QFont& font, const QString& text, int width)
{
    const auto widest = [&text](const QFont& f) {
        const QFontMetrics metrics(f);
        int w = 0;
        // The advance, or the ink where a glyph reaches past it.
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            const QRect ink = metrics.tightBoundingRect(line);
            w = std::max({w, metrics.horizontalAdvance(line), ink.isEmpty() ? 0 : ink.left() + ink.width()});
        }
        return w;
    };
    const int natural = widest(font);
    if (natural <= width || natural <= 0)
        return font;
    QFont condensed = font;
    // The stretch scales the advance nearly in proportion; rounding may
    // leave a pixel over, so step down until it fits.
    // A stretch is the width against the family's normal one: a font given
    // none is as wide as its family is (a narrow family is below 100).
    int base = font.stretch();
    if (base <= 0) {
        // Measures the font against its own unstretched form: a probe of 160 pixels against 200
        // gives a base of 80.
        QFont normal = font;
        normal.setStretch(QFont::Unstretched);
        const QString probe = QStringLiteral("MMMMMMMMMM");
        const int normalWidth = QFontMetrics(normal).horizontalAdvance(probe);
        base = normalWidth > 0 ? int(QFont::Unstretched) * QFontMetrics(font).horizontalAdvance(probe) / normalWidth
                               : int(QFont::Unstretched);
    }
    const int narrowest = base * kNarrowestTextStretch / 100;
    // The first guess is proportional: base 80, natural width 200 and box width 150 give 60. The
    // lower limit also ends the loop, so the returned font may still be too wide.
    int stretch = std::max(narrowest, base * width / natural);
    for (;; --stretch) {
        condensed.setStretch(stretch);
        if (stretch <= narrowest || widest(condensed) <= width)
            return condensed;
    }
}

bool drawFittedText(QPainter& painter, const QRect& box, int alignment, const QString& text)
{
    const QFont font = painter.font();
    const QFont fitted = fittedFont(font, text, box.width());
    painter.setFont(fitted);
    const QFontMetrics metrics(fitted);
    bool whole = true;
    QString shown = text;
    // Only single-line text is elided. Text with line breaks is drawn as it is and reported as
    // whole, even if it is too wide.
    if (!text.contains(QLatin1Char('\n')) && metrics.horizontalAdvance(text) > box.width()) {
        shown = metrics.elidedText(text, Qt::ElideRight, box.width());
        whole = false;
    }
    painter.drawText(box, alignment, shown);
    // Hands the painter back with the caller's font.
    painter.setFont(font);
    return whole;
}

void fullTextAsToolTip(QWidget* widget, const QString& text, bool whole)
{
    static const char kElided[] = "qarn_elidedText";
    // The property remembers the tooltip set here. If the current one differs, someone else set it
    // and it is left alone; if it matches, it follows the new text or is cleared once the text
    // fits.
    const QString before = widget->property(kElided).toString();
    if (!whole) {
        if (widget->toolTip().isEmpty() || widget->toolTip() == before) {
            widget->setToolTip(text);
            widget->setProperty(kElided, text);
        }
    } else if (!before.isEmpty()) {
        if (widget->toolTip() == before)
            widget->setToolTip(QString());
        // Setting an invalid QVariant removes the dynamic property, so the next elision starts
        // afresh.
        widget->setProperty(kElided, QVariant());
    }
}

// The WCAG contrast ratio, from 1 for equal colours to 1.05 / 0.05 = 21 for black and white. The
// order of the arguments does not matter, and alpha is ignored.
double contrastRatio(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableTextColour(const QColor& text, const QColor& background)
{
    if (contrastRatio(text, background) >= kReadableContrast)
        return text;
    const QColor black(Qt::black), white(Qt::white);
    // On a tie black wins. The wanted colour is given up entirely, not shifted towards a readable
    // shade.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace NS_Widgets
