#pragma once
// CNameEditor_qarn3: the line edit in which the user types a channel, effect
// or library name. Input is restricted to the characters the console can
// store; texts set into it may be trimmed; Return or Enter accepts, Escape
// aborts, losing the focus accepts. In its in-place form it stands over a
// label, mirrors every text set into it to that label and hides itself when
// it loses the focus. The window connects its signals and writes the name.

#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>

class CNameEditor_qarn3 : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(TrancateMode trancateMode READ trancateMode WRITE setTrancateMode)
    // Set through the editor's own setText, so that trimming applies to
    // texts set by name as well (the name observer sets "text").
    Q_PROPERTY(QString text READ text WRITE setText)
public:
    enum TrancateMode { TrancateNone = 0, TrancateLeading = 1, TrancateTrailing = 2, TrancateBoth = 3 };
    Q_ENUM(TrancateMode)

    // Letters, digits, white space and the console's punctuation.
    static const char* const kNamePattern;

    explicit CNameEditor_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CNameEditor_qarn3() override;

    TrancateMode trancateMode() const { return m_mode; }
    bool isEditing() const { return m_editing; }
    // The text as setText would trim it in a mode.
    static QString trimmed(const QString& text, TrancateMode mode);
    // The editor's context menu (remembered for the focus-out test).
    QMenu* createPopupMenu();
    QMenu* lastPopupMenu() const { return m_menu.data(); }

    // The editor stands over a label (mirror texts, hide on focus-out).
    bool inPlaceEditing = false;
    // A focus change to the editor's own context menu does not end the edit.
    bool contextMenuKeepsFocus = false;

public slots:
    void forceAbort();
    void finishEditing();
    void setText(const QString& text);
    void setTrancateMode(CNameEditor_qarn3::TrancateMode mode) { m_mode = mode; }
    void focusIn();

signals:
    void abortEdit();
    void acceptEdit();
    void hideEdit();
    void setLabel(const QString& str);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void endEditing(bool accept);
    TrancateMode m_mode = TrancateNone;
    bool m_editing = false;
    QPointer<QMenu> m_menu;
    // A window may replace the validator (and delete this one).
    QPointer<QRegularExpressionValidator> m_validator;
};
