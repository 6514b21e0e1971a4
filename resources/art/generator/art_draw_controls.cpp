// Controls: buttons, rotary knobs, lever switches, popup faces, lamps and
// the balls of the surround panner.
#include "resources/art/generator/art_drawers.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>

#include "resources/art/generator/art_draw_helpers.h"

namespace qarn::art::paint {

// Buttons: frame 0 on, 1 off, 2 pressed, 3 disabled. A three-frame strip of a
// button with a disabled image ("lastdisabled") uses its last frame for both
// pressed and disabled; it is drawn as disabled, the state that lasts.
void drawButton(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    // With several categories the accent moves 55 percent towards the colour of column c; with one
    // it stays unchanged.
    QColor acc = categoryTint(accentOf(e, QStringLiteral("sky")), c, e.categories);
    // Frame 0 matches no branch below and so keeps the initial On.
    enum Role { On, Off, Pressed, Disabled } role = On;
    if (f == 1)
        role = Off;
    else if (f == 2)
        role = e.hasFlag(QStringLiteral("lastdisabled")) ? Disabled : Pressed;
    else if (f >= 3)
        role = Disabled;
    const bool round = e.hasFlag(QStringLiteral("round"));
    QColor fill, border, text;
    switch (role) {
    case On:
        fill = mix(acc, kPanel, 0.25);
        border = acc.lighter(115);
        // The lit face can be pale or deep according to the accent, so its text turns dark above
        // half brightness.
        text = luminance(fill) > 0.5 ? kInk : QColor(250, 250, 250);
        break;
    case Off:
        fill = QColor(58, 60, 72);
        border = e.categories > 1 ? acc.darker(130) : kLine;
        text = kText;
        // A button that a window disables without a disabled frame is drawn
        // grey: its resting frame carries the accent, so that grey shows.
        if (e.hasFlag(QStringLiteral("offaccent"))) {
            // This replaces both colours set just above, so it has to come after them.
            border = acc.darker(130);
            text = acc;
        }
        break;
    case Pressed:
        fill = mix(acc, kPanel, 0.6);
        border = acc;
        text = QColor(250, 250, 250);
        break;
    case Disabled:
        fill = QColor(42, 42, 48);
        border = QColor(66, 66, 72);
        text = QColor(86, 86, 92);
        break;
    }
    p.save();
    if (round) {
        p.setRenderHint(QPainter::Antialiasing, true);
        // The ellipse leaves the corners of the cell uncovered, so they get the panel colour
        // first.
        p.fillRect(r, kPanel);
        QRadialGradient g(QRectF(r).center() - QPointF(r.width() * 0.15, r.height() * 0.15),
                          std::max(r.width(), r.height()) * 0.7);
        g.setColorAt(0, fill.lighter(140));
        g.setColorAt(1, fill.darker(130));
        p.setBrush(g);
        p.setPen(QPen(border, 1));
        p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        // A factor below 100 makes lighter() darken. The pressed face thus runs only from slightly
        // darker to slightly darker still and looks nearly flat, while the other roles get a clear
        // slope from light to dark.
        g.setColorAt(0, fill.lighter(role == Pressed ? 95 : 118));
        g.setColorAt(1, fill.darker(role == Pressed ? 105 : 125));
        p.fillRect(r, g);
        p.setPen(border);
        // A one-pixel outline covers one pixel more than the rectangle's width and height, hence
        // the shrinking by one to stay inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The bevel sits one pixel inside the border and needs room for it. Pressed swaps the
        // light and dark edges, so the button looks sunk instead of raised.
        if (r.width() > 4 && r.height() > 4) {
            if (role == Pressed)
                bevel(p, r.adjusted(1, 1, -2, -2), fill.darker(160), fill.lighter(130));
            else
                bevel(p, r.adjusted(1, 1, -2, -2), fill.lighter(150), fill.darker(150));
        }
    }
    QRect inner = r.adjusted(1, 1, -1, -1);
    // The content moves one pixel right and down with the pressed face. This must precede the icon
    // and label, which are placed in this rectangle.
    if (role == Pressed)
        inner.translate(1, 1);
    const QString icon = e.flag(QStringLiteral("icon"));
    // The popup arrow is placed from the right edge, so it gets the full button and does not move
    // when pressed. In the off state icons keep the normal text colour, even where "offaccent" has
    // coloured the label.
    if (!icon.isEmpty())
        drawIcon(p, icon == QLatin1String("popup") ? r : inner, icon, role == Off ? kText : text);
    // Labels go by frame only if a strip of several frames has exactly one for each; otherwise
    // they go by category. With 4 frames and 4 labels, frame 2 shows label 2; with 4 frames and 2
    // labels, column 1 shows label 1 in every frame.
    QString label = e.frames > 1 && e.labels().size() == e.frames ? e.labelAt(f) : e.labelAt(c);
    // Ten pixels at the right stay free for the arrow, and the label is centred in the rest.
    if (icon == QLatin1String("popup"))
        inner.adjust(0, 0, -10, 0);
    if (!label.isEmpty())
        drawLabel(p, inner, label, text);
    if (e.hasFlag(QStringLiteral("dot")) && icon.isEmpty())
        drawIcon(p, inner, QStringLiteral("dot"), role == On ? text : kTextOff);
    p.restore();
}

// Rotary knob: the pointer turns from minimum (-135 degrees) to maximum over
// the frames, and a lit arc shows the value.
void drawKnob(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const bool lastDisabled = e.hasFlag(QStringLiteral("lastdisabled"));
    const bool disabled = e.hasFlag(QStringLiteral("disabled")) || (lastDisabled && f == e.frames - 1);
    // The steps are the intervals between the value frames. With 32 frames and "lastdisabled", 31
    // frames carry values, giving 30 steps: frame 15 is the middle and frame 30 the maximum. The
    // lower bound of 1 avoids a division by zero for a single frame.
    const int steps = std::max(1, (lastDisabled ? e.frames - 1 : e.frames) - 1);
    // A disabled knob has no value to show and rests in the middle.
    const double t = disabled ? 0.5 : double(std::min(f, steps)) / steps;
    const bool centre = e.hasFlag(QStringLiteral("center"));
    QColor acc = categoryTint(accentOf(e, QStringLiteral("sky")), c, e.categories);
    if (disabled)
        acc = QColor(90, 90, 96);
    p.save();
    p.fillRect(r, kPanel);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    const double rad = std::min(r.width(), r.height()) / 2.0 - 1.0;
    const double ringW = std::max(1.5, rad * 0.18);
    // The pen is centred on the arc, so the ring is drawn in by half its width and its outer edge
    // falls on rad.
    const QRectF ring(m.x() - rad + ringW / 2, m.y() - rad + ringW / 2, 2 * rad - ringW, 2 * rad - ringW);
    // Track and lit arc (Qt angles: 0 at three o'clock, counter-clockwise).
    const double start = 225.0; // minimum, lower left
    // Negative sweeps run clockwise. Qt counts arc angles in sixteenths of a degree, hence the
    // factor 16 in the drawArc calls.
    const double sweepAll = -270.0;
    p.setPen(QPen(QColor(16, 17, 24), ringW, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, int(start * 16), int(sweepAll * 16));
    // With "center" the arc starts at 225 - 135 = 90 degrees, twelve o'clock, and grows to either
    // side. At t = 0.75 the pointer stands at 22.5 degrees and the arc spans -67.5.
    const double from = centre ? start + sweepAll / 2 : start;
    const double to = start + sweepAll * t;
    QPen lit(acc, ringW, Qt::SolidLine, Qt::FlatCap);
    p.setPen(lit);
    double span = to - from;
    // At the starting value the span is zero and no arc would show, so a mark of two degrees is
    // kept there.
    if (std::abs(span) < 2.0)
        span = span < 0 ? -2.0 : 2.0;
    p.drawArc(ring, int(from * 16), int(span * 16));
    // Body.
    const double bodyR = rad - ringW - 0.5;
    QRadialGradient g(m - QPointF(bodyR * 0.35, bodyR * 0.35), bodyR * 1.6);
    const QColor bodyCol =
        e.categories > 1 ? categoryTint(QColor(80, 82, 96), c, e.categories).darker(150) : QColor(86, 88, 102);
    g.setColorAt(0, disabled ? QColor(70, 70, 74) : bodyCol.lighter(150));
    g.setColorAt(1, disabled ? QColor(40, 40, 44) : QColor(24, 25, 32));
    p.setBrush(g);
    p.setPen(QPen(QColor(10, 10, 14), 1));
    p.drawEllipse(m, bodyR, bodyR);
    // Pointer.
    const double ang = qDegreesToRadians(to);
    // The sine is negated because y grows downwards on the picture. Using the same angle as the
    // arc's end keeps pointer and arc together.
    const QPointF dir(std::cos(ang), -std::sin(ang));
    p.setPen(QPen(disabled ? QColor(120, 120, 124) : QColor(245, 245, 240), std::max(1.2, bodyR * 0.18), Qt::SolidLine,
                  Qt::RoundCap));
    p.drawLine(m + dir * (bodyR * 0.2), m + dir * (bodyR * 0.92));
    p.restore();
}

// Two-position lever switches: frame 0 on (up), 1 off (down), 2 pressed.
void drawToggle(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    drawLabel(p, QRect(r.left(), r.top() + 1, r.width(), 8), e.labelAt(0), kTextDim);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF base(r.center().x() + 0.5, r.top() + r.height() * 0.6);
    p.setPen(QColor(10, 10, 10));
    p.setBrush(QColor(70, 72, 80));
    p.drawEllipse(base, 9, 9);
    // Negative is up, as y grows downwards.
    const double dir = f == 0 ? -1.0 : (f == 1 ? 1.0 : 0.0);
    // The tip lies 16 pixels above the base when on, 16 below when off and 3 above when pressed,
    // so the pressed lever seems to point at the viewer.
    const QPointF tip = base + QPointF(0, dir * 16 + (f == 2 ? -3 : 0));
    p.setPen(QPen(QColor(210, 210, 214), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, tip);
    p.setBrush(f == 0 ? QColor(255, 176, 24) : QColor(160, 160, 166));
    p.setPen(QColor(20, 20, 20));
    p.drawEllipse(tip, 3.5, 3.5);
    p.restore();
}

// Popup faces side by side, one a category.
void drawPopup(QPainter& p, const ArtEntry& e, int, int c, const QRect& r)
{
    p.fillRect(r, kInk);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    // A tall face has its label in the middle and the arrow at the bottom; a low one has the arrow
    // at the right and keeps 8 pixels of the label's width free for it.
    const bool tall = e.hasFlag(QStringLiteral("tall"));
    const QRect text =
        tall ? QRect(r.left() + 2, r.top() + r.height() / 2 - 5, r.width() - 4, 10) : r.adjusted(2, 0, -8, 0);
    // The first category is drawn dim and untinted, which sets it apart from the others.
    drawLabel(p, text, e.labelAt(c), c == 0 ? kTextDim : categoryTint(kText, c, e.categories));
    drawIcon(p, tall ? QRect(r.left(), r.bottom() - 10, r.width(), 8) : QRect(r.right() - 12, r.top(), 14, r.height()),
             QStringLiteral("down"), kTextDim);
}

// The lamp is a disc across the smaller side of the cell, with its label printed over it.
void drawLed(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    // State displays: frame 0 is the value 0 (dark), frame 1 lit.
    const bool on = f >= 1;
    const QColor acc = accentOf(e, QStringLiteral("green"));
    p.fillRect(r, kPanel);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double d = std::min(r.width(), r.height()) - 1.0;
    const QPointF m = QRectF(r).center();
    QRadialGradient g(m - QPointF(d * 0.15, d * 0.15), d * 0.6);
    // The unlit lamp keeps a trace of its accent, 30 percent at the highlight and 12 at the rim,
    // so lamps of different colours can still be told apart.
    g.setColorAt(0, on ? acc.lighter(150) : mix(acc, kInk, 0.7));
    g.setColorAt(1, on ? acc.darker(110) : mix(acc, kInk, 0.88));
    p.setBrush(g);
    p.setPen(QColor(8, 8, 8));
    p.drawEllipse(m, d / 2, d / 2);
    p.restore();
    const QString label = e.labelAt(0);
    // In a cell below 7 by 9 pixels the label is left out.
    if (!label.isEmpty() && r.height() >= 9 && r.width() >= 7)
        drawLabel(p, r, label, on ? kInk : kTextOff);
}

// Frame and category are ignored, so each cell of a strip gets the same ball.
void drawBall(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const QColor acc = accentOf(e, QStringLiteral("sky"));
    p.fillRect(r, Qt::transparent);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    // The margin of 1.5 pixels leaves room for the outline and its smoothed edge.
    const double rad = std::min(r.width(), r.height()) / 2.0 - 1.5;
    // The gradient's centre lies up and to the left of the ball's, which puts the highlight there
    // and gives the disc its depth.
    QRadialGradient g(m - QPointF(rad * 0.4, rad * 0.4), rad * 1.5);
    g.setColorAt(0, acc.lighter(170));
    g.setColorAt(0.5, acc);
    g.setColorAt(1, acc.darker(220));
    p.setBrush(g);
    p.setPen(QPen(acc.darker(300), 0.8));
    p.drawEllipse(m, rad, rad);
    p.restore();
}

} // namespace qarn::art::paint
