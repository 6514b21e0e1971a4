#include "resources/art/generator/art_painter.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <algorithm>
#include <functional>

#include "resources/art/generator/art_font.h"

namespace qarn::art {

namespace {

// ------------------------------------------------------------------ palette
// The console's own colours: window base 51,51,51, panels 31,32,42, frame
// lines 102,102,102, light text, title blue 1,29,80, cursor cyan.
const QColor kBase(51, 51, 51);
const QColor kPanel(31, 32, 42);
const QColor kPanelHi(44, 46, 60);
const QColor kLine(102, 102, 102);
const QColor kLineDark(20, 20, 26);
const QColor kText(220, 221, 215);
const QColor kTextDim(153, 153, 153);
const QColor kTextOff(96, 98, 108);
const QColor kTitle(1, 29, 80);
const QColor kCyan(0, 255, 255);
const QColor kInk(8, 10, 16);
const QColor kGraph(10, 14, 24);
const QColor kGrid(40, 52, 74);
const QColor kGridHi(70, 90, 124);

QColor accentColour(const QString& name)
{
    static const QHash<QString, QColor> colours = {
        {QStringLiteral("green"), QColor(96, 226, 80)},   {QStringLiteral("red"), QColor(255, 72, 60)},
        {QStringLiteral("amber"), QColor(255, 176, 24)},  {QStringLiteral("yellow"), QColor(255, 226, 64)},
        {QStringLiteral("sky"), QColor(102, 204, 255)},   {QStringLiteral("blue"), QColor(72, 124, 255)},
        {QStringLiteral("reddish"), QColor(238, 96, 104)}, {QStringLiteral("purple"), QColor(178, 112, 255)},
        {QStringLiteral("orange"), QColor(255, 153, 0)},  {QStringLiteral("white"), QColor(236, 236, 236)},
        {QStringLiteral("gray"), QColor(128, 128, 132)},  {QStringLiteral("cream"), QColor(232, 220, 186)},
    };
    return colours.value(name, QColor(96, 226, 80));
}

QColor accentOf(const ArtEntry& e, const QString& fallback = QStringLiteral("green"))
{
    return accentColour(e.flag(QStringLiteral("accent"), fallback));
}

QColor mix(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// The colour of the k-th image set side by side (deck types, ...).
QColor categoryColour(int k)
{
    static const QColor tints[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80), QColor(102, 204, 255),
                                   QColor(178, 112, 255), QColor(238, 96, 104), QColor(255, 226, 64)};
    return tints[k % 7];
}

// A base colour tinted by the k-th of n image sets.
QColor categoryTint(const QColor& base, int k, int n)
{
    if (n <= 1)
        return base;
    return mix(base, categoryColour(k), 0.55);
}

double luminance(const QColor& c)
{
    return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
}

int fontScaleFor(int w, int h, const QString& text)
{
    if (h >= 26 && PixelFont::textWidth(text, 2) <= w - 8)
        return 2;
    return 1;
}

// Text that fits: drops characters from the end until it fits the width.
QString fitText(const QString& text, int width, int scale = 1)
{
    QString t = text;
    while (!t.isEmpty() && PixelFont::textWidth(t, scale) > width)
        t.chop(1);
    return t;
}

void drawMiniAligned(QPainter& p, const QRect& r, const QString& text, const QColor& c, Qt::Alignment a)
{
    const QString t = [&] {
        QString x = text;
        while (!x.isEmpty() && PixelFont::miniTextWidth(x) > r.width())
            x.chop(1);
        return x;
    }();
    const int w = PixelFont::miniTextWidth(t);
    int x = r.x() + (r.width() - w) / 2;
    if (a & Qt::AlignLeft)
        x = r.x();
    else if (a & Qt::AlignRight)
        x = r.x() + r.width() - w;
    int y = r.y() + (r.height() - PixelFont::kMiniHeight + 1) / 2;
    if (a & Qt::AlignTop)
        y = r.y();
    PixelFont::drawMini(p, x, y, t, c);
}

void drawLabel(QPainter& p, const QRect& r, const QString& text, const QColor& c, Qt::Alignment a = Qt::AlignCenter,
               int scale = 0)
{
    if (text.isEmpty() || r.width() < 3)
        return;
    if (r.height() < PixelFont::kMiniHeight) {
        // Too low for any font: a row of tick marks stands for the text.
        p.setPen(c);
        const int n = int(text.size());
        const int step = std::max(2, r.width() / std::max(1, n + 1));
        for (int i = 0; i < n; ++i) {
            if (text.at(i).isSpace())
                continue;
            const int x = r.x() + step * (i + 1);
            p.drawLine(x, r.y(), x, r.bottom());
        }
        return;
    }
    if (scale <= 0)
        scale = fontScaleFor(r.width(), r.height(), text);
    const bool fits = PixelFont::textWidth(text, scale) <= r.width() && r.height() >= PixelFont::kGlyphHeight;
    if (!fits && (r.height() < PixelFont::kGlyphHeight || PixelFont::miniTextWidth(text) <= r.width())) {
        drawMiniAligned(p, r, text, c, a);
        return;
    }
    PixelFont::drawCentred(p, r, fitText(text, r.width(), scale), c, scale, a);
}

void bevel(QPainter& p, const QRect& r, const QColor& light, const QColor& dark)
{
    p.setPen(light);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(dark);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void panelBox(QPainter& p, const QRect& r, const QColor& fill, bool rounded = true)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, rounded);
    p.setPen(kLine);
    p.setBrush(fill);
    if (rounded && r.width() > 8 && r.height() > 8)
        p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    else
        p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// "x,y,w,h,LABEL|..." lists.
struct Section {
    QRect rect;
    QString label;
};

QVector<Section> sectionsOf(const QString& spec)
{
    QVector<Section> out;
    for (const QString& s : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = s.split(QLatin1Char(','));
        if (f.size() < 4)
            continue;
        Section sec;
        sec.rect = QRect(f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt());
        sec.label = f.size() > 4 ? f.mid(4).join(QLatin1Char(',')) : QString();
        out.push_back(sec);
    }
    return out;
}

// "x,y,TEXT|..." lists of printed labels.
void printedTexts(QPainter& p, const ArtEntry& e, const QColor& c)
{
    for (const QString& s : e.flag(QStringLiteral("texts")).split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const QStringList f = s.split(QLatin1Char(','));
        if (f.size() < 3)
            continue;
        const QString text = f.mid(2).join(QLatin1Char(','));
        // A leading "~" asks for the small font.
        if (text.startsWith(QLatin1Char('~')))
            PixelFont::drawMini(p, f[0].toInt(), f[1].toInt(), text.mid(1), c);
        else
            PixelFont::draw(p, f[0].toInt(), f[1].toInt(), text, c);
    }
}

QVector<int> intList(const QString& spec)
{
    QVector<int> out;
    for (const QString& s : spec.split(QLatin1Char(','), Qt::SkipEmptyParts))
        out.push_back(s.toInt());
    return out;
}

// Offsets of n cells at cyclic pitches (cursor strips, grid rows).
QVector<int> cellOffsets(int n, const QVector<int>& pitches)
{
    QVector<int> out;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        out.push_back(sum);
        sum += pitches.isEmpty() ? 14 : pitches.at(i % pitches.size());
    }
    return out;
}

QString outputCaption(int i)
{
    // Output buses in the console's order: 16 mixes, 8 matrices, stereo L/R and mono.
    if (i < 16)
        return QString::number(i + 1);
    if (i < 24)
        return QStringLiteral("M%1").arg(i - 15);
    static const char* const st[] = {"L", "R", "C", "ML", "MR", "MC"};
    return QString::fromLatin1(st[std::min(i - 24, 5)]);
}

// ------------------------------------------------------------------ icons
void drawIcon(QPainter& p, const QRect& r, const QString& icon, const QColor& c)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    const double s = std::min(r.width(), r.height());
    QPen pen(c, std::max(1.0, s / 10.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(c);
    auto tri = [&](QPointF a, QPointF b, QPointF d) {
        QPolygonF poly;
        poly << a << b << d;
        p.drawPolygon(poly);
    };
    const double k = s * 0.28;
    if (icon == QLatin1String("left"))
        tri(m + QPointF(-k, 0), m + QPointF(k * 0.7, -k), m + QPointF(k * 0.7, k));
    else if (icon == QLatin1String("right"))
        tri(m + QPointF(k, 0), m + QPointF(-k * 0.7, -k), m + QPointF(-k * 0.7, k));
    else if (icon == QLatin1String("up"))
        tri(m + QPointF(0, -k), m + QPointF(-k, k * 0.7), m + QPointF(k, k * 0.7));
    else if (icon == QLatin1String("down"))
        tri(m + QPointF(0, k), m + QPointF(-k, -k * 0.7), m + QPointF(k, -k * 0.7));
    else if (icon == QLatin1String("popup")) {
        const QPointF t(r.right() - 7, m.y());
        tri(t + QPointF(-3, -2), t + QPointF(3, -2), t + QPointF(0, 2));
    } else if (icon == QLatin1String("lock")) {
        p.setBrush(Qt::NoBrush);
        const QRectF body(m.x() - s * 0.3, m.y() - s * 0.05, s * 0.6, s * 0.4);
        p.drawArc(QRectF(m.x() - s * 0.2, m.y() - s * 0.38, s * 0.4, s * 0.5), 0, 180 * 16);
        p.setBrush(c);
        p.drawRect(body);
    } else if (icon == QLatin1String("warning")) {
        p.setBrush(Qt::NoBrush);
        QPolygonF poly;
        poly << QPointF(m.x(), r.top() + 3) << QPointF(r.right() - 3, r.bottom() - 3) << QPointF(r.left() + 3, r.bottom() - 3);
        p.drawPolygon(poly);
        p.drawLine(QPointF(m.x(), m.y() - s * 0.12), QPointF(m.x(), m.y() + s * 0.14));
        p.drawPoint(QPointF(m.x(), m.y() + s * 0.28));
    } else if (icon == QLatin1String("link")) {
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(m.x() - s * 0.38, m.y() - s * 0.18, s * 0.45, s * 0.36));
        p.drawEllipse(QRectF(m.x() - s * 0.07, m.y() - s * 0.18, s * 0.45, s * 0.36));
    } else if (icon == QLatin1String("list")) {
        for (int i = -1; i <= 1; ++i)
            p.drawLine(QPointF(m.x() - s * 0.25, m.y() + i * s * 0.22), QPointF(m.x() + s * 0.25, m.y() + i * s * 0.22));
    } else if (icon == QLatin1String("hpf") || icon == QLatin1String("lpf") || icon == QLatin1String("shelf_h")
               || icon == QLatin1String("shelf_l")) {
        pen.setWidthF(1.0);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        const double l = r.left() + 2, rr = r.right() - 1.5, t = r.top() + 3, b = r.bottom() - 2.5, mid = m.y();
        if (icon == QLatin1String("hpf")) {
            path.moveTo(l, b);
            path.cubicTo(m.x() - 1, b, m.x() - 1, t, m.x() + 1, t);
            path.lineTo(rr, t);
        } else if (icon == QLatin1String("lpf")) {
            path.moveTo(l, t);
            path.lineTo(m.x() - 1, t);
            path.cubicTo(m.x() + 1, t, m.x() + 1, b, rr, b);
        } else if (icon == QLatin1String("shelf_h")) {
            path.moveTo(l, mid + 1.5);
            path.cubicTo(m.x(), mid + 1.5, m.x(), t, rr, t);
        } else {
            path.moveTo(l, t);
            path.cubicTo(m.x(), t, m.x(), mid + 1.5, rr, mid + 1.5);
        }
        p.drawPath(path);
    } else if (icon == QLatin1String("dot")) {
        p.setPen(Qt::NoPen);
        p.drawEllipse(m, s * 0.22, s * 0.22);
    }
    p.restore();
}

// ------------------------------------------------------------------ drawers
using Drawer = std::function<void(QPainter&, const ArtEntry&, int frame, int cat, const QRect& r)>;

// Buttons: frame 0 on, 1 off, 2 pressed, 3 disabled. A three-frame strip of a
// button with a disabled image ("lastdisabled") uses its last frame for both
// pressed and disabled; it is drawn as disabled, the state that lasts.
void drawButton(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    QColor acc = categoryTint(accentOf(e, QStringLiteral("sky")), c, e.categories);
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
        text = luminance(fill) > 0.5 ? kInk : QColor(250, 250, 250);
        break;
    case Off:
        fill = QColor(58, 60, 72);
        border = e.categories > 1 ? acc.darker(130) : kLine;
        text = kText;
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
        p.fillRect(r, kPanel);
        QRadialGradient g(QRectF(r).center() - QPointF(r.width() * 0.15, r.height() * 0.15), std::max(r.width(), r.height()) * 0.7);
        g.setColorAt(0, fill.lighter(140));
        g.setColorAt(1, fill.darker(130));
        p.setBrush(g);
        p.setPen(QPen(border, 1));
        p.drawEllipse(QRectF(r).adjusted(1, 1, -1, -1));
    } else {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, fill.lighter(role == Pressed ? 95 : 118));
        g.setColorAt(1, fill.darker(role == Pressed ? 105 : 125));
        p.fillRect(r, g);
        p.setPen(border);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (r.width() > 4 && r.height() > 4) {
            if (role == Pressed)
                bevel(p, r.adjusted(1, 1, -2, -2), fill.darker(160), fill.lighter(130));
            else
                bevel(p, r.adjusted(1, 1, -2, -2), fill.lighter(150), fill.darker(150));
        }
    }
    QRect inner = r.adjusted(1, 1, -1, -1);
    if (role == Pressed)
        inner.translate(1, 1);
    const QString icon = e.flag(QStringLiteral("icon"));
    if (!icon.isEmpty())
        drawIcon(p, icon == QLatin1String("popup") ? r : inner, icon, role == Off ? kText : text);
    QString label = e.frames > 1 && e.labels().size() == e.frames ? e.labelAt(f) : e.labelAt(c);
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
    const int steps = std::max(1, (lastDisabled ? e.frames - 1 : e.frames) - 1);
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
    const QRectF ring(m.x() - rad + ringW / 2, m.y() - rad + ringW / 2, 2 * rad - ringW, 2 * rad - ringW);
    // Track and lit arc (Qt angles: 0 at three o'clock, counter-clockwise).
    const double start = 225.0;                   // minimum, lower left
    const double sweepAll = -270.0;
    p.setPen(QPen(QColor(16, 17, 24), ringW, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(ring, int(start * 16), int(sweepAll * 16));
    const double from = centre ? start + sweepAll / 2 : start;
    const double to = start + sweepAll * t;
    QPen lit(acc, ringW, Qt::SolidLine, Qt::FlatCap);
    p.setPen(lit);
    double span = to - from;
    if (std::abs(span) < 2.0)
        span = span < 0 ? -2.0 : 2.0;
    p.drawArc(ring, int(from * 16), int(span * 16));
    // Body.
    const double bodyR = rad - ringW - 0.5;
    QRadialGradient g(m - QPointF(bodyR * 0.35, bodyR * 0.35), bodyR * 1.6);
    const QColor bodyCol = e.categories > 1 ? categoryTint(QColor(80, 82, 96), c, e.categories).darker(150) : QColor(86, 88, 102);
    g.setColorAt(0, disabled ? QColor(70, 70, 74) : bodyCol.lighter(150));
    g.setColorAt(1, disabled ? QColor(40, 40, 44) : QColor(24, 25, 32));
    p.setBrush(g);
    p.setPen(QPen(QColor(10, 10, 14), 1));
    p.drawEllipse(m, bodyR, bodyR);
    // Pointer.
    const double ang = qDegreesToRadians(to);
    const QPointF dir(std::cos(ang), -std::sin(ang));
    p.setPen(QPen(disabled ? QColor(120, 120, 124) : QColor(245, 245, 240), std::max(1.2, bodyR * 0.18), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(m + dir * (bodyR * 0.2), m + dir * (bodyR * 0.92));
    p.restore();
}

// Fader thumb (knob cap); several frames are normal, pressed and disabled,
// or on and off with "states".
void drawThumb(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    QColor acc = accentOf(e, QStringLiteral("white"));
    const bool states = e.hasFlag(QStringLiteral("states"));
    bool off = false, pressed = false, disabled = false;
    if (states)
        off = f == 1, pressed = f == 2;
    else
        pressed = f == 1, disabled = f == 2;
    p.save();
    p.fillRect(r, Qt::transparent);
    QColor body = disabled ? QColor(70, 70, 74) : (off ? QColor(96, 96, 100) : QColor(180, 182, 190));
    if (pressed)
        body = body.lighter(125);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, body.lighter(130));
    g.setColorAt(0.45, body);
    g.setColorAt(0.55, body.darker(140));
    g.setColorAt(1, body.darker(110));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 24));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const QColor lineCol = disabled || off ? QColor(40, 40, 44) : acc;
    p.setPen(lineCol);
    if (e.hasFlag(QStringLiteral("horizontal")) || r.width() < r.height() / 2) {
        const int x = r.center().x();
        p.drawLine(x, r.top() + 1, x, r.bottom() - 1);
        if (r.width() >= 6)
            p.drawLine(x + 1, r.top() + 1, x + 1, r.bottom() - 1);
    } else {
        const int y = r.top() + r.height() / 2;
        p.drawLine(r.left() + 1, y, r.right() - 1, y);
        if (r.height() >= 12)
            p.drawLine(r.left() + 1, y - 1, r.right() - 1, y - 1);
    }
    p.restore();
}

