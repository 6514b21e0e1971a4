/*
 * Plays the console's end of a system exclusive link, so that an editor can be tested without
 * hardware. Bytes from the editor enter at receiveBytes, are cut into messages, and pass through
 * receive to the test's handlers and then to the built-in answers, which read or write the memory
 * model or a link store. Replies leave through send, which applies the faults a test asked for and
 * delivers on the caller's thread or on a delivery thread. m_mutex guards the model, settings and
 * records, m_queueMutex the delivery queue; neither is held while an output, handler or hook runs.
 */
#include "tests/support/console_simulator.h"

#include <QMutexLocker>
#include <algorithm>
#include <cstring>

#include "console/logic/effects/effect_rules.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_mixer.h"
#include "tests/support/link_store.h"

namespace {
// Passed to SetValueGuarded both for changes the editor sends and for those a test makes with
// setValue, so the two kinds of write go through the same guard.
constexpr quint32 kFromConsoleMask = 2031;

// Joins two 7-bit bytes, high one first. The caller must have checked the length, as nothing here
// does.
int get14(const QByteArray& b, int at) { return (int(quint8(b[at]) & 0x7F) << 7) | int(quint8(b[at + 1]) & 0x7F); }
// Bytes inside a message must stay below 0x80, so a number is split into 7-bit halves: 300 goes
// out as 0x02 0x2C. Bits above the fourteenth are dropped.
void put14(QByteArray& b, int v)
{
    b.append(char((v >> 7) & 0x7F));
    b.append(char(v & 0x7F));
}
// Five bytes carry all 32 bits: 4 in the first and 7 in each of the others. Negative values
// survive as two's complement, so -1 goes out as 0F 7F 7F 7F 7F.
void putValue(QByteArray& b, quint32 v)
{
    b.append(char((v >> 28) & 0x0F));
    b.append(char((v >> 21) & 0x7F));
    b.append(char((v >> 14) & 0x7F));
    b.append(char((v >> 7) & 0x7F));
    b.append(char(v & 0x7F));
}
// The inverse of putValue. The work is done unsigned, so shifting into the top bit is well
// defined; the caller casts the result back to a signed value.
quint32 getValue(const QByteArray& b, int at)
{
    return (quint32(quint8(b[at]) & 0x0F) << 28) | (quint32(quint8(b[at + 1]) & 0x7F) << 21) |
           (quint32(quint8(b[at + 2]) & 0x7F) << 14) | (quint32(quint8(b[at + 3]) & 0x7F) << 7) |
           quint32(quint8(b[at + 4]) & 0x7F);
}
} // namespace

// Only the low four bits of the device number are kept, since it shares a byte with the message
// class: class 0x30 and device 2 make 0x32.
ConsoleSimulator::ConsoleSimulator(quint8 deviceNumber) : m_device(deviceNumber & 0x0F)
{
    m_model = std::make_unique<CMixerMemory>();
    MixerMemoryBlocksRec blocks {};
    // The model is built over memory this object owns. Each block is zeroed first, so the model
    // never starts from random bytes.
    for (unsigned i = 0; i < 3; ++i) {
        const uint32_t size = CMixerMemory::BlockSize(i);
        m_blocks[i] = std::make_unique<unsigned char[]>(size);
        std::memset(m_blocks[i].get(), 0, size);
        blocks.block[i] = m_blocks[i].get();
    }
    CMemAPIFactory factory;
    m_model->BuildModel(CMixerMemory::BuiltInDescription(), blocks, 1, nullptr, &factory);
    m_model->ResetModel(1);
    // The effect values a console derives, as the editor's model does: which
    // units work in the rack configuration, the tempo base, the tape deck's
    // sums; at the start and after each recall.
    SetupEffectCallbacks(m_model->Elements(), m_model->Libraries());
}

ConsoleSimulator::~ConsoleSimulator()
{
    // The delivery thread uses members of this object, so it must have ended before any of them
    // goes away.
    stopDelivery();
    m_model.reset(); // the model lives in the blocks: it goes first
}

