/*
 * Puts Qt's file dialogs and message boxes behind a replaceable interface. Callers fetch the
 * installed implementation through userDialogs and call its virtual methods, which block until the
 * user has answered. One pointer, shared by the whole process and held without a lock, selects the
 * implementation. It starts at a static object that shows the real dialogs, and setUserDialogs
 * swaps it.
 */
#include "utilities/utl_user_dialogs.h"

#include <QFileDialog>
#include <QPushButton>

namespace NS_Utilities {

IUserDialogs_qarn3::~IUserDialogs_qarn3() = default;

namespace {

QMessageBox::Icon boxIcon(IUserDialogs_qarn3::Icon icon)
{
    switch (icon) {
    case IUserDialogs_qarn3::Information:
        return QMessageBox::Information;
    case IUserDialogs_qarn3::Warning:
        return QMessageBox::Warning;
    case IUserDialogs_qarn3::Critical:
        return QMessageBox::Critical;
    case IUserDialogs_qarn3::Question:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the four enumerators; the switch has no default case.
    return QMessageBox::NoIcon;
}

class ToolkitDialogs : public IUserDialogs_qarn3 {
public:
    QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath, const QString& filter,
                            QString* selectedFilter) override
    {
        // The document base asks its own overwrite question, about the name
        // with its extension applied; the dialog must not ask first.
        return QFileDialog::getSaveFileName(parent, caption, startPath, filter, selectedFilter,
                                            QFileDialog::DontConfirmOverwrite);
    }
    QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory, const QString& filter,
                            QString* selectedFilter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, directory, filter, selectedFilter);
    }
    int askButtons(QWidget* parent, Icon icon, const QString& caption, const QString& text, const QStringList& buttons,
                   int defaultButton, int escapeButton) override
    {
        // The box starts without standard buttons, so the caller's texts are the only ones added,
        // and their order in added gives the index returned.
        QMessageBox box(boxIcon(icon), caption, text, QMessageBox::NoButton, parent);
        QList<QPushButton*> added;
        for (const QString& b : buttons)
            added.append(box.addButton(b, QMessageBox::ActionRole));
        // An index outside the list, such as -1, leaves the choice of default button to Qt.
        if (defaultButton >= 0 && defaultButton < added.size())
            box.setDefaultButton(added[defaultButton]);
        if (escapeButton >= 0 && escapeButton < added.size())
            box.setEscapeButton(added[escapeButton]);
        box.exec();
        // The cast pointer is only compared, never dereferenced. A null or foreign button gives
        // -1, and the caller then gets escapeButton back unchanged, even if that is itself out of
        // range.
        const int chosen = int(added.indexOf(static_cast<QPushButton*>(box.clickedButton())));
        return chosen < 0 ? escapeButton : chosen;
    }
    QMessageBox::StandardButton askStandard(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton,
                                            QMessageBox::StandardButton escapeButton) override
    {
        QMessageBox box(boxIcon(icon), caption, text, buttons, parent);
        box.setDefaultButton(defaultButton);
        box.setEscapeButton(escapeButton);
        const int r = box.exec();
        // With standard buttons exec returns the button's enum value; 0 is NoButton, so it is
        // reported as the escape choice.
        return r == 0 ? escapeButton : QMessageBox::StandardButton(r);
    }
    void inform(QWidget* parent, Icon icon, const QString& caption, const QString& text) override
    {
        QMessageBox box(boxIcon(icon), caption, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

ToolkitDialogs g_toolkitDialogs;
IUserDialogs_qarn3* g_dialogs = &g_toolkitDialogs;

} // namespace

IUserDialogs_qarn3* userDialogs() { return g_dialogs; }

IUserDialogs_qarn3* setUserDialogs(IUserDialogs_qarn3* dialogs)
{
    IUserDialogs_qarn3* previous = g_dialogs;
    // The pointer does not own its target: an installed object must outlive its installation, and
    // the caller keeps the returned one to put it back.
    g_dialogs = dialogs ? dialogs : &g_toolkitDialogs;
    return previous;
}

} // namespace NS_Utilities
