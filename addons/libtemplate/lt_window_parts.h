#pragma once
// What the scene memory window and the library list window build alike: the
// window's look, the look of their lists, one side of the window (a caption
// image over a rounded frame that holds the lists and an outer scroll bar in
// place of the lists' own), and the outer scroll bars that mirror a list's
// hidden one.

#include <QString>

class CFrame_qarn3;
class CListWidge_qarn3;
class QGridLayout;
class QLabel;
class QScrollBar;
class QWidget;

namespace NSLibTemplate {

// The window: dot font, black text on (51,51,51), growing both ways.
void styleWindow(QWidget* window);
// A library list: white on (51,51,51), the big font, click focus, drops,
// extended selection, the selection and line colours, no scroll bars.
void styleList(CListWidge_qarn3* list);
// A frame of the form: grey line, (51,51,51) inside grey, no frame shape.
void styleFrame(CFrame_qarn3* frame, int xRnd, int yRnd);

// One side of a window: the caption (from the form) above a rounded frame in
// which content takes rows 0-1 of column 0 and the outer scroll bar row 1 of
// column 1, below a 16 x 16 spacer. Returns the outer frame (a plain frame
// holding caption and rounded frame).
struct TListSide {
    QWidget* outer = nullptr;
    CFrame_qarn3* frame = nullptr;
    QScrollBar* scrollBar = nullptr;
};
TListSide makeListSide(QWidget* parent, const QString& outerName, const QString& frameName,
                       const QString& scrollBarName, QLabel* caption, QWidget* content);

// Joins the outer scroll bar and the list's own vertical bar both ways.
void joinScrollBars(QScrollBar* outer, CListWidge_qarn3* list);
// The outer bar takes the range and steps of the list's own bar.
void copyScrollRange(QScrollBar* outer, CListWidge_qarn3* list);
// A grid layout of margin and spacing.
QGridLayout* grid(QWidget* owner, const QString& name, int margin, int spacing);

} // namespace NSLibTemplate
