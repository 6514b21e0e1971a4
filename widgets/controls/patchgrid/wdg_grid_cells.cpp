// CGrid_qarn3, cell binding: which parameter holds a cell, whether it is
// connected, the confirmed and undoable change of one cell, bulk changes and
// copy/paste.

#include <QBuffer>
#include <QDataStream>
#include <QRegularExpression>
#include <QTimer>

#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/patchgrid/wdg_grid_data.h"

namespace {
// Values are handled as quint32, and CBitOrderEntry::map in the grid's record has the same 32
// places, so the two sizes must agree.
constexpr int kBitsPerValue = 32;
constexpr int kCoalesceMs = 10;

// One undo step being collected; handed to the model only when a write
// succeeded, deleted otherwise.
class UndoStep {
public:
    // A null model gives no buffer. stream() then returns null, and add() and push() do nothing,
    // so callers pass nullptr to switch recording off instead of testing at each step.
    explicit UndoStep(IMemAPI* model) : m_model(model), m_buffer(model ? model->MAPI_createUndoObject() : nullptr)
    {
        if (m_buffer && m_buffer->open(QIODevice::WriteOnly))
            m_stream.setDevice(m_buffer);
    }
    // Frees a step that was never pushed. After push() has handed the buffer over, m_buffer is
    // null and the delete has no effect.
    ~UndoStep() { delete m_buffer; }
    QDataStream* stream() { return m_stream.device() ? &m_stream : nullptr; }
    void add(const TParamInfo& info)
    {
        if (stream())
            TParamInfoWriter_qarn3(info, m_stream);
    }
    // The stream is detached before the buffer is closed, so later add() calls write nothing. A
    // step without any record is not pushed but left to the destructor.
    void push()
    {
        if (!m_buffer)
            return;
        m_stream.setDevice(nullptr);
        m_buffer->close();
        if (!m_buffer->data().isEmpty())
            m_model->MAPI_pushUndoObject(std::exchange(m_buffer, nullptr));
    }

private:
    IMemAPI* m_model;
    QBuffer* m_buffer;
    QDataStream m_stream;
};
} // namespace

// ---- settings of the binding ----

void CGrid_qarn3::appendAddress(short element, short parameter, short channel, int offset, int altOffset)
{
    // watchKey() below uses m_memAPI without a test, so an address is only taken while a model is
    // set. The order of the calls matters: the first address appended belongs to field 0, the next
    // to field 1.
    if (!m_memAPI)
        return;
    TParamInfo info;
    info.element = element;
    info.channel = channel;
    info.parameter = parameter;
    d->cellAddresses.append(info);
    watchKey(MAPI_ObserverKey(element, parameter, channel));
    // Offsets are kept per element, not per address: a second address of the same element replaces
    // the offset of the first. An altOffset of 0 or less leaves a stored alternative as it is.
    d->offsets[element] = offset;
    if (altOffset > 0)
        d->altOffsets[element] = altOffset;
}

void CGrid_qarn3::setAltChannelThreshold(quint16 threshold) { d->altChannelThreshold = threshold; }

void CGrid_qarn3::removeFieldRange(quint16 first, quint16 last)
{
    // The range is inclusive and stored as start and count: 4 to 6 becomes (4, 3). A last that is
    // one below first gives 0 and adds nothing.
    const quint16 count = quint16(last - first + 1);
    if (count == 0)
        return;
    d->removedRanges.append({first, count});
}

// Two separate swaps, each entered in both directions. After swapChannels(1, 2, 5, 6), swapA turns
// 1 into 5 and 5 into 1, and swapB does the same with 2 and 6. The cell code applies swapA to the
// channel it is about to compare or write, while getValue() applies swapB to the value it has
// read.
void CGrid_qarn3::swapChannels(unsigned a, unsigned b, unsigned c, unsigned e)
{
    d->swapA[a] = int(c);
    d->swapA[c] = int(a);
    d->swapB[b] = int(e);
    d->swapB[e] = int(b);
}

void CGrid_qarn3::setAutoUpdates(bool on) { d->autoUpdates = on; }
void CGrid_qarn3::setChangeOperationCancelled(bool cancelled) { d->changeCancelled = cancelled; }
bool CGrid_qarn3::changeOperationCancelled() const { return d->changeCancelled; }
int CGrid_qarn3::allFieldIndex() const { return d->allFieldIndex; }
void CGrid_qarn3::setAllFieldIndex(const int field) { d->allFieldIndex = field; }

