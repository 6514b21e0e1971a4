#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_lib_helper.h"

#include "platform/sdk/client_services.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QEvent>
#include <QMetaObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace NSLibraryCommon {

libHelper::libHelper(QObject* parent, IClientServices* services, QObject* button, quint8 libraryKind)
    : QObject(parent), m_button(button), m_kind(libraryKind), m_services(services)
{
    if (auto* b = qobject_cast<QAbstractButton*>(button))
        connect(b, &QAbstractButton::clicked, this, [this] { doLibrary(); });
}

QWidget* libHelper::doLibrary()
{
    QWidget* window = nullptr;
    if (m_services) {
        const QUuid id = LibraryWindowGuid.toQUuid();
        emit aboutToShowPage(this);
        m_services->OpenEditor(id, m_kind, &window, nullptr, 1);
    }
    if (auto* b = qobject_cast<QAbstractButton*>(m_button.data()))
        b->setDown(false);
    return window;
}

} // namespace NSLibraryCommon

namespace {

// Walks the path from the object: the last object found and how many parts
// were found.
QObject* walk(QObject* object, const QStringList& parts, qsizetype* found)
{
    *found = 0;
    for (const QString& part : parts) {
        QObject* child = object->findChild<QObject*>(part);
        if (!child)
            break;
        object = child;
        ++*found;
    }
    return object;
}

// A property whose path is not all there yet (a tab page's editor comes
// with the page's deferred request, and may get its name after it was
// parented): it waits, a child of the window, until the whole path is there
// and then sets the property, or ends with the window. It watches the deepest
// object of the path found so far and everything below it (new children and
// names) and walks the path again from the window at each change. A path
// completed by a name waits for the event loop before the property is set:
// the name may come from a constructor, and the object's own properties are
// there once it is built. One waits per property and window: a later press
// replaces an earlier wait.
class CPendingProperty : public QObject {
public:
    CPendingProperty(QObject* window, const QStringList& parts, const QString& property, const QVariant& value)
        : m_parts(parts), m_property(property.toLatin1()), m_value(value)
    {
        setObjectName(QStringLiteral("pending ") + property);
        const QList<CPendingProperty*> earlier =
            window->findChildren<CPendingProperty*>(objectName(), Qt::FindDirectChildrenOnly);
        qDeleteAll(earlier);
        setParent(window);
        settle(false);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            // A child parented now: with what it holds it is built already,
            // or it is being built (and its names come later).
            watchTree(static_cast<QChildEvent*>(event)->child());
            settle(false);
        }
        return false;
    }

private:
    // Walks the path from the window: sets the property when it is all there
    // (after the event loop when deferred), else watches its deepest object.
    void settle(bool deferred)
    {
        if (m_done)
            return;
        qsizetype found = 0;
        QObject* deepest = walk(parent(), m_parts, &found);
        if (found == m_parts.size()) {
            if (deferred) {
                if (!m_posted) {
                    m_posted = true;
                    QMetaObject::invokeMethod(
                        this,
                        [this] {
                            m_posted = false;
                            settle(false);
                        },
                        Qt::QueuedConnection);
                }
                return;
            }
            m_done = true;
            unwatch();
            deepest->setProperty(m_property.constData(), m_value);
            deleteLater();
            return;
        }
        if (deepest == m_deepest)
            return;
        unwatch();
        m_deepest = deepest;
        watchTree(deepest);
        if (deepest != parent())
            // Gone, it leaves its ancestors to watch (once it has left them).
            m_connections << connect(deepest, &QObject::destroyed, this, [this] {
                QMetaObject::invokeMethod(
                    this, [this] { settle(false); }, Qt::QueuedConnection);
            });
    }

    void watchTree(QObject* root)
    {
        QList<QObject*> objects = root->findChildren<QObject*>();
        objects.prepend(root);
        for (QObject* o : std::as_const(objects)) {
            if (o == this)
                continue;
            o->installEventFilter(this);
            m_connections << connect(o, &QObject::objectNameChanged, this, [this] { settle(true); });
            m_watched << o;
        }
    }

    void unwatch()
    {
        for (const QPointer<QObject>& o : std::as_const(m_watched))
            if (o)
                o->removeEventFilter(this);
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            disconnect(c);
        m_watched.clear();
        m_connections.clear();
        m_deepest = nullptr;
    }

    QStringList m_parts;
    QByteArray m_property;
    QVariant m_value;
    QPointer<QObject> m_deepest;
    QList<QPointer<QObject>> m_watched;
    QList<QMetaObject::Connection> m_connections;
    bool m_posted = false;
    bool m_done = false;
};

} // namespace

libHelper_setProp::libHelper_setProp(QObject* parent, IClientServices* services, QObject* button, quint8 libraryKind,
                                     const QString& childPath, const QString& property, const QVariant& value)
    : libHelper(parent, services, button, libraryKind), m_path(childPath), m_property(property), m_value(value)
{
}

QWidget* libHelper_setProp::doLibrary()
{
    QWidget* window = libHelper::doLibrary();
    if (m_property.isEmpty())
        return window;
    if (!window)
        return window;
    const QStringList parts = m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    qsizetype found = 0;
    QObject* object = walk(window, parts, &found);
    if (found == parts.size())
        object->setProperty(m_property.toLatin1().constData(), m_value);
    else
        new CPendingProperty(window, parts, m_property, m_value);
    return window;
}
