// The window shot's checks of the texts a window shows: each text whole in
// its box, and readable on what lies behind it.
#include "tests/support/window_shot/ws_window_shot.h"

#include "widgets/controls/wdg_helpers.h"
#include "widgets/controls/wdg_text_slider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QHash>
#include <QImage>

#include <climits>
#include <QLabel>
#include <QMetaObject>
#include <QTextDocument>
#include <QVariant>
#include <QWidget>

namespace {

QString describe(const QWidget* w)
{
    return QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className()));
}

QString sizeText(QSize s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// The room a text takes at the widget's font (its advance, by which it is
// placed) and the columns its glyphs cover from its start.
struct TTextRoom {
    QSize size;
    int inkLeft = 0;
    int inkRight = 0;
    // The rows its glyphs cover from the top of its line box.
    int inkTop = 0;
    int inkBottom = 0;
};

// The console's value displays, popups, text sliders and list entries
// condense a text that would not fit (as far as the narrowest stretch),
// other texts do not.
bool condenses(const QWidget* w)
{
    return w->inherits("CLabelDisplay_qarn3") || w->inherits("CPopup_qarn3") || w->inherits("CTextSlider_qarn3") ||
           w->inherits("CPopupLabel");
}

TTextRoom textRoom(const QWidget* w, const QString& text, bool rich, int width)
{
    if (rich) {
        QTextDocument doc;
        doc.setDefaultFont(w->font());
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        const QSize size = doc.size().toSize();
        return {size, 0, size.width(), 0, size.height()};
    }
    const QFontMetrics metrics(condenses(w) ? NS_Widgets::fittedFont(w->font(), text, width) : w->font());
    const QStringList lines = text.split(QLatin1Char('\n'));
    TTextRoom room;
    // A text box may be lower than the font's line, and a glyph's advance
    // wider than its ink, as long as no glyph is cut: the line is placed as
    // the painter places it, and its glyphs must lie in the box.
    room.inkLeft = INT_MAX;
    for (const QString& line : lines) {
        const QRect ink = line.isEmpty() ? QRect(0, 0, 0, 0) : metrics.tightBoundingRect(line);
        const int advance = metrics.horizontalAdvance(line);
        room.size = QSize(std::max(room.size.width(), advance), room.size.height() + metrics.height());
        room.inkLeft = std::min(room.inkLeft, lines.size() == 1 ? ink.left() : 0);
        room.inkRight = std::max(room.inkRight, lines.size() == 1 ? ink.left() + ink.width() : advance);
    }
    if (lines.size() == 1 && !text.isEmpty()) {
        const QRect ink = metrics.tightBoundingRect(text);
        room.inkTop = metrics.ascent() + ink.top();
        room.inkBottom = metrics.ascent() + ink.top() + ink.height();
    } else {
        room.inkBottom = room.size.height();
    }
    return room;
}

// Whether the text, placed in its box as the widget aligns it, lies within
// the part of the box that is seen.
bool fits(const TTextRoom& text, const QRect& box, int alignment, const QRect& seen)
{
    // Centred text starts half a pixel in where the room is odd.
    const auto place = [](int start, int room, int length, bool centre, bool end) {
        return centre ? start + (room - length) / 2.0 : end ? start + room - length : start;
    };
    const double x =
        place(box.x(), box.width(), text.size.width(), alignment & Qt::AlignHCenter, alignment & Qt::AlignRight);
    const double y =
        place(box.y(), box.height(), text.size.height(), alignment & Qt::AlignVCenter, alignment & Qt::AlignBottom);
    // Half a pixel of a glyph's edge is its smoothing, not a cut; so is the
    // last row of a tail below the line (Q, parentheses).
    constexpr double kFringe = 0.5, kTail = 1.0;
    return x + text.inkLeft >= seen.x() - kFringe && x + text.inkRight <= seen.x() + seen.width() + kFringe &&
           y + text.inkTop >= seen.y() - kFringe && y + text.inkBottom <= seen.y() + seen.height() + kTail;
}

// The part of a box of w that its parent leaves visible. (What lies further
// out is scrolled or laid out by the window: rows out of a list's view are
// not cut texts.)
QRect visiblePart(const QWidget* w, const QRect& box)
{
    const QWidget* parent = w->parentWidget();
    return parent ? box & parent->rect().translated(-w->pos()) : box;
}

// A label's or value display's box: its contents rectangle less its margin.
void checkLabel(const QLabel* label, const QWidget* root, QStringList& cut)
{
    const QString text = label->text();
    if (text.trimmed().isEmpty() || !label->pixmap().isNull())
        return;
    const bool rich =
        label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    QRect box = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    // A value display places its text in the part of its box that is seen.
    const QRect seen = visiblePart(label, box);
    if (label->inherits("CLabelDisplay_qarn3") && !seen.isEmpty())
        box = seen;
    TTextRoom need = textRoom(label, text, rich, box.width());
    if (label->wordWrap()) {
        need.size = QSize(box.width(), label->heightForWidth(label->width()) - label->height() + box.height());
        need.inkLeft = 0;
        need.inkRight = box.width();
        need.inkTop = 0;
        need.inkBottom = need.size.height();
    }
    if (!fits(need, box, int(label->alignment()), seen))
        cut << QStringLiteral("%1: \"%2\" needs %3 in %4")
                   .arg(describe(label), text, sizeText(need.size), sizeText(seen.size()));
}

// A popup of a pixel or so is only the place its menu opens at (the channel
// link map's cells open theirs so): it shows no text.
bool isMenuAnchor(const QWidget* popup) { return popup->width() < 4 || popup->height() < 4; }

// A popup's box: the popup, which shows any of its entries; a popup whose
// entries come from a model list builds it as it does when first opened.
void checkPopup(QWidget* popup, const QWidget* root, QStringList& cut)
{
    if (isMenuAnchor(popup))
        return;
    if (popup->property("nSubImages").toInt() > 0 && popup->property("labels").toString().isEmpty())
        return;
    if (popup->property("tableId").toInt() > 0 && popup->property("labels").toString().isEmpty())
        QMetaObject::invokeMethod(popup, "forceDynamicListRecreation", Q_ARG(int, 0));
    QString widest;
    int widestWidth = -1;
    const QFontMetrics metrics(popup->font());
    for (const QString& entry : popup->property("labels").toString().split(QLatin1Char(';'))) {
        const int width = metrics.horizontalAdvance(entry);
        if (width > widestWidth) {
            widest = entry;
            widestWidth = width;
        }
    }
    if (widest.trimmed().isEmpty())
        return;
    // A popup drawn from its images shows its entries only in its list.
    if (popup->property("nSubImages").toInt() <= 0) {
        const TTextRoom need = textRoom(popup, widest, false, popup->width());
        const QRect seen = visiblePart(popup, popup->rect());
        if (!fits(need, popup->rect(), popup->property("alignment").toInt(), seen))
            cut << QStringLiteral("%1: entry \"%2\" needs %3 in %4")
                       .arg(describe(popup), widest, sizeText(need.size), sizeText(seen.size()));
    }
    // Its list shows every entry in a cell of the label size, at its font.
    const QRect cell(QPoint(0, 0), popup->property("labelSize").toSize());
    if (cell.isEmpty())
        return;
    const TTextRoom inList = textRoom(popup, widest, false, cell.width());
    if (!fits(inList, cell, Qt::AlignLeft | Qt::AlignVCenter, cell))
        cut << QStringLiteral("%1: list entry \"%2\" needs %3 in %4")
                   .arg(describe(popup), widest, sizeText(inList.size), sizeText(cell.size()));
}

// A text slider shows any value of its range: each text it gives is
// checked against its box.
void checkTextSlider(const CTextSlider_qarn3* slider, QStringList& cut)
{
    // Wider ranges are sampled: neighbouring values give texts of one width.
    constexpr int kMostValues = 4096;
    const int step = std::max(1, (slider->maxValue() - slider->minValue()) / kMostValues);
    QSet<QString> texts;
    for (int v = slider->minValue(); v <= slider->maxValue(); v += step) {
        QString text;
        slider->stringForValue(v, text);
        texts.insert(text);
    }
    texts.insert(slider->text());
    const QRect seen = visiblePart(slider, slider->rect());
    for (const QString& text : std::as_const(texts)) {
        if (text.trimmed().isEmpty())
            continue;
        const TTextRoom need = textRoom(slider, text, false, slider->width());
        if (!fits(need, slider->rect(), Qt::AlignCenter, seen)) {
            cut << QStringLiteral("%1: value \"%2\" needs %3 in %4")
                       .arg(describe(slider), text, sizeText(need.size), sizeText(seen.size()));
            return;
        }
    }
}

// A button's text in the part of the button its style gives it; the
// console's on/off buttons and list entries draw theirs over the whole box.
void checkButton(const QAbstractButton* button, QStringList& cut)
{
    QString text = button->text();
    text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    if (text.trimmed().isEmpty())
        return;
    QRect box = button->rect();
    int alignment = Qt::AlignCenter;
    if (button->inherits("CPopupLabel")) {
        alignment = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (!button->inherits("COnOffButton_qarn3")) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        if (qobject_cast<const QCheckBox*>(button)) {
            box = button->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, button);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (qobject_cast<const QRadioButton*>(button)) {
            // A radio button of the console drawn from its pictures shows no text.
            if (button->property("nSubImages").toInt() > 0 && button->inherits("CRadioButton_qarn3"))
                return;
            box = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
            alignment = Qt::AlignLeft | Qt::AlignVCenter;
        } else if (auto* push = qobject_cast<const QPushButton*>(button)) {
            if (push->isFlat())
                option.features |= QStyleOptionButton::Flat;
            box = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        } else {
            return;
        }
    }
    const TTextRoom need = textRoom(button, text, false, box.width());
    const QRect seen = visiblePart(button, box);
    if (!fits(need, box, alignment, seen))
        cut << QStringLiteral("%1: \"%2\" needs %3 in %4")
                   .arg(describe(button), text, sizeText(need.size), sizeText(seen.size()));
}

// A combo box shows any of its items in the edit field its style gives it.
void checkComboBox(const QComboBox* combo, QStringList& cut)
{
    QString widest;
    int widestWidth = -1;
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i) {
        const int width = metrics.horizontalAdvance(combo->itemText(i));
        if (width > widestWidth) {
            widest = combo->itemText(i);
            widestWidth = width;
        }
    }
    if (widest.trimmed().isEmpty())
        return;
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = widest;
    const QRect box = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    const TTextRoom need = textRoom(combo, widest, false, box.width());
    const QRect seen = visiblePart(combo, box);
    if (!fits(need, box, Qt::AlignLeft | Qt::AlignVCenter, seen))
        cut << QStringLiteral("%1: item \"%2\" needs %3 in %4")
                   .arg(describe(combo), widest, sizeText(need.size), sizeText(seen.size()));
}

} // namespace

