#pragma once
// Host calls carried to the GUI thread. A carrier holds the call's target
// (one reference from construction to destruction) and its arguments; it is
// posted to the application server's dispatcher and the host call returns
// without waiting. The carrier is deleted on the GUI thread after its call ran.

#include "platform/sdk/host_interfaces.h"

#include <QObject>

class TSimpleMarshaller : public QObject {
    Q_OBJECT
public:
    explicit TSimpleMarshaller(IUnknown* target);
    ~TSimpleMarshaller() override;

    // Posts the carrier; returns 0 (the host call's answer).
    static HRESULT Post(TSimpleMarshaller* carrier);
    // The dispatcher's run routine.
    static void Run(QObject* carrier);

    // Off the GUI thread: 0 while the call has not run, else its result; on
    // the GUI thread 0x80000008. The run routine deletes the carrier (later)
    // once its call has returned.
    HRESULT CompletionCheck(bool noWait);
    long Done();
    int Result() const { return m_result; }

protected:
    virtual HRESULT Invoke() = 0;
    IUnknown* m_target;

private:
    int m_result = 0;
    long m_done = 0;
};

class IPropertyPage_Activate_params : public TSimpleMarshaller {
public:
    IPropertyPage_Activate_params(IUnknown* target, HostWindowHandle parent, const RECT& rect)
        : TSimpleMarshaller(target), m_parent(parent), m_rect(rect)
    {
    }

protected:
    HRESULT Invoke() override;

private:
    HostWindowHandle m_parent;
    RECT m_rect;
};

class IPropertyPage_Show_params : public TSimpleMarshaller {
public:
    IPropertyPage_Show_params(IUnknown* target, int command) : TSimpleMarshaller(target), m_command(command) { }

protected:
    HRESULT Invoke() override;

private:
    int m_command;
};

class IPropertyPage_Move_params : public TSimpleMarshaller {
public:
    IPropertyPage_Move_params(IUnknown* target, const RECT& rect) : TSimpleMarshaller(target), m_rect(rect) { }

protected:
    HRESULT Invoke() override;

private:
    RECT m_rect;
};

class IPropertyPage_removeUI_params : public TSimpleMarshaller {
public:
    explicit IPropertyPage_removeUI_params(IUnknown* target) : TSimpleMarshaller(target) { }

protected:
    HRESULT Invoke() override;
};

class IPersistStream_Load_params : public TSimpleMarshaller {
public:
    IPersistStream_Load_params(IUnknown* target, IStream* stream);
    ~IPersistStream_Load_params() override;

protected:
    HRESULT Invoke() override;

private:
    IStream* m_stream;
};
