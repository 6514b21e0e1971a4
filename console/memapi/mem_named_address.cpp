// Named addresses: parsing, binding of controls and widget trees, refresh.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_name_lookup.h"
#include "console/memapi/mem_qobject.h"
#include "console/model/mem_element_index.h"
#include "platform/memapi/mem_proxy.h"

namespace {

// Two hexadecimal digits as a signed byte (F0..FF are -16..-1); a space or
// any other character counts as 0.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

int hexPair(const QByteArray& text, int at)
{
    // A pair cut off by the end of the text counts as 0, even when its first digit is present.
    if (at + 1 >= text.size())
        return 0;
    return hexDigit(text[at]) * 16 + hexDigit(text[at + 1]);
}

int signedHexPair(const QByteArray& text, int at)
{
    const int v = hexPair(text, at);
    // "F6" is 15 * 16 + 6 = 246 and becomes -10, while "EF" stays 239.
    return v >= 0xF0 ? v - 256 : v;
}

enum Mark { kNoMark, kRelativeMark, kEveryIndexMark };

struct ParsedPart {
    QByteArray elementKey;
    QByteArray parameterKey;
    bool hasParameterKey = false;
    Mark mark = kNoMark;
};

// Element key up to NUL, ";" or "/"; at ";" the cursor moves past it and there
// is no parameter key; at "/" it moves past it and past a following "@" or "#"
// (the mark), then the parameter key is read up to NUL, ";" or "/" (a ";" is
// skipped).
ParsedPart parsePart(const QByteArray& text, int& pos)
{
    ParsedPart part;
    const int n = int(text.size());
    while (pos < n && text[pos] != '\0' && text[pos] != ';' && text[pos] != '/')
        part.elementKey.append(text[pos++]);
    if (pos < n && text[pos] == ';') {
        ++pos;
        return part;
    }
    if (pos < n && text[pos] == '/') {
        ++pos;
        if (pos < n && (text[pos] == '@' || text[pos] == '#')) {
            part.mark = text[pos] == '@' ? kRelativeMark : kEveryIndexMark;
            ++pos;
        }
        part.hasParameterKey = true;
        while (pos < n && text[pos] != '\0' && text[pos] != ';' && text[pos] != '/')
            part.parameterKey.append(text[pos++]);
        if (pos < n && text[pos] == ';')
            ++pos;
    }
    return part;
}

bool lookupPart(const ParsedPart& part, int* element, int* parameter)
{
    // A "/" with nothing after it is treated like no "/" at all: the lookup gets null and takes
    // the list's first record.
    const QByteArray* pkey = (part.hasParameterKey && !part.parameterKey.isEmpty()) ? &part.parameterKey : nullptr;
    return MemNameLookup::lookup(part.elementKey, pkey, element, parameter);
}

// Packs the mark into the sign and range of the stored number, which MAPI_connectProxy unpacks.
// Parameter 5 is stored as 5 without a mark, as -6 with the relative mark and as -1006 with the
// every-index mark. The two negative ranges stay apart only while p is below 1000.
qint16 storedParameter(int p, Mark mark)
{
    switch (mark) {
    case kRelativeMark:
        return qint16(~p);
    case kEveryIndexMark:
        return qint16(-p - 1001);
    default:
        return qint16(p);
    }
}

const QString& voidText()
{
    static const QString text = QStringLiteral("VOID");
    return text;
}

} // namespace

