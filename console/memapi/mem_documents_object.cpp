// The memory interface's document object as the editor document: the editor
// file ".WSE", the console file ".QAR" and the host document stream.

#include <QApplication>
#include <QElapsedTimer>
#include <QIODevice>
#include <QMdiArea>
#include <QMutexLocker>
#include <QPointer>
#include <QProgressDialog>
#include <QThread>

#include <functional>
#include <memory>

#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_qobject.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/host_interfaces.h"
#include "platform/sdk/prefs_query.h"
#include "platform/appserver/app_server.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

namespace {

// Least time between two updates of the loading dialog.
constexpr qint64 kProgressRepaintMs = 40;

// False without an application object as well, so a run without one takes the paths that skip the
// dialog and the editor windows.
bool OnGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// The cast fails for a plain QCoreApplication, under which no widget may be created.
bool HaveWidgets() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// Tells the host's main window which file the session is (empty: none), on
// the GUI thread.
void announceSessionFile(IClientServices* cs, const QString& path)
{
    QWidget* workspace = nullptr;
    if (!HaveWidgets() || !cs || cs->GetMainWindow(&workspace) != S_OK || !workspace)
        return;
    // From another thread the call is queued, and the window may be gone when it runs, hence the
    // QPointer. With workspace as the context object, Qt also drops the call if that widget dies
    // first.
    QPointer<QWidget> top(workspace->window());
    QMetaObject::invokeMethod(workspace, [top, path] {
        if (top)
            top->setProperty(kHostSessionFileProperty, path);
    });
}

} // namespace

void PellorIMemAPIQObject::linkInitDocument()
{
    if (!extensions.isEmpty())
        return;
    DSL_registerExtension(QStringLiteral(".WSE"), QStringLiteral("Editor File"));
    DSL_registerExtension(QStringLiteral(".QAR"), QStringLiteral("Console File"));
}

QString PellorIMemAPIQObject::DSL_applicationName() const { return QStringLiteral("QARN V3 Editor"); }

const char* PellorIMemAPIQObject::DSL_applicationKey() const { return "QARN V3 Editor"; }

// Clearing the flag leaves m_untouched as it is; a change ends that state, and saving or resetting
// does not bring it back.
void PellorIMemAPIQObject::DSL_setDocumentDirty(bool modified)
{
    TDocuSaveLoad_qarn3::DSL_setDocumentDirty(modified);
    m_modified = modified;
    if (modified)
        m_untouched = false;
}

void PellorIMemAPIQObject::linkResetDocument()
{
    DSL_setDocumentDirty(false);
    named = false;
    documentName.clear();
    if (PellorIMemAPI* model = owner())
        announceSessionFile(model->MAPI_cs(), QString());
}

// A document that has just received its path counts as equal to its file, so the dirty flag goes
// down together with the naming.
void PellorIMemAPIQObject::DSL_setDocumentName(const QString& path)
{
    documentName = path;
    named = true;
    DSL_setDocumentDirty(false);
    if (PellorIMemAPI* model = owner())
        announceSessionFile(model->MAPI_cs(), path);
}

