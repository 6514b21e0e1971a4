/*
 * Styles widgets handed in by the caller and assembles one side of a window from nested grid
 * layouts. makeListSide builds on grid and styleFrame and returns the pieces with the scroll bar
 * still unconnected; joinScrollBars then ties such a bar to a list, and copyScrollRange brings
 * over the list's range and steps. Nothing is kept here between calls: the state lives in the
 * widgets, which their Qt parents own.
 */
#include "addons/libtemplate/lt_window_parts.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>

#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_frames.h"

namespace NSLibTemplate {

namespace {
const QColor kBack(51, 51, 51);
const QColor kLine(102, 102, 102);
} // namespace

void styleWindow(QWidget* window)
{
    QFont f = window->font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    window->setFont(f);
    // palette() and font() are taken as copies here, so the changes reach the widget only through
    // setPalette and setFont.
    QPalette p = window->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    p.setColor(QPalette::Window, kBack);
    window->setPalette(p);
    window->setAutoFillBackground(true);
    window->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
}

void styleList(CListWidge_qarn3* list)
{
    QPalette p = list->palette();
    p.setColor(QPalette::Text, Qt::white);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Base, kBack);
    p.setColor(QPalette::Window, kBack);
    list->setPalette(p);
    QFont f = list->font();
    f.setFamily(QStringLiteral("Vandral Big Font"));
    list->setFont(f);
    // Tab does not reach the list; a click or a setFocus call does.
    list->setFocusPolicy(Qt::ClickFocus);
    list->setAcceptDrops(true);
    list->setFrameShape(QFrame::StyledPanel);
    list->setFrameShadow(QFrame::Plain);
    list->setLineWidth(2);
    // The hidden bars still keep range and value, which joinScrollBars and copyScrollRange depend
    // on.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setColTitle(QColor(1, 29, 80));
    list->setcolTitleBorder(kLine);
    list->setColNormText(QColor(153, 153, 153));
    list->setColSelectBack(QColor(1, 29, 80));
    list->setColSelectText(QColor(0, 255, 255));
    list->setVertLines(kLine);
    list->setHoriLines(kLine);
}

void styleFrame(CFrame_qarn3* frame, int xRnd, int yRnd)
{
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, kLine);
    p.setColor(QPalette::Window, kBack);
    frame->setPalette(p);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    // The radii must not be negative: the cast would turn -1 into a huge unsigned value.
    frame->setxRnd(uint(xRnd));
    frame->setyRnd(uint(yRnd));
    frame->setinsideColor(kLine);
}

QGridLayout* grid(QWidget* owner, const QString& name, int margin, int spacing)
{
    // Passing owner to the constructor installs the grid as its layout, so owner must not have a
    // layout yet.
    auto* g = new QGridLayout(owner);
    g->setObjectName(name);
    g->setContentsMargins(margin, margin, margin, margin);
    g->setSpacing(spacing);
    return g;
}

TListSide makeListSide(QWidget* parent, const QString& outerName, const QString& frameName,
                       const QString& scrollBarName, QLabel* caption, QWidget* content)
{
    TListSide side;
    auto* outer = new QFrame(parent);
    outer->setObjectName(outerName);
    QGridLayout* outerGrid = grid(outer, outerName + QStringLiteral("Layout"), 0, 6);
    // caption, and content further down, pass to the new frames and are deleted with them; neither
    // may be null.
    caption->setParent(outer);
    outerGrid->addWidget(caption, 0, 0);
    auto* frame = new CFrame_qarn3(outer);
    frame->setObjectName(frameName);
    styleFrame(frame, 1, 1);
    frame->setMinimumSize(357, 472);
    outerGrid->addWidget(frame, 1, 0);
    QGridLayout* inner = grid(frame, frameName + QStringLiteral("Layout"), 11, 6);
    content->setParent(frame);
    inner->addWidget(content, 0, 0, 2, 1);
    inner->addItem(new QSpacerItem(16, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    auto* bar = new QScrollBar(Qt::Vertical, frame);
    bar->setObjectName(scrollBarName);
    inner->addWidget(bar, 1, 1);
    // Row 1 takes all the spare height, so the spacer's row stays small and the bar grows with the
    // content.
    inner->setRowStretch(1, 1);
    side.outer = outer;
    side.frame = frame;
    side.scrollBar = bar;
    return side;
}

void joinScrollBars(QScrollBar* outer, CListWidge_qarn3* list)
{
    QScrollBar* own = list ? list->verticalScrollBar() : nullptr;
    if (!outer || !own)
        return;
    // The two directions do not loop, because setValue emits valueChanged only when the value
    // really changes.
    QObject::connect(outer, &QScrollBar::valueChanged, own, &QScrollBar::setValue, Qt::UniqueConnection);
    QObject::connect(own, &QScrollBar::valueChanged, outer, &QScrollBar::setValue, Qt::UniqueConnection);
    // This acts on later range changes only; a range the list already has needs a direct
    // copyScrollRange call.
    QObject::connect(own, &QScrollBar::rangeChanged, outer, [outer, list] { copyScrollRange(outer, list); });
}

void copyScrollRange(QScrollBar* outer, CListWidge_qarn3* list)
{
    QScrollBar* own = list ? list->verticalScrollBar() : nullptr;
    if (!outer || !own)
        return;
    // The value is not copied, only clamped: an outer bar at 30 given the range 0 to 10 moves to
    // 10 and, once joined, passes that on to the list's bar.
    outer->setRange(own->minimum(), own->maximum());
    outer->setSingleStep(own->singleStep());
    outer->setPageStep(own->pageStep());
}

} // namespace NSLibTemplate
