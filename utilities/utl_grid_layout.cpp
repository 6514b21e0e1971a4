/*
 * Lays out a group of widgets by walking a cursor over the cells, asking the subclass's
 * createWidget for each one and announcing it with widgetCreated. The cursor is in frame
 * coordinates, so the start offset counts toward the frame's size. The frame gets its geometry
 * only after the loop, from the cursor and the size of the last widget made; this works because
 * all cells are taken to be equally large.
 */
#include "utilities/utl_grid_layout.h"

#include <QFrame>
#include <QWidget>

namespace NS_Utilities {

CGridLayout_qarn3::CGridLayout_qarn3(QObject* parent, const QPoint& origin_, int tag_, int count_, int perLine_,
                                     int hSpacing_, int vSpacing_, bool rowMajor_, const QPoint& start_)
    : QObject(parent), origin(origin_), tag(tag_), count(count_), perLine(perLine_), hSpacing(hSpacing_),
      vSpacing(vSpacing_), rowMajor(rowMajor_), start(start_)
{
}

QFrame* CGridLayout_qarn3::createGroup(QWidget* parent)
{
    if (!parent)
        parent = qobject_cast<QWidget*>(this->parent());
    return createGroup(parent, origin, tag, count, perLine, hSpacing, vSpacing, rowMajor, start);
}

QFrame* CGridLayout_qarn3::createGroup(QWidget* parent, const QPoint& origin_, int tag_, int count_, int perLine_,
                                       int hSpacing_, int vSpacing_, bool rowMajor_, const QPoint& start_)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    frame->setLineWidth(0);
    // Not filling its background, the frame shows its parent's through.
    frame->setAutoFillBackground(false);

    QPoint cursor = start_;
    int w = -1;
    int h = -1;
    int lineExtent = -1;
    bool lineFull = false;
    for (int number = 1; number <= count_; ++number) {
        QWidget* cell = createWidget(frame, cursor, number, tag_);
        // Emitted for a null cell too, so receivers must accept null.
        emit widgetCreated(cell);
        if (!cell)
            continue;
        w = cell->width();
        h = cell->height();
        if (perLine_ <= 0 || number % perLine_ != 0) {
            if (rowMajor_)
                cursor.rx() += w + hSpacing_;
            else
                cursor.ry() += h + vSpacing_;
            continue;
        }
        // The first complete line fixes the extent along the line: three cells 20 wide with
        // spacing 2 from x 0 give 44 + 20 = 64.
        if (!lineFull) {
            lineFull = true;
            lineExtent = rowMajor_ ? cursor.x() + w : cursor.y() + h;
        }
        // Stopping before the wrap keeps the cursor on the last line, which otherExtent then
        // measures without counting an empty line after it.
        if (number == count_)
            break;
        if (rowMajor_) {
            cursor.ry() += h + vSpacing_;
            cursor.setX(start_.x());
        } else {
            cursor.setY(start_.y());
            cursor.rx() += w + hSpacing_;
        }
    }
    if (!lineFull)
        lineExtent = rowMajor_ ? cursor.x() + w : cursor.y() + h;
    const int otherExtent = rowMajor_ ? cursor.y() + h : cursor.x() + w;
    if (rowMajor_)
        frame->setGeometry(origin_.x(), origin_.y(), lineExtent, otherExtent);
    else
        frame->setGeometry(origin_.x(), origin_.y(), otherExtent, lineExtent);
    return frame;
}

} // namespace NS_Utilities
