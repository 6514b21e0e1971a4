/*
 * Paints the library list's header over a Fusion base style: the three header elements are drawn
 * here, and other controls go on to the base. A section is a filled rectangle with a right and a
 * bottom border line, and its label is drawn on top. Titles and sub-column widths are asked from
 * the list at each paint, so a changed title shows at the next repaint without any call to the
 * style. The colour setters likewise only store a value and start no repaint themselves.
 */
#include "widgets/controls/librarylist/wdg_list_header_style.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionHeader>

#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {
constexpr int kSectionGrow = 3;
constexpr int kImageShift = 4;
} // namespace

// QProxyStyle takes ownership of the Fusion style created here. The list is held as a plain
// pointer, so it must outlive the paints made through this style.
CPellorStyle::CPellorStyle(CListWidge_qarn3* list, const QColor& title, const QColor& border, const QColor& text)
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))), m_title(title), m_text(text), m_border(border),
      m_list(list)
{
}

QPixmap CPellorStyle::titleImage(const QString& name)
{
    // The images of the deliverable that shows the list.
    QPixmap pm(QStringLiteral(":/qarn/images/") + name);
    // A name not found under the first prefix is tried at the resource root; if that fails too,
    // the null pixmap returned draws nothing.
    if (pm.isNull())
        pm.load(QStringLiteral(":/") + name);
    return pm;
}

void CPellorStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    switch (element) {
    // The section comes first because its fill would cover the text. The base is not called, so no
    // sort arrow appears.
    case CE_Header:
        drawSection(option, painter);
        drawLabel(option, painter, widget);
        return;
    case CE_HeaderSection:
        drawSection(option, painter);
        return;
    case CE_HeaderLabel:
        drawLabel(option, painter, widget);
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void CPellorStyle::drawSection(const QStyleOption* option, QPainter* painter) const
{
    const QRect r = option->rect;
    painter->fillRect(r.adjusted(0, 0, kSectionGrow, kSectionGrow), m_title);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1: with left 0, width 100
    // and border 1 the line lies on pixel 99.
    painter->fillRect(QRect(r.right() - m_borderWidth + 1, r.top(), m_borderWidth, r.height()), m_border);
    painter->fillRect(QRect(r.left(), r.bottom() - m_borderWidth + 1, r.width(), m_borderWidth), m_border);
}

void CPellorStyle::drawLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* header = qobject_cast<const QHeaderView*>(widget);
    const auto* opt = qstyleoption_cast<const QStyleOptionHeader*>(option);
    if (!header || !opt || !m_list)
        return;
    const int column = opt->section;
    const QRect r = option->rect;
    painter->save();
    painter->setPen(m_text);
    const QString upper = m_list->getColumnText(column, 0, false);
    if (!upper.isEmpty())
        painter->drawText(r, Qt::AlignTop | Qt::AlignHCenter, upper);
    const QString widths = m_list->getSubWidths(unsigned(column));
    int x = r.left();
    // A column without sub-widths becomes one sub-column with an empty width, which the loop below
    // reads as the full section width.
    const QStringList subs = widths.isEmpty() ? QStringList {QString()} : widths.split(QLatin1Char(':'));
    for (int i = 0; i < subs.size(); ++i) {
        const int w = subs[i].isEmpty() ? r.width() : m_list->subWidth(subs[i]);
        const QString lower = m_list->getColumnText(column, i, true);
        if (lower.startsWith(QLatin1Char('@'))) {
            painter->drawPixmap(x - kImageShift, r.top(), titleImage(lower.mid(1)));
        } else if (!lower.isEmpty()) {
            painter->drawText(QRect(x, r.top(), w, r.height()), Qt::AlignBottom | Qt::AlignHCenter, lower);
        }
        x += w;
    }
    painter->restore();
}
