#pragma once
// Notifiers: small bound objects that report one parameter to a slot.
//
// CSimpleNotifier_qarn3 emits valueChanged(int) with the parameter's value.
// Choices of this library, relied on by the windows:
//  - Create() reports the current value once, right away (on the GUI thread
//    the slot runs before Create returns; from another thread the report is
//    posted to the GUI thread), and then every new value.
//  - A change is reported only when the value differs from the last one
//    reported; a refresh of the widget tree (process with flags 1) and
//    triggerValueChanged() report the current value in any case.
//  - Reports are made on the GUI thread only; alerts from other threads are
//    re-posted there.
//  - index -1 takes the channel index from the receiver: the "channel"
//    property of the receiver or of its nearest ancestor that has one, else 0.
//
// CValueRangeProxy_qarn3 is a notifier that holds a value within a range; in
// passive mode (disableActiveMode) setValue only stores and reports it.
//
// TNameObserver_qarn3 keeps a text equal to a name stored four characters per
// parameter (the parameters from the addressed one on) and writes names back.

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/memapi/mem_proxy.h"

class CSimpleNotifier_qarn3 : public QObject, public TMemProxy_qarn3 {
    Q_OBJECT
public:
    explicit CSimpleNotifier_qarn3(QObject* parent = nullptr, const char* name = nullptr);
    ~CSimpleNotifier_qarn3() override;

    // Creates (or, when notifier is given, takes) a notifier bound to the named
    // address at the channel index, child of the receiver, whose valueChanged(int)
    // is connected to the receiver's member (a SLOT() or SIGNAL() string); binds
    // it and reports the current value. Null when model or receiver is missing.
    static CSimpleNotifier_qarn3* Create(IMemAPI& model, QObject* receiver, const QString& namedAddress, int index,
                                         const char* member, CSimpleNotifier_qarn3* notifier, void* data);

    int getValue() const { return currentValue(); }
    virtual int value() const;
    void* data() const { return m_data; }
    void setData(void* data) { m_data = data; }

    // TMemProxy_qarn3
    void process(const quint8* data, int type, quint32 flags) override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    // Writes the bound parameter (all clients, sent to the console).
    virtual void setValue(int value);
    // Reports the current value again.
    void triggerValueChanged();
    void setNamedAddress(const QString& address) override { TMemProxy_qarn3::setNamedAddress(address); }

signals:
    void valueChanged(int value);

protected:
    void report(int value, bool force);
    bool m_reported = false;
    int m_lastReported = 0;
    void* m_data = nullptr;
};

class CValueRangeProxy_qarn3 : public CSimpleNotifier_qarn3 {
    Q_OBJECT
public:
    explicit CValueRangeProxy_qarn3(QObject* parent = nullptr, const char* name = nullptr);

    void setRange(int minimum, int maximum);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    // From now on setValue only stores the value (within the range) and reports
    // it; the model is never written.
    void disableActiveMode();
    bool isActive() const { return m_active; }
    int value() const override;

    void process(const quint8* data, int type, quint32 flags) override;

public slots:
    void setValue(int value) override;
    void incValue();
    void decValue();

protected:
    int clampValue(int v) const;
    // The value last set (what the passive mode shows).
    int cachedValue() const { return m_value; }
    void setCachedValue(int v) { m_value = v; }

private:
    int m_min = 0;
    int m_max = 0x7FFFFFFF;
    bool m_rangeSet = false;
    bool m_active = true;
    int m_value = 0;
};

class TNameObserver_qarn3 : public QObject, public TMemProxy_qarn3 {
    Q_OBJECT
public:
    // parameters: how many consecutive parameters hold the name (four
    // characters each); maxLength: at most that many characters are written.
    TNameObserver_qarn3(QObject* parent, const QString& namedAddress, int parameters, int maxLength = 16);
    ~TNameObserver_qarn3() override;

    // An observer, child of the editor, that keeps the editor's "text" property
    // equal to the name at the address (leading and trailing blanks removed);
    // edits of an editor that has the signal editingFinished() or
    // returnPressed() are written back. longName: the name spans `parameters`
    // parameters (else one). deferBinding: the observer is not bound now (an
    // empty address is never bound; the caller sets the address later and binds
    // with IMemAPI::MAPI_connectProxy). Without a model the observer is bound
    // with the editor's window: its widget-tree pass (MAPI_connectWidgetTree)
    // reaches the observer as a child of the editor.
    static TNameObserver_qarn3* CreateAndConnect(QObject* editor, const QString& namedAddress, bool longName,
                                                 int parameters, bool deferBinding, IMemAPI* model = nullptr);

    QString text() const { return m_text; }
    QObject* editor() const { return m_editor; }
    // Re-reads the name and reports it.
    void reloadValues();

    void process(const quint8* data, int type, quint32 flags) override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void setNamedAddress(const QString& address) override;
    // Writes a name into the observed parameters (all clients, sent).
    void setLongName(const QString& name);

private slots:
    void editorEdited();

signals:
    void nameChange(const QString& name);

private:
    QString readName() const;
    static void reloadValuesOf(QObject* observer);
    int m_parameters;
    int m_maxLength;
    QString m_text;
    bool m_haveText = false;
    QPointer<QObject> m_editor;
    QList<quint32> m_extraKeys;
};
