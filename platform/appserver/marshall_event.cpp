/*
 * Packs a callback and its arguments into one Qt event and later calls it by the form it was built
 * with. Each constructor sets m_form and the matching member of the m_callback union, and run()
 * reads only the member m_form names, so the two must be changed together. The QPointers let run()
 * notice objects destroyed while the event was queued.
 */
#include "platform/appserver/marshall_event.h"

QEvent::Type TMarshallEvent_qarn3::eventType()
{
    // Events are built on several threads; initialisation of a local static is thread-safe, so one
    // type number is registered and shared.
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, Callback callback)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::Plain)
{
    m_callback.plain = callback;
}

TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, IntCallback callback, int value)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::Int)
{
    m_callback.withInt = callback;
    m_values[0] = value;
}

TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, Int3Callback callback, int a, int b, int c)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::Int3)
{
    m_callback.withInt3 = callback;
    m_values[0] = a;
    m_values[1] = b;
    m_values[2] = c;
}

TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, StringCallback callback, const QString& text)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::String), m_text(text)
{
    m_callback.withString = callback;
}

// A null pointer and an empty text both leave m_text empty, so m_textNull keeps them apart for
// run().
TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, StringCallback callback, const QString* text)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::String),
      m_text(text ? *text : QString()), m_textNull(text == nullptr)
{
    m_callback.withString = callback;
}

TMarshallEvent_qarn3::TMarshallEvent_qarn3(QObject* receiver, ObjectCallback callback, QObject* argument)
    : QEvent(eventType()), m_receiver(receiver), m_hadReceiver(receiver != nullptr), m_form(Form::Object),
      m_argument(argument)
{
    m_callback.withObject = callback;
}

TMarshallEvent_qarn3::~TMarshallEvent_qarn3() = default;

bool TMarshallEvent_qarn3::run()
{
    if (m_ran)
        return false;
    // Set before the checks and the call, so a nested run() from the callback, or a second one
    // after a lost receiver, returns false.
    m_ran = true;
    if (receiverLost())
        return false;
    QObject* receiver = m_receiver.data();
    switch (m_form) {
    case Form::Plain:
        if (!m_callback.plain)
            return false;
        m_callback.plain(receiver);
        break;
    case Form::Int:
        if (!m_callback.withInt)
            return false;
        m_callback.withInt(receiver, m_values[0]);
        break;
    case Form::Int3:
        if (!m_callback.withInt3)
            return false;
        m_callback.withInt3(receiver, m_values[0], m_values[1], m_values[2]);
        break;
    case Form::String:
        if (!m_callback.withString)
            return false;
        // The callback may alter this text without touching the poster's string.
        m_callback.withString(receiver, m_textNull ? nullptr : &m_text);
        break;
    case Form::Object:
        if (!m_callback.withObject)
            return false;
        m_callback.withObject(receiver, m_argument.data());
        break;
    }
    return true;
}
