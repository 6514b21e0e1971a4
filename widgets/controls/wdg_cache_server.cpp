/*
 * Gives out one shared data object per name, with the mutex guarding the map and the reference
 * counts raised while handing objects out.
 */
#include "widgets/controls/wdg_cache_server.h"

#include <QMutexLocker>
#include <QWidget>

TCachedData::~TCachedData() = default;

TCacheServer::TCacheServer() = default;

TCacheServer::~TCacheServer()
{
    QMutexLocker lock(&m_mutex);
    qDeleteAll(m_map);
    m_map.clear();
}

TCacheServer* TCacheServer::find(const QWidget* widget, QString* caption)
{
    for (QWidget* w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto* server = dynamic_cast<TCacheServer*>(w)) {
            if (caption)
                *caption = w->windowTitle();
            return server;
        }
    }
    return nullptr;
}

TCachedData* TCacheServer::getOrInsert(const QString& name, TCachedData* data)
{
    if (!data)
        return nullptr;
    QMutexLocker lock(&m_mutex);
    TCachedData* kept = m_map.value(name, nullptr);
    if (!kept) {
        m_map.insert(name, data);
        data->m_name.clear();
        kept = data;
    } else if (kept != data) {
        // The caller's pointer dies here, so it must go on with the returned object only.
        delete data;
    }
    // Handing in the kept object again also counts: two calls with one object leave 2.
    ++kept->m_refCount;
    return kept;
}

int TCacheServer::size() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_map.size());
}
