/*
 * Runs a modal preferences dialog over the live preferences of a model. The execute method fills
 * the widgets, shows the dialog and writes the values back when it was accepted; after that it
 * brings the console port and the model in line with the preferences, even after a cancel. One
 * table ties check boxes to preference keys for both directions, and m_shownPorts remembers the
 * port choices at opening so that only a changed choice goes to the settings store. The derived
 * class adds a button that stores the same values and saves them as defaults while the dialog
 * stays open. A model has to be attached before execute, which otherwise shows nothing.
 */
#include "addons/systemsetup/ss_system_setup.h"

#include "addons/systemsetup/ss_port_combo.h"
#include "addons/systemsetup/ss_stagebox_conv.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/midi_proxy.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "platform/transport/midi_port_accessor.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSettings>

namespace {

// The preference keys of the dialog.
enum PrefKey : int {
    kPrefPatchConfirm = 5,
    kPrefStoreConfirm = 6,
    kPrefRecallConfirm = 7,
    kPrefInputPort = 8,
    kPrefOutputPort = 9,
    kPrefWindowControl = 10,
    kPrefInputName = 11,
    kPrefOutputName = 12,
    kPrefStealConfirm = 13,
    kPrefFastSync = 14,
    kPrefLevelMeter = 22,
    kPrefSelChLink = 26,
    kPrefHostKept = 1025,
};

// The check boxes of the dialog and their keys, in the order they are stored.
struct TCheckPref {
    // Object name by which the form's widget is looked up. Reloading skips a name that has no
    // check box, while storePreferences writes 0 for it.
    const char* box;
    int key;
};
// A row added here is stored on OK at once, but it is shown at opening only if its key is also in
// kReloadedKeys or read in execute. Without that, the box's initial state would overwrite the
// preference.
const TCheckPref kCheckPrefs[] = {
    {"confirmation_patch", kPrefPatchConfirm},   {"confirmation_store", kPrefStoreConfirm},
    {"confirmation_recall", kPrefRecallConfirm}, {"confirmation_patch_steal", kPrefStealConfirm},
    {"sync_fast_mode", kPrefFastSync},           {"window_control_from_console", kPrefWindowControl},
    {"level_meter_mode", kPrefLevelMeter},       {"channelSel_link", kPrefSelChLink},
};
// Those that reloadPrefsFromMemAPI reads (execute reads 10 and 22).
const int kReloadedKeys[] = {kPrefPatchConfirm, kPrefStoreConfirm, kPrefRecallConfirm,
                             kPrefStealConfirm, kPrefFastSync,     kPrefSelChLink};

// Element and code index of the administrator password held as preferences.
constexpr short kAdminPasswordElement = 413;
// UserKeyGen reaches the same element with index 2, so element and index together pick the stored
// password.
constexpr int kCodeInPreferences = 1;

// The host's service whose answer enables fast synchronisation.
constexpr CFUUIDBytes kHostServiceIid =
    MakeUUIDBytes(0xA66A9A88, 0xF9E5, 0x4454, 0x89, 0x30, 0xCE, 0xB6, 0x78, 0x09, 0xD7, 0x5D);

// Both low bits must be set: 3 and 7 count as connected, 1 and 2 do not. The model is
// dereferenced, so it must not be null.
bool connected(IMemAPI* model) { return (model->MAPI_online() & 3) == 3; }

} // namespace

