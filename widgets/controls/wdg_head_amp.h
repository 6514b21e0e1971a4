#pragma once
// Head-amp controls that follow the input patch. A channel's gain and
// phantom power live on whatever device feeds it: the console's own input or
// a remote head-amp unit. C48V_qarn3 (phantom switch) and C48VDial_qarn3
// (gain knob) bind themselves to the head-amp setting behind the source
// patched to their channel and rebind when the patch or the remote unit set-up
// changes; xtraInfo names the head-amp parameter ("kTallow/kTallowPhantom1").
// CHADial_qarn3 is a knob that hides itself while its channel has no head amp.

#include <QPointer>

#include "platform/memapi/imemapi.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_onoff_button.h"

// The remote binding shared by the two 48V classes.
class CHeadAmpBinding {
public:
    // Resolves xtraInfo once (while the base element is -1).
    void resolveBase(IMemAPI* model, const QString& xtraInfo);
    // Creates the notifiers of the patch and the remote set-up on the first call.
    void createNotifiers(IMemAPI* model, QObject* receiver, int channel);
    // Finds the remote address of the channel's patched source; registers proxy on it.
    void bindRemote(IMemAPI* model, TMemProxyBasic_qarn3* proxy, short channel);
    void unbindRemote(IMemAPI* model, TMemProxyBasic_qarn3* proxy);
    // The three steps of binding a control at its channel.
    void bind(IMemAPI* model, const QString& xtraInfo, QObject* receiver, TMemProxyBasic_qarn3* proxy, short channel);
    // Unbinds and deletes the notifiers (the control goes).
    void release(IMemAPI* model, TMemProxyBasic_qarn3* proxy);
    bool available() const { return !unavailable; }

    qint16 baseElement = -1;
    qint16 baseIndex = -1;
    IMemAPI::TSingleBaseAddress remote;
    bool unavailable = true;
    QPointer<QObject> patchNotifier;
};

// A control of class Base bound through a CHeadAmpBinding: what the 48V
// classes share. The class that derives declares the xtraInfo property and
// the slot handle_patchInChange(int), which calls rebind().
template <class Base> class THeadAmpControl : public Base {
public:
    using Base::Base;
    ~THeadAmpControl() override { m_binding.release(this->m_memAPI, this); }

    QString xtraInfo() const { return m_xtraInfo; }
    void setXtraInfo(const QString& text) { m_xtraInfo = text; }
    qint16 baseElement()
    {
        m_binding.resolveBase(this->m_memAPI, m_xtraInfo);
        return m_binding.baseElement;
    }
    qint16 baseIndex()
    {
        m_binding.resolveBase(this->m_memAPI, m_xtraInfo);
        return m_binding.baseIndex;
    }
    const CHeadAmpBinding& binding() const { return m_binding; }

    // TMemProxy_qarn3
    void connectMemAPI() override
    {
        if (!this->m_memAPI)
            return;
        m_binding.bind(this->m_memAPI, m_xtraInfo, this, this, this->m_channel);
        TMemSilentHelper_qarn3 silent(this->m_silent);
        this->process(nullptr, kProcessValueChanged, 0);
    }
    void disconnectMemAPI() override { m_binding.unbindRemote(this->m_memAPI, this); }

protected:
    // The patch or a remote unit's set-up changed: binds anew.
    void rebind()
    {
        if (!m_binding.patchNotifier)
            return;
        disconnectMemAPI();
        connectMemAPI();
    }

    QString m_xtraInfo;
    CHeadAmpBinding m_binding;
};

class C48V_qarn3 : public THeadAmpControl<COnOffButton_qarn3> {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    explicit C48V_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void process(const quint8* payload, int type, quint32 flags) override;
    void handleStateChanged(int state) override;
    void handle_patchInChange(int) { rebind(); }
};

class C48VDial_qarn3 : public THeadAmpControl<CDial_qarn3> {
    Q_OBJECT
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    explicit C48VDial_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void process(const quint8* payload, int type, quint32 flags) override;
    void setNamedAddress(const QString& address) override;
    void handle_patchInChange(int) { rebind(); }

signals:
    void enabledUpdate(bool enabled);

protected:
    int changeMemApiValue() override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
};

class CHADial_qarn3 : public CDial_qarn3 {
    Q_OBJECT
public:
    explicit CHADial_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

    bool hasHeadAmp() const { return m_hasHeadAmp; }

    // TMemProxy_qarn3
    void connectMemAPI() override;

public slots:
    // The knob's own updates show it; it stays hidden while there is no head amp.
    void process(const quint8* payload, int type, quint32 flags) override;
    void handle_patchInChange(int);

signals:
    void changePatchIn(bool hasHeadAmp);

private:
    bool m_hasHeadAmp = true;
    // The notifiers of the patch and of the head amp's presence at the
    // channel; made again at every connection, never more than one pair.
    QPointer<QObject> m_patchNotifier, m_connectedNotifier;
};