// Reads entries of the form "low,high:bit,bit,...", separated by semicolons. "0,7:3,2,1,0" makes
// fields 0 to 3 of channels 0 to 7 use bits 3, 2, 1 and 0. A malformed entry is skipped and the
// others still count.
void CGrid_qarn3::setBitOrder(const QString& text)
{
    d->bitOrder = text;
    d->bitOrder.remove(QRegularExpression(QStringLiteral("\\s")));
    static const QRegularExpression pair(QStringLiteral("^\\d+,\\d+"));
    for (const QString& entry : d->bitOrder.split(QLatin1Char(';'))) {
        if (entry.isEmpty())
            continue;
        const QStringList parts = entry.split(QLatin1Char(':'));
        if (parts.size() != 2 || !pair.match(entry).hasMatch())
            continue;
        const QStringList range = parts[0].split(QLatin1Char(','));
        if (range.size() != 2)
            continue;
        bool okLow = false, okHigh = false;
        CBitOrderEntry order;
        order.low = range[0].toInt(&okLow);
        order.high = range[1].toInt(&okHigh);
        // The pattern above only checks how the entry begins, so trailing characters or a number
        // too large for int are caught here.
        if (!okLow || !okHigh)
            continue;
        // Starts with each field on its own bit, so a list shorter than 32 numbers leaves the
        // remaining fields unchanged.
        for (int i = 0; i < kBitsPerValue; ++i)
            order.map[i] = i;
        const QStringList bits = parts[1].split(QLatin1Char(','));
        // A list longer than the 32 bits of a value is outside the format: the
        // numbers beyond the 32nd are not used.
        for (int i = 0; i < bits.size() && i < kBitsPerValue; ++i) {
            bool ok = false;
            const unsigned bit = bits[i].toUInt(&ok);
            // A number that cannot be read, or is 32 or more, falls back to the field's own
            // position; getMemApiBitMask() thus gets map entries from 0 to 31.
            order.map[i] = (ok && bit < unsigned(kBitsPerValue)) ? int(bit) : i;
        }
        d->bitOrders.append(order);
    }
}

// ---- mappings ----

int CGrid_qarn3::fieldToValue(int index) const
{
    // Turns the shown index into the field number by stepping over removed fields. With the single
    // range (4, 3), index 3 stays 3 and index 4 becomes 7.
    const quint16 v = quint16(index);
    int accumulated = 0;
    for (const auto& range : d->removedRanges) {
        accumulated += range.second;
        if (range.first <= v)
            return v + accumulated;
    }
    return v;
}

// Finds the element, parameter and instance that hold a channel, and returns false when no entry
// covers it. The address argument may be null if only the answer matters.
bool CGrid_qarn3::lookupAddress(int channel, ChannelAddress* address) const
{
    const int n = m_address.count;
    if (n <= 0 || !m_address.entries)
        return false;
    const TMemAddressEntry_qarn3* chosen = nullptr;
    int instance = -1;
    // A single entry serves whatever channel is asked for, without a check against its range, and
    // the channel number is the instance.
    if (n == 1) {
        chosen = &m_address.entries[0];
        instance = channel;
    } else {
        // With several entries the first one whose range holds the channel is taken, so the order
        // matters where ranges overlap.
        for (int k = 0; k < n; ++k) {
            const TMemAddressEntry_qarn3& e = m_address.entries[k];
            if (e.firstIndex <= channel && channel < e.firstIndex + e.count) {
                chosen = &e;
                instance = channel - e.firstIndex;
                // An entry with more instances than the grid has channels left is spread evenly.
                // With firstIndex 0, count 32 and 16 channels the stride is 2, so channel 3 uses
                // instance 6. A stride of 0, when the entry is shorter than the rest, leaves the
                // instance as it is.
                const int rest = channels() - e.firstIndex;
                const int stride = rest > 0 ? e.count / rest : 0;
                if (stride != 0)
                    instance *= stride;
                break;
            }
        }
    }
    if (!chosen)
        return false;
    if (address)
        *address = {chosen->element, chosen->parameter, short(instance)};
    return true;
}

int CGrid_qarn3::lookup_multiAddressModeOffset(short element, int channel, bool ignoreAlt) const
{
    // The alternative offset applies from the threshold upwards and only to elements that have
    // one; otherwise the normal offset is used, or 0 if none was set.
    if (!ignoreAlt && channel >= int(d->altChannelThreshold) && d->altOffsets.contains(element))
        return d->altOffsets.value(element);
    return d->offsets.value(element, 0);
}