void ConsoleSimulator::setOutput(Output output)
{
    QMutexLocker lock(&m_mutex);
    m_output = std::move(output);
}

// While a store is set, values are read from it and written to it instead of the model; null goes
// back to the model. The store is not owned here and must outlive its use.
void ConsoleSimulator::useStore(TLinkStore* store)
{
    QMutexLocker lock(&m_mutex);
    m_store = store;
}

void ConsoleSimulator::setReceiveHook(std::function<void(int)> hook)
{
    QMutexLocker lock(&m_mutex);
    m_receiveHook = std::move(hook);
}

// ---- delivery ----

void ConsoleSimulator::setDelivery(Delivery delivery)
{
    if (delivery == Delivery::Inline) {
        stopDelivery();
        return;
    }
    // Asking for threaded delivery twice keeps the running thread and its queue.
    std::lock_guard<std::mutex> lock(m_queueMutex);
    if (m_threaded)
        return;
    m_threaded = true;
    m_stop = false;
    m_thread = std::thread([this] { deliveryLoop(); });
}

// Ends the thread and drops whatever is still queued; a test that needs those messages calls drain
// first. It must not be called from an output running on the delivery thread, which would then be
// joining itself.
void ConsoleSimulator::stopDelivery()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_threaded)
            return;
        m_stop = true;
    }
    // The join happens with the queue lock released, because the loop needs that lock to wake up
    // and see m_stop.
    m_queueCv.notify_all();
    m_thread.join();
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_threaded = false;
    m_queue.clear();
}

// Waits until the queue is empty and the last output call has returned. With inline delivery it
// returns at once, as send has already delivered by then.
void ConsoleSimulator::drain()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    m_queueCv.wait(lock, [this] { return !m_threaded || (m_queue.empty() && !m_busy); });
}

void ConsoleSimulator::deliveryLoop()
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        m_queueCv.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        // Only the front message's due time counts, so messages keep their order even if the delay
        // is shortened in between. After the wait everything is checked again, since the wake may
        // have come from a stop or a new message.
        const auto due = m_queue.front().due;
        if (std::chrono::steady_clock::now() < due) {
            m_queueCv.wait_until(lock, due);
            continue;
        }
        Pending next = std::move(m_queue.front());
        m_queue.pop_front();
        // The message has left the queue but is not delivered yet; m_busy keeps drain waiting
        // until the output returns.
        m_busy = true;
        lock.unlock();
        Output out;
        {
            // The output is looked up at delivery, so a message already queued goes to the output
            // set by then.
            QMutexLocker guard(&m_mutex);
            out = m_output;
        }
        if (out)
            out(next.bytes);
        lock.lock();
        m_busy = false;
        m_queueCv.notify_all();
    }
}

// Holds one handler for each pair of class and sub id; a later one replaces it. Returning true
// keeps the built-in answer from running, returning false lets it run.
void ConsoleSimulator::setHandler(quint8 deviceClass, quint8 subId, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_handlers[key(deviceClass, subId)] = std::move(handler);
}

// These handlers see every message that is not lost on the line, bulk dumps included, in the order
// they were added. The first to return true ends the handling.
void ConsoleSimulator::addHandler(Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_firstHandlers.append(std::move(handler));
}

CElement* ConsoleSimulator::element(int e) const
{
    if (!m_model || e < 0)
        return nullptr;
    return m_model->Element(uint32_t(e));
}

int ConsoleSimulator::channelCount(int e) const
{
    CElement* el = element(e);
    return el ? int(el->Instances()) : 0;
}

int ConsoleSimulator::paramCount(int e) const
{
    CElement* el = element(e);
    return el ? int(el->ParamCount()) : 0;
}

