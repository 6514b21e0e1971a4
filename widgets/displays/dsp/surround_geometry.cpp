/*
 * Turns background and puck sizes into a travel range and scale, then uses that one pair to
 * convert in both directions, so mouse input and drawing agree. Positions become parameter writes
 * and are read back by the inverse mapping. The ghost trail is separate state: moves add samples,
 * timer ticks remove them, and a shared countdown tells the two apart.
 */
#include "widgets/displays/dsp/surround_geometry.h"

#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace NS_Displays {

namespace {

constexpr int kSampleEvery = 4;

int clampLogical(float v) { return std::clamp(int(v), -kSurroundLimit, kSurroundLimit); }

const char* sidePrefix(int v, const char* negative, const char* positive)
{
    return v < 0 ? negative : v == 0 ? "C" : positive;
}

// A side and its distance; the centre has no digits.
QString sideText(int v, const char* negative, const char* positive)
{
    QString text = QLatin1String(sidePrefix(v, negative, positive));
    if (v != 0)
        text += QString::number(std::abs(v));
    return text;
}

} // namespace

SurroundGeometry SurroundGeometry::from(QSize background, int frames, QSize puck)
{
    SurroundGeometry g;
    g.hasBackground = !background.isEmpty();
    if (g.hasBackground)
        g.cell = QSize(background.width(), background.height() / std::max(frames, 1));
    QSize p = puck;
    if (puck.isEmpty()) {
        g.halfPuck = QSize(0, 0);
        p = QSize(1, 1);
    } else {
        g.halfPuck = QSize(puck.width() / 2, puck.height() / 2);
    }
    g.range = QSize(g.cell.width() - p.width(), g.cell.height() - p.height());
    // 127 rather than 126 lets truncation still reach the limit: a range of 90 gives 45 * 1.411 =
    // 63.5, cut to 63. A zero scale marks an axis without travel.
    g.xScale = g.range.width() > 0 ? 127.0f / float(g.range.width()) : 0.0f;
    g.yScale = g.range.height() > 0 ? 127.0f / float(g.range.height()) : 0.0f;
    return g;
}

QPoint SurroundGeometry::logicalFromScreen(QPoint w) const
{
    if (!hasBackground || xScale <= 0.0f || yScale <= 0.0f)
        return {0, 0};
    const float x = float(std::clamp(w.x() - halfPuck.width(), 0, range.width())) - float(range.width()) * 0.5f;
    const float y = float(std::clamp(w.y() - halfPuck.height(), 0, range.height())) - float(range.height()) * 0.5f;
    return {clampLogical(x * xScale), clampLogical(y * yScale)};
}

QPoint SurroundGeometry::puckOrigin(QPoint logical) const
{
    // Truncation toward zero can land a pixel short of the edge: with a range of 126, -63 gives
    // -62, so the origin is 1, not 0.
    const int x = xScale > 0.0f ? int(float(logical.x()) / xScale) : 0;
    const int y = yScale > 0.0f ? int(float(logical.y()) / yScale) : 0;
    return {range.width() / 2 + x, range.height() / 2 + y};
}

bool SurroundGeometry::puckContains(QPoint logical, QPoint w, QSize puck) const
{
    return !puck.isEmpty() && QRect(puckOrigin(logical), puck).contains(w);
}

QString surroundPositionText(QPoint p)
{
    return sideText(p.x(), "L", "R") + QLatin1Char(' ') + sideText(p.y(), "F", "R");
}

QList<SurroundWrite> surroundWrites(int kind, int boundParameter, QPoint p)
{
    if (kind == kSurroundEffect)
        return {{boundParameter, p.x() + kSurroundLimit}, {boundParameter + 1, p.y() + kSurroundLimit}};
    return {{kSurroundInputX, p.x()}, {kSurroundInputY, -p.y()}};
}

QPoint surroundPositionFrom(int kind, int first, int second)
{
    if (kind == kSurroundEffect)
        return {first - kSurroundLimit, second - kSurroundLimit};
    // Negation is its own inverse, so this undoes the input-channel write.
    return {first, -second};
}

bool SurroundTrail::setMaximum(int n)
{
    if (n == m_max || n < 1 || n > kSurroundMaxGhosts)
        return false;
    m_max = n;
    m_ghosts.clear();
    return true;
}

bool SurroundTrail::moved(QPoint position)
{
    // The countdown drops even when nothing is sampled; after a tick has zeroed it, the next move
    // samples at once.
    if (--m_countdown > 0 || m_max == 0)
        return false;
    if (m_ghosts.size() == m_max)
        m_ghosts.removeFirst();
    m_ghosts.append(position);
    m_countdown = kSampleEvery;
    return m_ghosts.size() == 1;
}

bool SurroundTrail::tick()
{
    bool stop = false;
    // A positive countdown means a sample was taken since the last tick, so this tick only clears
    // it and fading starts with the next.
    if (!m_ghosts.isEmpty() && m_countdown <= 0) {
        m_ghosts.removeFirst();
        stop = m_ghosts.isEmpty();
    }
    m_countdown = 0;
    return stop;
}

} // namespace NS_Displays