int CGrid_qarn3::remapSwapValues(int value, bool useA) const
{
    const QMap<unsigned, int>& map = useA ? d->swapA : d->swapB;
    // A value without a swap entry maps to itself.
    return map.value(unsigned(value), value);
}

quint32 CGrid_qarn3::getMemApiBitMask(int channel, int field) const
{
    int bit = field;
    // The first entry that covers the channel decides, even if a later one covers it too. Fields
    // outside 0 to 31 have no place in the map and keep their own number.
    for (const CBitOrderEntry& e : d->bitOrders)
        if (e.low <= channel && channel <= e.high) {
            if (field >= 0 && field < kBitsPerValue)
                bit = e.map[field];
            break;
        }
    // The second modulo keeps the shift within 0 to 31 when the sum is negative. With
    // groupIndexStart 1, field 0 is bit 0 and field 32 wraps to bit 0 again; with groupIndexStart
    // 0, field 0 is bit 31.
    const int shift = ((bit + d->groupIndexStart - 1) % kBitsPerValue + kBitsPerValue) % kBitsPerValue;
    return quint32(1) << shift;
}

// ---- reading and writing one "parameter" ----

int CGrid_qarn3::getBitParam(short element, short parameter, short channel) const
{
    if (!m_memAPI)
        return 0;
    if (!d->multiMode)
        return m_memAPI->MAPI_getValue(element, parameter, channel, 0, nullptr);
    quint32 value = 0;
    // In multi mode each field has its own parameter, counted up from the first. Reading from the
    // highest down puts parameter + k at bit k: values 1, 0, 1 give 5. Any nonzero value counts as
    // a set bit.
    for (int k = fields() - 1; k >= 0; --k)
        value = (value << 1) | (m_memAPI->MAPI_getValue(element, short(parameter + k), channel, 0, nullptr) ? 1 : 0);
    return int(value);
}

HRESULT CGrid_qarn3::setBitParam(short element, short parameter, short channel, int value)
{
    if (!m_memAPI)
        return E_FAIL;
    const unsigned mask = m_memAPI->MAPI_allClientsMask(nullptr);
    if (!d->multiMode)
        return m_memAPI->MAPI_setValue(element, parameter, channel, value, mask, 1);
    // The reverse of getBitParam(): bit k goes to parameter + k. The first result other than S_OK
    // ends the loop, and parameters written before it keep their new value.
    for (int k = 0; k < fields(); ++k) {
        const HRESULT r =
            m_memAPI->MAPI_setValue(element, short(parameter + k), channel, (quint32(value) >> k) & 1u, mask, 1);
        if (r != S_OK)
            return r;
    }
    return S_OK;
}

// Writes one record per parameter behind the channel, so multi mode gives one per field. It uses
// m_memAPI untested; clearAll() only gets a stream to pass in when there is a model.
void CGrid_qarn3::recordChannel(QDataStream& stream, const ChannelAddress& a) const
{
    const int spans = d->multiMode ? fields() : 1;
    for (int k = 0; k < spans; ++k) {
        TParamInfo info;
        info.element = a.element;
        info.channel = a.instance;
        info.parameter = short(a.parameter + k);
        info.value = m_memAPI->MAPI_getValue(a.element, info.parameter, a.instance, 0, nullptr);
        TParamInfoWriter_qarn3(info, stream);
    }
}

// ---- cell state ----

