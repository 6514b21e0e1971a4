/*
 * Relays a model alert to connected controls as a value-changed trigger; the caller's data and
 * type are dropped, flags kept.
 */
#include "platform/memapi/mem_observer_proxy.h"

TObserverProxy_qarn3::TObserverProxy_qarn3(IMemAPI* model, QObject* parent) : QObject(parent), m_model(model) { }

TObserverProxy_qarn3::~TObserverProxy_qarn3() = default;

void TObserverProxy_qarn3::receiveData(const quint8*, int) { }

void TObserverProxy_qarn3::process(const quint8*, int, quint32 flags)
{
    emit trigger(nullptr, kProcessValueChanged, flags);
}