QStringList CWindowShot::cutTexts(QWidget* root)
{
    QStringList cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(root) && w != root)
            continue;
        if (w->inherits("CPopup_qarn3"))
            checkPopup(w, root, cut);
        else if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label, root, cut);
        else if (auto* slider = qobject_cast<CTextSlider_qarn3*>(w))
            checkTextSlider(slider, cut);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button, cut);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkComboBox(combo, cut);
    }
    return cut + hiddenCaptions(root);
}

namespace {

// The colour most of the picture's pixels have.
QColor commonColour(const QImage& picture)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y) | 0xFF000000u];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            best = it.key();
            most = it.value();
        }
    return QColor::fromRgb(best);
}

// The colours of a text and its background that the console's own windows
// give although they read below 3:1, kept as the console shows them: the
// caption of the recall safe grid's cursor row, white on its green.
bool isDesignedPair(const QColor& text, const QColor& behind)
{
    struct Pair {
        QRgb text;
        QRgb behind;
    };
    static constexpr Pair kPairs[] = {{qRgb(255, 255, 255), qRgb(0, 204, 0)}};
    for (const Pair& p : kPairs)
        if (text.rgb() == p.text && behind.rgb() == p.behind)
            return true;
    return false;
}
} // namespace

QStringList CWindowShot::unreadableTexts(QWidget* root)
{
    QStringList unreadable;
    const QImage picture = root->grab().toImage();
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root) || !w->isEnabled() || w->size().isEmpty())
            continue;
        QString text;
        QColor colour;
        if (w->inherits("CPopup_qarn3")) {
            if (isMenuAnchor(w))
                continue;
            // A popup whose label child shows its text hides its own.
            if (w->property("nSubImages").toInt() > 0 || w->findChild<QLabel*>())
                continue;
            text = w->property("text").toString();
            colour = w->property("buttonTextColor").value<QColor>();
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->pixmap().isNull()) {
            text = label->text();
            colour = label->palette().color(label->foregroundRole());
        }
        if (text.trimmed().isEmpty() || !colour.isValid())
            continue;
        // The part of the box that the window shows (not scrolled away).
        QRect area(w->mapTo(root, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
            area &= QRect(p->mapTo(root, QPoint(0, 0)), p->size());
        area &= picture.rect();
        if (area.isEmpty())
            continue;
        const QColor behind = commonColour(picture.copy(area));
        const double contrast = NS_Widgets::contrastRatio(colour, behind);
        if (contrast < NS_Widgets::kReadableContrast && !isDesignedPair(colour, behind))
            unreadable << QStringLiteral("%1: \"%2\" %3 on %4 (contrast %5)")
                              .arg(describe(w), text, colour.name(), behind.name())
                              .arg(contrast, 0, 'f', 1);
    }
    return unreadable;
}
