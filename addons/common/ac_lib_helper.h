#pragma once
// The library button: a button that opens the library window at one page.
//
// NSLibraryCommon::libHelper listens to the button's clicked(), tells its
// owner with aboutToShowPage() that a page is about to be shown (a listener
// connected directly may still change libraryKind()), asks the host to open
// the library window at that kind and releases the button's pressed look.
// libHelper_setProp also sets a property on a child of the opened window,
// found by a "/"-separated path of object names. When the path is not all
// there yet (a tab page whose editor the window opens later, a child named
// after it was parented), the property is set when the whole path is there;
// the wait ends with the window.

#include "platform/sdk/guid.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class IClientServices;
class QWidget;

namespace NSLibraryCommon {

// Editor kinds of the library window (its page is the kind - 1).
enum LibraryKind : quint8 {
    kLibraryDynamics = 1,
    kLibraryInputEQ = 2,
    kLibraryOutputEQ = 3,
    kLibraryEffect = 4,
    kLibraryGEQ = 5,
    kLibraryInputChannel = 6,
    kLibraryOutputChannel = 7,
};

class libHelper : public QObject {
    Q_OBJECT
public:
    libHelper(QObject* parent, IClientServices* services, QObject* button, quint8 libraryKind);

    quint8 libraryKind() const { return m_kind; }
    void setLibraryKind(quint8 kind) { m_kind = kind; }
    QObject* button() const { return m_button; }

public slots:
    // Opens the library window; the window, or null when none opened.
    virtual QWidget* doLibrary();

signals:
    void aboutToShowPage(QObject* helper);

private:
    QPointer<QObject> m_button;
    quint8 m_kind;
    IClientServices* m_services;
};

} // namespace NSLibraryCommon

class libHelper_setProp : public NSLibraryCommon::libHelper {
    Q_OBJECT
public:
    libHelper_setProp(QObject* parent, IClientServices* services, QObject* button, quint8 libraryKind,
                      const QString& childPath, const QString& property, const QVariant& value);

    QWidget* doLibrary() override;

private:
    QString m_path;
    QString m_property;
    QVariant m_value;
};