HRESULT PellorIMemAPI::MAPI_resolveNamedAddress(TMemAddressRecord_qarn3* record, const QString& text)
{
    if (!record)
        return E_FAIL;
    // Cleared before the length check, so a text too short to hold an instance gives S_OK with a
    // cleared record rather than an error.
    record->clear();
    const QByteArray bytes = text.toLatin1();
    if (bytes.size() < 2)
        return S_OK;
    QVector<TMemAddressEntry_qarn3> entries;
    // The first part.
    int pos = 2;
    {
        TMemAddressEntry_qarn3 e {};
        e.instance = qint16(signedHexPair(bytes, 0));
        const ParsedPart part = parsePart(bytes, pos);
        int element = 0, parameter = 0;
        const bool found = lookupPart(part, &element, &parameter);
        e.element = qint16(element);
        // A name that is not found still yields an entry, with element 0 and parameter 0, so the
        // parts after it keep their index ranges.
        e.parameter = found ? storedParameter(parameter, part.mark) : qint16(0);
        e.firstIndex = 0;
        // The count of the first part.
        if (found && element == ElemIdx::kBackupKeySelect && e.parameter >= 18 && e.parameter <= 33) {
            e.count = qint16(MAPI_getMaximum(ElemIdx::kBackupKeySelect, e.parameter, 0, nullptr));
            // MAPI_connectProxy has no case for -10 and would use it as the channel itself; -2
            // makes the channel follow the index.
            if (e.instance == -10)
                e.instance = -2; // F6 becomes FE
        } else if (found) {
            e.count = qint16(MAPI_channelCount(qint16(element), nullptr));
        } else {
            e.count = 48;
        }
        entries.append(e);
    }
    // Further parts: count, instance, keys.
    int first = entries[0].count;
    // Each further part needs four characters before its keys, two for the count and two for the
    // instance; a shorter remainder ends the parsing.
    while (pos + 4 <= bytes.size() && bytes[pos] != '\0') {
        TMemAddressEntry_qarn3 e {};
        e.count = qint16(hexPair(bytes, pos));
        e.instance = qint16(signedHexPair(bytes, pos + 2));
        pos += 4;
        const ParsedPart part = parsePart(bytes, pos);
        int element = 0, parameter = 0;
        const bool found = lookupPart(part, &element, &parameter);
        e.element = qint16(element);
        e.parameter = found ? storedParameter(parameter, part.mark) : qint16(0);
        e.firstIndex = qint16(first);
        first += e.count;
        entries.append(e);
    }
    record->entries = new TMemAddressEntry_qarn3[size_t(entries.size())];
    for (int i = 0; i < entries.size(); ++i)
        record->entries[i] = entries[i];
    record->count = qint32(entries.size());
    return S_OK;
}