bool CGrid_qarn3::cellState(int row, int col, bool* connected, TParamInfo* info) const
{
    *connected = false;
    // The return value says whether the cell has a parameter at all, and *connected whether it is
    // set. Callers that only want the second must still expect false for a cell without an
    // address.
    if (!m_memAPI)
        return false;
    const bool across = d->orientation == ChannelsAcross;
    const int field = fieldToValue(across ? row : col);
    const int channel = across ? col : row;
    // With appended addresses the field picks the parameter, and its value names the connected
    // channel.
    if (!d->cellAddresses.isEmpty()) {
        if (field < 0 || field >= d->cellAddresses.size())
            return false;
        const TParamInfo& a = d->cellAddresses[field];
        const int value = getBitParam(a.element, a.parameter, a.channel);
        // The swap comes first, and the offset is then looked up for the swapped channel. If
        // channel 2 is swapped with 5 and the element's offset is 100, the cell is connected when
        // the value is 105.
        int h = remapSwapValues(channel, true);
        h += lookup_multiAddressModeOffset(a.element, h, false);
        *connected = h == value;
        if (info) {
            *info = a;
            info->value = value;
        }
        return true;
    }
    ChannelAddress a;
    if (!lookupAddress(channel, &a))
        return false;
    // As a bit mask the value can connect several fields. As a number it holds field + 1, so 4
    // means field 3 and 0 means no field.
    const int value = getBitParam(a.element, a.parameter, a.instance);
    *connected = d->valueAsBitMask ? (quint32(value) & getMemApiBitMask(channel, field)) != 0 : value == field + 1;
    if (info) {
        info->element = a.element;
        info->channel = a.instance;
        // In multi mode the record names the cell's own parameter with 0 or 1, not the combined
        // value, so that a copy or an undo step concerns this one field.
        if (d->multiMode) {
            info->parameter = short(a.parameter + field);
            info->value = *connected ? 1 : 0;
        } else {
            info->parameter = a.parameter;
            info->value = value;
        }
    }
    return true;
}

bool CGrid_qarn3::valueAt(int row, int col, TParamInfo* info) const
{
    bool connected = false;
    cellState(row, col, &connected, info);
    return connected;
}

// With appended addresses n is a field, and the result is the channel stored for it: the value is
// swapped back and the offset taken off. Without them n is a channel, and its value is returned
// without an offset.
int CGrid_qarn3::getValue(int n, bool ignoreAlt) const
{
    if (!m_memAPI)
        return -1;
    if (!d->cellAddresses.isEmpty()) {
        // An index beyond the appended fields has no parameter.
        if (n < 0 || n >= d->cellAddresses.size())
            return -1;
        const TParamInfo& a = d->cellAddresses[n];
        const int value = remapSwapValues(getBitParam(a.element, a.parameter, a.channel), false);
        return value - lookup_multiAddressModeOffset(a.element, n, ignoreAlt);
    }
    ChannelAddress a;
    if (!lookupAddress(n, &a))
        return -1;
    return remapSwapValues(getBitParam(a.element, a.parameter, a.instance), false);
}

// ---- changing cells ----

void CGrid_qarn3::connectionChange(int row, int col, bool withUndo) { changeCell(row, col, withUndo); }

bool CGrid_qarn3::changeCell(int row, int col, bool withUndo)
{
    // Everything that can refuse the change is checked before the signal and the write. Changes
    // are only made on the main thread.
    if (isCellDisabled(row, col) || !m_memAPI || !NS_Utilities::mainThreadRunning())
        return false;
    const bool across = d->orientation == ChannelsAcross;
    const int field = fieldToValue(across ? row : col);
    const int channel = across ? col : row;
    short element = 0, parameter = 0, instance = 0;
    int newValue = 0;
    bool wasSet = false;
    if (!d->cellAddresses.isEmpty()) {
        if (field < 0 || field >= d->cellAddresses.size())
            return false;
        const TParamInfo& a = d->cellAddresses[field];
        element = a.element, parameter = a.parameter, instance = a.channel;
        const int current = getBitParam(element, parameter, instance);
        const int f = remapSwapValues(channel, true);
        const int offset = lookup_multiAddressModeOffset(element, f, false);
        // Choosing the channel that is already stored writes 0 and so disconnects it; another
        // channel replaces the stored one, as the parameter holds only one.
        newValue = (current != 0 && current - offset == f) ? 0 : f + offset;
        wasSet = current != 0;
    } else {
        ChannelAddress a;
        if (!lookupAddress(channel, &a))
            return false;
        element = a.element, parameter = a.parameter, instance = a.instance;
        quint32 current = quint32(getBitParam(element, parameter, instance));
        if (d->valueAsBitMask) {
            // An allFieldIndex of -1 means there is no such field. Otherwise a change to another
            // field first drops the all field's bit: with all field 0, groupIndexStart 1 and no
            // bit order, a value of 1 becomes 4 when field 2 is set.
            const quint32 mask = getMemApiBitMask(channel, field);
            if (d->allFieldIndex == field)
                current &= quint32(1) << (d->allFieldIndex % kBitsPerValue);
            else if (d->allFieldIndex != -1)
                current &= ~getMemApiBitMask(channel, d->allFieldIndex);
            wasSet = (current & mask) != 0;
            // The exclusive or flips only this field's bit and leaves the other connections of the
            // channel alone.
            newValue = int(current ^ mask);
        } else {
            wasSet = current != 0;
            // In number mode choosing field 3 writes 4, or 0 if the value is 4 already.
            newValue = int(current) == field + 1 ? 0 : field + 1;
        }
    }
    // Nothing is written yet, so a directly connected slot can still call
    // setChangeOperationCancelled(true) to refuse the change. The flag is reset below, so one
    // cancel stops one change.
    emit aboutToChangeValue(this, channel, field, newValue);
    if (d->changeCancelled) {
        d->changeCancelled = false;
        return false;
    }
    // The undo step holds the cell's value before the write, and is kept only
    // when the write succeeded.
    UndoStep undo(withUndo ? m_memAPI : nullptr);
    if (QDataStream* s = undo.stream())
        copyParameters(*s, unsigned(row) << 16 | unsigned(col));
    // Returning here destroys the undo step unpushed, and no patchUpdated is sent.
    if (setBitParam(element, parameter, instance, newValue) < 0)
        return false;
    undo.push();
    emit patchUpdated(row, col, !wasSet);
    update();
    return true;
}

