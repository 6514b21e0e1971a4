#pragma once
// ConsoleSimulator: a test peer that plays the console's side of the SysEx
// protocol on a console model of its own (the console library's CMixerMemory,
// built from the built-in description).
//
// Byte I/O is independent of any transport: the editor's messages come in
// through receive() (whole messages) or receiveBytes() (a raw stream, cut into
// messages at F0 .. F7), and everything the console says leaves through the
// output sink set with setOutput(). LoopbackLink (loopback_port.h) joins it to a
// memory interface in process; a socket server can serve it as well.
//
// Built in: parameter requests (answered with the console's value), parameter
// changes from the editor (stored, not answered), the compatibility request
// (sub-id 32) and the version requests (31), time-code start and stop (2B).
// Further message kinds plug in with setHandler() (or addHandler(), tried
// before the built-in ones); a handler returns true when it took the message.
//
// The console's memory is its own model, which derives the effect values a
// console derives (which units work in the rack configuration, the tempo
// base, the tape deck's sums) at the start and after its recalls, as the
// editor's model does; a test that drives the link through
// the fake model (TLinkTestModel) gives it a plain store instead (useStore()),
// which then answers every parameter request and holds the bulk items.
// The bulk protocol (dumps both ways, acknowledgements, library usage and
// clear commands, with their faults) is the simulator's link part,
// TLinkSimBulk (link_sim_bulk.h).
//
// Delivery: what the console says reaches the output at once, on the thread
// that made the console speak (Inline, the default), or in order on a delivery
// thread of the simulator's own (Thread), as the host's event thread carries
// replies to the editor; only then can replies be late (setReplyDelay()).
//
// Faults: silence (nothing is answered, no alive message), losing the next n
// replies, damaging the next n replies (one data byte set to 0x80, which a
// careful receiver refuses), truncating the next n replies, late replies; and
// recurring ones, as a bad line has them (setLineFaults()): one reply in every
// n lost or damaged, one message of the editor in every n lost, and each byte
// the console says damaged (one bit flipped) with a given probability.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

struct TLinkStore;

class CMixerMemory;
class CElement;

class ConsoleSimulator {
public:
    struct Message {
        QByteArray bytes; // the whole message, F0 .. F7
        bool ours = false; // F0 43 xn 3E 11 ..
        quint8 deviceClass = 0; // 0x10 changes and commands, 0x30 requests, 0x00 bulk dumps
        quint8 subId = 0; // byte 5 of an own message
    };
    using Handler = std::function<bool(ConsoleSimulator&, const Message&)>;
    using Output = std::function<void(const QByteArray&)>;

    enum class Delivery { Inline, Thread };

    explicit ConsoleSimulator(quint8 deviceNumber = 0);
    ~ConsoleSimulator();

    // ---- transport ----
    void setOutput(Output output);
    void setDelivery(Delivery delivery);
    // Waits until every reply queued for the delivery thread has been delivered.
    void drain();
    // Called after each received message was handled, with the number received so far.
    void setReceiveHook(std::function<void(int count)> hook);
    void receive(const QByteArray& message);
    void receiveBytes(const char* bytes, int length);

    // ---- handlers ----
    void setHandler(quint8 deviceClass, quint8 subId, Handler handler);
    void addHandler(Handler handler);

    // ---- what the console does by itself ----
    void sendAlive();
    // A change made on the console's surface: stored and told to the editor.
    bool setValue(int element, int parameter, int channel, qint32 value, bool tellEditor = true);
    // Every channel of a parameter in one message (channel 126).
    void sendAllChannels(int element, int parameter);
    // A raw message from the console (fault injection applies).
    void send(const QByteArray& message);
    void sendTimeCode(quint8 hours, quint8 minutes, quint8 seconds, quint8 frames);

    // ---- the console's state ----
    qint32 value(int element, int parameter, int channel) const;
    int channelCount(int element) const;
    int paramCount(int element) const;
    CMixerMemory* model() const { return m_model.get(); }
    // A plain store as the console's memory (null: the model again). The store
    // must outlive its use; the test changes it only while the link is idle.
    void useStore(TLinkStore* store);
    TLinkStore* store() const { return m_store; }
    quint8 deviceNumber() const { return m_device; }
    void setCompatibilityAnswer(quint32 answer) { m_compatibility = answer & 0x1FFFFF; }
    void setVersionText(int unit, const QByteArray& eightChars);

