// Meter observers. The console sends meter levels on request (sub-id 0x21);
// TMeterObserverProxy keeps the meter ranges that bound meter widgets need,
// requests them, re-requests them every 8 seconds, stops them during a
// synchronisation, and hands the received levels to one CMeterObserverElement
// per meter point, which holds level and peak between screen updates.
#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QRecursiveMutex>
#include <QTimer>

#include <cstdint>

#include "console/memapi/mem_link_model.h"
#include "platform/memapi/mem_observer_proxy.h"
#include "platform/memapi/mem_proxy.h"

class CSimpleNotifier_qarn3;

struct TMeterRow {
    int channels, points, firstSlot;
};

constexpr int kMeterSlots = 1132;
constexpr int kMeterTypes = 17;
constexpr int kMeterRequestMs = 8000;
constexpr int kMeterUpdateMs = 100;
// A request the link's pacing held back is tried again after the pause.
constexpr int kMeterRetryMs = 30;

// The meter type index of an element (element 482 and any unlisted one: 0).
int MeterTypeIndex(int element);
const TMeterRow& MeterRow(int typeIndex);
// Observer slot of an element's meter point and channel; -1 beyond the slots.
int MeterSlot(int element, int point, int channel);
// Request key: type << 24 | point << 16 | channel count (sigma: point 0x7F, count 1).
uint32_t MeterRequestKey(int element, int point);
bool MeterIsInverted(int element, int point);

class CMeterObserverElement : public TObserverProxy_qarn3 {
    Q_OBJECT
public:
    CMeterObserverElement(IMemAPI* model, bool inverted, QRecursiveMutex* lock);

    // One level reading (high byte, low byte).
    void Input(uint8_t high, uint8_t low);
    uint16_t Level() const { return m_level; }
    uint16_t Peak() const { return m_peak; }
    bool Changed() const { return m_changed; }
    bool Inverted() const { return m_inverted; }
    int Point() const { return m_point; }
    // The four bytes last handed to the widget (level high, low, peak high, low).
    const quint8* Snapshot() const { return m_snapshot; }
    // What a meter bound to this element now shows (four bytes as the
    // snapshot): the last snapshot when it holds a reading received since the
    // element was last reset (the console went online or offline, the meter
    // point changed, meters were switched), else the rest levels.
    void ShownReading(quint8 out[kMeterReadingBytes]) const;

public slots:
    void peakHoldChange(int on);
    void positionChange(int point);
    void resetMeter();
    void updateMeter();

private:
    uint16_t RestLevel() const;
    void ResetLevel();
    uint16_t m_level = 0;
    uint16_t m_peak = 0;
    bool m_peakHold = false;
    int m_point = -1;
    bool m_inverted;
    bool m_changed = true;
    bool m_hasValue = false;
    bool m_snapshotHeld = false; // the snapshot holds a reading since the last reset
    quint8 m_snapshot[kMeterReadingBytes] = {0, 0, 0, 0};
    QRecursiveMutex* m_lock;
};

class TMeterObserverProxy : public TObserverProxy_qarn3 {
    Q_OBJECT
public:
    // link sends the requests; model (may be null) serves the setup notifiers.
    TMeterObserverProxy(ILinkModel* link, IMemAPI* model, bool enabled = true, QObject* parent = nullptr);
    ~TMeterObserverProxy() override;

    CMeterObserverElement* ObserverFor(int element, int point, int channel);
    CMeterObserverElement* ObserverAt(int slot) const
    {
        return slot >= 0 && slot < kMeterSlots ? m_slots[slot] : nullptr;
    }
    int CountRequest(bool on, int element, int point);
    int UseCount(uint32_t key) const { return m_requests.value(key, 0); }
    bool HasUsers() const;
    long RequestKey(uint32_t key);
    // Requests the one range at once (when active and connected) and arms
    // the re-request timer.
    void requestRange(int element, int point);
    void Suspend();
    void Resume();
    void Enable(bool on);
    bool Enabled() const { return m_enabled; }
    bool Active() const { return m_enabled && m_suspend == 0; }
    // A meter message (F0 included or not).
    void receiveData(const quint8* message, int length) override;

signals:
    void peakHoldChanged(int);
    void inpPointChanged(int);
    void outPointChanged(int);
    void cuePointChanged(int);
    void meterReset();
    void meterUpdate();

public slots:
    void postMeterRequest();
    void handlePeakHoldChanged(int);
    void handleMeterPointChanged(int);
    void handleResetMeter(bool online);
    void changeMeterPoint();
    void updateMeter();

private:
    void SendStop();
    void RearmTimer();
    // Tries the held-back requests again after kMeterRetryMs (GUI thread).
    void ScheduleRetry();
    void sendHeldBack();
    // Runs the screen updates (every kMeterUpdateMs) until one finds nothing
    // new: called for every reading and reset.
    void ScheduleUpdate();
    int NotifierValue(CSimpleNotifier_qarn3* n) const;

    ILinkModel* m_link;
    CSimpleNotifier_qarn3* m_peakHold = nullptr;
    CSimpleNotifier_qarn3* m_inpPoint = nullptr;
    CSimpleNotifier_qarn3* m_outPoint = nullptr;
    CSimpleNotifier_qarn3* m_cuePoint = nullptr; // none is created
    int m_suspend = 0;
    bool m_online = true;
    CMeterObserverElement* m_slots[kMeterSlots] = {};
    QMap<uint32_t, int> m_requests;
    QList<uint32_t> m_heldBack; // requests the pacing held back, to send again
    bool m_retryPosted = false;
    bool m_enabled = true;
    QTimer* m_timer = nullptr;
    bool m_updatePosted = false;
    bool m_updateRunning = false;
    bool m_updateDue = false; // a reading or reset came since the last update
    mutable QRecursiveMutex m_lock;
};