void CGrid_qarn3::setAllChannelsForField(const int field, const bool on)
{
    if (m_memAPI && NS_Utilities::mainThreadRunning()) {
        UndoStep undo(m_memAPI);
        // All old values are recorded in a pass of their own before the first write, so the step
        // holds the state from before the whole change.
        for (int j = 0; j < channels(); ++j) {
            const int row = getGridRow(j, field), col = getGridCol(j, field);
            if (!isCellDisabled(row, col) && undo.stream())
                copyParameters(*undo.stream(), unsigned(row) << 16 | unsigned(col));
        }
        bool written = false;
        for (int j = 0; j < channels(); ++j) {
            const int row = getGridRow(j, field), col = getGridCol(j, field);
            ChannelAddress a;
            if (isCellDisabled(row, col) || !lookupAddress(j, &a))
                continue;
            const quint32 mask = getMemApiBitMask(j, field);
            quint32 value = quint32(getBitParam(a.element, a.parameter, a.instance));
            value = on ? (value | mask) : (value & ~mask);
            if (setBitParam(a.element, a.parameter, a.instance, int(value)) >= 0)
                written = true;
            emit patchUpdated(row, col, on);
        }
        // One successful write is enough to keep the step, since there is then something to take
        // back.
        if (written)
            undo.push();
    }
    update();
}

void CGrid_qarn3::setAllFieldsForChannel(const int channel, const int on)
{
    ChannelAddress a;
    // A value of -1 has all 32 bits set; in multi mode setBitParam() turns it into a 1 for each
    // field's parameter. No undo step is made here, so a caller that wants one has to record
    // first, as clearAll() does.
    if (m_memAPI && NS_Utilities::mainThreadRunning() && lookupAddress(channel, &a))
        setBitParam(a.element, a.parameter, a.instance, on ? -1 : 0);
    for (int f = 0; f < fields(); ++f)
        emit patchUpdated(getGridRow(channel, f), getGridCol(channel, f), on != 0);
    update();
}

void CGrid_qarn3::clearAll()
{
    // One undo step with every value that is cleared, so that a clear-all can
    // be taken back.
    UndoStep undo((m_memAPI && NS_Utilities::mainThreadRunning()) ? m_memAPI : nullptr);
    if (!d->cellAddresses.isEmpty()) {
        bool written = false;
        for (const TParamInfo& a : d->cellAddresses) {
            // The stored address carries no current value, so a copy is filled with the one read
            // just before the write.
            TParamInfo before = a;
            before.value = getBitParam(a.element, a.parameter, a.channel);
            undo.add(before);
            if (m_memAPI && setBitParam(a.element, a.parameter, a.channel, 0) >= 0)
                written = true;
        }
        if (written)
            undo.push();
        update();
        return;
    }
    // This must run before the loop below, which overwrites the values.
    if (QDataStream* s = undo.stream())
        for (int c = 0; c < channels(); ++c) {
            ChannelAddress a;
            if (lookupAddress(c, &a))
                recordChannel(*s, a);
        }
    for (int c = 0; c < channels(); ++c)
        setAllFieldsForChannel(c, 0);
    undo.push();
}

