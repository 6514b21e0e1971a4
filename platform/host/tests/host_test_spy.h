#pragma once
// A signal spy for an object of another thread (the host session lives on the
// host thread): each emission is recorded on the test's thread when its
// events run (as pump() does), so that the test reads the list without racing
// the emitting thread. The list of argument lists, as QSignalSpy holds it.

#include <QList>
#include <QObject>
#include <QVariant>

template <class... Args> class QueuedSpy : public QList<QList<QVariant>> {
public:
    template <class Sender, class Signal> QueuedSpy(const Sender* sender, Signal signal)
    {
        QObject::connect(
            sender, signal, &m_receiver,
            [this](Args... args) { append(QList<QVariant> {QVariant::fromValue(args)...}); }, Qt::QueuedConnection);
    }

private:
    QObject m_receiver; // on the test's thread
};
