/*
 * Lays a line edit over its owner for typing one number and reports how the input ended. doEdit
 * creates or reuses the box, fills it and gives it the focus; from there Return leads to
 * acceptInput and a loss of focus to abortInput. Both hide the box, and its hidden state tells
 * abortInput that the input is already over.
 */
#include "utilities/utl_num_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDoubleValidator>
#include <QFocusEvent>
#include <QMenu>
#include <QRegularExpression>

namespace NS_Utilities {

void CNumEdit_qarn3::MyLineEdit::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createStandardContextMenu();
    // Stored before exec, because the box loses the focus while the menu is open and abortInput
    // compares against this pointer. Deleting the menu resets it to null.
    m_menu = menu;
    menu->exec(e->globalPos());
    delete menu;
}

CNumEdit_qarn3::CNumEdit_qarn3(QWidget* owner, const char* name) : QObject(owner)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QLineEdit* CNumEdit_qarn3::box() const
{
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        return nullptr;
    return owner->findChild<QLineEdit*>(QString::fromLatin1(kBoxName));
}

QWidget* CNumEdit_qarn3::editBox()
{
    auto* owner = qobject_cast<QWidget*>(parent());
    if (!owner)
        return nullptr;
    if (QLineEdit* existing = box())
        return existing;
    auto* edit = new MyLineEdit(owner);
    edit->setObjectName(QString::fromLatin1(kBoxName));
    connect(edit, &QLineEdit::returnPressed, this, &CNumEdit_qarn3::acceptInput);
    // The box's loss of focus ends the input (seen through an event filter).
    edit->installEventFilter(this);
    QPalette pal = edit->palette();
    // A line edit paints with Text and Base, so these take the owner's WindowText and Window
    // colours to make the box blend in.
    pal.setColor(QPalette::Text, owner->palette().color(QPalette::WindowText));
    pal.setColor(QPalette::Base, owner->palette().color(QPalette::Window));
    edit->setPalette(pal);
    edit->setFrame(false);
    edit->setMaxLength(6);
    edit->setGeometry(owner->rect());
    edit->setFocusPolicy(Qt::ClickFocus);
    edit->setAlignment(Qt::AlignCenter);
    auto* validator = new QDoubleValidator(-999999.9, 999999.9, 6, this);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    edit->hide();
    return edit;
}

namespace {

// One conversion of a double ("%.1f", "%lf", "%g" ...) and nothing else
// that reads arguments.
bool isNumberFormat(const char* format)
{
    // asprintf trusts its format, and exactly one double is passed. "%.1f dB" is accepted; "%d",
    // "%*f" and "%f %f" are refused because they would read other arguments.
    if (!format)
        return false;
    static const QRegularExpression form(
        QStringLiteral("^(?:[^%]|%%)*%[-+ #0]*[0-9]*(?:\\.[0-9]*)?l?[fFeEgG](?:[^%]|%%)*$"));
    return form.match(QString::fromLatin1(format)).hasMatch();
}

} // namespace

void CNumEdit_qarn3::doEdit(const QString& text, const char* format)
{
    auto* edit = qobject_cast<QLineEdit*>(editBox());
    if (!edit)
        return;
    QString t = text;
    // With "%.1f", "12.50 dB" is cut to "12.50 " and shown as "12.5". Text without a number, such
    // as "off", becomes 0.
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].isLetter()) {
            t.truncate(i);
            break;
        }
    }
    if (!t.contains(QChar(0x20AC))) {
        const double value = t.trimmed().toDouble();
        t = QString::asprintf(isNumberFormat(format) ? format : "%g", value);
    }
    edit->setText(t);
    edit->selectAll();
    edit->show();
    edit->raise();
    edit->setFocus();
}

void CNumEdit_qarn3::acceptInput()
{
    QLineEdit* edit = box();
    if (!edit)
        return;
    const double value = edit->text().trimmed().toDouble();
    // Sent while the box is still visible; inputAccepted follows once it is hidden.
    emit numberProposed(value);
    edit->hide();
    emit inputAccepted(value);
}

void CNumEdit_qarn3::abortInput()
{
    QLineEdit* edit = box();
    if (edit) {
        // The box's own context menu takes the focus only for a moment.
        if (auto* mine = dynamic_cast<MyLineEdit*>(edit)) {
            QMenu* menu = mine->lastPopupMenu();
            if (menu && (QApplication::focusWidget() == menu || QApplication::activePopupWidget() == menu))
                return;
        }
        // Input that was accepted already has hidden the box; its loss of
        // focus then ends nothing.
        if (edit->isHidden())
            return;
    }
    const double value = edit ? edit->text().trimmed().toDouble() : 0.0;
    // Hidden before the owner takes the focus, so that the resulting FocusOut finds a hidden box
    // and does not abort a second time.
    if (edit)
        edit->hide();
    if (auto* owner = qobject_cast<QWidget*>(parent())) {
        bool minimized = false;
        for (QWidget* w = owner; w; w = w->parentWidget())
            if (w->isMinimized())
                minimized = true;
        if (!minimized)
            owner->setFocus();
    }
    emit inputAborted(value);
}

bool CNumEdit_qarn3::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && watched == box()) {
        // A popup takes the focus only temporarily, so the input goes on.
        if (static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
            abortInput();
    }
    return QObject::eventFilter(watched, e);
}

} // namespace NS_Utilities
