#pragma once
// The file dialogs and message boxes of the utilities, behind one small
// interface so that tests can answer them. The installed implementation is
// used by the document base and the help functions; by default it shows the
// toolkit's dialogs. A test installs its own with setUserDialogs and puts the
// previous one back afterwards.

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace NS_Utilities {

class IUserDialogs_qarn3 {
public:
    enum Icon { Information, Warning, Critical, Question };

    virtual ~IUserDialogs_qarn3();

    // The save-file dialog. Returns the chosen path (empty when cancelled);
    // writes the chosen filter into *selectedFilter.
    virtual QString getSaveFileName(QWidget* parent, const QString& caption, const QString& startPath,
                                    const QString& filter, QString* selectedFilter) = 0;
    // The open-file dialog, likewise.
    virtual QString getOpenFileName(QWidget* parent, const QString& caption, const QString& directory,
                                    const QString& filter, QString* selectedFilter) = 0;
    // A box with buttons of its own texts; returns the index of the button
    // chosen, escapeButton when the box was closed.
    virtual int askButtons(QWidget* parent, Icon icon, const QString& caption, const QString& text,
                           const QStringList& buttons, int defaultButton, int escapeButton) = 0;
    // A box with standard buttons; returns the button chosen (escapeButton
    // when closed).
    virtual QMessageBox::StandardButton askStandard(QWidget* parent, Icon icon, const QString& caption,
                                                    const QString& text, QMessageBox::StandardButtons buttons,
                                                    QMessageBox::StandardButton defaultButton,
                                                    QMessageBox::StandardButton escapeButton) = 0;
    // A box with one OK button.
    virtual void inform(QWidget* parent, Icon icon, const QString& caption, const QString& text) = 0;
};

// The installed dialogs (never null).
IUserDialogs_qarn3* userDialogs();
// Installs dialogs (null puts the toolkit's back); returns the previous ones.
IUserDialogs_qarn3* setUserDialogs(IUserDialogs_qarn3* dialogs);

} // namespace NS_Utilities
