/*
 * Asks for the direction of a synchronisation between PC and console, runs it behind a progress
 * dialog and leaves the outcome with the host window. Attach fills the controls from the
 * preferences and must have supplied a model before Execute, which otherwise ends without
 * synchronising. The synchronise call gets this object for its reports: MPProgress and MPResult
 * store them under m_mutex, and a marshalled event carries progress on to the GUI. Execute
 * finishes by scheduling the object's own deletion, so an instance must live on the heap and
 * serves one run.
 */
#include "addons/master/ms_sync_dialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "addons/common/ac_addon_entry.h"
#include "addons/master/ms_progress_text.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

namespace {
constexpr int kFastAllowedPref = 14, kFastChosenPref = 15, kAllLibsPref = 16, kDirectionPref = 17;
// Passed to MAPI_synchronize when the libraries box is unchecked. A selective run passes 0, since
// its "all" stays true.
constexpr unsigned kWithoutLibraries = 0x1;
constexpr long kCancelled = 1223;
// A66A9A88-F9E5-4454-8930-CEB67809D75D: the host service behind "Fast Sync".
constexpr CFUUIDBytes kHostServiceIid =
    MakeUUIDBytes(0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D);

// The host service's interface: after IUnknown and one more, the one that
// fills the four-character code.
class IHostService : public IUnknown {
public:
    // Keeps ServiceCode in its place in the virtual table. Calls go by position, so neither method
    // may be moved or removed.
    virtual HRESULT Reserved() = 0;
    virtual HRESULT ServiceCode(quint32* code) = 0;
};
} // namespace

AskUser2Sync::AskUser2Sync(CAddOnEntry_qarn3* addOn, QWidget* parent)
    : CCommandDialog_qarn3(parent, QStringLiteral(":/qarn/forms/ms_sync_dialog.tsv")), m_addOn(addOn)
{
    setObjectName(QStringLiteral("askUser2Sync"));
    setWindowTitle(tr("Re-Synchronize"));
    resize(minimumSizeHint().expandedTo(QSize(336, 105)));
    setFixedSize(size());
    m_direction = new QButtonGroup(this);
    // The ids carry the direction: 0 is console to PC, 1 is PC to console, and checkedId() gives
    // -1 while neither is chosen. Execute relies on all three.
    m_direction->addButton(control<QRadioButton>(QStringLiteral("console2pc_item")), 0);
    m_direction->addButton(control<QRadioButton>(QStringLiteral("pc2console_item")), 1);
    setTabOrder({QStringLiteral("allLibs_item"), QStringLiteral("console2pc_item"), QStringLiteral("cancel_item"),
                 QStringLiteral("ok_item")});
    if (auto* cancel = control<QPushButton>(QStringLiteral("cancel_item"))) {
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    }
    if (auto* ok = control<QPushButton>(QStringLiteral("ok_item")))
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

AskUser2Sync::~AskUser2Sync()
{
    // The signals are cut while the mutex is held because stopSynchronization, their receiver,
    // takes the same mutex through MPResult.
    QMutexLocker lock(&m_mutex);
    if (m_progress) {
        m_progress->disconnect();
        m_progress->hide();
    }
}

HRESULT AskUser2Sync::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    // The caller gets a plain pointer without an added reference. A missing add-on still writes
    // null to the output before failing.
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return m_addOn ? S_OK : E_FAIL;
}

