/*
 * Draws a row of flat tabs over a rounded panel and turns clicks into page signals. A click
 * reaches changeTab, which announces the page, stores the index, moves the bar and then reports
 * the change. The bar's own tabs carry placeholder texts; the shown titles sit in a list with the
 * same indexes, and setTitleString rebuilds both together. The colours belong to the widget and
 * the bar reads them while painting, so a colour setter only has to store and request an update.
 */
#include "widgets/controls/wdg_vd_tab_widget.h"
#include "widgets/controls/wdg_helpers.h"

#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>

namespace {
// The bar starts 5 pixels in and is 10 narrower than the widget: at width 400 it covers 5 to 395,
// with equal gaps on both sides.
constexpr int kBarX = 5;
constexpr int kBarMargin = 10;
constexpr int kFontPixels = 11;
const QColor kDefaultBackground(67, 68, 78);
const QColor kDefaultInactive(49, 48, 49);
const QString kDefaultTitles = QStringLiteral("INPUT;OUTPUT;INSERT;EFFECT;DIRECT OUT");
} // namespace

// ---- CVDTabBar ----

CVDTabBar::CVDTabBar(CVDTabWidget_qarn3* owner) : QTabBar(owner), m_owner(owner)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setDrawBase(false);
    // Expanding would stretch the tabs beyond tabSizeHint, while the painting counts on tabs that
    // are tabWidth wide.
    setExpanding(false);
    setUsesScrollButtons(false);
}

void CVDTabBar::paintEvent(QPaintEvent*)
{
    const bool owned = m_owner != nullptr;
    const QColor background = owned ? m_owner->tabBGColour() : kDefaultBackground;
    const QColor inactive = owned ? m_owner->disablTabColor() : kDefaultInactive;
    QPixmap pm(size().expandedTo(QSize(1, 1)));
    pm.fill(background);
    QPainter p(&pm);
    QFont f = font();
    f.setPixelSize(kFontPixels);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    // The base line comes first so that the tabs can cover it: the current tab's fill reaches row
    // 19 and opens into the panel, while the others stop at row 18.
    p.drawLine(0, 18, width(), 18);
    p.drawLine(0, 19, width(), 19);
    const QColor panel = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : background;
    for (int i = 0; i < count(); ++i) {
        const int W = tabWidth;
        // With a width of 130, tab 1 has L = 130 and R = 261; its fill runs from 134 to 257 and
        // its outline from 133 to 258.
        const int L = i * W, R = L + W + 1;
        const bool current = i == currentIndex();
        const QColor text = owned ? (current ? m_owner->enblFontColor() : m_owner->disablFontColor()) : Qt::white;
        const int top = current ? 0 : 4;
        const int fillTop = current ? 2 : 6, fillBottom = current ? 19 : 18;
        const QColor fill = current ? panel : inactive;
        p.fillRect(QRect(QPoint(L + 4, fillTop), QPoint(R - 4, fillBottom)), fill);
        // A title colour that does not read on its tab gives way to black or white.
        p.setPen(NS_Widgets::readableTextColour(text, fill));
        // value() gives an empty string for an index outside the list, so a missing title draws
        // nothing.
        p.drawText(QRect(QPoint(L + 4, top + 4), QPoint(R - 4, fillBottom)), Qt::AlignHCenter | Qt::AlignTop,
                   titles.value(i));
        QPen outline(Qt::black, 2);
        outline.setJoinStyle(Qt::RoundJoin);
        p.setPen(outline);
        const QPoint points[] = {{L + 3, 19},      {L + 3, top + 4}, {L + 6, top + 1},
                                 {R - 6, top + 1}, {R - 3, top + 4}, {R - 3, 19}};
        // An open line: the foot of the tab stays without an outline.
        p.drawPolyline(points, 6);
    }
    // The painter must let go of the pixmap before it is copied to the widget.
    p.end();
    QPainter(this).drawPixmap(0, 0, pm);
}

// ---- CVDTabWidget_qarn3 ----