// An address outside the model reads as 0, which a caller cannot tell from a stored 0. A store
// gets the address unchecked.
qint32 ConsoleSimulator::value(int e, int p, int c) const
{
    QMutexLocker lock(&m_mutex);
    if (m_store)
        return m_store->Value(e, p, c);
    CElement* el = element(e);
    if (!el || p < 0 || c < 0 || uint32_t(p) >= el->ParamCount() || uint32_t(c) >= el->Instances())
        return 0;
    return el->GetValue(uint32_t(c), uint32_t(p));
}

void ConsoleSimulator::setVersionText(int unit, const QByteArray& eightChars)
{
    if (unit < 0 || unit > 1)
        return;
    // Padding or cutting to eight characters keeps the fields of the version reply in place: the
    // text fills bytes 7 to 14 and the closing 0x00 is byte 15.
    m_version[unit] = eightChars.leftJustified(8, ' ', true);
}

// Builds the 18-byte message without sending it: six header bytes, two each for element, parameter
// and channel, five for the value and the end byte. Only the low eight bits of the parameter are
// used.
QByteArray ConsoleSimulator::paramChange(quint8 device, int e, int p, int c, qint32 v)
{
    QByteArray b;
    b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | (device & 0x0F))).append(char(0x3E)).append(char(0x11));
    b.append(char(0x01));
    put14(b, e);
    put14(b, p & 0xFF);
    put14(b, c);
    putValue(b, quint32(v));
    b.append(char(0xF7));
    return b;
}

// Only builds the message; each level takes one byte and loses its top bit, so 200 would go out as
// 72.
QByteArray ConsoleSimulator::meterData(quint8 device, int meterType, int point, int firstChannel,
                                       const QByteArray& levels)
{
    QByteArray b;
    b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | (device & 0x0F))).append(char(0x3E)).append(char(0x11));
    b.append(char(0x21)).append(char(meterType & 0x7F)).append(char(point & 0x7F)).append(char(firstChannel & 0x7F));
    for (char level : levels)
        b.append(char(level & 0x7F));
    b.append(char(0xF7));
    return b;
}

// ---- incoming ----

void ConsoleSimulator::receiveBytes(const char* bytes, int length)
{
    // Complete messages are gathered under the lock and handled after it is released, because
    // receive takes the same lock. An unfinished message stays in m_assembly, so one may arrive
    // split over several calls.
    QList<QByteArray> complete;
    {
        QMutexLocker lock(&m_mutex);
        for (int i = 0; i < length; ++i) {
            const quint8 b = quint8(bytes[i]);
            if (b == 0xF0) {
                // A new start byte discards an unfinished message.
                m_assembly = QByteArray(1, char(b));
            } else if (m_assembly.isEmpty() || b >= 0xF8) {
                // Bytes outside a message are skipped, and so are real-time bytes from 0xF8 up,
                // which MIDI allows in the middle of a message without ending it.
                continue;
            } else if (b & 0x80) {
                // Any other status byte ends the message; only 0xF7 makes it complete, the rest
                // throw it away.
                if (b == 0xF7) {
                    m_assembly.append(char(b));
                    complete.append(m_assembly);
                }
                m_assembly.clear();
            } else {
                m_assembly.append(char(b));
            }
        }
    }
    for (const QByteArray& m : complete)
        receive(m);
}

void ConsoleSimulator::setLineFaults(const LineFaults& faults)
{
    QMutexLocker lock(&m_mutex);
    m_line = faults;
    // Seeding again makes random damage repeatable: the same seed and the same traffic hit the
    // same bits. The message counters and fault counts run on.
    m_lineRandom.seed(faults.seed);
}

ConsoleSimulator::LineFaultCounts ConsoleSimulator::lineFaultCounts() const
{
    QMutexLocker lock(&m_mutex);
    return m_lineCounts;
}

