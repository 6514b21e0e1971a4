/*
 * Matches incoming SysEx messages against the reply that a waiting request expects, and ends that
 * wait with a result. The matchers check frame, length, ids and item, and return false for a
 * message meant for another handler, which leaves the wait open. A handler that has completed
 * matches nothing more, so a new try needs a new handler. The bulk receiver stays open over
 * several messages, gathering blocks in order until the last one, a bad block or a refused write
 * ends it.
 */
#include "console/memapi/mem_response_handlers.h"

#include "console/model/mem_proc_params.h"
#include "console/memapi/mem_sysex_cmd.h"
#include "console/model/mem_element_index.h"

#include <cstring>

namespace {

// Fills all eight bytes, with zeros after a shorter id: "ABC" becomes three letters and five
// zeros. An id of eight characters leaves no terminator, so the copies are compared with memcmp
// over eight bytes and must not be used as C strings. A null source gives eight zeros.
void CopyId(char* dst, const char* src)
{
    std::memset(dst, 0, 8);
    for (int i = 0; src && i < 8 && src[i]; ++i)
        dst[i] = src[i];
}

bool IsExactly8(const char* s) { return s && std::strlen(s) == 8; }

} // namespace

// The low half of the third byte is masked off, so the reply passes whatever device number it
// carries. Callers check their own longer lengths before they read past this header.
bool IsConsoleCommandMessage(const uint8_t* msg, int length)
{
    return msg && length >= 7 && msg[0] == kSysExStart && msg[1] == kSysExMaker && (msg[2] & 0xF0) == kDeviceCommand &&
           msg[3] == kSysExGroup && msg[4] == kSysExModel;
}

// ---- parameter replies -----------------------------------------------------

TParmResponseHandler::TParmResponseHandler(short element, short parameter, short channel)
    : m_element(element), m_parameter(parameter), m_channel(channel)
{
}

bool TParmResponseHandler::matchParam(short element, short parameter, short channel)
{
    if (element != m_element || parameter != m_parameter || channel != m_channel || completed())
        return false;
    msgReceived(0);
    return true;
}

// ---- bulk acknowledgements ---------------------------------------------------

TBulkResponseHandler::TBulkResponseHandler(const char* dataTypeId, short item, bool lastBlock)
    : m_item(item), m_last(lastBlock)
{
    CopyId(m_id, dataTypeId);
}

bool TBulkResponseHandler::matchMessage(const uint8_t* msg, int length)
{
    if (!IsConsoleCommandMessage(msg, length) || completed())
        return false;
    const uint8_t* s = msg + 5;
    int n = length - 5;
    // Twenty-two bytes reach up to s[21], where the shorter acknowledgement ends, so the ids and
    // the item can be read before the two forms part.
    if (n < 22 || s[0] != kSubIdCommand)
        return false;
    if (std::memcmp(s + 1, m_last ? "RBulkRcv" : "RBulkPkt", 8) != 0 || std::memcmp(s + 9, m_id, 8) != 0 ||
        Get14(s + 17) != m_item)
        return false;
    if (!m_last) {
        if (s[21] != kSysExEnd)
            return false;
        msgReceived(0);
        return true;
    }
    if (n < 25 || s[24] != kSysExEnd)
        return false;
    // The result passes through int32_t to keep its sign where long has 64 bits: 0xFFFFFF94
    // becomes -108, not 4294967188.
    msgReceived(long(int32_t(Get32From5(s + 19))));
    return true;
}

// ---- library replies -----------------------------------------------------

TLibEditResponseHandler::TLibEditResponseHandler(const char* dataTypeId, short entry, const char* replyId)
    : m_entry(entry)
{
    CopyId(m_id, dataTypeId);
    // A reply id of another length makes the handler match nothing, rather than compare against a
    // cut or padded id.
    m_replyValid = IsExactly8(replyId);
    CopyId(m_reply, m_replyValid ? replyId : nullptr);
}

