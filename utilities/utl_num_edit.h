#pragma once
// NS_Utilities::CNumEdit_qarn3: a frameless, centred line edit laid over a
// whole widget (its parent, the owner) in which the user types a number.
// Return reports it (numberProposed, then inputAccepted); leaving the box
// aborts (inputAborted).

#include <QLineEdit>
#include <QObject>
#include <QPointer>

#include <QMenu>

namespace NS_Utilities {

class CNumEdit_qarn3 : public QObject {
    Q_OBJECT
public:
    // The object name of the box, a child of the owner.
    static constexpr const char kBoxName[] = "private.hollin/fw/dynamic_edit_control";

    // The box's class: remembers the context menu it last created.
    class MyLineEdit : public QLineEdit {
    public:
        explicit MyLineEdit(QWidget* parent) : QLineEdit(parent) { }
        QMenu* lastPopupMenu() const { return m_menu.data(); }

    protected:
        void contextMenuEvent(QContextMenuEvent* e) override;

    private:
        QPointer<QMenu> m_menu;
    };

    CNumEdit_qarn3(QWidget* owner, const char* name);

    // The box: null when the parent is not a widget; an existing child of
    // the owner of that name and class; else a new one.
    QWidget* editBox();
    // Opens the box with text: the text is cut before its first letter (units
    // go) and, unless it holds U+20AC, read as a number and formatted with
    // the printf format (a format that is not one floating-point conversion
    // is replaced by "%g").
    void doEdit(const QString& text, const char* format);

signals:
    void numberProposed(double);
    void inputAccepted(double val);
    void inputAborted(double discardedVal);

public slots:
    void abortInput();
    void acceptInput();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QLineEdit* box() const;
};

} // namespace NS_Utilities