void ConsoleSimulator::receive(const QByteArray& bytes)
{
    {
        QMutexLocker lock(&m_mutex);
        // With loseRequestEvery at 3, messages 3, 6 and 9 vanish before they are recorded, so
        // neither handlers nor the hook learn of them. Messages are counted only while this fault
        // is on.
        if (m_line.loseRequestEvery > 0 && ++m_editorMessages % m_line.loseRequestEvery == 0) {
            ++m_lineCounts.lostRequests;
            return;
        }
    }
    Message m;
    m.bytes = bytes;
    if (bytes.size() >= 6 && quint8(bytes[0]) == 0xF0 && quint8(bytes[1]) == 0x43 &&
        (quint8(bytes[2]) & 0x0F) == m_device && quint8(bytes[3]) == 0x3E && quint8(bytes[4]) == 0x11) {
        m.ours = true;
        m.deviceClass = quint8(bytes[2]) & 0xF0;
        m.subId = quint8(bytes[5]);
    } else if (bytes.size() >= 5 && quint8(bytes[0]) == 0xF0 && quint8(bytes[1]) == 0x43 &&
               quint8(bytes[2]) == m_device && quint8(bytes[3]) == 0x3E) {
        m.deviceClass = 0x00; // a bulk dump
    }
    QList<Handler> first;
    Handler specific;
    std::function<void(int)> hook;
    int count = 0;
    {
        // Handlers and hook are copied so they can run without the lock and call back into the
        // simulator.
        QMutexLocker lock(&m_mutex);
        m_received.append(m);
        count = ++m_receivedTotal;
        hook = m_receiveHook;
        first = m_firstHandlers;
        auto it = m_handlers.find(key(m.deviceClass, m.subId));
        if (it != m_handlers.end())
            specific = it->second;
    }
    [&] {
        for (const Handler& h : first)
            if (h(*this, m))
                return;
        if (specific && specific(*this, m))
            return;
        builtIn(m);
    }();
    // Runs after any inline reply has gone out, and also for messages nobody handled. The count
    // includes this message.
    if (hook)
        hook(count);
}

bool ConsoleSimulator::builtIn(const Message& m)
{
    if (!m.ours)
        return false;
    if (m.deviceClass == 0x30) {
        switch (m.subId) {
        case 0x01:
            answerRequest(m);
            return true;
        case 0x32: {
            QByteArray b;
            b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E)).append(char(0x11));
            // The number goes out as three 7-bit bytes, so 21 bits of it reach the editor.
            b.append(char(0x32))
                .append(char((m_compatibility >> 14) & 0x7F))
                .append(char((m_compatibility >> 7) & 0x7F));
            b.append(char(m_compatibility & 0x7F)).append(char(0xF7));
            send(b);
            return true;
        }
        case 0x31: {
            if (m.bytes.size() < 8)
                return true;
            const int unit = quint8(m.bytes[6]);
            QByteArray b;
            b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E)).append(char(0x11));
            b.append(char(0x31)).append(char(unit & 0x7F)).append(m_version[unit == 1 ? 1 : 0]).append(char(0x00));
            b.append(char(0xF7));
            send(b);
            return true;
        }
        case 0x2B:
            // A zero byte switches time code on, any other value off; a message that is too short
            // changes nothing.
            if (m.bytes.size() >= 8)
                m_timeCode = quint8(m.bytes[6]) == 0x00;
            return true;
        default:
            return false;
        }
    }
    if (m.deviceClass == 0x10 && m.subId == 0x01) {
        applyChange(m);
        return true;
    }
    return false;
}

void ConsoleSimulator::answerRequest(const Message& m)
{
    if (m.bytes.size() != 13 || quint8(m.bytes[12]) != 0xF7)
        return;
    const int e = get14(m.bytes, 6), p = get14(m.bytes, 8), c = get14(m.bytes, 10);
    {
        QMutexLocker lock(&m_mutex);
        // The request is recorded even when the element does not exist and no answer follows. The
        // lock ends before value and send, which take it themselves.
        m_requests.append(Change {e, p, c, 0});
        if (!m_store && !element(e))
            return;
    }
    send(paramChange(m_device, e, p, c, value(e, p, c)));
}

