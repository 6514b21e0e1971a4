/*
 * Plays the editor's model in memory for link tests, with a small run-length codec beside it.
 * Messages leave through sendMIDI, which logs them and hands them to the attached simulator;
 * answers return through Deliver, which offers them to the handler waitReply registered. m_data
 * guards the store and the send log, m_handlerMutex the handler. Neither is held while the
 * simulator receives a message, because with inline delivery the answer arrives inside that very
 * call.
 */
#include "tests/support/link_test_model.h"

#include <cstring>
#include <thread>

#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"
#include "tests/support/console_simulator.h"

using Clock = std::chrono::steady_clock;

// ---- codec ---------------------------------------------------------------------

long TLinkTestCodec::MaxCompressedSize(unsigned long inLength, unsigned long* outLength)
{
    *outLength = 2 * inLength + 2;
    // Without repeats every byte costs a pair, so 4 bytes may need 8; the bound given is 10.
    return 0;
}

long TLinkTestCodec::CodecId(char code[4])
{
    std::memcpy(code, "RLE1", 4);
    return 0;
}

// dstLength carries the capacity in and the used size out. The count must fit one byte, so 300
// equal bytes become runs of 255 and 45, four bytes in all. If the next pair does not fit, the
// call fails with dstLength and the counter unchanged.
long TLinkTestCodec::Compress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength)
{
    unsigned long o = 0;
    for (unsigned long i = 0; i < length;) {
        unsigned long run = 1;
        while (i + run < length && src[i + run] == src[i] && run < 255)
            ++run;
        if (o + 2 > *dstLength)
            return -1;
        dst[o++] = uint8_t(run);
        dst[o++] = src[i];
        i += run;
    }
    *dstLength = o;
    ++compressed;
    return 0;
}

// Takes whole pairs with a nonzero count whose output still fits: 3, A, 1, B gives AAAB. When a
// later pair is refused, dst already holds the earlier runs but dstLength is unchanged.
long TLinkTestCodec::Decompress(const uint8_t* src, unsigned long length, uint8_t* dst, unsigned long* dstLength)
{
    unsigned long o = 0;
    if (length % 2)
        return -1;
    for (unsigned long i = 0; i < length; i += 2) {
        if (src[i] == 0 || o + src[i] > *dstLength)
            return -1;
        std::memset(dst + o, src[i + 1], src[i]);
        o += src[i];
    }
    *dstLength = o;
    ++decompressed;
    return 0;
}

// ---- test model ----------------------------------------------------------------

TLinkTestModel::TLinkTestModel() = default;

TLinkTestModel::~TLinkTestModel() { Detach(); }

void TLinkTestModel::Attach(ConsoleSimulator& console, bool threaded)
{
    Detach();
    m_console = &console;
    console.setDelivery(threaded ? ConsoleSimulator::Delivery::Thread : ConsoleSimulator::Delivery::Inline);
    console.setOutput(
        [this](const QByteArray& m) { Deliver(reinterpret_cast<const uint8_t*>(m.constData()), int(m.size())); });
}

// Returns at once without a simulator, so Attach and the destructor call it unconditionally. The
// output callback captures this and must be gone before the model is.
void TLinkTestModel::Detach()
{
    if (!m_console)
        return;
    m_console->setOutput(nullptr);
    m_console->drain(); // a reply on its way no longer reaches this model
    m_console = nullptr;
}

int TLinkTestModel::value(int e, int p, int c, long* err)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    if (err)
        *err = 0;
    return store.Value(e, p, c);
}

// The value stays stored even if the send fails. The lock ends before sending, so a reply on the
// delivery thread can reach the store meanwhile.
long TLinkTestModel::setValue(int e, int p, int c, int v, unsigned, bool send)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_data);
        store.values[TLinkStore::Key(e, p, c)] = v;
    }
    return send ? sendParamChange(e, p, c, uint32_t(v)) : 0;
}

long TLinkTestModel::sendParamChange(int e, int p, int c, uint32_t v)
{
    TSysExBytes m = {kSysExStart, kSysExMaker, kDeviceCommand, kSysExGroup, kSysExModel, kSubIdParameter};
    Put14(m, e);
    Put14(m, p);
    Put14(m, c);
    Put32As5(m, v);
    m.push_back(kSysExEnd);
    return sendMIDI(m.data(), int(m.size()));
}

bool TLinkTestModel::setProceduresEnabled(bool on)
{
    bool was = procedures;
    procedures = on;
    return was;
}

long TLinkTestModel::sendMIDIWithoutWaiting(const uint8_t* bytes, int length)
{
    // The + 1 stands for the increment sendMIDI would make, and nothing is changed here. Both
    // tests must stay in step, or a send meant not to wait could sleep.
    if (pacing && isConnected && m_sendClockStarted && Clock::now() - m_lastSend < std::chrono::milliseconds(30) &&
        m_sendCounter + 1 > 48) {
        ++heldBack;
        return kSendWouldWait;
    }
    return sendMIDI(bytes, length);
}