// Fader background with its slot and dB scale.
void drawScale(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int cx = r.center().x();
    p.fillRect(QRect(cx - 2, r.top() + 6, 4, r.height() - 12), kInk);
    bevel(p, QRect(cx - 2, r.top() + 6, 4, r.height() - 12), kLineDark, kLine);
    static const char* const marks[] = {"10", "5", "0", "5", "10", "20", "30", "40", "60", "-"};
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        const int y = r.top() + 8 + (r.height() - 16) * i / (n - 1);
        p.setPen(i == 2 ? kText : kLine);
        p.drawLine(cx - 9, y, cx - 5, y);
        p.drawLine(cx + 5, y, cx + 9, y);
        if (r.width() >= 40 && i % 2 == 0)
            PixelFont::draw(p, r.left() + 1, y - 3, QString::fromLatin1(marks[i]), kTextDim);
    }
}

QColor segmentColour(double pos)
{
    if (pos > 0.9)
        return QColor(255, 60, 48);
    if (pos > 0.72)
        return QColor(255, 214, 40);
    return QColor(80, 230, 70);
}

// Segments along the meter's long axis. litLength (pixels from the start,
// -1 for all) limits the lit part; a segment it cuts is lit in part.
void meterSegments(QPainter& p, const QRect& r, bool lit, const QColor& fixed, bool fromTop, int litLength = -1,
                   double darkMix = 0.82)
{
    const bool vertical = r.height() >= r.width();
    const int len = vertical ? r.height() : r.width();
    const int seg = len >= 40 ? 3 : 2;
    const int gap = len >= 12 ? 1 : 0;
    const int pitch = seg + gap;
    const int count = std::max(1, (len + gap) / pitch);
    auto place = [&](int a, int n) {
        if (vertical)
            return fromTop ? QRect(r.left(), r.top() + a, r.width(), n) : QRect(r.left(), r.bottom() - a - n + 1, r.width(), n);
        return fromTop ? QRect(r.right() - a - n + 1, r.top(), n, r.height()) : QRect(r.left() + a, r.top(), n, r.height());
    };
    for (int i = 0; i < count; ++i) {
        const double pos = double(i) / std::max(1, count - 1);
        const QColor col = fixed.isValid() ? fixed : segmentColour(pos);
        const QColor dark = mix(col, kInk, darkMix);
        const int a = i * pitch;
        p.fillRect(place(a, seg).intersected(r), dark);
        if (!lit)
            continue;
        const int litPart = litLength < 0 ? seg : std::clamp(litLength - a, 0, seg);
        if (litPart > 0)
            p.fillRect(place(a, litPart).intersected(r), col);
    }
}