// Binds a control to the model: parses its named address if that has not been done, picks the
// entry for the index, and turns the entry's instance and parameter codes into a concrete channel
// and parameter.
HRESULT PellorIMemAPI::MAPI_connectProxy(TMemProxy_qarn3* proxy, int index)
{
    if (index < 0 || !proxy)
        return E_FAIL;
    QMutexLocker lock(&modelMutex());
    proxy->m_memAPI = this;
    if (proxy->m_ready || proxy->m_registered)
        proxy->disconnectMemAPI();
    // Stays 0 when no entry covers the index; applyConnection is still called in that case.
    proxy->m_ready = 0;
    // The document object filters the control's mouse presses (undo, defaults).
    if (!proxy->m_filterInstalled && m_document) {
        if (auto* widget = dynamic_cast<QWidget*>(proxy)) {
            // Qt requires an event filter to live in the same thread as the object it watches.
            if (widget->thread() == m_document->thread())
                widget->installEventFilter(m_document);
        }
        proxy->m_filterInstalled = true;
    }
    // The text is parsed only while the record is empty. A later connection with another index
    // reuses the entries, which is why the text can be replaced once they exist.
    if (proxy->m_address.count == 0 && m_model) {
        MAPI_resolveNamedAddress(&proxy->m_address, proxy->namedAddress());
        if (proxy->m_address.count > 0)
            proxy->replaceAddressText(voidText());
    }
    const TMemAddressRecord_qarn3& rec = proxy->m_address;
    // The entry that covers the index.
    const TMemAddressEntry_qarn3* chosen = nullptr;
    if (rec.count > 0) {
        const TMemAddressEntry_qarn3& firstEntry = rec.entries[0];
        // A fixed instance with an unmarked parameter does not depend on the index, so the first
        // entry is taken without a range check.
        if (firstEntry.instance >= -1 && firstEntry.parameter >= 0) {
            chosen = &firstEntry;
        } else {
            for (int k = 0; k < rec.count; ++k) {
                const TMemAddressEntry_qarn3& e = rec.entries[k];
                const bool everyIndex = e.parameter <= -1001;
                // The first match wins. With entries covering 0 to 47 and 48 to 63, index 50 picks
                // the second, unless the first carries the every-index mark, which accepts
                // whatever index is given.
                if (everyIndex || (index >= e.firstIndex && index < e.firstIndex + e.count)) {
                    chosen = &e;
                    break;
                }
            }
        }
    }
    if (chosen) {
        const int f = chosen->firstIndex;
        // Instance codes relative to the entry's first index.
        int instance = chosen->instance;
        // For index 50 in an entry starting at 48, code -2 gives channel 2 and code -3 gives
        // channel 3. Values without a case here, such as 5 or -1, are used unchanged.
        switch (instance) {
        case -8:
            instance = index - f + 2;
            break; // F8
        case -7:
            instance = index - f + 57;
            break; // F9
        case -6:
            instance = index - f + 56;
            break; // FA
        case -5:
            instance = index - f + 49;
            break; // FB
        case -4:
            instance = index - f + 48;
            break; // FC
        case -3:
            instance = index - f + 1;
            break; // FD
        case -2:
            instance = index - f;
            break; // FE
        default:
            break;
        }
        // Marked parameters step three parameters per channel index.
        int parameter = chosen->parameter;
        // Tested before the plain negative case, since these values are negative too. With index -
        // f = 2, -1006 gives 5 + 6 = 11, and the relative form -6 gives 11 as well.
        if (parameter <= -1001)
            parameter = -parameter - 1001 + (index - f) * 3;
        else if (parameter < 0)
            parameter = ~parameter + (index - f) * 3;
        proxy->m_element = chosen->element;
        proxy->m_channel = qint16(instance);
        proxy->m_parameter = qint16(parameter);
        proxy->m_channelBase = qint16(f);
        proxy->m_count = chosen->count;
        proxy->m_ready = 1;
    }
    proxy->applyConnection(index);
    return S_OK;
}

// Walks the tree below object and applies one step to each control that is also a proxy: 0 blocks
// its signals, 1 unblocks and refreshes it, 2 connects it with the index, 3 only refreshes it. The
// closing-down check is repeated at every level, so a shutdown also stops a walk under way.
void PellorIMemAPI::widgetTreePass(int mode, QObject* object, int index)
{
    if (!object || MAPI_closingDown(false) == S_OK)
        return;
    // Children first (a child may delete itself meanwhile: walk a guarded copy).
    const QObjectList children = object->children();
    // A QPointer becomes null when its object is deleted, so a child destroyed while a sibling is
    // handled is skipped instead of being used.
    QList<QPointer<QObject>> guarded;
    guarded.reserve(children.size());
    for (QObject* c : children)
        guarded.append(c);
    for (const QPointer<QObject>& c : guarded) {
        if (c)
            widgetTreePass(mode, c, index);
    }
    // Objects that are not proxies are only passed through; their children have been handled by
    // now.
    auto* proxy = dynamic_cast<TMemProxy_qarn3*>(object);
    if (!proxy)
        return;
    ++proxy->m_nesting;
    TMemSilentHelper_qarn3 silent(proxy->m_silent);
    switch (mode) {
    case 0:
        object->blockSignals(true);
        break;
    case 1:
        // Unblocked before the refresh, so that signals emitted by process are not held back by
        // the block from mode 0.
        object->blockSignals(false);
        proxy->process(nullptr, kProcessValueChanged, kProcessRefresh);
        break;
    case 2:
        MAPI_connectProxy(proxy, index);
        break;
    case 3:
        proxy->process(nullptr, kProcessValueChanged, kProcessRefresh);
        break;
    default:
        break;
    }
    // The test keeps the counter from dropping below zero if it was reset during the step.
    if (proxy->m_nesting)
        --proxy->m_nesting;
}

