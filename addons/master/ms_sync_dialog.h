#pragma once
// AskUser2Sync: the "Re-Synchronize..." command. Execute asks for the
// direction and whether the libraries go too (unless a partial
// synchronisation was asked for through the properties recall_selective and
// recall_upload), runs the synchronisation with a progress dialog, and
// reports a failure in one message box; it then deletes itself.
//
// The synchronisation worker reports progress from its own thread: the
// latest text and value are kept under a mutex and one update per burst is
// posted to the GUI thread.

#include <QMutex>
#include <QPointer>
#include <QProgressDialog>

#include "addons/shared/window/sh_command_dialog.h"
#include "platform/sdk/host_interfaces.h"

class CAddOnEntry_qarn3;
class QButtonGroup;

class AskUser2Sync : public CCommandDialog_qarn3, public IMPClientProgressHandler {
    Q_OBJECT
    Q_PROPERTY(uint recall_selective READ recallSelective WRITE setrecall_selective)
    Q_PROPERTY(bool recall_upload READ recallUpload WRITE setrecall_upload)
public:
    AskUser2Sync(CAddOnEntry_qarn3* addOn, QWidget* parent);
    ~AskUser2Sync() override;

    // "Fast Sync" is offered when the host's answer to this service is not "NONE".
    static constexpr quint32 kNoService = 0x4E4F4E45;

    HRESULT SavePrivateData(QVariant&) override { return E_FAIL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_FAIL; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override;
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

    HRESULT MPProgress(void* refCon, int progress, int total, const unsigned short* text) override;
    HRESULT MPResult(void* refCon, HRESULT code) override;

    // The reason of a failure: from the result code and the synchronisation's answer.
    static QString failureReason(long result, long returned);
    uint recallSelective() const { return m_selective; }
    bool recallUpload() const { return m_upload; }
    QProgressDialog* progressDialog() const { return m_progress; }
    int progressUpdates() const { return m_updates; }
    // Runs the choice dialog's modal loop (a test answers it).
    static inline int (*s_runChoice)(QDialog* dialog) = nullptr;

public slots:
    void stopSynchronization();
    void setrecall_upload(bool upload) { m_upload = upload; }
    void setrecall_selective(uint mask) { m_selective = mask; }
    void handle_MPProgress();

protected:
    void attachModel(IMemAPI*) override { }
    void runCommand() override { }

private:
    CAddOnEntry_qarn3* m_addOn;
    IMemAPI* m_model = nullptr;
    uint m_selective = 0;
    bool m_upload = false;
    QPointer<QProgressDialog> m_progress;
    QRecursiveMutex m_mutex;
    long m_result = 0;
    QString m_text;
    int m_value = 0, m_total = 0, m_burst = 0, m_updates = 0;
    QButtonGroup* m_direction = nullptr;
};

using AskUser2SyncIEditorExtensions = AskUser2Sync;