    // ---- faults ----
    void setSilent(bool silent) { m_silent = silent; }
    bool silent() const { return m_silent; }
    void loseNextReplies(int n) { m_lose = n; }
    void damageNextReplies(int n) { m_damage = n; }
    void truncateNextReplies(int n) { m_truncate = n; }
    // Every reply is delivered this late (delivery thread only).
    void setReplyDelay(int ms) { m_delayMs = ms; }
    // Faults that recur; 0 turns one off. A reply is anything the console
    // says but its alive message.
    struct LineFaults {
        int loseReplyEvery = 0; // the n-th, 2n-th, ... reply is lost
        int damageReplyEvery = 0; // ... is damaged as damageNextReplies() does
        int loseRequestEvery = 0; // the n-th, 2n-th, ... message of the editor is lost
        double damageByteRate = 0; // each byte said (alive messages too) gets one bit flipped
        quint32 seed = 1; // of the byte damage
    };
    void setLineFaults(const LineFaults& faults);
    // Replies lost and damaged, messages of the editor lost and bytes damaged
    // by the line faults so far.
    struct LineFaultCounts {
        int lostReplies = 0, damagedReplies = 0, lostRequests = 0, damagedBytes = 0;
    };
    LineFaultCounts lineFaultCounts() const;

    // ---- what the console received ----
    QList<Message> received() const;
    int receivedTotal() const;
    int receivedCount(quint8 deviceClass, quint8 subId) const;
    // Parameter changes received from the editor, in order.
    struct Change {
        int element, parameter, channel;
        qint32 value;
    };
    QList<Change> changesReceived() const;
    // Parameter requests received, in order.
    QList<Change> requestsReceived() const;
    bool timeCodeRunning() const { return m_timeCode; }
    void clearReceived();
    // Messages the console sent (after faults were applied).
    QList<QByteArray> sent() const;

    // The collections of the console's memory (its model) whose bytes differ
    // from an editor's model, by number.
    QStringList collectionsDifferingFrom(CMixerMemory* editor) const;

    static QByteArray paramChange(quint8 device, int element, int parameter, int channel, qint32 value);
    // Meter readings of one meter type and point, one 7-bit level per
    // channel from firstChannel on (F0 43 1n 3E 11 21 type point first .. F7).
    static QByteArray meterData(quint8 device, int meterType, int point, int firstChannel, const QByteArray& levels);
    // The console's meter readings as it sends them while meters are requested.
    void sendMeterData(int meterType, int point, const QByteArray& levels)
    {
        send(meterData(m_device, meterType, point, 0, levels));
    }

private:
    static int key(quint8 deviceClass, quint8 subId) { return (int(deviceClass) << 8) | subId; }
    bool builtIn(const Message& m);
    void answerRequest(const Message& m);
    void applyChange(const Message& m);
    CElement* element(int e) const;
    void deliveryLoop();
    void stopDelivery();

    quint8 m_device;
    std::unique_ptr<CMixerMemory> m_model;
    std::unique_ptr<unsigned char[]> m_blocks[3];
    Output m_output;
    std::map<int, Handler> m_handlers;
    QList<Handler> m_firstHandlers;
    mutable QMutex m_mutex;
    QByteArray m_assembly;
    QList<Message> m_received;
    QList<Change> m_changes;
    QList<Change> m_requests;
    QList<QByteArray> m_sent;
    quint32 m_compatibility = 0; // 0: compatible with this editor
    QByteArray m_version[2] = {QByteArray("V3.05   "), QByteArray("V1.10   ")};
    bool m_timeCode = false;
    std::atomic<bool> m_silent {false};
    int m_lose = 0;
    int m_damage = 0;
    int m_truncate = 0;
    LineFaults m_line;
    LineFaultCounts m_lineCounts;
    int m_replies = 0; // replies said (line faults)
    int m_editorMessages = 0; // messages of the editor received (line faults)
    std::mt19937 m_lineRandom;
    TLinkStore* m_store = nullptr;
    std::function<void(int)> m_receiveHook;
    int m_receivedTotal = 0;

    // The delivery thread and its queue (guarded by m_queueMutex).
    struct Pending {
        std::chrono::steady_clock::time_point due;
        QByteArray bytes;
    };
    std::mutex m_queueMutex;
    std::condition_variable m_queueCv;
    std::deque<Pending> m_queue;
    bool m_threaded = false;
    bool m_stop = false;
    bool m_busy = false;
    std::atomic<int> m_delayMs {0};
    std::thread m_thread;
};