HRESULT PellorIMemAPI::MAPI_connectWidgetTree(QObject* root, int index)
{
    if (MAPI_closingDown(false) == S_OK)
        return S_OK;
    // MAPI_connectProxy locks the same mutex again on this thread during pass 2, so it has to be a
    // recursive one.
    QMutexLocker lock(&modelMutex());
    if (m_document)
        m_document->blockSignals(true);
    // The order matters: every control is silenced before the first is connected, and none is
    // unblocked and refreshed until all are connected. A control therefore cannot signal while
    // others are still half bound.
    widgetTreePass(0, root, index);
    widgetTreePass(2, root, index);
    if (m_document)
        m_document->blockSignals(false);
    widgetTreePass(1, root, index);
    return S_OK;
}

void PellorIMemAPI::refreshWidgetTree(QWidget* widget)
{
    // Reset before the walk, so a request arriving during the refresh queues a new one instead of
    // being absorbed by this one.
    m_refreshPending.storeRelaxed(0);
    if (widget) {
        widgetTreePass(3, widget, 0);
        return;
    }
    if (QMdiArea* workspace = MAPI_workspace(nullptr)) {
        for (QMdiSubWindow* w : workspace->subWindowList())
            widgetTreePass(3, w, 0);
    }
}

HRESULT PellorIMemAPI::MAPI_forceRecursiveUpdate(QWidget* widget)
{
    // The add returns the previous value, so only the call that moves the counter from 0 to 1
    // queues a refresh. Two more calls before it runs see 1 and 2 and return at once.
    if (m_refreshPending.fetchAndAddOrdered(1) != 0)
        return S_OK; // coalesced
    QMutexLocker lock(&modelMutex());
    QPointer<QWidget> guard(widget);
    // Remembered separately, because a null guard inside the queued call can also mean that the
    // widget was deleted in the meantime.
    const bool all = widget == nullptr;
    QObject* context = m_document ? static_cast<QObject*>(m_document) : QCoreApplication::instance();
    if (!context) {
        m_refreshPending.storeRelaxed(0);
        return S_OK;
    }
    // The refresh runs later, in the event loop of the context's thread; this method returns
    // without waiting for it.
    QMetaObject::invokeMethod(
        context,
        [this, guard, all]() {
            // The interface may be gone by the time the call runs, so this check comes before any
            // member is touched.
            if (!StdIMemAPI_qarn3::isLiveModel(this))
                return;
            if (!all && !guard) {
                m_refreshPending.storeRelaxed(0);
                return;
            }
            // The lock taken by the caller ended with that call, so the queued part takes its own.
            QMutexLocker inner(&modelMutex());
            refreshWidgetTree(all ? nullptr : guard.data());
        },
        Qt::QueuedConnection);
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_resolveNameTable(TMemNameTableRec_qarn3* table)
{
    if (!table)
        return E_FAIL;
    // The table ends at a null name. The walk also stops at the first record whose element is not
    // -1, so a table already filled in is left as it is.
    for (TMemNameTableRec_qarn3* rec = table; rec->name && rec->element == -1; ++rec) {
        const QByteArray name(rec->name);
        // Names in this table start directly with the element key, without the two instance digits
        // of a named address.
        int pos = 0;
        ParsedPart part = parsePart(name, pos);
        int element = 0, parameter = 0;
        if (!lookupPart(part, &element, &parameter)) {
            // An unknown name is stored as element 0, parameter 0, and so no longer counts as
            // unresolved.
            element = 0;
            parameter = 0;
        }
        rec->element = qint16(element);
        rec->parameter = qint16(parameter);
    }
    return S_OK;
}

bool PellorIMemAPI::reverseLookup(int element, int parameter, QString* elementKey, QString* parameterKey)
{
    QByteArray e, p;
    if (!MemNameLookup::reverse(element, parameter, &e, &p)) {
        // On failure the strings are emptied, so the caller does not keep old keys; either pointer
        // may be null.
        if (elementKey)
            elementKey->clear();
        if (parameterKey)
            parameterKey->clear();
        return false;
    }
    if (elementKey)
        *elementKey = QString::fromLatin1(e);
    if (parameterKey)
        *parameterKey = QString::fromLatin1(p);
    return true;
}
