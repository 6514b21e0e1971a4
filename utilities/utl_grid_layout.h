#pragma once
// NS_Utilities::CGridLayout_qarn3: builds a group of equal widgets in a grid.
// A subclass creates the widget of each cell; the frame is sized around them.

#include <QObject>
#include <QPoint>

class QFrame;
class QWidget;

namespace NS_Utilities {

class CGridLayout_qarn3 : public QObject {
    Q_OBJECT
public:
    CGridLayout_qarn3(QObject* parent, const QPoint& origin, int tag, int count, int perLine, int hSpacing,
                      int vSpacing, bool rowMajor, const QPoint& start);

    // Builds the group inside parent (a QFrame child of it, placed at origin).
    QFrame* createGroup(QWidget* parent, const QPoint& origin, int tag, int count, int perLine, int hSpacing,
                        int vSpacing, bool rowMajor, const QPoint& start);
    // The same with the members; a null parent means the object's own parent
    // when that is a widget.
    QFrame* createGroup(QWidget* parent);

    // Creates the widget of cell number (from 1) as a child of frame with its
    // top-left corner at position; null leaves the cell empty.
    virtual QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int tag) = 0;

signals:
    void widgetCreated(QWidget* widget);

protected:
    QPoint origin;
    int tag;
    int count;
    int perLine;
    int hSpacing;
    int vSpacing;
    bool rowMajor;
    QPoint start;
};

} // namespace NS_Utilities