// Returns 0 when the caller may go on and kResultCancelled when the current document must stay. A
// nonzero setting marks that library kind as modified. With settings 0 and 8 raised the question
// ends in "(Scene/GEQ)", in table order; with none raised nothing is asked.
long PellorIMemAPIQObject::linkLibraryQuestion(QWidget* parent)
{
    PellorIMemAPI* model = owner();
    if (!model)
        return kResultCancelled;
    static const struct {
        int key;
        const char* name;
    } kKinds[] = {{0, "Scene"},  {7, "Dynamics"}, {5, "Input EQ"},      {6, "Output EQ"},
                  {9, "Effect"}, {8, "GEQ"},      {3, "Input Channel"}, {4, "Output Channel"}};
    QStringList names;
    for (const auto& k : kKinds)
        if (model->MAPI_intSetting(k.key, nullptr) != 0)
            names << QString::fromLatin1(k.name);
    if (names.isEmpty())
        return 0;
    if (!NS_Utilities::cancelPopupWidgets())
        return kResultCancelled;
    if (!parent)
        parent = model->MAPI_workspace(nullptr);
    const QString text = QStringLiteral("Library file has been modified. Close %1 anyway?\n\n(%2)")
                             .arg(QStringLiteral("QARN V3 Editor"), names.join(QLatin1Char('/')));
    int answer = NS_Utilities::userDialogs()->askButtons(parent, NS_Utilities::IUserDialogs_qarn3::Question,
                                                         QStringLiteral("QARN V3 Editor"), text,
                                                         {QStringLiteral("&Yes"), QStringLiteral("&No")}, 0, 1);
    // Answers are button indexes: 0 is Yes, and any other result counts as a refusal with the
    // marks left standing.
    if (answer != 0)
        return kResultCancelled;
    // The user has given these changes up, so the marks are cleared; otherwise the next load would
    // ask about them again.
    for (const auto& k : kKinds)
        model->MAPI_setIntSetting(k.key, 0);
    return 0;
}

// The library question comes before the base class starts, so a No leaves everything unchanged.
// DSL_beginLoad may raise m_loadingEditorFile during the base call; it is lowered here whatever
// the result.
long PellorIMemAPIQObject::DSL_load(QWidget* parent, int kind)
{
    if (!owner())
        return kResultCancelled;
    if (long r = linkLibraryQuestion(parent))
        return r;
    const long r = TDocuSaveLoad_qarn3::DSL_load(parent, kind);
    m_loadingEditorFile = false;
    return r;
}

void PellorIMemAPIQObject::DSL_newDocument()
{
    PellorIMemAPI* model = owner();
    if (!model || linkLibraryQuestion(nullptr) != 0)
        return;
    model->MAPI_setIgnoreIntermediateChanges(true);
    DSL_discardCurrentDocument(nullptr, 0);
    // A document that is still dirty after the discard step was not given up, so its model must
    // not be rebuilt.
    if (!DSL_documentDirty())
        DSL_beginLoad(kDocNew);
    model->MAPI_setIgnoreIntermediateChanges(false);
}

long PellorIMemAPIQObject::DSL_saveDocument(QDataStream& stream, int kind)
{
    PellorIMemAPI* model = owner();
    if (!model || !model->linkState())
        return kResultFail;
    // Held until the return, so the saved data is one state of the model, with no change by
    // another holder of the mutex in between.
    QMutexLocker lock(&model->modelMutex());
    if (kind == kDocConsoleFile) {
        QByteArray image;
        long r = SaveConsoleData(&model->linkState()->link, &image);
        // The image is complete before the first byte is written, so a failed build leaves the
        // stream untouched. Raw writing matters: operator<< would put a length in front of the
        // array.
        if (r == 0)
            stream.writeRawData(image.constData(), int(image.size()));
        return r;
    }
    TMemApiDocumentHost host(model);
    return SaveEditorDocument(stream, kind, &model->linkState()->link, &host);
}

