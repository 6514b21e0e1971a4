/*
 * Ends the active modal widget from the event loop, not inside the caller. One call handles one
 * widget, so a dialog beneath it needs another call.
 */
#include "utilities/utl_modal_observer.h"

#include "utilities/utl_helpers.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>

TModalDialogObserver_qarn3::TModalDialogObserver_qarn3(QObject* parent) : QObject(parent) { }

bool TModalDialogObserver_qarn3::moreProcessingNeeded() const
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget();
}

void TModalDialogObserver_qarn3::cancelAllDialogs()
{
    if (!NS_Utilities::mainThreadRunning() || !moreProcessingNeeded())
        return;
    // The dialog may be destroyed before the timer fires; the QPointer is then null.
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    QTimer::singleShot(0, this, [modal] {
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
            dialog->reject();
        else
            modal->close();
    });
}
