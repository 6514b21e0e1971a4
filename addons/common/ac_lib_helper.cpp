#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_lib_helper.h"

#include "platform/sdk/client_services.h"

#include <QAbstractButton>
#include <QEvent>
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

// The rest of a path whose end is not there yet (a tab page's editor comes
// with the page's deferred request): it waits on the deepest object found
// for its children and sets the property once the end of the path is there.
// One waits per property and object: a later press replaces an earlier wait.
class CPendingProperty : public QObject {
public:
    CPendingProperty(QObject* at, const QStringList& rest, const QString& property, const QVariant& value)
        : m_rest(rest), m_property(property.toLatin1()), m_value(value)
    {
        setObjectName(QStringLiteral("pending ") + property);
        const QList<CPendingProperty*> earlier =
            at->findChildren<CPendingProperty*>(objectName(), Qt::FindDirectChildrenOnly);
        qDeleteAll(earlier);
        setParent(at);
        at->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded && watched == parent()) {
            qsizetype found = 0;
            QObject* end = walk(watched, m_rest, &found);
            if (found == m_rest.size()) {
                watched->removeEventFilter(this);
                end->setProperty(m_property.constData(), m_value);
                deleteLater();
            }
        }
        return false;
    }

private:
    QStringList m_rest;
    QByteArray m_property;
    QVariant m_value;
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
    else if (found > 0)
        new CPendingProperty(object, parts.mid(found), m_property, m_value);
    return window;
}