long PellorIMemAPIQObject::DSL_loadDocument(QDataStream& stream, int kind)
{
    PellorIMemAPI* model = owner();
    if (!model || !model->linkState())
        return kResultFail;
    std::unique_ptr<QProgressDialog> dialog;
    std::function<void(const QString&, int, int)> progress;
    if (OnGuiThread() && HaveWidgets()) {
        dialog = std::make_unique<QProgressDialog>(QString(), QString(), 0, 100, model->MAPI_workspace(nullptr));
        dialog->setWindowTitle(QStringLiteral("QARN V3"));
        dialog->setWindowModality(Qt::ApplicationModal);
        // The progress callback returns nothing, so a cancel press could not reach the loader.
        dialog->setCancelButton(nullptr);
        dialog->setMinimumWidth(288);
        dialog->setFixedSize(dialog->sizeHint());
        QProgressDialog* d = dialog.get();
        // The dialog follows the records at a pace a person can read: laying
        // out its label for every one of thousands of records would take longer
        // than loading them.
        auto shown = std::make_shared<QElapsedTimer>();
        progress = [d, shown](const QString& label, int done, int total) {
            // The first report has no running timer and is shown. After that, record 300 of 1000
            // arriving 25 ms after the last update is skipped, while 1000 of 1000 always passes,
            // so the bar reaches its end.
            if (shown->isValid() && shown->elapsed() < kProgressRepaintMs && done < total)
                return;
            shown->start();
            d->setMaximum(total);
            d->setLabelText(label);
            d->setValue(done < total ? done : total);
        };
    }
    long r;
    {
        // This scope releases the model mutex before the dialog is finished below.
        QMutexLocker lock(&model->modelMutex());
        if (kind == kDocConsoleFile) {
            QIODevice* device = stream.device();
            r = LoadConsoleData(&model->linkState()->link, device ? device->readAll() : QByteArray(), progress,
                                &m_refusal);
        } else {
            TMemApiDocumentHost host(model);
            r = LoadEditorDocument(stream, kind, &model->linkState()->link, &host, progress, &m_refusal);
        }
    }
    if (dialog) {
        dialog->setValue(dialog->maximum());
        // Ownership passes to the event loop, which deletes the dialog once control is back there.
        dialog.release()->deleteLater();
    }
    return r;
}

long PellorIMemAPIQObject::DSL_loadTest(QDataStream& stream, int kind)
{
    // Drops the reason of an earlier attempt, which DSL_loadRefusal would otherwise join to the
    // new code.
    m_refusal.clear();
    PellorIMemAPI* model = owner();
    // Without a model the test still covers what can be judged from the stream alone.
    if (!model || !model->linkState())
        return TestDocument(stream, kind, nullptr, nullptr, &m_refusal);
    QMutexLocker lock(&model->modelMutex());
    TMemApiDocumentHost host(model);
    return TestDocument(stream, kind, &model->linkState()->link, &host, &m_refusal);
}

QString PellorIMemAPIQObject::DSL_loadRefusal(long code) const { return DocumentRefusalText(code, m_refusal); }

// Prepares an empty model for the load that follows, or the final state of a new document. The
// order matters: editors are closed and the synchronisation joined before the lock, and editors
// reopen after it is released.
void PellorIMemAPIQObject::DSL_beginLoad(int kind)
{
    PellorIMemAPI* model = owner();
    if (!model)
        return;
    CAppServer_qarn3::PrepareForBusyAction();
    m_loadingEditorFile = kind == kDocEditorFile;
    IClientServices* cs = model->MAPI_cs();
    if (OnGuiThread() && cs)
        cs->CloseEditor(nullptr);
    // A running synchronisation uses the model that is about to be rebuilt:
    // it is stopped and its thread joined before the model lock is taken (the
    // thread may be waiting for that lock, so joining it under the lock would
    // never end).
    if (TLinkState* link = model->linkState())
        link->sync.StopAndJoin();
    model->MAPI_lock(true);
    model->rebuildModel(true);
    if (kind == kDocConsoleFile || kind == kDocNew) {
        if (kind == kDocNew)
            setUntouched(true);
        // Loading a console file involves no IEditorDocumentHost, and a new document has no file,
        // so the console model is taken from the preference.
        if (IPrefsQuery* prefs = model->MAPI_prefs())
            model->MAPI_setConsoleModel(prefs->GetPref(kPrefConsoleModel).toInt());
    }
    // Placed after the rebuild, this also drops a dirty mark raised by the rebuild itself.
    TDocuSaveLoad_qarn3::DSL_setDocumentDirty(false);
    m_modified = false;
    named = false;
    documentName.clear();
    announceSessionFile(cs, QString());
    model->MAPI_lock(false);
    // An editor file is left out because it carries its own window list.
    if ((kind == kDocConsoleFile || kind == kDocNew) && cs)
        cs->ReopenSavedEditors(false);
}