HRESULT AskUser2Sync::Attach(IMemAPI* model)
{
    // A model can be attached once. A null model is accepted and leaves the slot free for a later
    // call.
    if (m_model)
        return E_FAIL;
    m_model = model;
    if (!model)
        return S_OK;
    bool allowed = false;
    auto* fast = control<QCheckBox>(QStringLiteral("fastsync_item"));
    if (IPrefsQuery* prefs = model->MAPI_prefs()) {
        allowed = prefs->GetPref(kFastAllowedPref).toInt() != 0;
        if (fast)
            fast->setChecked(prefs->GetPref(kFastChosenPref).toInt() != 0);
        if (auto* all = control<QCheckBox>(QStringLiteral("allLibs_item")))
            all->setChecked(prefs->GetPref(kAllLibsPref).toInt() != 0);
        const bool up = prefs->GetPref(kDirectionPref).toInt() != 0;
        if (auto* b = control<QRadioButton>(up ? QStringLiteral("pc2console_item") : QStringLiteral("console2pc_item")))
            b->setChecked(true);
    } else if (fast) {
        // Without preferences the fast choice is cleared, and since "allowed" stays false the box
        // ends up disabled too.
        fast->setChecked(false);
    }
    quint32 code = kNoService;
    if (IClientServices* cs = model->MAPI_cs())
        if (IUnknown* answer = cs->QueryAddOns(&kHostServiceIid)) {
            if (static_cast<IHostService*>(answer)->ServiceCode(&code) != S_OK)
                code = kNoService;
            answer->Release();
        }
    // Enabling needs both the preference and a service code. The check mark is left as loaded, so
    // a disabled box keeps the stored choice and Execute writes it back unchanged.
    if (fast)
        fast->setEnabled(allowed && code != kNoService);
    return S_OK;
}

QString AskUser2Sync::failureReason(long result, long returned)
{
    // The specific codes come first, so -664 gives the password text even when the call itself
    // returned -664. Otherwise equality means that the code came from the call's return value or
    // matches it.
    if (result == -666 || result == -665)
        return tr("Console is busy. Please try again later.");
    if (result == -664)
        return tr("Admin Password is wrong. Please confirm it.");
    if (result == returned)
        return tr("Some data transfer was not complete.");
    return tr("Please ensure that your cables are connected.");
}