void drawMeterOn(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    if (r.height() <= 5) {
        p.fillRect(r, accentOf(e, QStringLiteral("green")));
        return;
    }
    meterSegments(p, r, true, e.hasFlag(QStringLiteral("accent")) ? accentOf(e) : QColor(), false);
}

void drawMeterGr(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    meterSegments(p, r, true, accentOf(e, QStringLiteral("orange")), true);
}

void drawMeterOff(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    const bool framed = r.width() >= 5 && r.height() >= 7 && (r.width() % 2 == 1 || r.width() == 8);
    QRect in = framed ? r.adjusted(1, 1, -1, -1) : r;
    if (framed) {
        p.setPen(kLine.darker(130));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (in.height() <= 5)
        return;
    meterSegments(p, in, false, QColor(), false);
}

// N-frame meter strips: frame k lights k of the N - 1 steps.
void drawMeterSteps(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    p.fillRect(r, kInk);
    QRect bar = r;
    if (r.height() > 6 && r.width() > 6)
        bar = r.adjusted(1, 1, -1, -1);
    const bool reverse = e.hasFlag(QStringLiteral("reverse"));
    // Image sets side by side get their own colour.
    const QColor fixed = e.categories > 1               ? categoryColour(c)
                         : e.hasFlag(QStringLiteral("accent")) ? accentOf(e)
                                                                : QColor();
    const int bars = std::max(1, e.flag(QStringLiteral("bars"), QStringLiteral("1")).toInt());
    const bool vertical = bar.height() > bar.width();
    const int len = vertical ? bar.height() : bar.width();
    const int lit = e.frames > 1 ? int(std::lround(double(f) * len / (e.frames - 1))) : len;
    for (int b = 0; b < bars; ++b) {
        QRect br = bar;
        if (bars > 1) {
            const int bh = (bar.height() - (bars - 1) * 4) / bars;
            br = QRect(bar.left(), bar.top() + b * (bh + 4), bar.width(), bh);
        }
        // Image sets side by side keep their colour visible even when dark.
        meterSegments(p, br, true, fixed, reverse, lit, e.categories > 1 ? 0.45 : 0.82);
    }
}

// Needle meter: the needle swings over the frames.
void drawVu(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const bool off = e.hasFlag(QStringLiteral("off"));
    const bool reverse = e.hasFlag(QStringLiteral("reverse"));
    p.save();
    static const QColor tints[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80), QColor(102, 204, 255)};
    const int deck = e.flag(QStringLiteral("deck"), QStringLiteral("0")).toInt();
    QColor face = categoryTint(QColor(226, 212, 168), c, e.categories);
    if (deck > 0)
        face = mix(face, tints[(deck - 1) % 4], 0.12);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, off ? face.darker(260) : face);
    g.setColorAt(1, off ? face.darker(320) : face.darker(135));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 20));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF pivot(r.center().x() + 0.5, r.bottom() + r.height() * 0.35);
    const double len = r.height() * 1.05;
    const double a0 = 130.0, a1 = 50.0; // degrees, left to right
    QPen scale(off ? QColor(60, 56, 44) : QColor(40, 34, 24), 1);
    p.setPen(scale);
    const QRectF arc(pivot.x() - len * 0.8, pivot.y() - len * 0.8, len * 1.6, len * 1.6);
    p.drawArc(arc, int(a1 * 16), int((a0 - a1) * 16));
    QPen red(off ? QColor(80, 40, 30) : QColor(200, 30, 20), 2);
    p.setPen(red);
    p.drawArc(arc, int(a1 * 16), int(18 * 16));
    p.setPen(scale);
    for (int i = 0; i <= 10; ++i) {
        const double a = qDegreesToRadians(a0 - (a0 - a1) * i / 10.0);
        const QPointF d(std::cos(a), -std::sin(a));
        p.drawLine(pivot + d * (len * 0.8), pivot + d * (len * (i % 5 == 0 ? 0.7 : 0.75)));
    }
    if (!e.labelAt(0).isEmpty() && r.height() >= 20)
        PixelFont::drawCentred(p, QRect(r.left(), r.top() + r.height() / 2, r.width(), 9), e.labelAt(0),
                               off ? QColor(70, 64, 50) : QColor(40, 34, 24));
    if (!off) {
        double t = e.frames > 1 ? double(f) / (e.frames - 1) : 0.0;
        if (reverse)
            t = 1.0 - t;
        const double a = qDegreesToRadians(a0 - (a0 - a1) * t);
        const QPointF d(std::cos(a), -std::sin(a));
        p.setPen(QPen(QColor(16, 16, 16), 1.4));
        p.drawLine(pivot + d * (len * 0.25), pivot + d * (len * 0.86));
    }
    p.restore();
}

// Column of 8 group cells (DCA or mute assignments of one channel).
void drawBits(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int n = std::max(1, e.flag(QStringLiteral("cells"), QStringLiteral("8")).toInt());
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const QColor acc = accentOf(e, QStringLiteral("yellow"));
    const int pitch = r.height() / n;
    for (int i = 0; i < n; ++i) {
        QRect cell(r.left(), r.top() + i * pitch + 1, r.width(), pitch - 2);
        p.fillRect(cell, lit ? acc : QColor(44, 44, 52));
        if (pitch >= 9 && r.width() >= 5)
            PixelFont::draw(p, cell.left() + (cell.width() - 5) / 2, cell.top() + (cell.height() - 7) / 2,
                            QString::number(i + 1), lit ? kInk : QColor(80, 80, 90));
    }
}

// State captions: one text a frame; frame 0 plain, then lit, then dim.
void drawCaption(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const int idx = e.frames > 1 ? f : c;
    const QColor acc = accentOf(e, QStringLiteral("sky"));
    p.fillRect(r, kPanel);
    QColor text = idx == 0 ? kText : (idx == 1 ? acc : mix(acc, kText, 0.5).darker(110 + 10 * (idx % 4)));
    const QString icon = e.flag(QStringLiteral("icon"));
    if (e.hasFlag(QStringLiteral("leds"))) {
        // One lamp per text; frame i lights lamp i.
        const QStringList l = e.labels();
        const bool vertical = e.hasFlag(QStringLiteral("vertical"));
        const int n = std::max(1, int(l.size()));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        for (int i = 0; i < n; ++i) {
            // Lamps one above the other; with texts, each text right of its lamp.
            const QRect cell(r.left(), r.top() + i * r.height() / n, r.width(), r.height() / n);
            const bool on = i == idx;
            const double d = std::min(cell.height() - 2, 7);
            const QPointF lc(cell.left() + (vertical ? cell.width() / 2.0 : d / 2 + 2), cell.center().y() + 0.5);
            p.setPen(QColor(10, 10, 10));
            p.setBrush(on ? acc : mix(acc, kInk, 0.8));
            p.drawEllipse(lc, d / 2, d / 2);
            if (!vertical)
                drawLabel(p, cell.adjusted(int(d) + 5, 0, 0, 0), l.value(i), on ? kText : kTextOff, Qt::AlignLeft | Qt::AlignVCenter);
        }
        p.restore();
        return;
    }
    if (e.hasFlag(QStringLiteral("boxed"))) {
        QRect b = r.adjusted(0, 0, -1, -1);
        p.fillRect(r, idx == 0 ? kInk : QColor(6, 20, 44));
        p.setPen(idx == 0 ? kLine : acc.darker(130));
        p.drawRect(b);
    }
    if (!icon.isEmpty()) {
        const QStringList states = e.flag(QStringLiteral("states")).split(QLatin1Char(','));
        const QString st = states.value(idx);
        QColor ic = st == QLatin1String("off") ? kTextOff : (st == QLatin1String("alert") ? QColor(255, 72, 60) : acc);
        drawIcon(p, r, icon, ic);
        return;
    }
    QString label = e.labelAt(idx);
    Qt::Alignment a = e.hasFlag(QStringLiteral("top")) ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignCenter;
    drawLabel(p, e.hasFlag(QStringLiteral("top")) ? r.adjusted(0, 4, 0, 0) : r, label, text, a);
    if (e.frames > 1 && idx > 0 && label == e.labelAt(0)) {
        // The same text in another state: underline it in the state colour.
        p.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 2, 1), text);
    }
}