bool TLibEditResponseHandler::matchMessage(const uint8_t* msg, int length)
{
    if (!m_replyValid || !IsConsoleCommandMessage(msg, length) || completed())
        return false;
    const uint8_t* s = msg + 5;
    int n = length - 5;
    int r = ResultOffset();
    // Room for the five result bytes and the F7 after them. With the offset 23 the result is s[23]
    // to s[27], the F7 is s[28] and n must be at least 29.
    if (n < r + 6 || s[0] != kSubIdCommand)
        return false;
    if (std::memcmp(s + 1, m_reply, 8) != 0 || std::memcmp(s + 9, m_id, 8) != 0)
        return false;
    if (ComparesEntry() && Get14(s + 17) != m_entry)
        return false;
    if (s[r + 5] != kSysExEnd)
        return false;
    msgReceived(long(int32_t(Get32From5(s + r))));
    return true;
}

TLibAttrResponseHandler::TLibAttrResponseHandler(const char* dataTypeId, short entry, const char* replyId,
                                                 short element, short parameter, short instance)
    : TLibEditResponseHandler(dataTypeId, entry, replyId), m_element(element), m_parameter(parameter),
      m_instance(instance)
{
}

// The outputs are cleared at once, so they hold 0 when no reply comes. Each may be null; the
// others must outlive the handler, which writes through them on a match.
TLibExistsResponseHandler::TLibExistsResponseHandler(uint8_t* used, short* firstEntry, short* lastEntry,
                                                     const char* dataTypeId)
    : m_used(used), m_first(firstEntry), m_last(lastEntry)
{
    CopyId(m_id, dataTypeId);
    if (m_used)
        *m_used = 0;
    if (m_first)
        *m_first = 0;
    if (m_last)
        *m_last = 0;
}

bool TLibExistsResponseHandler::matchMessage(const uint8_t* msg, int length)
{
    if (!IsConsoleCommandMessage(msg, length) || completed())
        return false;
    const uint8_t* s = msg + 5;
    int n = length - 5;
    if (n < 25 || s[0] != kSubIdCommand || std::memcmp(s + 1, "LibExist", 8) != 0 || std::memcmp(s + 9, m_id, 8) != 0 ||
        s[24] != kSysExEnd)
        return false;
    if (m_used)
        *m_used = s[17];
    if (m_first)
        *m_first = short(Get14(s + 20));
    if (m_last)
        *m_last = short(Get14(s + 22));
    msgReceived(0);
    return true;
}

// ---- bulk reception ----------------------------------------------------------

TBulkRcvResponseHandler::TBulkRcvResponseHandler(const QString& progressText, ILinkProgressSink* task,
                                                 ILinkModel* model, ILinkCompression* compression, short item,
                                                 char letter, short blockNumber, short modelItem)
    : m_text(progressText), m_task(task), m_model(model), m_compression(compression), m_item(item), m_letter(letter),
      m_blockNumber(blockNumber), m_modelItem(modelItem < 0 ? item : modelItem)
{
}

// Ends the whole dump, not just the block: the gathered bytes are dropped and the sender's wait
// gets the code. The caller then returns true, because the bad message did belong to this handler.
void TBulkRcvResponseHandler::Fail(long code)
{
    m_error = code;
    m_buffer.clear();
    msgReceived(code);
}