// Needs no model: only widgets and connections are set up here, and the values come later from
// execute.
SystemSetup::SystemSetup(QWidget* parent)
    : CCommandDialog_qarn3(parent, QStringLiteral(":/qarn/forms/ss_system_setup.tsv")),
      m_modelGroup(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("SystemSetup"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    // Indexed by the button ids, so the order must follow the enum. The id is also the number kept
    // as kPrefConsoleModel and compared with MAPI_consoleModel: choosing model_type_48 stores 1.
    const char* const models[] = {"model_type_32", "model_type_48", "model_type_48ES"};
    for (int id = kModel32; id <= kModel48ES; ++id)
        if (auto* b = control<QRadioButton>(QLatin1String(models[id])))
            m_modelGroup->addButton(b, id);
    m_modelGroup->setExclusive(true);
    if (auto* b = control<QPushButton>(QStringLiteral("buttonSBDataConv")))
        connect(b, &QPushButton::clicked, this, &SystemSetup::doStageBoxConversion);
    // OK and Cancel only end exec() with a result; the storing itself happens in execute after
    // exec() has returned.
    if (auto* b = control<QPushButton>(QStringLiteral("buttonOk")))
        connect(b, &QPushButton::clicked, this, &QDialog::accept);
    if (auto* b = control<QPushButton>(QStringLiteral("buttonCancel")))
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    setTabOrder({QStringLiteral("combobox_inp_item"), QStringLiteral("combobox_iout_tem"),
                 QStringLiteral("model_type_32"), QStringLiteral("model_type_48"), QStringLiteral("model_type_48ES"),
                 QStringLiteral("buttonSBDataConv"), QStringLiteral("channelSel_link"),
                 QStringLiteral("sync_fast_mode"), QStringLiteral("window_control_from_console"),
                 QStringLiteral("level_meter_mode"), QStringLiteral("confirmation_store"),
                 QStringLiteral("confirmation_recall"), QStringLiteral("confirmation_patch"),
                 QStringLiteral("confirmation_patch_steal"), QStringLiteral("txt_password"),
                 QStringLiteral("buttonSetDefault"), QStringLiteral("buttonOk"), QStringLiteral("buttonCancel")});
    setMinimumSize(395, 460);
    // Width and height are compared separately: a hint of 420 by 400 gives 420 by 460.
    resize(minimumSize().expandedTo(minimumSizeHint()));
    languageChange();
}

SystemSetup::~SystemSetup() = default;

void SystemSetup::setMemAPI(IMemAPI* api)
{
    // A null first call leaves the place open, so a later call can still supply the model.
    if (!m_model)
        m_model = api;
}

QValidator* SystemSetup::makePasswordValidator(QObject* parent)
{
    // Letters, digits, the space and every printable ASCII punctuation
    // character but { | } ~.
    static const QRegularExpression pattern(QStringLiteral("[A-Za-z0-9 !\"#$%&'()*+,\\-./:;<=>?@\\[\\\\\\]^_`]*"));
    // The validator matches the whole text without anchors in the pattern, and the star also
    // accepts an empty text, so the password can be cleared. The pattern sets no limit on the
    // length.
    return new QRegularExpressionValidator(pattern, parent);
}

// While the dialog is open, a call replaces what the user has changed in these widgets but not yet
// stored. Without preferences the password and the model selection are still refreshed.
void SystemSetup::reloadPrefsFromMemAPI(int)
{
    // A reload in the middle of storePreferences would set boxes that are still to be read back to
    // their old values.
    if (storing || !m_model)
        return;
    IPrefsQuery* prefs = m_model->MAPI_prefs();
    if (prefs) {
        for (const TCheckPref& c : kCheckPrefs)
            if (std::find(std::begin(kReloadedKeys), std::end(kReloadedKeys), c.key) != std::end(kReloadedKeys))
                if (auto* box = control<QCheckBox>(QLatin1String(c.box)))
                    box->setChecked(prefs->GetPref(c.key).toInt() != 0);
    }
    IMemAPIxtnd* x = m_model->MAPI_xtnd(nullptr);
    if (!x)
        return;
    if (auto* password = control<QLineEdit>(QStringLiteral("txt_password")))
        password->setText(x->MAPI_getCodeString(kAdminPasswordElement, kCodeInPreferences, nullptr));
    // The model decides and the preference follows: with 0 in the preference and 2 in the model,
    // the preference becomes 2 and the third button is checked. A number without a button leaves
    // the selection as it is.
    const int model = x->MAPI_consoleModel(nullptr);
    // The selection shows the model that the console memory holds.
    if (prefs && prefs->GetPref(kPrefConsoleModel).toInt() != model)
        prefs->SetPref(kPrefConsoleModel, model);
    if (QAbstractButton* b = m_modelGroup->button(model))
        b->setChecked(true);
}

void SystemSetup::execute()
{
    // exec() runs its own event loop, in which the dialog can be destroyed, for example with its
    // parent. The guard is null then, and no member may be touched afterwards.
    QPointer<SystemSetup> self(this);
    TMIDIPortList inputs {0, nullptr}, outputs {0, nullptr};
    // When this test fails, no dialog appears and the object is only scheduled for deletion.
    if (m_model && NS_Utilities::mainThreadRunning()) {
        TMIDIProxyInOut_qarn3* proxy = m_model->MAPI_ioProxy(0);
        // The cast gives null for a null proxy too. The port lists then stay empty, and the combos
        // are filled from the identifiers and names alone.
        auto* accessor = dynamic_cast<IMIDIPortAccessor_qarn3*>(proxy);
        IPrefsQuery* prefs = m_model->MAPI_prefs();
        if (prefs) {
            reloadPrefsFromMemAPI(0);
            control<QCheckBox>(QStringLiteral("window_control_from_console"))
                ->setChecked(prefs->GetPref(kPrefWindowControl).toInt() != 0);
            control<QCheckBox>(QStringLiteral("level_meter_mode"))
                ->setChecked(prefs->GetPref(kPrefLevelMeter).toInt() != 0);
        }
        // The model, the stage box conversion and the link change offline only.
        const bool online = connected(m_model);
        control(QStringLiteral("model_type_group"))->setEnabled(!online);
        control(QStringLiteral("channelSel_group"))->setEnabled(!online);
        bool fastSync = false;
        if (IClientServices* cs = m_model->MAPI_cs()) {
            // Only the presence of the service counts, so the reference obtained is given back at
            // once and the pointer is not used again.
            if (IUnknown* service = cs->QueryAddOns(&kHostServiceIid)) {
                service->Release();
                fastSync = true;
            }
        }
        // The box is disabled but not cleared: storePreferences still writes its state, so the
        // preference survives an OK in a host without the service.
        control(QStringLiteral("sync_fast_mode"))->setEnabled(fastSync);
        if (accessor) {
            TMIDITransport_qarn3::MIDIPorts(accessor, false, &inputs);
            TMIDITransport_qarn3::MIDIPorts(accessor, true, &outputs);
        }
        // What the proxy reports comes first, and the preference fills in only for a side that is
        // null. The sides are independent: with an input identity but no output identity, only the
        // output is taken from the preferences.
        QUuid inId = proxy ? proxy->portIdentity(0) : QUuid();
        QUuid outId = proxy ? proxy->portIdentity(1) : QUuid();
        QString inName, outName;
        if (prefs) {
            if (inId.isNull())
                inId = prefs->GetMIDIPortId(false);
            if (outId.isNull())
                outId = prefs->GetMIDIPortId(true);
            inName = prefs->GetPref(kPrefInputName).toString();
            outName = prefs->GetPref(kPrefOutputName).toString();
        }
        NS_PortCombo::fill(control<QComboBox>(QStringLiteral("combobox_inp_item")), inputs,
                           QLatin1String(NS_PortCombo::kInputMarker), inId, inName);
        NS_PortCombo::fill(control<QComboBox>(QStringLiteral("combobox_iout_tem")), outputs,
                           QLatin1String(NS_PortCombo::kOutputMarker), outId, outName);
        // Read back from the combos instead of copied from inId and outId, because portsChanged
        // compares combo choices. If filling selects another entry than the one asked for, that
        // does not count as a change by the user.
        m_shownPorts[0] = NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_inp_item"))).id;
        m_shownPorts[1] = NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_iout_tem"))).id;
        auto* password = control<QLineEdit>(QStringLiteral("txt_password"));
        QPointer<QValidator> validator = makePasswordValidator(this);
        password->setValidator(validator);
        // Has to be taken before exec(). With preferences present, reloadPrefsFromMemAPI has just
        // set this box, so it still shows the stored state.
        const bool wasLinked = control<QCheckBox>(QStringLiteral("channelSel_link"))->isChecked();

        const int result = exec();
        if (self && result == QDialog::Accepted) {
            storing = true; // stays set: the dialog does not read again
            const bool choseNewPorts = portsChanged();
            storePreferences(prefs);
            // Must follow storePreferences, because the ports are saved out of the preferences
            // object, which has to hold the new ones. OK with unchanged ports leaves the settings
            // store alone.
            if (choseNewPorts)
                keepChosenPorts(prefs);
        }
        // This part also runs after Cancel. Values stored earlier with the "Set Default" button
        // are therefore applied even if the dialog is then cancelled.
        if (self) {
            password->setValidator(nullptr);
            delete validator;
            if (prefs && proxy) {
                // Input first, then output, the same order as in portIdentity and m_shownPorts.
                const QUuid ids[2] = {prefs->GetMIDIPortId(false), prefs->GetMIDIPortId(true)};
                proxy->selectPorts(ids, 0);
                m_model->MAPI_associate(proxy, prefs, 0, m_model->MAPI_cs());
            }
            IMemAPIxtnd* x = m_model->MAPI_xtnd(nullptr);
            if (x && prefs) {
                x->MAPI_enableMeters(prefs->GetPref(kPrefLevelMeter).toInt() != 0);
                const int model = prefs->GetPref(kPrefConsoleModel).toInt();
                // Opening the dialog made both numbers equal where the extended interface was
                // there, so a difference means that one of them has been changed since.
                if (x->MAPI_consoleModel(nullptr) != model)
                    x->MAPI_setConsoleModel(model);
                // The same value again, so that the model announces the change.
                if (x->MAPI_selChLink(nullptr) != wasLinked)
                    x->MAPI_setSelChLink(x->MAPI_selChLink(nullptr));
            }
        }
    }
    freeMIDIPortList(&inputs);
    freeMIDIPortList(&outputs);
    // Deletion waits for the event loop, so the calls still on the stack can finish. One dialog
    // object serves one execute.
    if (self)
        deleteLater();
}

// Both callers, execute and performSetDefault, set the storing flag first. Every value is written,
// whether it was changed or not.
void SystemSetup::storePreferences(IPrefsQuery* prefs)
{
    if (!prefs)
        return;
    for (const TCheckPref& c : kCheckPrefs) {
        auto* box = control<QCheckBox>(QLatin1String(c.box));
        prefs->SetPref(c.key, box && box->isChecked() ? 1 : 0);
    }
    // The id is -1 when no button is checked; the stored console model is then kept.
    if (m_modelGroup->checkedId() >= 0)
        prefs->SetPref(kPrefConsoleModel, m_modelGroup->checkedId());
    const NS_PortCombo::TChoice in = NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_inp_item")));
    // The identifier is stored as text with the name beside it, since the next opening passes both
    // to NS_PortCombo::fill.
    prefs->SetPref(kPrefInputPort, in.id.toString());
    prefs->SetPref(kPrefInputName, in.name);
    const NS_PortCombo::TChoice out = NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_iout_tem")));
    prefs->SetPref(kPrefOutputPort, out.id.toString());
    prefs->SetPref(kPrefOutputName, out.name);
    // A refused password leaves the stored one as it was; the user is told.
    if (IMemAPIxtnd* x = m_model ? m_model->MAPI_xtnd(nullptr) : nullptr)
        if (x->MAPI_setCodeString(kAdminPasswordElement, control<QLineEdit>(QStringLiteral("txt_password"))->text(),
                                  kCodeInPreferences) < 0)
            NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("System Setup"),
                                                tr(kPasswordRefused));
}