void drawText(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    p.fillRect(r, kPanel);
    const bool title = e.hasFlag(QStringLiteral("title"));
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    QColor col = e.hasFlag(QStringLiteral("accent")) ? accentOf(e) : (title ? QColor(102, 204, 255) : kText);
    if (lit) {
        p.fillRect(r, kTitle);
        col = kCyan;
    }
    if (e.hasFlag(QStringLiteral("boxed"))) {
        p.fillRect(r, kTitle);
        p.setPen(kLine);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    Qt::Alignment a = Qt::AlignCenter;
    if (e.hasFlag(QStringLiteral("left")))
        a = Qt::AlignLeft | Qt::AlignVCenter;
    else if (e.hasFlag(QStringLiteral("right")))
        a = Qt::AlignRight | Qt::AlignVCenter;
    const QStringList lines = (e.frames == 1 && e.categories == 1) ? e.label.split(QLatin1Char('|'))
                                                                    : QStringList{e.labelAt(e.frames > 1 ? f : c)};
    const int n = int(lines.size());
    const int lh = r.height() / std::max(1, n);
    for (int i = 0; i < n; ++i) {
        QRect lr(r.left() + (a & Qt::AlignLeft ? 2 : 0), r.top() + i * lh, r.width() - (a & Qt::AlignRight ? 2 : 0)
                 - (a & Qt::AlignLeft ? 2 : 0), lh);
        drawLabel(p, lr, lines.at(i), col, a);
    }
}

void drawTextbox(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int rows = std::max(1, e.flag(QStringLiteral("rows"), QStringLiteral("1")).toInt());
    p.fillRect(r, kPanel);
    const int rh = r.height() / rows;
    for (int i = 0; i < rows; ++i) {
        QRect b(r.left(), r.top() + i * rh, r.width(), rh - (rows > 1 ? 2 : 0));
        p.fillRect(b, kInk);
        bevel(p, b, QColor(4, 4, 6), QColor(86, 88, 98));
    }
    p.setPen(QColor(40, 42, 52));
    for (int x : intList(e.flag(QStringLiteral("split"))))
        p.drawLine(r.left() + x - 1, r.top() + 1, r.left() + x - 1, r.bottom() - 1);
}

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
    g.setColorAt(0, on ? acc.lighter(150) : mix(acc, kInk, 0.7));
    g.setColorAt(1, on ? acc.darker(110) : mix(acc, kInk, 0.88));
    p.setBrush(g);
    p.setPen(QColor(8, 8, 8));
    p.drawEllipse(m, d / 2, d / 2);
    p.restore();
    const QString label = e.labelAt(0);
    if (!label.isEmpty() && r.height() >= 9 && r.width() >= 7)
        drawLabel(p, r, label, on ? kInk : kTextOff);
}

void drawIconKind(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const bool dim = e.hasFlag(QStringLiteral("dim"));
    const bool pressed = e.hasFlag(QStringLiteral("pressed"));
    const QColor acc = accentOf(e, QStringLiteral("green"));
    p.fillRect(r, kPanel);
    if (e.hasFlag(QStringLiteral("blank")))
        return;
    const QString icon = e.flag(QStringLiteral("icon"));
    QColor col = dim ? QColor(70, 70, 76) : (lit ? acc : kTextDim);
    if (e.hasFlag(QStringLiteral("round"))) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        QRadialGradient g(QRectF(r).center() - QPointF(r.width() * 0.15, r.height() * 0.15), r.width() * 0.7);
        const QColor base = lit ? acc : (pressed ? QColor(110, 112, 124) : QColor(70, 72, 84));
        g.setColorAt(0, base.lighter(140));
        g.setColorAt(1, base.darker(150));
        p.setBrush(g);
        p.setPen(QPen(QColor(12, 12, 14), 1));
        p.drawEllipse(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5));
        p.restore();
        drawLabel(p, r, e.labelAt(0), lit ? kInk : kText);
        return;
    }
    if (!icon.isEmpty()) {
        drawIcon(p, r, icon, col);
        return;
    }
    if (lit && !e.labelAt(0).isEmpty()) {
        p.fillRect(r.adjusted(1, 1, -1, -1), mix(acc, kPanel, 0.3));
        drawLabel(p, r, e.labelAt(0), kInk);
    } else {
        drawLabel(p, r, e.labelAt(0), col);
    }
}

// Window backgrounds: the base colour, section panels with their captions,
// and the window's name in the lower right corner.
void drawBackground(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, kBase.lighter(108));
    g.setColorAt(1, kBase.darker(112));
    p.fillRect(r, g);
    p.setPen(QColor(70, 70, 70));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QColor(30, 30, 30));
    p.drawRect(r.adjusted(1, 1, -2, -2));
    for (const Section& s : sectionsOf(e.flag(QStringLiteral("sections")))) {
        panelBox(p, s.rect, kPanel);
        if (!s.label.isEmpty())
            PixelFont::draw(p, s.rect.left() + 5, s.rect.top() + 3, s.label, QColor(102, 204, 255));
    }
    const QString grid = e.flag(QStringLiteral("grid"));
    if (!grid.isEmpty()) {
        // Meter window: a tray per meter cell with its number.
        const QVector<int> v = intList(grid); // x, y, count, perRow, w, h, rowGap, pitchY
        if (v.size() >= 8) {
            const int x0 = v[0], y0 = v[1], count = v[2], perRow = v[3], mh = v[5], rowGap = v[6];
            const int pitchX = (r.width() - 2 * x0) / perRow;
            const bool outputs = e.flag(QStringLiteral("numbers")) == QLatin1String("out");
            QPair<int, int> skip(-1, -1);
            const QStringList sk = e.flag(QStringLiteral("skip")).split(QLatin1Char('-'));
            if (sk.size() == 2)
                skip = {sk[0].toInt(), sk[1].toInt()};
            for (int i = 0; i < count; ++i) {
                const int col = i % perRow, row = i / perRow;
                const QRect cell(x0 + col * pitchX - 3, y0 + row * (mh + rowGap + 20) - 4, pitchX - 2, mh + 30);
                if (i >= skip.first && i <= skip.second) {
                    p.fillRect(cell, kBase.darker(115));
                    continue;
                }
                panelBox(p, cell, kPanel, false);
                QString num = outputs ? outputCaption(i) : (i < 48 ? QString::number(i + 1) : QStringLiteral("S%1").arg((i - 48) / 2 + 1));
                drawLabel(p, QRect(cell.left(), cell.bottom() - 11, cell.width(), 9), num, kTextDim);
            }
        }
        PixelFont::draw(p, 62, 36, QStringLiteral("PEAK"), kTextDim);
    }
    const int keys = e.flag(QStringLiteral("keys")).toInt();
    for (int i = 0; i < keys; ++i) {
        // User defined keys: four columns of 179 x 73 key rows.
        const QRect kr(14 + (i % 4) * 196, 73 + (i / 4) * 78, 179, 73);
        panelBox(p, kr.adjusted(-3, -3, 3, 3), kPanel);
        PixelFont::drawMini(p, kr.left() + 3, kr.bottom() - 8, QStringLiteral("KEY %1").arg(i + 1), QColor(102, 204, 255));
    }
    printedTexts(p, e, kTextDim);
    const QString name = e.labelAt(0);
    if (!name.isEmpty()) {
        const int scale = r.width() >= 300 ? 2 : 1;
        const int w = PixelFont::textWidth(name, scale);
        PixelFont::draw(p, r.right() - w - 6, r.bottom() - PixelFont::textHeight(scale) - 5, name, QColor(86, 88, 100), scale);
    }
}