void ConsoleSimulator::applyChange(const Message& m)
{
    if (m.bytes.size() != 18 || quint8(m.bytes[17]) != 0xF7)
        return;
    const int e = get14(m.bytes, 6), p = get14(m.bytes, 8), c = get14(m.bytes, 10);
    const qint32 v = qint32(getValue(m.bytes, 12));
    QMutexLocker lock(&m_mutex);
    // Recorded before it is applied, so changesReceived shows what the editor sent, whether or not
    // the model took it.
    m_changes.append(Change {e, p, c, v});
    if (m_store)
        m_store->values[TLinkStore::Key(e, p, c)] = v;
    else if (CElement* el = element(e))
        el->SetValueGuarded(uint32_t(c), uint32_t(p), v, kFromConsoleMask, 0);
}

// ---- outgoing ----

void ConsoleSimulator::send(const QByteArray& message)
{
    Output out;
    QByteArray bytes = message;
    {
        QMutexLocker lock(&m_mutex);
        if (m_silent)
            return;
        // The one-off faults count down, one message each. A message too short for damage or
        // truncation leaves that count for a later one.
        if (m_lose > 0) {
            --m_lose;
            return;
        }
        if (m_damage > 0 && bytes.size() > 7) {
            --m_damage;
            // The third byte from the end gets its top bit set, which no data byte may have. In an
            // 18-byte parameter change this is byte 15, inside the value.
            bytes[bytes.size() - 3] = char(0x80);
        }
        if (m_truncate > 0 && bytes.size() > 6) {
            --m_truncate;
            bytes.truncate(bytes.size() / 2);
        }
        // Alive messages are left out of the reply count, so their timing does not shift which
        // replies are lost or damaged.
        const bool alive = bytes.size() == 7 && quint8(bytes[5]) == 0x7F;
        if (!alive && (m_line.loseReplyEvery > 0 || m_line.damageReplyEvery > 0)) {
            ++m_replies;
            // Loss is tested before damage. With loss every 2 and damage every 3, reply 3 is
            // damaged, but reply 6 is lost and counts only as lost.
            if (m_line.loseReplyEvery > 0 && m_replies % m_line.loseReplyEvery == 0) {
                ++m_lineCounts.lostReplies;
                return;
            }
            if (m_line.damageReplyEvery > 0 && m_replies % m_line.damageReplyEvery == 0 && bytes.size() > 7) {
                ++m_lineCounts.damagedReplies;
                bytes[bytes.size() - 3] = char(0x80);
            }
        }
        if (m_line.damageByteRate > 0) {
            // The rate is capped at 1, the highest probability the distribution accepts. One bit
            // of each chosen byte is flipped, the top one included, so data can turn into a status
            // byte.
            std::bernoulli_distribution damaged(std::min(m_line.damageByteRate, 1.0));
            std::uniform_int_distribution<int> bit(0, 7);
            for (qsizetype i = 0; i < bytes.size(); ++i) {
                if (damaged(m_lineRandom)) {
                    bytes[i] = char(quint8(bytes[i]) ^ (1u << bit(m_lineRandom)));
                    ++m_lineCounts.damagedBytes;
                }
            }
        }
        // The record holds the bytes as they left, damage included; lost messages never appear in
        // it.
        m_sent.append(bytes);
        out = m_output;
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_threaded) {
            m_queue.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(m_delayMs.load()), bytes});
            m_queueCv.notify_all();
            return;
        }
    }
    if (out)
        out(bytes);
}

