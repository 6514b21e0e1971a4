// The pixel font of the editor's artwork.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace qarn::art {

class PixelFont {
public:
    static constexpr int kGlyphWidth = 5;
    static constexpr int kGlyphHeight = 7;
    static constexpr int kMiniWidth = 3;
    static constexpr int kMiniHeight = 5;

    // Width of a text in pixels: 6 pixels a character less the last gap, times scale.
    static int textWidth(const QString& text, int scale = 1);
    static int textHeight(int scale = 1);
    // True when the font has a glyph for c (lower case counts as upper case).
    static bool covers(QChar c);

    // The 3 x 5 font for labels too long or too low for the 5 x 7 one.
    static int miniTextWidth(const QString& text);
    static void drawMini(QPainter& p, int x, int y, const QString& text, const QColor& colour);

    static void draw(QPainter& p, int x, int y, const QString& text, const QColor& colour, int scale = 1);
    // Draws text aligned in box (centred unless align says otherwise).
    static void drawCentred(QPainter& p, const QRect& box, const QString& text, const QColor& colour, int scale = 1,
                            Qt::Alignment align = Qt::AlignCenter);
};

} // namespace qarn::art