void CGrid_qarn3::clearRow(int row)
{
    if (!m_memAPI)
        return;
    // One undo step for the row, kept only when a cell was changed (each
    // change may be refused).
    UndoStep undo(m_memAPI);
    // The whole row is recorded before the first change; changeCell() is then called without undo
    // so that the row stays one step.
    if (QDataStream* s = undo.stream())
        for (int col = 0; col < cols(); ++col)
            copyParameters(*s, unsigned(row) << 16 | unsigned(col));
    bool changed = false;
    // changeCell() toggles, so only connected cells are passed to it. It stands before the || so
    // that an earlier success does not skip the call.
    for (int col = 0; col < cols(); ++col)
        if (valueAt(row, col, nullptr))
            changed = changeCell(row, col, false) || changed;
    if (changed)
        undo.push();
}

// ---- proxy ----

void CGrid_qarn3::copyParameters(QDataStream& stream, unsigned flags)
{
    // The payload here is the stream itself, which process() casts back for kProcessCopy. The
    // flags hold the row in the upper and the column in the lower 16 bits: row 2, column 3 is
    // 0x20003. If process() returns early, nothing is written and an undo step stays empty.
    process(reinterpret_cast<const quint8*>(&stream), kProcessCopy, flags);
}

void CGrid_qarn3::process(const quint8* payload, int type, quint32 flags)
{
    if (!m_memAPI || !memAPIReady())
        return;
    // Off the main thread the work is not done here: an event is posted instead, and the payload
    // does not travel with it.
    if (!onGuiThreadOrRepost())
        return;
    const int row = int(flags >> 16), col = int(flags & 0xFFFF);
    TParamInfo info;
    bool connected = false;
    const bool haveCell = cellState(row, col, &connected, &info);
    switch (type) {
    case kProcessValueChanged:
        if (d->autoUpdates)
            onAutoUpdate();
        else
            update();
        break;
    case kProcessPaste:
        if (payload) {
            // The target address comes from the pasted record, not from the cell in flags.
            TParamInfoReader_qarn3 reader(payload);
            if (reader.ok())
                m_memAPI->MAPI_setValue(reader.element(), reader.parameter(), reader.channel(), reader.value(),
                                        m_memAPI->MAPI_allClientsMask(nullptr), 1);
        }
        update();
        break;
    case kProcessCopy:
        if (payload && haveCell)
            TParamInfoWriter_qarn3(info, *const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(payload)));
        break;
    default:
        break;
    }
}

void CGrid_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemSilentHelper_qarn3 silent(m_silent);
    TMemProxy_qarn3::connectMemAPI();
    if (d->autoUpdates) {
        // Every channel's parameters are watched; their alerts repaint once per burst.
        const int spans = d->multiMode ? fields() : 1;
        for (int i = 0; i < channels(); ++i) {
            ChannelAddress a;
            // Channels without an address are left out, but the others are still watched.
            if (!lookupAddress(i, &a))
                continue;
            for (int k = 0; k < spans; ++k)
                watchKey(MAPI_ObserverKey(a.element, a.parameter + k, a.instance));
        }
    }
    resize(gridWidth(), gridHeight());
    update();
}

void CGrid_qarn3::watchKey(quint32 key)
{
    // Each key is registered once, so that one unregister call in unwatchKeys() is enough. Callers
    // must make sure that m_memAPI is set.
    if (key == observerKey() || d->extraKeys.contains(key))
        return;
    m_memAPI->MAPI_registerObserver(this, key, nullptr);
    d->extraKeys.append(key);
}

void CGrid_qarn3::unwatchKeys()
{
    // The model may be gone already, so it is only called while it is still live. The list is
    // emptied either way, so that a later connect registers the keys again.
    if (m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI))
        for (quint32 key : std::as_const(d->extraKeys))
            m_memAPI->MAPI_unregisterObserver(this, key);
    d->extraKeys.clear();
}

void CGrid_qarn3::disconnectMemAPI()
{
    // Runs before the base class disconnects, because unwatchKeys() needs m_memAPI.
    unwatchKeys();
    TMemProxy_qarn3::disconnectMemAPI();
}

void CGrid_qarn3::onAutoUpdate()
{
    // Only the first alert of a burst starts the timer and later ones just raise the count: 20
    // alerts within 10 ms give one repaint. With this as context, Qt drops the call if the grid is
    // destroyed first.
    if (d->pendingUpdates++ == 0)
        QTimer::singleShot(kCoalesceMs, this, &CGrid_qarn3::onUpdate);
}

void CGrid_qarn3::onUpdate()
{
    // Without this reset no later alert would start the timer again.
    d->pendingUpdates = 0;
    update();
}
