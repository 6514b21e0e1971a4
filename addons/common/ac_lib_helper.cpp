#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_lib_helper.h"

#include "platform/sdk/client_services.h"

#include <QAbstractButton>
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
    QObject* object = window;
    for (const QString& part : m_path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (!object)
            break;
        object = object->findChild<QObject*>(part);
    }
    if (object)
        object->setProperty(m_property.toLatin1().constData(), m_value);
    return window;
}