bool TBulkRcvResponseHandler::matchMessage(const uint8_t* msg, int length)
{
    // A whole bulk block (its frame, byte count and length agree), of this
    // handler's item and letter, and the next block in order.
    TBulkBlockView v;
    // A negative length is passed as 0, since the cast to size_t would turn it into a huge one.
    if (completed() || !ParseBulkBlock(msg, size_t(length < 0 ? 0 : length), &v))
        return false;
    // A repeated block or one that skips ahead is not taken and does not fail the dump; the
    // handler goes on waiting for m_nextBlock.
    if (v.letter != m_letter || v.item != m_item || v.block != m_nextBlock)
        return false;
    const int lastBlock = v.lastBlock;
    const uint8_t* data = v.packed;
    const int dataLength = int(v.packedLength);
    // lastBlock counts from 0, so a dump of three blocks carries 2. The second test catches a
    // later block that names a smaller last block than its predecessors allowed.
    if (lastBlock >= kBulkMaxBlocks || m_nextBlock > lastBlock) {
        Fail(kBulkRcvBadData);
        return true;
    }
    // Progress text: item, blocks received so far, block count.
    QString text = m_text;
    // Each arg() fills the lowest marker left: item 12, first block of three, turns "[%3:%4:%5]"
    // into "[12:1:3]".
    text = text.arg(m_item).arg(m_nextBlock + 1).arg(lastBlock + 1);
    if (!v.checksumOk) {
        Fail(kBulkRcvBadData);
        return true;
    }
    // Append the block.
    bool fastSync = m_model && m_model->value(ElemIdx::kCodec, ParamIdx::kCodecActive, 0) != 0;
    if (fastSync) {
        // The block is unpacked into a bounded area; what does not fit is refused.
        uint8_t area[kFastSyncBlockArea];
        long got = UnpackBulkData(data, size_t(dataLength), area, sizeof area);
        // At least the leading marker byte must come out: 1 for a compressed block, 0 for a plain
        // one.
        if (got < 1) {
            Fail(kBulkRcvBadData);
            return true;
        }
        if (area[0] == 1) {
            if (!m_compression) {
                Fail(kBulkRcvBadData);
                return true;
            }
            uint8_t out[kBulkBlockBytes];
            unsigned long outLength = sizeof out;
            // outLength goes in as the room in out and comes back as the bytes produced, which
            // then count against the item limit of 127 * 3556 = 451612 bytes.
            if (m_compression->Decompress(area + 1, static_cast<unsigned long>(got - 1), out, &outLength) != 0 ||
                outLength > sizeof out || m_buffer.size() + qsizetype(outLength) > kBulkMaxItemBytes) {
                Fail(kBulkRcvBadData);
                return true;
            }
            m_buffer.append(reinterpret_cast<const char*>(out), qsizetype(outLength));
        } else if (area[0] == 0) {
            if (got - 1 > kBulkBlockBytes || m_buffer.size() + (got - 1) > kBulkMaxItemBytes) {
                Fail(kBulkRcvBadData);
                return true;
            }
            m_buffer.append(reinterpret_cast<const char*>(area + 1), qsizetype(got - 1));
        } else {
            Fail(kBulkRcvBadData);
            return true;
        }
    } else {
        // Without Fast Sync the blocks are gathered still packed, so the limit is the packed size
        // of the largest item.
        if (m_buffer.size() + dataLength > qsizetype(PackedSize(kBulkMaxItemBytes))) {
            Fail(kBulkRcvBadData);
            return true;
        }
        m_buffer.append(reinterpret_cast<const char*>(data), dataLength);
    }
    bool last = m_nextBlock == lastBlock;
    ++m_nextBlock;
    // Progress: one step for the whole item.
    if (m_task)
        m_task->AdvanceProgress(last ? 1 : 0, &text, true);
    if (!last)
        return true;
    // The whole item: unpack (Fast Sync off) and write it into the model.
    if (!fastSync) {
        // Source and destination are the same buffer: the packed bytes are unpacked over
        // themselves, then cut to the length that came out.
        long got = UnpackBulkData(reinterpret_cast<const uint8_t*>(m_buffer.constData()), size_t(m_buffer.size()),
                                  reinterpret_cast<uint8_t*>(m_buffer.data()), size_t(m_buffer.size()));
        if (got < 0) {
            Fail(kBulkRcvBadData);
            return true;
        }
        m_buffer.truncate(qsizetype(got));
    }
    if (!m_model) {
        Fail(kBulkRcvMissingData);
        return true;
    }
    long r = m_model->writeLibData(m_blockNumber, m_modelItem, m_buffer.constData(), int(m_buffer.size()), 1);
    m_error = r;
    // A refused write ends the wait at once with the model's code, so that the
    // task can retry or go on instead of waiting for the timeout.
    msgReceived(r);
    return true;
}
