#pragma once
// A call carried to the GUI thread.
//
// A TMarshallEvent_qarn3 holds a receiver object, a callback and the callback's
// arguments. It is created on the heap and posted with
//     QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher, event);
// from any thread; the event queue owns it from then on. The dispatcher, on the
// GUI thread, runs the callback once with the receiver and the arguments as
// posted, after the posting call has returned and in posting order.
//
// The receiver is guarded: when it was not null at construction and has been
// destroyed before delivery, the event is dropped and the callback never runs.
// A receiver that was null at construction is passed on as null.
// The QObject argument of the object form is guarded as well: it reaches the
// callback as null when it was destroyed meanwhile.
// The string form keeps its own copy of the text; the callback receives a
// pointer to that copy, valid during the call only (null when a null QString*
// was posted).

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QString>

class TMarshallEvent_qarn3 : public QEvent {
public:
    typedef void (*Callback)(QObject* receiver);
    typedef void (*IntCallback)(QObject* receiver, int value);
    typedef void (*Int3Callback)(QObject* receiver, int a, int b, int c);
    typedef void (*StringCallback)(QObject* receiver, QString* text);
    typedef void (*ObjectCallback)(QObject* receiver, QObject* argument);

    TMarshallEvent_qarn3(QObject* receiver, Callback callback);
    TMarshallEvent_qarn3(QObject* receiver, IntCallback callback, int value);
    TMarshallEvent_qarn3(QObject* receiver, Int3Callback callback, int a, int b, int c);
    TMarshallEvent_qarn3(QObject* receiver, StringCallback callback, const QString& text);
    TMarshallEvent_qarn3(QObject* receiver, StringCallback callback, const QString* text);
    TMarshallEvent_qarn3(QObject* receiver, ObjectCallback callback, QObject* argument);
    ~TMarshallEvent_qarn3() override;

    // The event type under which every marshalled call travels.
    static QEvent::Type eventType();

    // Runs the callback unless it ran already or the receiver is gone.
    // Returns true when the callback ran. Called by the dispatcher.
    bool run();

    // The receiver as it is now (null once destroyed).
    QObject* receiver() const { return m_receiver.data(); }
    // True when the receiver was given and has been destroyed since.
    bool receiverLost() const { return m_hadReceiver && m_receiver.isNull(); }

private:
    enum class Form { Plain, Int, Int3, String, Object };

    QPointer<QObject> m_receiver;
    bool m_hadReceiver = false;
    bool m_ran = false;
    Form m_form = Form::Plain;
    union {
        Callback plain;
        IntCallback withInt;
        Int3Callback withInt3;
        StringCallback withString;
        ObjectCallback withObject;
    } m_callback;
    int m_values[3] = {0, 0, 0};
    QString m_text;
    bool m_textNull = false;
    QPointer<QObject> m_argument;
};