// Compares the two models byte by byte and returns the indexes of collections that differ, in size
// or content. A collection missing on either side is passed over. The lock covers the console's
// side only, so the editor's model must be at rest.
QStringList ConsoleSimulator::collectionsDifferingFrom(CMixerMemory* editor) const
{
    QStringList differ;
    CMixerMemory* console = m_model.get();
    if (!editor || !console)
        return differ;
    QMutexLocker lock(&m_mutex);
    for (uint32_t i = 0; i < console->CollectionCount(); ++i) {
        CCollectionBase* a = editor->Collection(i);
        CCollectionBase* b = console->Collection(i);
        if (!a || !b)
            continue;
        QByteArray x(int(a->DataSize()), 0), y(int(b->DataSize()), 0);
        a->ReadData(0, 0, reinterpret_cast<uint8_t*>(x.data()), uint32_t(x.size()));
        b->ReadData(0, 0, reinterpret_cast<uint8_t*>(y.data()), uint32_t(y.size()));
        if (x != y)
            differ << QString::number(i);
    }
    return differ;
}

void ConsoleSimulator::sendAlive()
{
    QByteArray b;
    b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E)).append(char(0x11));
    b.append(char(0x7F)).append(char(0xF7));
    send(b);
}

bool ConsoleSimulator::setValue(int e, int p, int c, qint32 v, bool tellEditor)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_store) {
            m_store->values[TLinkStore::Key(e, p, c)] = v;
        } else {
            CElement* el = element(e);
            if (!el)
                return false;
            const int16_t rc = el->SetValueGuarded(uint32_t(c), uint32_t(p), v, kFromConsoleMask, 0);
            // Two result codes, 0 and -4, count as success; any other leaves the editor untold.
            if (rc != 0 && rc != -4)
                return false;
        }
    }
    // The value is read back rather than taken from v, so the editor hears what is now held.
    if (tellEditor)
        send(paramChange(m_device, e, p, c, value(e, p, c)));
    return true;
}

// Sends one message with 126 in the channel field and five bytes for each channel: four channels
// make 33 bytes. The channel count comes from the model even when a store supplies the values.
void ConsoleSimulator::sendAllChannels(int e, int p)
{
    const int count = channelCount(e);
    QByteArray b;
    b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E)).append(char(0x11));
    b.append(char(0x01));
    put14(b, e);
    put14(b, p & 0xFF);
    put14(b, 126);
    for (int c = 0; c < count; ++c)
        putValue(b, quint32(value(e, p, c)));
    b.append(char(0xF7));
    send(b);
}

void ConsoleSimulator::sendTimeCode(quint8 hours, quint8 minutes, quint8 seconds, quint8 frames)
{
    QByteArray b;
    b.append(char(0xF0)).append(char(0x43)).append(char(0x10 | m_device)).append(char(0x3E)).append(char(0x11));
    b.append(char(0x2B)).append(char(hours & 0x7F)).append(char(minutes & 0x7F)).append(char(seconds & 0x7F));
    b.append(char(frames & 0x7F)).append(char(0xF7));
    send(b);
}

// ---- records ----

QList<ConsoleSimulator::Message> ConsoleSimulator::received() const
{
    QMutexLocker lock(&m_mutex);
    return m_received;
}

int ConsoleSimulator::receivedTotal() const
{
    QMutexLocker lock(&m_mutex);
    return m_receivedTotal;
}

// Counts only messages addressed to this device and still on record, so it starts over after
// clearReceived.
int ConsoleSimulator::receivedCount(quint8 deviceClass, quint8 subId) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const Message& m : m_received)
        if (m.ours && m.deviceClass == deviceClass && m.subId == subId)
            ++n;
    return n;
}

QList<ConsoleSimulator::Change> ConsoleSimulator::changesReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_changes;
}

QList<ConsoleSimulator::Change> ConsoleSimulator::requestsReceived() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Empties the lists but leaves receivedTotal and the line's fault counts running.
void ConsoleSimulator::clearReceived()
{
    QMutexLocker lock(&m_mutex);
    m_received.clear();
    m_changes.clear();
    m_requests.clear();
    m_sent.clear();
}

QList<QByteArray> ConsoleSimulator::sent() const
{
    QMutexLocker lock(&m_mutex);
    return m_sent;
}