// Section panels of strips and dialogs.
void drawPanel(QPainter& p, const ArtEntry& e, int f, int c, const QRect& r)
{
    const bool dim = e.hasFlag(QStringLiteral("dim")) || (e.hasFlag(QStringLiteral("states")) && f == 1);
    const QColor fill = dim ? kPanel.darker(130) : kPanel;
    p.fillRect(r, kBase);
    panelBox(p, r, fill, r.width() > 20 && r.height() > 20);
    QString label = e.frames > 1 ? e.labelAt(f) : e.labelAt(c);
    const QColor capCol = dim ? QColor(80, 82, 92) : QColor(102, 204, 255);
    if (e.hasFlag(QStringLiteral("corner"))) {
        p.fillRect(r, kPanel);
        p.setPen(kLine);
        p.drawLine(r.topLeft(), r.bottomRight());
        PixelFont::draw(p, r.right() - 34, r.top() + 4, QStringLiteral("PORT"), kTextDim);
        PixelFont::draw(p, r.left() + 4, r.bottom() - 10, QStringLiteral("CH"), kTextDim);
        return;
    }
    const QVector<int> rowPitch = intList(e.flag(QStringLiteral("rows")));
    if (!rowPitch.isEmpty() && r.width() < 60 && rowPitch.size() > 1) {
        // Strip send background: header band, then one band per layer.
        int y = r.top() + rowPitch[0];
        p.setPen(kLine);
        for (int i = 1; i < rowPitch.size(); ++i) {
            p.drawLine(r.left() + 1, y, r.right() - 1, y);
            y += rowPitch[i];
        }
    } else if (!rowPitch.isEmpty()) {
        // Tiled row headings: a band per row.
        const QVector<int> offs = cellOffsets(64, rowPitch);
        for (int o : offs) {
            if (o + 13 > r.height())
                break;
            p.fillRect(QRect(r.left() + 1, r.top() + o, r.width() - 2, 13), kPanelHi);
        }
    }
    const int groups = e.flag(QStringLiteral("groups")).toInt();
    if (groups > 0) {
        const QVector<int> offs = cellOffsets(groups, {15, 15, 15, 17});
        for (int i = 0; i < groups; ++i) {
            const QRect row(r.left() + 2, r.top() + 33 + offs[i], r.width() - 4, 11);
            p.fillRect(row, kPanelHi);
            PixelFont::draw(p, row.left() + 2, row.top() + 2, QStringLiteral("%1").arg(i + 1), kTextDim);
        }
    }
    const QString linkmap = e.flag(QStringLiteral("linkmap"));
    if (!linkmap.isEmpty()) {
        const int chans = linkmap.toInt();
        for (int i = 0; i < 52; ++i) {
            int x = 0, y = 0;
            const int row = i / 16, col = i % 16;
            x = col * 41 + (col / 4) * 2;
            y = row == 3 ? 146 : row * 44;
            const QRect cell(x + 12, y + 40, 41, 28);
            const bool hidden = chans == 32 && i >= 32 && i < 48;
            p.fillRect(cell.adjusted(0, 0, -2, -2), hidden ? kBase : kPanelHi);
            if (!hidden)
                PixelFont::draw(p, cell.left() + 2, cell.top() + 2,
                                i < 48 ? QString::number(i + 1) : QStringLiteral("ST%1").arg(i - 47), kTextDim);
        }
    }
    const QString dialgrid = e.flag(QStringLiteral("dialgrid"));
    if (!dialgrid.isEmpty()) {
        const QVector<int> v = intList(dialgrid); // x, y, pitchX, pitchY, cols, rows of the dials
        if (v.size() >= 6) {
            p.save();
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(kLine.darker(140));
            p.setBrush(kPanelHi);
            for (int j = 0; j < v[5]; ++j)
                for (int i = 0; i < v[4]; ++i)
                    p.drawRoundedRect(QRectF(v[0] + i * v[2] - 7.5, v[1] + j * v[3] - 17.5, 45, 66), 3, 3);
            p.restore();
        }
    }
    const QString listrows = e.flag(QStringLiteral("listrows"));
    if (!listrows.isEmpty()) {
        const QVector<int> v = intList(listrows); // rows per column, columns
        if (v.size() >= 2) {
            const int colW = (r.width() - 16) / v[1];
            for (int c2 = 0; c2 < v[1]; ++c2)
                for (int i = 0; i < v[0]; ++i) {
                    const int y = r.top() + 11 + i * 15 + (i / 4) * 2;
                    if (y + 13 > r.bottom() - 2)
                        break;
                    p.fillRect(QRect(r.left() + 8 + c2 * colW, y, colW - 4, 13), kPanelHi);
                }
        }
    }
    if (!label.isEmpty()) {
        const int scale = (r.height() >= 150 && r.width() >= 160) ? 2 : 1;
        if (e.hasFlag(QStringLiteral("center")))
            drawLabel(p, r, label, capCol, Qt::AlignCenter, scale);
        else if (e.hasFlag(QStringLiteral("left")))
            drawLabel(p, r.adjusted(4, 0, 0, 0), label, capCol, Qt::AlignLeft | Qt::AlignVCenter, scale);
        else if (r.width() <= 60 && r.height() < 60)
            // Narrow strip sections: caption low in the section, below the controls.
            drawLabel(p, QRect(r.left(), r.bottom() - 9, r.width(), 8), label, QColor(70, 80, 100), Qt::AlignCenter, 1);
        else
            PixelFont::draw(p, r.left() + 5, r.top() + 4, fitText(label, r.width() - 10, scale), capCol, scale);
    }
    printedTexts(p, e, kTextDim);
}

// Rack module pictures: a faceplate with miniature faders or channels.
void drawModule(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const bool states = e.hasFlag(QStringLiteral("states"));
    const bool halves = e.hasFlag(QStringLiteral("halves"));
    bool offA = states && (f % 2 == 1), offB = false;
    if (halves) {
        offA = (f & 1) != 0;
        offB = (f & 2) != 0;
    }
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(60, 62, 76));
    g.setColorAt(1, QColor(34, 35, 46));
    p.fillRect(r, g);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    for (int sx : {4, r.width() - 6}) {
        p.setPen(QColor(20, 20, 20));
        p.setBrush(QColor(120, 120, 124));
        p.drawEllipse(QPoint(r.left() + sx + 1, r.top() + 5), 2, 2);
        p.drawEllipse(QPoint(r.left() + sx + 1, r.bottom() - 5), 2, 2);
    }
    const QString label = e.labelAt(e.frames > 1 && e.labels().size() == e.frames ? f : 0);
    PixelFont::draw(p, r.left() + 10, r.top() + 4, label, offA ? QColor(90, 92, 104) : QColor(102, 204, 255));
    const int faders = e.flag(QStringLiteral("faders")).toInt();
    if (faders > 0) {
        const int rows = halves ? 2 : 1;
        for (int row = 0; row < rows; ++row) {
            const bool off = row == 0 ? offA : offB;
            const int top = r.top() + 14 + row * ((r.height() - 18) / rows);
            const int hgt = (r.height() - 18) / rows - 2;
            const int x0 = r.left() + 40, span = r.width() - 60;
            for (int i = 0; i < faders; ++i) {
                const int x = x0 + span * i / std::max(1, faders - 1);
                p.fillRect(QRect(x, top, 1, hgt), off ? QColor(50, 50, 56) : QColor(14, 14, 18));
            }
            if (halves)
                PixelFont::draw(p, r.left() + 28, top + hgt / 2 - 3, row == 0 ? QStringLiteral("A") : QStringLiteral("B"),
                                off ? QColor(90, 92, 104) : kText);
        }
    }
    const int channels = e.flag(QStringLiteral("channels")).toInt();
    if (channels > 0 && !offA) {
        for (int i = 0; i < channels; ++i) {
            const QRect ch(r.left() + 34 + 33 * i, r.top() + 4, 30, r.height() - 8);
            p.fillRect(ch, QColor(28, 29, 38));
            PixelFont::draw(p, ch.left() + 12, ch.bottom() - 8, QString::number(i + 1), kTextDim);
        }
    }
    if (offA && channels > 0)
        drawLabel(p, r, e.labelAt(1), QColor(90, 92, 104));
}

// Cursor strips: numbered cells of 13 pixels, off image dark, on image lit.
void drawCells(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    const bool lit = e.hasFlag(QStringLiteral("lit"));
    const bool vertical = e.hasFlag(QStringLiteral("vertical"));
    const bool outputs = e.hasFlag(QStringLiteral("outputs"));
    const QString prefix = e.flag(QStringLiteral("prefix"));
    QVector<int> pitch = intList(e.flag(QStringLiteral("pitch")));
    if (pitch.isEmpty())
        pitch = {14, 15};
    const QVector<int> offs = cellOffsets(count, pitch);
    p.fillRect(r, kBase);
    for (int i = 0; i < count; ++i) {
        QRect cell = vertical ? QRect(r.left(), r.top() + offs[i], r.width(), 13) : QRect(r.left() + offs[i], r.top(), 13, r.height());
        p.fillRect(cell, lit ? kCyan : kPanel);
        QString t = outputs ? outputCaption(i) : prefix + QString::number(i + 1);
        const QColor tc = lit ? kInk : ((i / 4) % 2 ? kText : QColor(102, 204, 255));
        if (!vertical && PixelFont::textWidth(t) > 13) {
            // Two digits: the narrower tens digit above is not possible at 13 pixels; show the last two characters tight.
            t = t.right(2);
            PixelFont::draw(p, cell.left() + 1, cell.top() + 3, t.left(1), tc);
            PixelFont::draw(p, cell.left() + 7, cell.top() + 3, t.mid(1, 1), tc);
            continue;
        }
        drawLabel(p, cell, t, tc);
    }
}

// Patch column header: port numbers above the cursor strip area.
void drawColHeads(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    const QVector<int> offs = cellOffsets(count, {14, 15});
    p.fillRect(r, kPanel);
    p.setPen(kLine);
    p.drawLine(r.left(), r.top() + 29, r.right(), r.top() + 29);
    for (int i = 0; i < count; ++i) {
        const int x = r.left() + offs[i];
        const int n = i % 16 + 1;
        if (i % 16 == 0) {
            p.setPen(kLine);
            p.drawLine(x - 1, r.top(), x - 1, r.top() + 29);
            PixelFont::draw(p, x + 1, r.top() + 2, QStringLiteral("%1").arg(i / 16 + 1), QColor(102, 204, 255));
        }
        const QString t = QString::number(n);
        const QColor c = (i / 4) % 2 ? kText : kTextDim;
        if (t.size() == 1) {
            PixelFont::draw(p, x + 4, r.top() + 20, t, c);
        } else {
            PixelFont::draw(p, x + 4, r.top() + 11, t.left(1), c);
            PixelFont::draw(p, x + 4, r.top() + 20, t.mid(1), c);
        }
    }
    p.fillRect(QRect(r.left(), r.top() + 30, r.width(), 13), kPanel.darker(120));
}

