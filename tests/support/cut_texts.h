#pragma once
// The texts of a window that do not fit where they are shown: labels whose
// lines are wider or taller than the label, and check and radio buttons
// whose text runs past their width. Each entry names the widget and its
// text, so that a failing test says what was cut.

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// One line per cut text ("name "text": needed > room"); empty when all fit.
inline QString cutTexts(const QWidget* root)
{
    QStringList cut;
    auto note = [&cut](const QWidget* w, const QString& text, int need, int room) {
        cut << QStringLiteral("%1 \"%2\": %3 > %4").arg(w->objectName(), text).arg(need).arg(room);
    };
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(root) || label->text().isEmpty() || label->wordWrap() ||
            label->textFormat() == Qt::RichText)
            continue;
        const QFontMetrics fm(label->font());
        const QRect room =
            label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
        const QRect need = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft | Qt::AlignTop, label->text());
        if (need.width() > room.width())
            note(label, label->text(), need.width(), room.width());
        else if (need.height() > room.height() + fm.descent())
            note(label, label->text(), need.height(), room.height());
    }
    for (const QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
        if (!b->isVisibleTo(root) || b->text().isEmpty())
            continue;
        const bool check = qobject_cast<const QCheckBox*>(b) != nullptr;
        if (!check && !qobject_cast<const QRadioButton*>(b))
            continue;
        QStyleOptionButton option;
        option.initFrom(b);
        option.text = b->text();
        const QRect room = b->style()->subElementRect(
            check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, b);
        const int need = QFontMetrics(b->font()).horizontalAdvance(b->text());
        if (need > room.width())
            note(b, b->text(), need, room.width());
    }
    return cut.join(QLatin1Char('\n'));
}