// Only identifiers are compared, so a port that has merely a new name counts as unchanged.
bool SystemSetup::portsChanged() const
{
    return NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_inp_item"))).id != m_shownPorts[0] ||
           NS_PortCombo::choice(control<QComboBox>(QStringLiteral("combobox_iout_tem"))).id != m_shownPorts[1];
}

void SystemSetup::keepChosenPorts(IPrefsQuery* prefs)
{
    if (!prefs)
        return;
    // The same organisation and product as in performSetDefault, so both write to one place.
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kPrefsSettingsOrganisation),
                       QLatin1String(kPrefsSettingsProduct));
    // Any result but 0 is a failure. It only leads to the message: the live preferences keep the
    // new ports.
    if (prefs->SavePortsToSettings(settings) != 0)
        NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("System Setup"),
                                            tr(kPortsNotKept));
}

void SystemSetup::doStageBoxConversion()
{
    IMemAPIxtnd* x = m_model ? m_model->MAPI_xtnd(nullptr) : nullptr;
    if (!x)
        return;
    // If the dialog is gone after exec(), this parent may have been destroyed with it, so the
    // method returns without touching a member.
    QPointer<StageBoxDataConv> dialog = new StageBoxDataConv(this, windowFlags());
    NS_Utilities::changeFontPointSize(dialog);
    const int result = dialog->exec();
    if (!dialog)
        return;
    // The choice has to be read before the dialog is deleted.
    const int conversion = dialog->selectedConversion();
    delete dialog;
    bool toOrFromES = false;
    if (result != QDialog::Accepted || !StageBoxDataConv::conversionFlag(conversion, &toOrFromES))
        return;
    // Only S_OK passes as success; another success code such as S_FALSE would also bring up the
    // warning.
    if (x->MAPI_convertStageBoxData(toOrFromES) != S_OK)
        NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning,
                                            tr("Stage Box Data Conversion"),
                                            tr("The stage box data was not converted.\n\nThe conversion is made "
                                               "offline, on scene data that the editor holds."));
}