// Patch row header: a band per row at the grid's row pitch.
void drawRowHeads(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const int count = std::max(1, e.flag(QStringLiteral("count"), QStringLiteral("1")).toInt());
    const QVector<int> offs = cellOffsets(count, {15, 15, 15, 17});
    p.fillRect(r, kBase);
    for (int i = 0; i < count; ++i) {
        const QRect cell(r.left(), r.top() + offs[i], r.width(), 13);
        p.fillRect(QRect(cell.left(), cell.top(), 56, 13), kPanel);
        p.fillRect(QRect(cell.left() + 57, cell.top(), 64, 13), kInk);
    }
}

void drawBall(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const QColor acc = accentOf(e, QStringLiteral("sky"));
    p.fillRect(r, Qt::transparent);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF m = QRectF(r).center();
    const double rad = std::min(r.width(), r.height()) / 2.0 - 1.5;
    QRadialGradient g(m - QPointF(rad * 0.4, rad * 0.4), rad * 1.5);
    g.setColorAt(0, acc.lighter(170));
    g.setColorAt(0.5, acc);
    g.setColorAt(1, acc.darker(220));
    p.setBrush(g);
    p.setPen(QPen(acc.darker(300), 0.8));
    p.drawEllipse(m, rad, rad);
    p.restore();
}

// EQ handles: one coloured disc a band. With "bands=n" the strip holds n
// plain handles and then the same n selected (ringed in white).
void drawHandle(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    p.fillRect(r, QColor(0, 0, 0)); // the curve masks out the colour of pixel (0, 0)
    static const QColor bands[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80), QColor(102, 204, 255),
                                   QColor(178, 112, 255), QColor(238, 96, 104), QColor(255, 226, 64), QColor(72, 124, 255),
                                   QColor(236, 236, 236)};
    const int n = e.flag(QStringLiteral("bands")).toInt();
    const bool selected = n > 0 && f >= n;
    const QColor c = bands[(n > 0 ? f % n : f) % 9];
    p.save();
    if (r.width() < 7) {
        p.fillRect(r.adjusted(1, 1, -1, -1), c);
        if (selected) {
            p.setPen(QColor(255, 255, 255));
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    } else {
        p.setPen(selected ? QColor(255, 255, 255) : c.darker(200));
        p.setBrush(c);
        p.drawEllipse(r.adjusted(1, 1, -2, -2));
    }
    p.restore();
}

void gridFrame(QPainter& p, const QRect& r)
{
    p.fillRect(r, kGraph);
    p.setPen(kLine.darker(120));
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

void drawGraphEq(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    // Log frequency lines 20 Hz .. 20 kHz.
    const double lo = std::log10(20.0), hi = std::log10(20000.0);
    for (double dec : {10.0, 100.0, 1000.0, 10000.0}) {
        for (int k = 2; k <= 10; ++k) {
            const double fq = dec * k;
            if (fq < 20 || fq > 20000)
                continue;
            const int x = g.left() + int((std::log10(fq) - lo) / (hi - lo) * g.width());
            p.setPen(k == 10 ? kGridHi : kGrid);
            if (k == 10 || g.width() > 80)
                p.drawLine(x, g.top(), x, g.bottom());
        }
    }
    const int lines = g.height() > 60 ? 6 : 2;
    for (int i = 1; i < lines * 2; ++i) {
        const int y = g.top() + g.height() * i / (lines * 2);
        p.setPen(i == lines ? kGridHi.lighter(130) : kGrid);
        p.drawLine(g.left(), y, g.right(), y);
    }
    if (g.width() >= 150 && g.height() >= 60) {
        static const char* const f[] = {"100", "1K", "10K"};
        const double fq[] = {100, 1000, 10000};
        for (int i = 0; i < 3; ++i) {
            const int x = g.left() + int((std::log10(fq[i]) - lo) / (hi - lo) * g.width());
            PixelFont::draw(p, x + 2, g.bottom() - 8, QString::fromLatin1(f[i]), kGridHi);
        }
        PixelFont::draw(p, g.left() + 2, g.top() + 2, QStringLiteral("+18"), kGridHi);
        PixelFont::draw(p, g.left() + 2, g.top() + g.height() / 2 - 8, QStringLiteral("0"), kGridHi);
    }
}

void drawGraphDyn(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    for (int i = 1; i < 6; ++i) {
        const int x = g.left() + g.width() * i / 6;
        const int y = g.top() + g.height() * i / 6;
        p.setPen(kGrid);
        p.drawLine(x, g.top(), x, g.bottom());
        p.drawLine(g.left(), y, g.right(), y);
    }
    p.setPen(kGridHi);
    p.drawLine(g.bottomLeft(), g.topRight());
}

void drawGraphGeq(QPainter& p, const ArtEntry&, int, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(1, 1, -2, -2);
    for (int i = 0; i < 31; ++i) {
        const int x = g.left() + g.width() * i / 31;
        p.fillRect(QRect(x + 1, g.top(), g.width() / 31 - 2, g.height()), QColor(16, 22, 36));
    }
    for (int i = 1; i < 4; ++i) {
        const int y = g.top() + g.height() * i / 4;
        p.setPen(i == 2 ? kGridHi.lighter(130) : kGrid);
        p.drawLine(g.left(), y, g.right(), y);
    }
}

void drawGraphRev(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    gridFrame(p, r);
    const QRect g = r.adjusted(36, 12, -12, -24);
    p.setPen(kGridHi);
    p.drawRect(g);
    // Time axis: ten divisions labelled for the zoom of this frame.
    const QString span = e.labelAt(f);
    const double seconds = span.toDouble();
    for (int i = 1; i < 10; ++i) {
        const int x = g.left() + g.width() * i / 10;
        p.setPen(kGrid);
        p.drawLine(x, g.top(), x, g.bottom());
    }
    for (int i = 0; i <= 10; i += 2) {
        const int x = g.left() + g.width() * i / 10;
        const double t = seconds * i / 10.0;
        const QString txt = t < 1.0 && t > 0 ? QStringLiteral("%1MS").arg(int(std::lround(t * 1000)))
                                             : QStringLiteral("%1S").arg(t, 0, 'g', 3);
        PixelFont::draw(p, x - PixelFont::textWidth(txt) / 2, g.bottom() + 6, txt, kGridHi);
    }
    for (int i = 1; i < 6; ++i) {
        const int y = g.top() + g.height() * i / 6;
        p.setPen(kGrid);
        p.drawLine(g.left(), y, g.right(), y);
        PixelFont::draw(p, r.left() + 4, y - 3, QString::number(-12 * i), kGridHi);
    }
    PixelFont::draw(p, g.right() - PixelFont::textWidth(span + QStringLiteral("S")) - 4, g.top() + 4,
                    span + QStringLiteral("S"), QColor(102, 204, 255));
}

void drawFaderBank(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int n = std::max(1, e.flag(QStringLiteral("faders"), QStringLiteral("31")).toInt());
    for (int i = 1; i < 8; ++i) {
        const int y = r.top() + 5 + 77 * i / 8;
        p.setPen(i == 4 ? kTextDim : QColor(50, 52, 64));
        p.drawLine(r.left() + 8, y, r.right() - 8, y);
    }
    for (int i = 0; i < n; ++i) {
        const int x = r.left() + 18 + 19 * i + 4;
        p.fillRect(QRect(x, r.top() + 7, 2, 73), kInk);
    }
}

// The family word an effect type picture carries (reverbs, delays,
// modulation, dynamics and combinations, the rest).
QString fxFamilyName(int family)
{
    static const char* const names[] = {"REVERB", "DELAY", "MODULATION", "DYNAMICS", "SPECIAL"};
    return QString::fromLatin1(names[std::clamp(family, 0, 4)]);
}

// Effect type pictures: a family shape and the type's number and name.
void drawFxIcon(QPainter& p, const ArtEntry&, int f, int, const QRect& r)
{
    p.fillRect(r, kInk);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const int family = f < 12 ? 0 : f < 24 ? 1 : f < 40 ? 2 : f < 52 ? 3 : 4;
    static const QColor famCol[] = {QColor(102, 204, 255), QColor(96, 226, 80), QColor(255, 176, 24), QColor(255, 72, 60),
                                    QColor(178, 112, 255)};
    const QColor c = famCol[family];
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, r.height() > 40 ? 1.6 : 1.0));
    const QRectF g = QRectF(r).adjusted(4, r.height() > 40 ? 14 : 10, -4, -4);
    QPainterPath path;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double x = double(i) / steps;
        double y = 0.5;
        switch (family) {
        case 0: y = 1.0 - std::exp(-3.5 * x) * (0.6 + 0.4 * std::cos(x * (8 + f))) ; break;       // decays
        case 1: y = 0.5 + 0.4 * std::sin(x * 2 * M_PI * (1 + f % 5)); break;                      // modulation
        case 2: y = (int(x * (3 + f % 6)) % 2) ? 0.2 : 0.8; break;                                  // taps
        case 3: y = x < 0.5 ? 1.0 - x : 0.5 - (x - 0.5) * (0.2 + 0.1 * (f % 6)); break;           // dynamics
        default: y = 0.5 + 0.35 * std::sin(x * M_PI * (f % 7 + 1)) * (1 - x); break;
        }
        const QPointF pt(g.left() + x * g.width(), g.top() + std::clamp(y, 0.0, 1.0) * g.height());
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.drawPath(path);
    p.restore();
    PixelFont::draw(p, r.left() + 3, r.top() + 2, QString::number(f + 1), kText);
    if (r.width() >= 90)
        PixelFont::draw(p, r.left() + 20, r.top() + 2, fitText(fxFamilyName(family), r.width() - 24), c);
}

