// The surround panner's computation: where the puck may move, how a widget
// point becomes a logical position (-63 .. 63 each way, negative to the left
// and to the front) and back, the position's text, the console values of a
// position, and the fading trail of ghost pucks.
#pragma once

#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>

namespace NS_Displays {

inline constexpr int kSurroundLimit = 63;
inline constexpr int kSurroundMaxGhosts = 31;
// Input-channel panners write the fixed parameters 6 and 7 of their element.
inline constexpr int kSurroundInputX = 6;
inline constexpr int kSurroundInputY = 7;

enum ESurroundKind : int { kSurroundInputChannel = 0, kSurroundEffect = 1 };

struct SurroundGeometry {
    QSize cell {63, 63}; // one frame of the background
    QSize halfPuck {0, 0};
    QSize range {-1, -1}; // where the puck's top-left may go
    float xScale = 1.0f, yScale = 1.0f; // logical units per pixel
    bool hasBackground = false;

    // From the background (frames stacked vertically) and the puck image;
    // null sizes where an image is missing. A frame count below 1 counts as 1;
    // a puck that fills the cell leaves it no range, and every point is the centre.
    static SurroundGeometry from(QSize background, int frames, QSize puck);

    QPoint logicalFromScreen(QPoint widgetPoint) const;
    // Top-left corner of the puck for a logical position.
    QPoint puckOrigin(QPoint logical) const;
    bool puckContains(QPoint logical, QPoint widgetPoint, QSize puck) const;
};

// "L20 F5": L, C or R and |x|, a blank, F, C or R and |y|; 0 prints no digits.
QString surroundPositionText(QPoint logical);

struct SurroundWrite {
    int parameter;
    int value;
    bool operator==(const SurroundWrite&) const = default;
};
// The two writes of a position: effects P := x + 63 and P + 1 := y + 63; input
// channels 6 := x and 7 := -y.
QList<SurroundWrite> surroundWrites(int kind, int boundParameter, QPoint logical);
// The position the console's two values show.
QPoint surroundPositionFrom(int kind, int first, int second);

// The ghost pucks behind a moving puck: one sampled at least every fourth
// move, at most the maximum kept (the oldest dropped first), one fading per
// timer tick once the puck rests.
class SurroundTrail {
public:
    // 1 .. 31; other values are refused (false). A new maximum empties the trail.
    bool setMaximum(int n);
    int maximum() const { return m_max; }
    // The puck moved to position: true when the timer must start.
    bool moved(QPoint position);
    // A press: the next move samples after at most four moves again.
    void pressed() { m_countdown = 4; }
    // A tick of the timer: true when it must stop.
    bool tick();
    // Oldest first.
    const QList<QPoint>& ghosts() const { return m_ghosts; }

private:
    int m_max = 0;
    int m_countdown = 0;
    QList<QPoint> m_ghosts;
};

} // namespace NS_Displays