void SystemSetup::languageChange() { setWindowTitle(tr("System Setup")); }

// ---------------------------------------------------------------------------

SystemSetupIEditorExtensions::SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent)
    : SystemSetup(parent), m_services(services)
{
}

HRESULT SystemSetupIEditorExtensions::Attach(IMemAPI* api)
{
    if (!api)
        return S_OK;
    setMemAPI(api);
    // The unique connection keeps a second Attach from making one click save twice.
    if (auto* b = control<QPushButton>(QStringLiteral("buttonSetDefault")))
        connect(b, &QPushButton::clicked, this, &SystemSetupIEditorExtensions::performSetDefault, Qt::UniqueConnection);
    // Uses m_model and not the argument, because setMemAPI may have kept an earlier model.
    IPrefsQuery* prefs = m_model->MAPI_prefs();
    if (m_services && prefs) {
        // Comes before the identifiers are read, so that the ports selected are those the
        // preferences hold after the update.
        m_services->UpdatePortInformation();
        if (TMIDIProxyInOut_qarn3* proxy = m_model->MAPI_ioProxy(0)) {
            const QUuid ids[2] = {prefs->GetMIDIPortId(false), prefs->GetMIDIPortId(true)};
            proxy->selectPorts(ids, 0);
        }
    }
    return S_OK;
}

void SystemSetupIEditorExtensions::performSetDefault()
{
    // The failure text is the starting value and is replaced only after a save that returned 0, so
    // missing preferences are reported as a failure too.
    QString message = QLatin1String(kDefaultsFailed);
    IPrefsQuery* prefs = m_model ? m_model->MAPI_prefs() : nullptr;
    if (prefs) {
        // Read before storing and put back before saving, so the saved defaults carry the value
        // from before the click.
        const QVariant kept = prefs->GetPref(kPrefHostKept);
        storing = true;
        storePreferences(prefs);
        prefs->SetPref(kPrefHostKept, kept);
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QLatin1String(kPrefsSettingsOrganisation),
                           QLatin1String(kPrefsSettingsProduct));
        const int saved = prefs->SaveToSettings(settings);
        // Cleared again, unlike in execute, because the dialog stays open and must still be able
        // to reload.
        storing = false;
        if (saved == 0)
            message = QLatin1String(kDefaultsSaved);
    }
    NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Information, QStringLiteral("QARN V3"),
                                        message);
}