HRESULT AskUser2Sync::Execute()
{
    // Nested event loops below can destroy this object, so self is tested after them before any
    // member is touched.
    QPointer<AskUser2Sync> self(this);
    const auto end = [&self] {
        if (!self)
            return;
        QCoreApplication::sendPostedEvents(self);
        NS_Utilities::milisecondDelay(250);
        QCoreApplication::sendPostedEvents(self);
        // Deletion is deferred because Execute is still on the stack.
        self->deleteLater();
    };
    // Every path returns S_OK, even a refused or failed run; the outcome is told through the host
    // property and the message box.
    if (!NS_Utilities::mainThreadRunning() || !m_model)
        return end(), S_OK;
    bool all = true;
    bool upload = m_upload;
    if (m_selective == 0) {
        const int answer = s_runChoice ? s_runChoice(this) : exec();
        if (!self)
            return S_OK;
        // Read again because the selection may change while the choice is open. The dialog's
        // answer is then ignored and m_upload decides.
        if (m_selective == 0) {
            if (answer != QDialog::Accepted || m_direction->checkedId() < 0)
                return end(), S_OK;
            auto* libs = control<QCheckBox>(QStringLiteral("allLibs_item"));
            all = libs && libs->isChecked();
            upload = m_direction->checkedId() == 1;
        } else {
            upload = m_upload;
        }
    }
    if (m_progress)
        return end(), S_OK;
    QPointer<QWidget> host = hostMainWindow(m_model->MAPI_cs());
    m_progress = new QProgressDialog(QString(), tr("Stop"), 0, 100, host,
                                     Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_progress->setModal(true);
    m_result = E_FAIL;
    m_progress->setWindowTitle(tr("QARN V3 - %1Synchronization (%2)")
                                   .arg(m_selective ? tr("Partial ") : QString(),
                                        upload ? QStringLiteral("pc->console") : QStringLiteral("console->pc")));
    m_progress->setAutoReset(true);
    m_progress->setAutoClose(true);
    m_progress->setMinimumWidth(360);
    m_progress->setFixedHeight(m_progress->sizeHint().height());
    connect(m_progress, &QProgressDialog::canceled, this, &AskUser2Sync::stopSynchronization);
    // Losing the progress dialog, for example with its parent window, counts as a stop like the
    // button does.
    connect(m_progress, &QObject::destroyed, this, &AskUser2Sync::stopSynchronization);
    // Zero means that no result has been reported yet, so it must be set before the call starts.
    m_result = 0;
    if (IPrefsQuery* prefs = m_model->MAPI_prefs()) {
        const auto checked = [this](const char* name) {
            auto* b = control<QAbstractButton>(QLatin1String(name));
            return b && b->isChecked();
        };
        // Reached after the choice was accepted, so a cancelled dialog changes no preference. A
        // selective run stores the state of the controls, not m_upload.
        prefs->SetPref(kFastChosenPref, QVariant(checked("fastsync_item")));
        prefs->SetPref(kAllLibsPref, QVariant(checked("allLibs_item")));
        prefs->SetPref(kDirectionPref, QVariant(!checked("console2pc_item")));
    }
    IMemAPIxtnd* x = m_model->MAPI_xtnd(nullptr);
    const long r =
        x ? x->MAPI_synchronize(m_selective, upload, all ? 0 : kWithoutLibraries, this, &m_result, m_progress)
          : long(E_FAIL);
    // Delivers waiting events without letting clicks or keys in; they may also delete this object.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!self)
        return S_OK;
    long result;
    {
        QMutexLocker lock(&m_mutex);
        // A reported result or a stop outranks the return value. With m_result 0 and r 5 the
        // result is 5, and failureReason(5, 5) speaks of an incomplete transfer; with m_result 7
        // and r 5 it speaks of the cables.
        if (m_result == 0)
            m_result = r;
        result = m_result;
    }
    // The host's status bar says how it ended (a run shorter than the
    // progress dialog's delay shows nothing else); a failure also says so in
    // its box.
    const QString direction = upload ? tr("PC -> Console") : tr("Console -> PC");
    QString ended = tr("%1 finished").arg(direction);
    if (NS_Utilities::aborted(result))
        ended = tr("%1 stopped").arg(direction);
    else if (result != 0)
        ended = tr("%1 failed: %2").arg(direction, failureReason(result, r));
    if (host)
        host->window()->setProperty(kHostSyncEndProperty, ended);
    if (result != 0 && !NS_Utilities::aborted(result)) {
        QString code;
        m_model->MAPI_translateErrorCode(result, &code);
        NS_Utilities::userDialogs()->inform(
            nullptr, NS_Utilities::IUserDialogs_qarn3::Warning, m_progress ? m_progress->windowTitle() : windowTitle(),
            tr("Synchronization failed.\n\n%1\n[ %2 ]").arg(failureReason(result, r), code));
    }
    end();
    return S_OK;
}

void AskUser2Sync::stopSynchronization() { MPResult(nullptr, HRESULT(kCancelled)); }

HRESULT AskUser2Sync::MPResult(void*, HRESULT code)
{
    QMutexLocker lock(&m_mutex);
    m_result = code;
    return S_OK;
}

HRESULT AskUser2Sync::MPProgress(void*, int progress, int total, const unsigned short* text)
{
    QMutexLocker lock(&m_mutex);
    if (!m_progress)
        return S_OK;
    m_text =
        text ? QString::fromUtf16(reinterpret_cast<const char16_t*>(text), NS_Utilities::wideStrLen(text)) : QString();
    m_value = progress;
    m_total = total;
    // Only the first report of a burst posts an event. Three reports before the GUI runs give one
    // event, which shows the third one's values.
    if (m_burst++ == 0)
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(this, [](QObject* receiver) {
                                        if (auto* d = qobject_cast<AskUser2Sync*>(receiver))
                                            d->handle_MPProgress();
                                    }));
    return S_OK;
}

void AskUser2Sync::handle_MPProgress()
{
    if (!NS_Utilities::mainThreadRunning())
        return;
    QString text;
    int value, total;
    {
        QMutexLocker lock(&m_mutex);
        text = m_text;
        value = m_value;
        total = m_total;
        // Cleared under the same lock as the copy, so a report arriving afterwards posts a new
        // event and is not lost.
        m_burst = 0;
    }
    ++m_updates;
    QPointer<AskUser2Sync> self(this);
    // The lock is released by now: setValue on a modal progress dialog processes events, and a
    // stop handled there needs the mutex.
    if (m_progress && !m_progress->wasCanceled()) {
        m_progress->setLabelText(syncProgressSentence(text));
        if (self && m_progress) {
            // The maximum goes first. With the initial maximum of 100, a value of 100 out of 300
            // would otherwise count as complete and auto-reset would close the dialog.
            m_progress->setMaximum(total);
            m_progress->setValue(value);
        }
    }
}