// The 80 channel icons: a pictogram a category in five colour families.
void drawChannelIcon(QPainter& p, const ArtEntry&, int, int cat, const QRect& r)
{
    static const char* const names[] = {"MIC", "VOCAL", "KICK", "SNARE", "TOM", "CYMBAL", "BASS", "GUITAR",
                                        "KEYS", "SYNTH", "BRASS", "STRINGS", "DI", "PLAYER", "FX", "SPEAKER"};
    static const QColor fam[] = {QColor(102, 204, 255), QColor(96, 226, 80), QColor(255, 176, 24), QColor(255, 72, 60),
                                 QColor(178, 112, 255)};
    const int shape = cat % 16, family = (cat / 16) % 5;
    const QColor c = fam[family];
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(40, 42, 56));
    g.setColorAt(1, QColor(18, 19, 26));
    p.fillRect(r, g);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(c, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QPointF m(r.left() + 22.0, r.top() + 22.0);
    switch (shape) {
    case 0: p.drawEllipse(m + QPointF(0, -6), 6, 6); p.drawLine(m + QPointF(0, 0), m + QPointF(0, 14)); break;
    case 1: p.drawEllipse(m + QPointF(0, -6), 7, 7); p.drawArc(QRectF(m.x() - 11, m.y() - 2, 22, 18), 0, 180 * 16); break;
    case 2: p.drawEllipse(m, 13, 13); p.drawEllipse(m, 5, 5); break;
    case 3: p.drawRect(QRectF(m.x() - 12, m.y() - 6, 24, 12)); p.drawLine(m + QPointF(-9, -12), m + QPointF(-2, -6)); break;
    case 4: p.drawEllipse(QRectF(m.x() - 12, m.y() - 7, 24, 10)); p.drawLine(m + QPointF(-12, -2), m + QPointF(-12, 10)); p.drawLine(m + QPointF(12, -2), m + QPointF(12, 10)); break;
    case 5: p.drawLine(m + QPointF(-14, -4), m + QPointF(14, -8)); p.drawLine(m + QPointF(0, -6), m + QPointF(0, 14)); break;
    case 6: p.drawLine(m + QPointF(-14, 10), m + QPointF(10, -12)); p.drawEllipse(m + QPointF(-10, 8), 5, 4); break;
    case 7: p.drawLine(m + QPointF(-12, 12), m + QPointF(12, -12)); p.drawEllipse(m + QPointF(-8, 8), 7, 5); break;
    case 8: p.drawRect(QRectF(m.x() - 15, m.y() - 7, 30, 14)); for (int i = -10; i <= 10; i += 5) p.drawLine(m + QPointF(i, -7), m + QPointF(i, 3)); break;
    case 9: { QPainterPath s; s.moveTo(m + QPointF(-14, 0)); for (int i = 0; i < 4; ++i) { s.lineTo(m + QPointF(-10 + i * 7, -8)); s.lineTo(m + QPointF(-7 + i * 7, 8)); } p.drawPath(s); break; }
    case 10: p.drawLine(m + QPointF(-14, 0), m + QPointF(6, 0)); { QPolygonF b; b << m + QPointF(6, 0) << m + QPointF(14, -8) << m + QPointF(14, 8); p.drawPolygon(b); } break;
    case 11: p.drawEllipse(QRectF(m.x() - 7, m.y() - 12, 14, 24)); p.drawLine(m + QPointF(0, -16), m + QPointF(0, 16)); break;
    case 12: p.drawRect(QRectF(m.x() - 10, m.y() - 8, 20, 16)); p.drawLine(m + QPointF(-14, 0), m + QPointF(-10, 0)); p.drawLine(m + QPointF(10, 0), m + QPointF(14, 0)); break;
    case 13: p.drawEllipse(m, 12, 12); p.drawEllipse(m, 2, 2); break;
    case 14: for (int i = 0; i < 3; ++i) p.drawArc(QRectF(m.x() - 4 - i * 5, m.y() - 4 - i * 5, 8 + i * 10, 8 + i * 10), -45 * 16, 90 * 16); break;
    default: p.drawRect(QRectF(m.x() - 11, m.y() - 14, 22, 28)); p.drawEllipse(m + QPointF(0, 5), 6, 6); p.drawEllipse(m + QPointF(0, -8), 3, 3); break;
    }
    p.restore();
    PixelFont::draw(p, r.left() + 44, r.top() + 12, QString::fromLatin1(names[shape]), kText);
    PixelFont::draw(p, r.left() + 44, r.top() + 28, QStringLiteral("%1").arg(cat + 1), c);
}

// Composite send bars and their end pieces.
void drawBar(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    const QColor acc = accentOf(e, QStringLiteral("green"));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, acc.lighter(130));
    g.setColorAt(1, acc.darker(160));
    p.fillRect(r, g);
    if (e.hasFlag(QStringLiteral("pre"))) {
        for (int x = r.left() + 3; x < r.right(); x += 4)
            p.fillRect(QRect(x, r.top(), 1, r.height()), acc.darker(220));
    }
}

void drawBarEnd(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, accentOf(e, QStringLiteral("green")).lighter(160));
}

// Selected-number columns of a send control: column s shows number s + 1
// lit in the band of its layer.
void drawNumbers(QPainter& p, const ArtEntry& e, int, int c, const QRect& r)
{
    p.fillRect(r, kPanel);
    const QVector<int> rows = intList(e.flag(QStringLiteral("rows"), QStringLiteral("14,40,40,40,41")));
    const int header = rows.value(0, 14);
    const int layer = c / 4, pos = c % 4;
    const int y = r.top() + header + 40 * layer + 4 + 9 * pos;
    const QRect cell(r.left(), y, r.width(), 9);
    p.fillRect(cell.adjusted(0, 0, 0, -1), kTitle);
    drawLabel(p, cell, e.labelAt(c), kCyan, r.width() >= 20 ? Qt::AlignCenter : Qt::AlignCenter);
}

void drawNumbersV(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const int pitch = std::max(9, e.flag(QStringLiteral("pitch"), QStringLiteral("24")).toInt());
    const QStringList l = e.labels();
    for (int i = 0; i < l.size(); ++i)
        drawLabel(p, QRect(r.left(), r.top() + i * pitch + 6, r.width(), 9), l.at(i), kTextDim);
}

// Column headings of the recall safe grids: frame 0 plain, frame c + 1
// highlights column c.
void drawHeader(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    p.fillRect(r, kPanel);
    const QStringList cols = e.labels();
    const int first = e.flag(QStringLiteral("first"), QStringLiteral("13")).toInt();
    int x = r.left();
    for (int i = 0; i < cols.size(); ++i) {
        const int w = i == 0 ? first : 13;
        const QRect col(x, r.top(), w, r.height());
        const bool hi = f == i + 1;
        p.fillRect(col.adjusted(0, 0, 0, 0), hi ? kTitle : kPanel);
        // Vertical text, bottom to top.
        p.save();
        p.translate(col.left() + (w - 7) / 2 + 7, col.bottom() - 3);
        p.rotate(-90);
        PixelFont::draw(p, 0, 0, fitText(cols.at(i), r.height() - 6), hi ? kCyan : kText);
        p.restore();
        x += w + (i % 2 == 0 ? 2 : 1);
        if (x >= r.right())
            break;
    }
}

// Popup faces side by side, one a category.
void drawPopup(QPainter& p, const ArtEntry& e, int, int c, const QRect& r)
{
    p.fillRect(r, kInk);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const bool tall = e.hasFlag(QStringLiteral("tall"));
    const QRect text = tall ? QRect(r.left() + 2, r.top() + r.height() / 2 - 5, r.width() - 4, 10) : r.adjusted(2, 0, -8, 0);
    drawLabel(p, text, e.labelAt(c), c == 0 ? kTextDim : categoryTint(kText, c, e.categories));
    drawIcon(p, tall ? QRect(r.left(), r.bottom() - 10, r.width(), 8) : QRect(r.right() - 12, r.top(), 14, r.height()),
             QStringLiteral("down"), kTextDim);
}

