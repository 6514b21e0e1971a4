#pragma once
// Image data shared by the controls of one window.
//
// A window that wants its controls to cut and scale each film strip once
// derives (besides its own bases) from TCacheServer. A control finds the
// nearest ancestor that is a TCacheServer and hands it its own data object
// under a name: the first object of a name is kept, later ones are destroyed
// and replaced by the kept one. The window keeps every object alive while its
// controls may use it and destroys them when it goes away; controls never
// remove entries.

#include <QMap>
#include <QMutex>
#include <QString>

class QWidget;

class TCachedData {
public:
    TCachedData() = default;
    virtual ~TCachedData();

    // 0: owned by one control only; raised by one for each control that
    // received the object from the server.
    qint32 m_refCount = 0;
    // The name under which the owner wants to share the object.
    QString m_name;

    TCachedData(const TCachedData&) = delete;
    TCachedData& operator=(const TCachedData&) = delete;
};

class TCacheServer {
public:
    TCacheServer();
    ~TCacheServer(); // destroys the objects of the map

    // The nearest ancestor of widget (from its parent up) that is a cache
    // server; its window caption in *caption when asked for. Null when none.
    static TCacheServer* find(const QWidget* widget, QString* caption = nullptr);

    // Stores data under name when the name is new (and clears the stored
    // object's name), else destroys data and takes the stored object; the
    // object kept counts one more reference. Null data gives null.
    TCachedData* getOrInsert(const QString& name, TCachedData* data);

    int size() const;

    TCacheServer(const TCacheServer&) = delete;
    TCacheServer& operator=(const TCacheServer&) = delete;

private:
    mutable QMutex m_mutex;
    QMap<QString, TCachedData*> m_map;
};
