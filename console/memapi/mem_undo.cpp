// Undo buffers: snapshots of parameters before the user changes them, undo
// and redo, and the mouse gestures of bound controls.

#include <QDataStream>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QWidget>

#include "console/memapi/mem_imemapi.h"
#include "platform/memapi/mem_proxy.h"

namespace {
// The cap holds for the undo and the redo list separately: appending entry 1025 deletes the
// oldest.
constexpr int kMaxUndoEntries = 1024;

// Writes the records of the given proxies back to back into one buffer, so a single undo step can
// cover several controls. The caller owns the result, which comes back closed; its data() stays
// readable.
QBuffer* snapshotOf(const QList<TMemProxy_qarn3*>& proxies)
{
    auto* buffer = new QBuffer;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        for (TMemProxy_qarn3* p : proxies)
            p->copyParameters(stream, 0);
    }
    buffer->close();
    return buffer;
}
} // namespace

// Takes ownership of the buffer. A fresh edit passes clearRedo, since the redo entries belong to
// the state it leaves behind; MAPI_performUndoRedo passes false, or one undo would wipe the
// remaining redo steps.
void PellorIMemAPI::appendUndo(QBuffer* buffer, bool toUndoList, bool clearRedo)
{
    if (!buffer)
        return;
    QMutexLocker lock(&modelMutex());
    if (clearRedo) {
        qDeleteAll(m_redoList);
        m_redoList.clear();
    }
    QList<QBuffer*>& list = toUndoList ? m_undoList : m_redoList;
    // A snapshot equal to the newest one replaces it.
    if (toUndoList && !list.isEmpty() && list.last()->data() == buffer->data())
        delete list.takeLast();
    list.append(buffer);
    while (list.size() > kMaxUndoEntries)
        delete list.takeFirst();
}

// Has to run before the value changes, as in filterControlEvent. A proxy that writes no bytes
// gives E_FAIL and leaves both lists as they were.
HRESULT PellorIMemAPI::MAPI_save4undo(TMemProxy_qarn3* proxy)
{
    if (!proxy || !proxy->memAPIReady())
        return E_FAIL;
    QBuffer* buffer = snapshotOf({proxy});
    if (buffer->data().isEmpty()) {
        delete buffer;
        return E_FAIL;
    }
    appendUndo(buffer, true, true);
    return S_OK;
}

// A null buffer counts as success. Otherwise the undo list owns the buffer from here on, so the
// caller must neither use nor delete it.
HRESULT PellorIMemAPI::MAPI_pushUndoObject(QBuffer* buffer)
{
    if (!buffer)
        return S_OK;
    if (buffer->isOpen())
        buffer->close();
    appendUndo(buffer, true, true);
    return S_OK;
}

HRESULT PellorIMemAPI::MAPI_flushUndoBuffers()
{
    QMutexLocker lock(&modelMutex());
    qDeleteAll(m_undoList);
    m_undoList.clear();
    qDeleteAll(m_redoList);
    m_redoList.clear();
    return S_OK;
}

// Both directions share this path. With a parameter at 5 and a snapshot of 3, undo stores 5 on the
// redo list and writes 3; redo then stores 3 on the undo list and writes 5.
HRESULT PellorIMemAPI::MAPI_performUndoRedo(bool undo)
{
    QBuffer* snapshot = nullptr;
    {
        QMutexLocker lock(&modelMutex());
        QList<QBuffer*>& source = undo ? m_undoList : m_redoList;
        if (source.isEmpty())
            return E_FAIL;
        snapshot = source.takeLast();
    }
    // Records of the snapshot.
    QVector<TParamInfo> records;
    {
        QByteArray bytes = snapshot->data();
        QDataStream in(&bytes, QIODevice::ReadOnly);
        // The stream carries no record count; the first record that cannot be read ends the loop.
        for (;;) {
            TParamInfoReader_qarn3 reader(in);
            if (!reader.ok())
                break;
            records.append(reader.info());
        }
    }
    // The inverse: the current values of the same addresses.
    auto* inverse = new QBuffer;
    inverse->open(QIODevice::WriteOnly);
    {
        QDataStream out(inverse);
        // All current values are read before the replay below writes the first one, otherwise the
        // inverse would hold restored values.
        for (const TParamInfo& r : records) {
            TParamInfo now = r;
            now.value = MAPI_getValue(r.element, r.parameter, r.channel, 0, nullptr);
            TParamInfoWriter_qarn3(now, out);
        }
    }
    inverse->close();
    // Undo keeps the inverse for redo; redo puts it back on the undo list.
    appendUndo(inverse, !undo, false);
    // The snapshot is replayed; the console follows.
    for (const TParamInfo& r : records)
        MAPI_setValue(r.element, r.parameter, r.channel, r.value, MAPI_ALL_CLIENTS, 1);
    delete snapshot;
    return S_OK;
}

bool PellorIMemAPI::filterControlEvent(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    auto* control = dynamic_cast<TMemProxy_qarn3*>(watched);
    if (!control)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    TMemProxy_qarn3* proxy = control->realMemoryProxy(mouse);
    if (!proxy || proxy->disabledUI())
        return false;
    if (event->type() != QEvent::MouseButtonPress || mouse->button() != Qt::LeftButton)
        return false;
    if (auto* w = qobject_cast<QWidget*>(watched))
        m_lastPressed = w;
    const Qt::KeyboardModifiers mods = mouse->modifiers();
    const bool undoOn = proxy->isUndoEnable() && !proxy->autoUndoDisabled();
    // Ctrl with the left button resets the control, with Shift to its alternative defaults. The
    // snapshot comes first so that the reset can be undone.
    if ((mods & Qt::ControlModifier) && proxy->numDefaultKind() > 0) {
        if (undoOn)
            MAPI_save4undo(proxy);
        if (mods & Qt::ShiftModifier)
            proxy->reset2AltDefaults(0);
        else
            proxy->reset2defaults(0);
        return true; // consumed
    }
    if (undoOn)
        MAPI_save4undo(proxy);
    return false;
}