// Effect tempo note values.
void drawNote(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    p.fillRect(r, kInk);
    const QColor c = accentOf(e, QStringLiteral("white"));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(c, 1));
    p.setBrush(c);
    p.drawEllipse(QRectF(r.left() + 2, r.bottom() - 3.5, 4, 3));
    p.drawLine(QPointF(r.left() + 5.5, r.bottom() - 2), QPointF(r.left() + 5.5, r.top() + 0.5));
    p.restore();
    PixelFont::draw(p, r.left() + 10, r.top() + 1, fitText(e.labelAt(0), r.width() - 10), c);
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
    const double dir = f == 0 ? -1.0 : (f == 1 ? 1.0 : 0.0);
    const QPointF tip = base + QPointF(0, dir * 16 + (f == 2 ? -3 : 0));
    p.setPen(QPen(QColor(210, 210, 214), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(base, tip);
    p.setBrush(f == 0 ? QColor(255, 176, 24) : QColor(160, 160, 166));
    p.setPen(QColor(20, 20, 20));
    p.drawEllipse(tip, 3.5, 3.5);
    p.restore();
}

// Tape-deck pictures: two reels and the deck's name, a frame a deck type.
void drawDeck(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const bool rec = e.hasFlag(QStringLiteral("rec"));
    static const QColor tints[] = {QColor(255, 72, 60), QColor(255, 176, 24), QColor(96, 226, 80), QColor(102, 204, 255)};
    const QColor plate = mix(QColor(62, 60, 56), tints[f % 4], 0.16);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, plate.lighter(120));
    g.setColorAt(1, plate.darker(170));
    p.fillRect(r, g);
    p.setPen(QColor(20, 20, 20));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    const int reels = e.hasFlag(QStringLiteral("left")) ? 2 : 1;
    for (int i = 0; i < reels; ++i) {
        const QPointF c(r.left() + r.width() * (reels == 2 ? (i == 0 ? 0.25 : 0.75) : 0.5), r.top() + 80);
        p.setPen(QPen(QColor(20, 20, 20), 1.5));
        p.setBrush(QColor(150, 150, 156));
        p.drawEllipse(c, 34, 34);
        p.setBrush(QColor(40, 40, 44));
        p.drawEllipse(c, 10, 10);
        for (int k = 0; k < 3; ++k) {
            const double a = qDegreesToRadians(90.0 + 120.0 * k + 15.0 * f);
            p.drawEllipse(c + QPointF(std::cos(a), std::sin(a)) * 22, 6, 6);
        }
    }
    p.restore();
    const QString name = e.labelAt(f);
    PixelFont::draw(p, r.left() + 8, r.bottom() - 16, name, rec ? QColor(255, 72, 60) : QColor(232, 220, 186));
    if (rec)
        PixelFont::draw(p, r.right() - 24, r.bottom() - 16, QStringLiteral("REC"), QColor(255, 72, 60));
}

void drawAbout(QPainter& p, const ArtEntry& e, int, int, const QRect& r)
{
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, QColor(20, 26, 44));
    g.setColorAt(1, QColor(6, 8, 14));
    p.fillRect(r, g);
    p.setPen(QColor(40, 60, 96));
    for (int i = 0; i < 24; ++i)
        p.drawLine(r.left(), r.top() + 60 + i * 6, r.right(), r.top() + 40 + i * 6);
    PixelFont::draw(p, r.left() + 30, r.top() + 40, e.labelAt(0), QColor(102, 204, 255), 4);
    PixelFont::draw(p, r.left() + 32, r.top() + 90, QStringLiteral("REMOTE EDITOR FOR THE QARN CONSOLES"), kText, 2);
    PixelFont::draw(p, r.left() + 32, r.top() + 112, QStringLiteral("32CH / 48CH / 48ES"), kTextDim, 2);
    p.setPen(kLine);
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

// Reverb graph handles: a marker with its caption; frame 1 pressed, frame 2
// off-scale.
void drawRevHandle(QPainter& p, const ArtEntry& e, int f, int, const QRect& r)
{
    const QColor acc = f == 0 ? QColor(255, 176, 24) : (f == 1 ? QColor(255, 226, 64) : QColor(110, 110, 116));
    p.fillRect(r, QColor(0, 0, 0, 0));
    p.fillRect(QRect(r.left(), r.top(), std::min(8, r.width()), r.height()), acc);
    if (r.width() > 14)
        drawLabel(p, r.adjusted(10, 0, 0, 0), e.labelAt(0), acc, Qt::AlignLeft | Qt::AlignVCenter);
    else
        p.fillRect(QRect(r.left() + 2, r.top() + 2, std::max(1, r.width() - 4), std::max(1, r.height() - 4)), acc.darker(160));
}

const QHash<QString, Drawer>& drawers()
{
    static const QHash<QString, Drawer> table = {
        {QStringLiteral("background"), drawBackground}, {QStringLiteral("panel"), drawPanel},
        {QStringLiteral("button"), drawButton},         {QStringLiteral("knob"), drawKnob},
        {QStringLiteral("thumb"), drawThumb},           {QStringLiteral("scale"), drawScale},
        {QStringLiteral("meter_on"), drawMeterOn},      {QStringLiteral("meter_off"), drawMeterOff},
        {QStringLiteral("meter_gr"), drawMeterGr},      {QStringLiteral("meter_steps"), drawMeterSteps},
        {QStringLiteral("vu"), drawVu},                 {QStringLiteral("bits"), drawBits},
        {QStringLiteral("caption"), drawCaption},       {QStringLiteral("text"), drawText},
        {QStringLiteral("textbox"), drawTextbox},       {QStringLiteral("led"), drawLed},
        {QStringLiteral("icon"), drawIconKind},         {QStringLiteral("module"), drawModule},
        {QStringLiteral("cells"), drawCells},           {QStringLiteral("colheads"), drawColHeads},
        {QStringLiteral("rowheads"), drawRowHeads},     {QStringLiteral("ball"), drawBall},
        {QStringLiteral("handle"), drawHandle},         {QStringLiteral("graph_eq"), drawGraphEq},
        {QStringLiteral("graph_dyn"), drawGraphDyn},    {QStringLiteral("graph_geq"), drawGraphGeq},
        {QStringLiteral("graph_rev"), drawGraphRev},    {QStringLiteral("faderbank"), drawFaderBank},
        {QStringLiteral("fxicons"), drawFxIcon},        {QStringLiteral("icons"), drawChannelIcon},
        {QStringLiteral("bar"), drawBar},               {QStringLiteral("bar_end"), drawBarEnd},
        {QStringLiteral("numbers"), drawNumbers},       {QStringLiteral("numbers_v"), drawNumbersV},
        {QStringLiteral("header"), drawHeader},         {QStringLiteral("popup"), drawPopup},
        {QStringLiteral("note"), drawNote},             {QStringLiteral("toggle"), drawToggle},
        {QStringLiteral("deck"), drawDeck},             {QStringLiteral("about"), drawAbout},
        {QStringLiteral("rev_handle"), drawRevHandle},
    };
    return table;
}

} // namespace

QStringList knownKinds()
{
    QStringList k = drawers().keys();
    k.sort();
    return k;
}

QImage renderEntry(const ArtEntry& e)
{
    QImage img(e.imageSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    const Drawer draw = drawers().value(e.kind, drawPanel);
    for (int c = 0; c < e.categories; ++c) {
        for (int f = 0; f < e.frames; ++f) {
            const QRect cell(c * e.width, f * e.height, e.width, e.height);
            p.save();
            p.setClipRect(cell);
            draw(p, e, f, c, cell);
            p.restore();
        }
    }
    p.end();
    return img;
}

QImage renderContactSheet(const QVector<const ArtEntry*>& entries, const QString& title)
{
    struct Tile {
        const ArtEntry* entry;
        QImage image;
    };
    constexpr int kSheetWidth = 1800;
    constexpr int kMaxTile = 560;
    constexpr int kSamples = 6;
    QVector<Tile> tiles;
    for (const ArtEntry* e : entries) {
        const QImage full = renderEntry(*e);
        // Strips show a few frames side by side; categories stay side by side.
        const int n = std::min(e->frames, kSamples);
        const int cats = std::min(e->categories, e->frames > 1 ? 1 : 2 * kSamples);
        const int cw = e->width * cats;
        const int tw = cw * n + (n - 1) * 2;
        QImage tile(tw, e->height, QImage::Format_ARGB32_Premultiplied);
        tile.fill(QColor(0, 0, 0, 0));
        QPainter tp(&tile);
        for (int i = 0; i < n; ++i) {
            const int f = n == 1 ? 0 : (e->frames - 1) * i / (n - 1);
            tp.drawImage(QPoint(i * (cw + 2), 0), full, QRect(0, f * e->height, cw, e->height));
        }
        tp.end();
        if (tile.width() > kMaxTile || tile.height() > kMaxTile)
            tile = tile.scaled(kMaxTile, kMaxTile, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        tiles.push_back({e, tile});
    }
    // Flow layout: a row until the width is used up.
    struct Placed {
        QPoint at;
        int index;
    };
    QVector<Placed> placed;
    int x = 10, y = 40, rowH = 0;
    for (int i = 0; i < tiles.size(); ++i) {
        const int w = std::max(tiles[i].image.width(), 150);
        const int h = tiles[i].image.height() + 14;
        if (x + w > kSheetWidth - 10 && x > 10) {
            x = 10;
            y += rowH + 12;
            rowH = 0;
        }
        placed.push_back({QPoint(x, y), i});
        x += w + 14;
        rowH = std::max(rowH, h);
    }
    QImage sheet(kSheetWidth, y + rowH + 20, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(24, 24, 28));
    QPainter p(&sheet);
    PixelFont::draw(p, 10, 10, title, QColor(102, 204, 255), 2);
    for (const Placed& pl : placed) {
        const Tile& t = tiles[pl.index];
        p.drawImage(pl.at, t.image);
        QString name = t.entry->name;
        name.chop(4);
        if (name.startsWith(QLatin1String("qarn_")))
            name = name.mid(5);
        PixelFont::draw(p, pl.at.x(), pl.at.y() + t.image.height() + 3, fitText(name, std::max(t.image.width(), 150)),
                        QColor(140, 140, 150));
    }
    p.end();
    return sheet;
}

} // namespace qarn::art
