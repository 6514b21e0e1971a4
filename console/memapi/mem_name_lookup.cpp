/*
 * Translates between element and parameter names and their numbers through a QMap built from the
 * kQarnElementNames table. acquire and release count the users, and lookup and reverse build the
 * map themselves when it is absent. One mutex guards the counter and the map pointer, so build
 * must run with it held. The map stores pointers to the table's parameter lists, not copies of
 * them.
 */
#include "console/memapi/mem_name_lookup.h"

#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include "console/model/mem_names.h"

namespace {
QMutex g_mutex;
int g_refs = 0;
QMap<QByteArray, const ParamNameRec*>* g_map = nullptr;

void build()
{
    g_map = new QMap<QByteArray, const ParamNameRec*>;
    for (unsigned e = 0; e < kQarnElementNameCount; ++e) {
        const ElementNameRec& rec = kQarnElementNames[e];
        if (rec.key && rec.params)
            g_map->insert(QByteArray(rec.key), rec.params);
    }
}
} // namespace

namespace MemNameLookup {

void acquire()
{
    QMutexLocker lock(&g_mutex);
    // The map can exist while the count is zero, because a lookup built it; building again would
    // leak that one.
    if (g_refs++ == 0 && !g_map)
        build();
}

void release()
{
    QMutexLocker lock(&g_mutex);
    if (g_refs > 0 && --g_refs == 0) {
        delete g_map;
        g_map = nullptr;
    }
}

bool lookup(const QByteArray& elementKey, const QByteArray* parameterKey, int* element, int* parameter)
{
    *element = 0;
    *parameter = 0;
    QMutexLocker lock(&g_mutex);
    if (!g_map)
        build(); // a lookup without an acquisition still works
    auto it = g_map->constFind(elementKey);
    if (it == g_map->constEnd())
        return false;
    const ParamNameRec* list = it.value();
    if (!parameterKey || parameterKey->isEmpty()) {
        if (!list->key)
            return false;
        *element = list->element;
        *parameter = list->parameter;
        return true;
    }
    for (const ParamNameRec* p = list; p->key; ++p) {
        if (*parameterKey == p->key) {
            *element = p->element;
            *parameter = p->parameter;
            return true;
        }
    }
    return false;
}

bool reverse(int element, int parameter, QByteArray* elementKey, QByteArray* parameterKey)
{
    QMutexLocker lock(&g_mutex);
    if (!g_map)
        build();
    if (parameter < 0)
        return false;
    // Elements are tried in key order, and the first whose list starts with this element number
    // decides the result.
    for (auto it = g_map->constBegin(); it != g_map->constEnd(); ++it) {
        const ParamNameRec* list = it.value();
        if (!list->key || list->element != element)
            continue;
        for (int i = 0; list[i].key; ++i) {
            // The parameter is matched against the position in the list, not against the record's
            // own parameter field.
            if (i == parameter) {
                if (elementKey)
                    *elementKey = it.key();
                if (parameterKey)
                    *parameterKey = QByteArray(list[i].key);
                return true;
            }
        }
        return false;
    }
    return false;
}

} // namespace MemNameLookup
