#pragma once
// Finds and cancels open modal dialogs (the host bridge's shutdown waits for
// them to close).

#include <QObject>

class TModalDialogObserver_qarn3 : public QObject {
    Q_OBJECT
public:
    explicit TModalDialogObserver_qarn3(QObject* parent);

    // True when an application exists and a modal widget is active.
    bool moreProcessingNeeded() const;

public slots:
    // GUI thread, with a modal widget active: it receives reject() from a
    // zero-delay timer (it closes as if cancelled once the event loop runs).
    void cancelAllDialogs();
};
