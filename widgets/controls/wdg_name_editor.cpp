/*
 * Provides a line edit for names that admits a limited character set, trims spaces from texts set
 * by code and reports how each edit ends. Gaining the focus opens an edit; Return, Enter or a loss
 * of focus accepts it, and Escape aborts it. The m_editing flag ties these paths together, so that
 * the focus loss following a key does not report the same edit again. With inPlaceEditing the
 * field also hides itself when it loses the focus.
 */
#include "widgets/controls/wdg_name_editor.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

// \x22 the double quote, \x23 the number sign, \x5C the backslash; "+-." is
// the range from the plus sign to the full stop (comma and hyphen included).
const char* const CNameEditor_qarn3::kNamePattern =
    "([A-Z]|[a-z]|[0-9]|[\\s]|[/!$%&*+-.,:;<=>?@^_'`]|[\\(]|[\\)]|[\\[]|[\\]]|[\\x22]|[\\x23]|[\\x5C])*";

namespace {

// The name editors' validator: it matches with one expression that all name
// editors share, so that the expression is compiled once, not once for each
// editor (a window holds many, and each text set into an editor is
// validated). It answers as the expression validator does.
class TNameValidator : public QRegularExpressionValidator {
public:
    explicit TNameValidator(QObject* parent)
        : QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(CNameEditor_qarn3::kNamePattern)), parent)
    {
    }
    State validate(QString& input, int& pos) const override
    {
        static const QRegularExpression whole(
            QRegularExpression::anchoredPattern(QString::fromLatin1(CNameEditor_qarn3::kNamePattern)));
        const QRegularExpressionMatch m = whole.match(input, 0, QRegularExpression::PartialPreferCompleteMatch);
        if (m.hasMatch())
            return Acceptable;
        if (input.isEmpty() || m.hasPartialMatch())
            return Intermediate;
        // A character outside the set, as in "a|b", matches neither wholly nor in part; Invalid
        // makes the line edit refuse the typed change.
        pos = int(input.size());
        return Invalid;
    }
};

} // namespace

CNameEditor_qarn3::CNameEditor_qarn3(QWidget* parent, const char* name)
    : QLineEdit(parent), m_validator(new TNameValidator(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setValidator(m_validator);
}

CNameEditor_qarn3::~CNameEditor_qarn3()
{
    // Detached first, so that the line edit does not refer to the validator while it is being
    // deleted.
    setValidator(nullptr);
    delete m_validator.data();
}

// Trimming one side leaves a text of nothing but spaces as it is, whereas TrancateBoth turns it
// into an empty one. For "ab  " the trailing case steps last from 3 back to 1 and keeps the
// leftmost 2 characters.
QString CNameEditor_qarn3::trimmed(const QString& text, TrancateMode mode)
{
    switch (mode) {
    case TrancateLeading: {
        qsizetype first = 0;
        while (first < text.size() && text.at(first).isSpace())
            ++first;
        return first < text.size() && first > 0 ? text.mid(first) : text;
    }
    case TrancateTrailing: {
        qsizetype last = text.size() - 1;
        while (last >= 0 && text.at(last).isSpace())
            --last;
        return last >= 0 ? text.left(last + 1) : text;
    }
    case TrancateBoth:
        return text.trimmed();
    default:
        return text;
    }
}

void CNameEditor_qarn3::setText(const QString& text)
{
    const QString t = trimmed(text, m_mode);
    // Sent before the field changes, so a directly connected slot that reads text() still gets the
    // old one.
    if (inPlaceEditing)
        emit setLabel(t);
    QLineEdit::setText(t);
}

void CNameEditor_qarn3::endEditing(bool accept)
{
    // Cleared before the signal, so that a slot which moves the focus away does not make
    // focusOutEvent() accept the edit as well.
    m_editing = false;
    if (accept)
        emit acceptEdit();
    else
        emit abortEdit();
}

void CNameEditor_qarn3::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    const bool escape = key == Qt::Key_Escape;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (m_editing && (escape || enter)) {
        // Must come before clearFocus(): the focus loss accepts an edit that is still open, which
        // would turn Escape into an acceptance.
        endEditing(enter);
        clearFocus();
        if (QWidget* parent = parentWidget())
            parent->setFocus(Qt::OtherFocusReason);
    }
    QLineEdit::keyPressEvent(e);
}

void CNameEditor_qarn3::focusInEvent(QFocusEvent* e)
{
    m_editing = true;
    QLineEdit::focusInEvent(e);
}

void CNameEditor_qarn3::focusOutEvent(QFocusEvent* e)
{
    // Losing the focus to the editor's own context menu does not end the edit: the early return
    // skips both the acceptance and the hiding.
    if (contextMenuKeepsFocus && m_menu) {
        QWidget* focus = QApplication::activePopupWidget();
        if (!focus)
            focus = QApplication::focusWidget();
        if (focus && focus == m_menu.data())
            return;
    }
    if (m_editing)
        endEditing(true);
    QLineEdit::focusOutEvent(e);
    if (inPlaceEditing) {
        hide();
        emit hideEdit();
    }
}

void CNameEditor_qarn3::focusIn()
{
    show();
    // The handler is called by hand because setFocus() sends no event when the field already has
    // the focus; if one does arrive, the flag is simply set again.
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    focusInEvent(&event);
    setFocus(Qt::OtherFocusReason);
}

// Reports the abort even when no edit is open, and leaves the focus where it is; the cleared flag
// keeps a later focus loss from accepting.
void CNameEditor_qarn3::forceAbort() { endEditing(false); }

void CNameEditor_qarn3::finishEditing() { endEditing(true); }

QMenu* CNameEditor_qarn3::createPopupMenu()
{
    m_menu = createStandardContextMenu();
    return m_menu.data();
}

void CNameEditor_qarn3::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu* menu = createPopupMenu();
    if (!menu)
        return;
    // popup() returns at once, so the menu has to outlive this call and is deleted when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(e->globalPos());
}