long TLinkTestModel::sendMIDI(const uint8_t* bytes, int length)
{
    if (!bytes || length <= 0 || !isConnected)
        return kResultFail;
    if (pacing) {
        auto now = Clock::now();
        // The first send only starts the clock. After it, 48 sends less than 30 ms behind their
        // predecessor pass and the 49th sleeps. A longer gap neither raises nor clears the
        // counter.
        if (m_sendClockStarted) {
            if (now - m_lastSend < std::chrono::milliseconds(30) && ++m_sendCounter > 48) {
                m_sendCounter = 0;
                ++pacingPauses;
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
            }
        } else {
            m_sendCounter = 0;
            m_sendClockStarted = true;
        }
        m_lastSend = Clock::now();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(m_data);
        sent.emplace_back(bytes, bytes + length);
    }
    if (m_console)
        m_console->receive(QByteArray(reinterpret_cast<const char*>(bytes), length));
    return 0;
}

long TLinkTestModel::waitReply(TLinkResponseHandler* handler, const uint8_t* msg, int length, int timeoutMs)
{
    {
        // Registered before the send, as an inline reply arrives during sendMIDI. The lock must be
        // free again by then: Deliver takes it, and it is not recursive.
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        m_handler = handler;
        ++m_waits;
    }
    long r = sendMIDI(msg, length);
    if (r == 0)
        r = handler->waitCompleted(timeoutMs);
    // Waits out a Deliver or abortReply still using the handler, so neither touches it after this
    // returns.
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    m_handler = nullptr;
    return r;
}

void TLinkTestModel::abortReply(long code)
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_handler)
        m_handler->msgReceived(code);
}

int TLinkTestModel::ReplyWaits()
{
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    return m_waits;
}

void TLinkTestModel::Deliver(const uint8_t* msg, int length)
{
    // A parameter change has 18 bytes: six of header, two each for element, parameter and channel,
    // five for the value, and the end byte. The mask ignores the low four bits of the third byte.
    const bool param = length == 18 && msg[0] == kSysExStart && msg[1] == kSysExMaker &&
                       (msg[2] & 0xF0) == kDeviceCommand && msg[3] == kSysExGroup && msg[4] == kSysExModel &&
                       msg[5] == kSubIdParameter && msg[17] == kSysExEnd;
    if (param) {
        const int e = Get14(msg + 6), p = Get14(msg + 8), c = Get14(msg + 10);
        {
            // Stored before the match, so a waiter woken by it already reads the new value.
            std::lock_guard<std::recursive_mutex> lock(m_data);
            store.values[TLinkStore::Key(e, p, c)] = int(Get32From5(msg + 12));
        }
        std::lock_guard<std::mutex> lock(m_handlerMutex);
        if (m_handler)
            m_handler->matchParam(short(e), short(p), short(c));
        return;
    }
    std::lock_guard<std::mutex> lock(m_handlerMutex);
    if (m_handler)
        m_handler->matchMessage(msg, length);
}

long TLinkTestModel::libInfo(int library, TMemLibCounts_qarn3* counts)
{
    auto it = libCounts.find(library);
    if (it == libCounts.end())
        return kResultFail;
    *counts = it->second;
    return 0;
}

long TLinkTestModel::readLibData(bool, int library, int entry, QByteArray* out)
{
    // Runs before the lock and the lookup, so the hook can still change what this read finds.
    if (onRead)
        onRead(library, entry);
    if (library < 0)
        entry &= 0x1FF; // collections are addressed by the low nine bits, as in the model
    std::lock_guard<std::recursive_mutex> lock(m_data);
    auto lib = store.blocks.find(library);
    if (lib == store.blocks.end())
        return kResultFail;
    auto it = lib->second.find(entry);
    if (it == lib->second.end())
        return kResultFail;
    *out = it->second;
    return 0;
}

// Unlike in readLibData, a missing library or entry is a success that leaves out empty.
long TLinkTestModel::entryBuffer(int library, int entry, QByteArray* out)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    out->clear();
    auto lib = store.blocks.find(library);
    if (lib != store.blocks.end()) {
        auto it = lib->second.find(entry);
        if (it != lib->second.end())
            *out = it->second;
    }
    return 0;
}

long TLinkTestModel::writeLibData(int library, int entry, const void* data, int length, int)
{
    std::lock_guard<std::recursive_mutex> lock(m_data);
    if (writeFailures > 0) {
        --writeFailures;
        return -3;
    }
    if (library < 0)
        entry &= 0x1FF;
    // Empty data deletes the entry. A library's map goes with its last entry, because comparing
    // two stores would tell an empty map from an absent one.
    if (length <= 0 || !data) {
        auto lib = store.blocks.find(library);
        if (lib != store.blocks.end()) {
            lib->second.erase(entry);
            if (lib->second.empty())
                store.blocks.erase(lib);
        }
    } else
        store.blocks[library][entry] = QByteArray(static_cast<const char*>(data), length);
    return 0;
}

QString TLinkTestModel::codeString(int element, int source)
{
    if (element != ElemIdx::kUK_Password_Admin)
        return QString();
    return codes[source];
}

long TLinkTestModel::setCodeString(int element, const QString& code, int destination)
{
    if (element != ElemIdx::kUK_Password_Admin || destination < 0 || destination > 2)
        return kResultFail;
    codes[destination] = code;
    return 0;
}

// An empty code at 0 matches whatever is at 1; otherwise the two must be equal. The code at 2
// plays no part.
bool TLinkTestModel::codesMatch() { return codes[0].isEmpty() || codes[0] == codes[1]; }
