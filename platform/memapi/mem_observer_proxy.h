#pragma once
// TObserverProxy_qarn3: base of observers that are not parameters (the meter
// observers). Registered with IMemAPI::MAPI_registerObserver(null, key, this)
// it is what MAPI_findObserver(key) answers; the console link hands it the
// messages of its kind through receiveData(). Its signal trigger() carries
// data to the bound controls' process slot:
//     connect(observer, SIGNAL(trigger(const quint8*,int,quint32)),
//             control,  SLOT(process(const quint8*,int,quint32)));

#include <QObject>

#include "platform/memapi/mem_proxy.h"

class TObserverProxy_qarn3 : public QObject, public TMemProxyBasic_qarn3 {
    Q_OBJECT
public:
    explicit TObserverProxy_qarn3(IMemAPI* model = nullptr, QObject* parent = nullptr);
    ~TObserverProxy_qarn3() override;

    IMemAPI* model() const { return m_model; }
    // A whole message of this observer's kind (F0 stripped or not as the caller
    // says in its own contract); the default ignores it.
    virtual void receiveData(const quint8* message, int length);
    // An alert from the model: the default emits trigger(nullptr, 0, flags).
    void process(const quint8* data, int type, quint32 flags) override;

signals:
    void trigger(const quint8* data, int type, quint32 flags);

protected:
    IMemAPI* m_model;
};
