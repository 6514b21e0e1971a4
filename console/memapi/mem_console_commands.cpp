// Window controls and channel commands that the console sends (passed on by
// the console link's incoming library commands).

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "console/logic/mem_channel_copy.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/memapi/mem_qobject.h"
#include "platform/sdk/client_services.h"
#include "platform/appserver/app_server.h"
#include "platform/memapi/mem_task.h"

using MemLinkMsg::dataBytes;

// Returns true once the request is accepted. The editor may open later on the document's thread,
// so a failure to open it is not reported here.
bool PellorIMemAPI::handleWindowControl(const quint8* data, int length)
{
    // data: the 8-character id, a 14-bit key, F7.
    if (!data || length < 10 || !dataBytes(data, 10))
        return false;
    const QString id = QString::fromLatin1(reinterpret_cast<const char*>(data), 8);
    const quint16 key = quint16(MemLinkMsg::get14(data + 8));
    QUuid classId;
    int kind = 0;
    if (!windowControl(id, key, &classId, &kind))
        return false;
    // A null class id means there is nothing to open, so this is checked before the document is
    // needed.
    if (classId.isNull())
        return true; // filed without an editor: handled
    PellorIMemAPIQObject* doc = m_document;
    if (!doc)
        return false;
    // A queued call can run after the document is gone; the QPointer then reads null and the
    // lambda returns before it touches anything.
    QPointer<PellorIMemAPIQObject> guard(doc);
    auto open = [this, guard, classId, kind]() {
        if (!guard || !guard->inService())
            return;
        IClientServices* services = MAPI_cs();
        QMdiArea* workspace = MAPI_workspace(nullptr);
        if (!services || !workspace || QApplication::activeModalWidget())
            return;
        // Remembered before the popup is closed, because a press that dismisses a popup must go on
        // to open the editor instead of closing it.
        const bool popupOpen = QApplication::activePopupWidget() != nullptr;
        if (popupOpen)
            QApplication::activePopupWidget()->close();
        // A second press of the console's key closes the editor when it is the active window.
        QWidget* existing = nullptr;
        // Uses the same class id and kind + 1 as OpenEditor below, so the search matches the
        // editor that would be opened.
        services->FindEditor(classId, kind + 1, &existing);
        QMdiSubWindow* active = workspace->activeSubWindow();
        if (existing && !popupOpen && active && (active == existing || active->widget() == existing)) {
            services->CloseEditor(existing);
            return;
        }
        CAppServer_qarn3::PrepareForBusyAction();
        QWidget* editor = nullptr;
        services->OpenEditor(classId, kind + 1, &editor, nullptr, 1);
    };
    // Widgets belong to the GUI thread, so a call from another thread is queued to the document's
    // thread instead of running here.
    if (QThread::currentThread() == doc->thread())
        open();
    else
        QMetaObject::invokeMethod(doc, open, Qt::QueuedConnection);
    return true;
}

bool PellorIMemAPI::handleChannelCommand(const quint8* data, int length)
{
    // data: the 8-character command, then four 14-bit numbers.
    if (!data || length < 16 || !dataBytes(data, 16))
        return false;
    const QByteArray id(reinterpret_cast<const char*>(data), 8);
    int n[4];
    // The numbers sit at offsets 8, 10, 12 and 14, which is why 16 bytes were required above.
    for (int i = 0; i < 4; ++i)
        n[i] = MemLinkMsg::get14(data + 8 + 2 * i);
    // Held until the function returns, so the copier is fetched and used under one lock.
    QMutexLocker lock(&modelMutex());
    CChannelCopyPaste* copier = m_model ? m_model->ChannelCopyPaste() : nullptr;
    if (!copier)
        return false;
    int rc = -1;
    if (id == "CHCOPY__")
        rc = copier->CopyChannel(uint32_t(n[0]), uint32_t(n[1]), 0, false);
    else if (id == "CHPASTE_")
        rc = copier->PasteChannels(uint32_t(n[0]), uint32_t(n[1]), n[2], MAPI_FROM_CONSOLE, 0, n[3] == 0, false);
    else if (id == "CHMOVE__")
        rc = copier->MoveChannel(uint32_t(n[0]), uint32_t(n[1]), uint32_t(n[2]), MAPI_FROM_CONSOLE, false);
    else if (id == "CHCLEAR_")
        rc = copier->ClearChannels(uint32_t(n[0]), uint32_t(n[1]), n[2], MAPI_FROM_CONSOLE, false);
    else
        return false;
    // The task is alerted after a failed command too; an unknown command has already returned.
    if (MemAPITask_qarn3* task = MAPI_task(nullptr))
        task->alert();
    return rc == 0;
}
