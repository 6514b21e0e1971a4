#pragma once
// RecordingMemAPI: the real memory interface over the real model that also
// records every write made through IMemAPI::MAPI_setValue (element,
// parameter, channel, value, change mask, send), so that a test can assert
// what a control or window wrote. It also counts the reads of each element
// (what a search over many cells costs). Create it with new and release it with
// Release() (or hold it in a RecordingMemAPI::Ptr).

#include <QHash>
#include <QList>
#include <QMutex>
#include <memory>

#include "console/memapi/mem_imemapi.h"

class RecordingMemAPI : public PellorIMemAPI {
public:
    struct Write {
        short element, parameter, channel;
        int value;
        unsigned mask;
        int send;
        HRESULT result;
    };
    struct Releaser {
        void operator()(RecordingMemAPI* m) const
        {
            if (m)
                m->Release();
        }
    };
    using Ptr = std::unique_ptr<RecordingMemAPI, Releaser>;
    static Ptr create() { return Ptr(new RecordingMemAPI); }

    HRESULT MAPI_setValue(short element, short parameter, short channel, int value, unsigned changeMask,
                          int send) override;
    // Counted (readsOf) and passed on.
    int MAPI_getValue(short element, short parameter, short channel, int unused, int* err) override;
    // Refused (E_FAIL, nothing stored) while refuseCodeStrings(true) holds.
    HRESULT MAPI_setCodeString(short element, const QString& code, int destination) override;
    // Recorded with its flag and passed on.
    HRESULT MAPI_convertStageBoxData(bool toOrFromES) override;

    QList<Write> writes() const;
    QList<Write> writesTo(short element, short parameter) const;
    void clearWrites();
    // The reads of the element through MAPI_getValue since the last clearReads.
    int readsOf(short element) const;
    void clearReads();
    // Recording can be paused (writes made by the model's own set-up, for example).
    void setRecording(bool on) { m_recording = on; }
    void refuseCodeStrings(bool on) { m_refuseCodes = on; }
    // The flags of the stage box conversions asked for, in order.
    QList<bool> stageBoxConversions() const;

protected:
    ~RecordingMemAPI() override = default;

private:
    RecordingMemAPI() = default;
    mutable QMutex m_mutex;
    QList<Write> m_writes;
    QList<bool> m_conversions;
    QHash<short, int> m_reads;
    bool m_recording = true;
    bool m_refuseCodes = false;
};