CVDTabWidget_qarn3::CVDTabWidget_qarn3(QWidget* parent, const char* name) : QWidget(parent), m_bar(new CVDTabBar(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_bar->move(kBarX, 0);
    m_bar->resize(width(), CVDTabBar::kHeight);
    m_enabledFont = palette().color(QPalette::WindowText);
    m_disabledFont = palette().color(QPalette::Window);
    // A virtual call in a constructor runs this class's version, not an override in a derived
    // class.
    setTitleString(kDefaultTitles);
    // Listens to clicks rather than to the bar's current index. QTabBar makes its first tab
    // current by itself while m_current is still -1, so the first click on that tab must still
    // count as a change.
    connect(m_bar, &QTabBar::tabBarClicked, this, &CVDTabWidget_qarn3::changeTab);
}

CVDTabWidget_qarn3::~CVDTabWidget_qarn3() { delete m_bar; }

void CVDTabWidget_qarn3::setTitleString(QString titles)
{
    m_titles = titles;
    // Removing and adding tabs moves the bar's current index; the blocker keeps those signals
    // inside.
    const QSignalBlocker block(m_bar);
    m_bar->titles.clear();
    while (m_bar->count() > 0)
        m_bar->removeTab(0);
    // Empty parts make no tab: "A;;B" gives A at index 0 and B at index 1.
    for (const QString& t : titles.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        m_bar->addTab(QStringLiteral("_"));
        m_bar->titles.append(t);
    }
    // A choice that no longer has a tab is dropped without a signal.
    if (m_current >= m_bar->count())
        m_current = -1;
    m_bar->update();
}

void CVDTabWidget_qarn3::changeTab(int index)
{
    if (index == m_current)
        return;
    // At this point tabId() still returns the old page; by the time of tabChanged it returns the
    // new one.
    emit aboutToShow(index);
    m_current = index;
    {
        const QSignalBlocker block(m_bar);
        m_bar->setCurrentIndex(index);
    }
    update();
    m_bar->update();
    emit tabChanged(index);
}

// The bar numbers its tabs by position: the id of a tab is its index.
void CVDTabWidget_qarn3::changeTabWithInternalId(int id) { changeTab(id); }

void CVDTabWidget_qarn3::setTabWidth(int w)
{
    m_bar->tabWidth = w;
    m_bar->update();
}
void CVDTabWidget_qarn3::setEnblFontColor(QColor colour)
{
    m_enabledFont = colour;
    m_bar->update();
}
void CVDTabWidget_qarn3::setDisablFontColor(QColor colour)
{
    m_disabledFont = colour;
    m_bar->update();
}
void CVDTabWidget_qarn3::setDisablTabColor(QColor colour)
{
    m_inactiveTab = colour;
    m_bar->update();
}
void CVDTabWidget_qarn3::setTabBGColour(QColor colour)
{
    m_background = colour;
    // Both the bar and the area around the panel are filled with this colour.
    m_bar->update();
    update();
}

void CVDTabWidget_qarn3::fitToParent()
{
    // In a parent 800 wide, at x 20 with a margin of 10, the width becomes 770. Without a parent
    // nothing happens.
    if (QWidget* p = parentWidget())
        resize(p->width() - x() - m_anchorRight, p->height() - y() - m_anchorBottom);
}
void CVDTabWidget_qarn3::setAnchor(bool on)
{
    m_anchor = on;
    fitToParent();
}
void CVDTabWidget_qarn3::setAnchorMarginRight(int margin)
{
    m_anchorRight = margin;
    fitToParent();
}
void CVDTabWidget_qarn3::setAnchorMarginBottom(int margin)
{
    m_anchorBottom = margin;
    fitToParent();
}
void CVDTabWidget_qarn3::setWidgetStackAnchor(bool on)
{
    m_stackAnchor = on;
    fitWidgetStack();
}
void CVDTabWidget_qarn3::setWidgetStackMarginRight(int margin)
{
    m_stackRight = margin;
    fitWidgetStack();
}
void CVDTabWidget_qarn3::setWidgetStackMarginBottom(int margin)
{
    m_stackBottom = margin;
    fitWidgetStack();
}

void CVDTabWidget_qarn3::fitWidgetStack()
{
    // Looks at direct children only and fits the first stack found.
    for (QObject* o : children())
        if (auto* stack = qobject_cast<QStackedWidget*>(o)) {
            stack->resize(width() - stack->x() - m_stackRight, height() - stack->y() - m_stackBottom);
            return;
        }
}

void CVDTabWidget_qarn3::resizeEvent(QResizeEvent*)
{
    m_bar->resize(width() - kBarMargin, CVDTabBar::kHeight);
    m_bar->update();
    // The stack depends on this widget's size, so each resize fits it again.
    fitWidgetStack();
}

void CVDTabWidget_qarn3::paintEvent(QPaintEvent*)
{
    QPixmap pm(size().expandedTo(QSize(1, 1)));
    pm.fill(m_background);
    QPainter p(&pm);
    QPen pen(Qt::black, 2);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(palette().color(QPalette::Window));
    const int w = width() - 1, h = height() - 1;
    // The top edge lies at 19, the last row of the bar, so tabs and panel meet. Each corner is cut
    // by 2 pixels, and the inset of 1 leaves room for the pen of width 2.
    const QPoint points[] = {{3, 19},        {w - 3, 19}, {w - 1, 21}, {w - 1, h - 3},
                             {w - 3, h - 1}, {3, h - 1},  {1, h - 3},  {1, 21}};
    p.drawPolygon(points, 8, Qt::WindingFill);
    p.end();
    QPainter(this).drawPixmap(0, 0, pm);
}
