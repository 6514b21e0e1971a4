/*
 * Runs the file commands after a short delay and fills the menu of layers. A helper takes the
 * model lock when constructed and starts a timer; performAction gives the lock back, runs the
 * document's command, reports a failure and deletes the helper. m_locked doubles as the mark that
 * the command is still to run, so the lock is released once and the command runs at most once.
 */
#include "addons/saveload/sl_session_commands.h"

#include <QMenu>
#include <QWidget>

#include "platform/memapi/imemapi.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_docu_save_load.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_layers.h"
#include "utilities/utl_user_dialogs.h"

namespace {
const QString kViewMenu = QStringLiteral("&View");
} // namespace

NS_Utilities::TDocuSaveLoad_qarn3* sessionDocument(IMemAPI* model)
{
    return model ? dynamic_cast<NS_Utilities::TDocuSaveLoad_qarn3*>(model->MAPI_qself()) : nullptr;
}

SaveLoadHelper::SaveLoadHelper(IMemAPI* model, IClientServices* services, QWidget* parent, int command)
    : m_model(model), m_services(services), m_parent(parent), m_command(command)
{
    // Without a model or a running main thread no lock is taken and no timer started. m_locked
    // stays false, so performAction and the destructor do nothing.
    if (!m_model || !NS_Utilities::mainThreadRunning()) {
        deleteLater();
        return;
    }
    m_model->MAPI_lock(true);
    m_locked = true;
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SaveLoadHelper::performAction);
    m_timer.start(kSessionCommandDelayMs);
}

SaveLoadHelper::~SaveLoadHelper() { unlock(); }

void SaveLoadHelper::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    m_model->MAPI_lock(false);
}

void SaveLoadHelper::warn(const QString& text) const
{
    NS_Utilities::userDialogs()->inform(m_parent.data(), NS_Utilities::IUserDialogs_qarn3::Warning, QString(), text);
}

void SaveLoadHelper::performAction()
{
    // A second run (the timer and a direct call) finds nothing to do.
    if (!m_locked)
        return;
    NS_Utilities::TDocuSaveLoad_qarn3* doc = sessionDocument(m_model);
    // Unlocks before the document shows any dialog. It also clears m_locked, so a second call
    // during the command returns at the top.
    unlock();
    QWidget* parent = m_parent.data();
    IPrefsQuery* prefs = m_model->MAPI_prefs();
    if (doc && prefs)
        doc->DSL_setWorkingDirectry(prefs->GetPref(kPrefDocumentDirectory).toString());

    // Starts as a failure, so a missing document or an unknown command number ends in the "Action
    // failed!" box.
    long code = kResultFail;
    if (doc) {
        switch (m_command) {
        case kSessionNew:
            doc->DSL_newDocument();
            code = 0;
            break;
        case kSessionOpen:
            code = doc->DSL_load(parent, 0);
            // The window list read with the document comes back, whatever
            // the load gave: a load that failed once it had closed the
            // windows brings back those it closed (the services keep them
            // as the saved windows), and one refused before leaves them open.
            if (m_services)
                m_services->ReopenSavedEditors(true);
            if (code != 0 && !NS_Utilities::aborted(code)) {
                QString text;
                m_model->MAPI_translateErrorCode(code, &text);
                warn(QStringLiteral("Load operation not complete due to an error.\n\n%1").arg(text));
                // The load has had its own box; clearing the code keeps the general one below from
                // following it.
                code = 0;
            }
            break;
        case kSessionSave:
            code = doc->DSL_save(parent, 0);
            break;
        case kSessionSaveAs:
            code = doc->DSL_saveAs(parent, 0);
            break;
        default:
            break;
        }
    }
    // Stored whatever the outcome, so the next command starts from the directory the document now
    // has.
    if (doc && prefs)
        prefs->SetPref(kPrefDocumentDirectory, doc->DSL_getWorkingDirectry());
    if (code != 0 && !NS_Utilities::aborted(code))
        warn(QStringLiteral("Action failed!\n\n[error:%1]").arg(qint32(code)));
    deleteLater();
}

void SaveLoadQObject::layerMenuAboutToShow()
{
    QMenu* menu = nullptr;
    if (!m_services || m_services->GetMenu(kViewMenu, &menu) != S_OK || !menu)
        return;
    // Cleared before the active window is looked at, so a window without layers, or none at all,
    // leaves an empty menu and not the previous window's layers.
    menu->clear();
    QWidget* active = nullptr;
    if (m_services->GetActiveEditor(&active) != S_OK || !active)
        return;
    auto* layer = dynamic_cast<layerBase_qarn3*>(active);
    QWidget* handlerOwner = layer ? layer->layerMenuWidget() : nullptr;
    if (CLayerHandler* handler = handlerOwner ? handlerOwner->findChild<CLayerHandler*>() : nullptr)
        handler->populateLayerMenu(menu, layer);
}
