/*
 * Edits the permissions and texts of a user key in the model and then has the model save the key
 * file. Channel flags are cached in m_flags; a radio button picks the channel whose flags the
 * three flag buttons show, and a click on a flag goes to the model at once. Function permissions
 * and texts are written only by createKey, which checks the passwords, then calls writeToModel and
 * storeTexts and saves the file last. attachModel has to come first, since it loads the values and
 * selects the first channel. Closing the dialog does not take back channel flags that were already
 * written.
 */
#include "addons/systemsetup/ss_user_key_gen.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_user_dialogs.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

using namespace NS_UserKey;

namespace {

// The channel buttons in permission-channel order.
QStringList channelButtonNames()
{
    // The position in this list becomes the button id and the channel index of m_flags: inputs are
    // 0 to 47, stereo inputs 48 to 55, mixes 56 to 71, matrices 72 to 79, stereo and mono 80 to
    // 82, DCAs 83 to 90. So rbtn_mix_3 is 56 + 2 = 58. A name put in between would shift all
    // channels after it.
    QStringList names;
    for (int i = 1; i <= 48; ++i)
        names << QStringLiteral("rbtn_in_%1").arg(i);
    for (const char* s : {"1l", "1r", "2l", "2r", "3l", "3r", "4l", "4r"})
        names << QStringLiteral("rbtn_stin_%1").arg(QLatin1String(s));
    for (int i = 1; i <= 16; ++i)
        names << QStringLiteral("rbtn_mix_%1").arg(i);
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("rbtn_mtrx_%1").arg(i);
    names << QStringLiteral("rbtn_stereo_l") << QStringLiteral("rbtn_stereo_r") << QStringLiteral("rbtn_mono");
    for (int i = 1; i <= 8; ++i)
        names << QStringLiteral("rbtn_dca_%1").arg(i);
    return names;
}

// Indexed by flag number in flagButton, so the names must stay in the order of the kFlag
// constants.
const char* const kFlagButtons[kFlags] = {"btn_ha", "btn_processing", "btn_fader_on"};

// Texts of the key: user name, comment, and where the passwords go.
constexpr short kUserNameElement = 409; // kUK_UserName_Create, parameters 0-1
constexpr short kCommentElement = 412; // kUK_Comment_Create, parameters 0-7
constexpr short kAdminPasswordElement = 413; // kUK_Password_Admin
constexpr short kKeyPasswordElement = 415; // kUK_Password_Create
constexpr int kCodeInElement = 0;
constexpr int kCodeWithUserKeyFile = 2;

} // namespace

UserKeyGen::UserKeyGen(QWidget* parent)
    : CCommandDialog_qarn3(parent, QStringLiteral(":/qarn/forms/ss_user_key_gen.tsv")),
      m_channels(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("UserKeyGen"));
    QFont f(QStringLiteral("Arial"), 8);
    setFont(f);
    QPalette p = palette();
    // Background and text colours belong together: with only the background fixed, a dark desktop
    // palette would put light text on this light colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        p.setColor(role, QColor(236, 233, 216));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
        p.setColor(role, Qt::black);
    setPalette(p);

    // Maps each button to its row in kFunctionPermissions, the number that functionAddress takes.
    // A button that the form lacks is left out of both loading and writing.
    for (int row = 0; row < kFunctionPermissionCount; ++row)
        if (auto* b = control<QPushButton>(QLatin1String(kFunctionPermissions[row].button)))
            functionButtons.insert(b, row);
    const QStringList channels = channelButtonNames();
    // The id is the list position, so a missing button leaves a gap and does not move the channels
    // after it.
    for (int id = 0; id < channels.size(); ++id)
        if (auto* b = control<QRadioButton>(channels[id]))
            m_channels->addButton(b, id);
    m_channels->setExclusive(true);
    // idClicked also comes when the channel already selected is clicked again, which lets
    // set_by_one_click toggle the same channel repeatedly.
    connect(m_channels, &QButtonGroup::idClicked, this, &UserKeyGen::handle_chChanged);
    // clicked is emitted for user actions and not for setChecked, so showing a channel's flags
    // does not write them back to the model.
    connect(flagButton(kFlagHA), &QPushButton::clicked, this, &UserKeyGen::handle_ha_clicked);
    connect(flagButton(kFlagProcessing), &QPushButton::clicked, this, &UserKeyGen::handle_processing_clicked);
    connect(flagButton(kFlagFaderOn), &QPushButton::clicked, this, &UserKeyGen::handle_fad_on_clicked);
    connect(control<QPushButton>(QStringLiteral("btn_create")), &QPushButton::clicked, this, &UserKeyGen::createKey);
    connect(control<QPushButton>(QStringLiteral("btn_cancel")), &QPushButton::clicked, this, &QDialog::close);
    connect(control<QPushButton>(QStringLiteral("btn_set_all")), &QPushButton::clicked, this,
            &UserKeyGen::setAllClicked);
    connect(control<QPushButton>(QStringLiteral("btn_clear_all")), &QPushButton::clicked, this,
            &UserKeyGen::clearAllClicked);
    QStringList order = {QStringLiteral("txt_user_name"),      QStringLiteral("txt_comment"),
                         QStringLiteral("txt_password"),       QStringLiteral("txt_confirm_password"),
                         QStringLiteral("txt_admin_password"), QStringLiteral("btn_power_user"),
                         QStringLiteral("btn_set_all"),        QStringLiteral("btn_clear_all")};
    order << channels << QStringLiteral("btn_set_by_one_click") << QStringLiteral("btn_ha")
          << QStringLiteral("btn_processing") << QStringLiteral("btn_fader_on");
    // btn_power_user is left out here because it already has its place near the start of the
    // order.
    for (const TFunctionPermission& permission : kFunctionPermissions)
        if (QLatin1String(permission.button) != QLatin1String("btn_power_user"))
            order << QLatin1String(permission.button);
    order << QStringLiteral("btn_create") << QStringLiteral("btn_cancel");
    setTabOrder(order);
    setMinimumSize(1000, 650);
    resize(minimumSize().expandedTo(minimumSizeHint()));
    languageChange();
}

UserKeyGen::~UserKeyGen() = default;

QPushButton* UserKeyGen::flagButton(int f) const { return control<QPushButton>(QLatin1String(kFlagButtons[f])); }

QLineEdit* UserKeyGen::text(const char* name) const { return control<QLineEdit>(QLatin1String(name)); }

int UserKeyGen::flag(int index, int f) const
{
    // Answers from the cache and not from the model; an index out of range reads as a flag that is
    // off.
    if (index < 0 || index >= kPermissionChannels || f < 0 || f >= kFlags)
        return 0;
    return m_flags[f][index];
}

void UserKeyGen::attachModel(IMemAPI* api)
{
    // The first model that is not null stays; later calls change nothing and do not load again.
    if (m_model || !api)
        return;
    m_model = api;
    loadFromModel();
    if (QAbstractButton* first = m_channels->button(0))
        first->setChecked(true);
    // Called by hand, because checking the button in code does not emit idClicked.
    handle_chChanged(0);
}

void UserKeyGen::execute()
{
    QPointer<UserKeyGen> self(this);
    exec();
}

void UserKeyGen::loadFromModel()
{
    if (!m_model)
        return;
    // Every path from here reaches the matching MAPI_lock(false) at the end. A return added in
    // between would leave the model locked.
    m_model->MAPI_lock(true);
    readAllChannelFlags();
    loadTexts();
    for (auto it = functionButtons.cbegin(); it != functionButtons.cend(); ++it) {
        const TFunctionPermission& f = kFunctionPermissions[it.value()];
        const TMemNameTableRec_qarn3 a = functionAddress(m_model, it.value());
        // An address without a positive element is passed over; writeToModel makes the same test,
        // so such a button is never written either.
        if (a.element <= 0)
            continue;
        int value = 0;
        // A permission held per channel shows as on as soon as one channel has it, and the search
        // stops there. With the values 0, 0, 1 a plain permission is shown on, and writeToModel
        // then sets all three channels to 1.
        if (f.channel == kEveryChannel) {
            const int n = m_model->MAPI_channelCount(a.element, nullptr);
            for (int c = 0; c < n && value == 0; ++c)
                value = m_model->MAPI_getValue(a.element, a.parameter, short(c), 0, nullptr);
        } else {
            value = m_model->MAPI_getValue(a.element, a.parameter, f.channel, 0, nullptr);
        }
        // The power user parameter has its own on value; any other number shows as off, even one
        // that is not 0.
        it.key()->setChecked(isPowerUser(a) ? value == kPowerUserOn : value != 0);
    }
    m_model->MAPI_lock(false);
}

// Runs for each channel at loading and again when a channel is selected, which picks up values
// changed in the model meanwhile. The callers make sure that there is a model.
void UserKeyGen::readChannelFlags(int index)
{
    for (int f = 0; f < kFlags; ++f) {
        const TPermissionAddress a = permissionAddress(m_model, index, f);
        // A flag that has no address for this channel is cached as 0.
        m_flags[f][index] = a.element > 0 ? m_model->MAPI_getValue(a.element, a.parameter, a.channel, 0, nullptr) : 0;
    }
}

void UserKeyGen::readAllChannelFlags()
{
    if (!m_model)
        return;
    for (int i = 0; i < kPermissionChannels; ++i)
        readChannelFlags(i);
}

void UserKeyGen::loadTexts()
{
    IMemAPIxtnd* x = m_model ? m_model->MAPI_xtnd(nullptr) : nullptr;
    if (!x)
        return;
    text("txt_comment")->setText(x->MAPI_getStringParams(kCommentElement, 0, 7, 0, nullptr));
    text("txt_user_name")->setText(x->MAPI_getStringParams(kUserNameElement, 0, 1, 0, nullptr));
    // SystemSetup reads the same element with code index 1; this dialog uses index 2 for reading
    // and storing, so the two must not be mixed.
    text("txt_admin_password")->setText(x->MAPI_getCodeString(kAdminPasswordElement, kCodeWithUserKeyFile, nullptr));
    text("txt_password")->setText(x->MAPI_getCodeString(kKeyPasswordElement, kCodeInElement, nullptr));
    // Filled with the same text, so that a password left unchanged passes the comparison in
    // createKey.
    text("txt_confirm_password")->setText(text("txt_password")->text());
}

void UserKeyGen::handle_chChanged(int index)
{
    // An index without a row is dropped before currentChannel changes, so the channel shown before
    // stays current.
    const TPermissionRow* row = permissionRow(index);
    if (!row)
        return;
    currentChannel = index;
    QPushButton* ha = flagButton(kFlagHA);
    QPushButton* processing = flagButton(kFlagProcessing);
    // A row may lack this caption; the button then keeps its old text, and the address below
    // decides whether it is shown.
    if (row->caption[0])
        ha->setText(tr(row->caption[0]));
    processing->setText(tr(row->caption[1]));
    ha->setVisible(row->address[kFlagHA] != nullptr);
    flagButton(kFlagFaderOn)->setVisible(row->address[kFlagFaderOn] != nullptr);
    if (m_model)
        readChannelFlags(index);
    // Must come before set_by_one_click, which decides from the checked state of the buttons.
    showChannelFlags();
    set_by_one_click();
}

void UserKeyGen::showChannelFlags()
{
    for (int f = 0; f < kFlags; ++f)
        flagButton(f)->setChecked(m_flags[f][currentChannel] != 0);
}

// Sends all flags of the channel from the cache, even after a click on just one, so the cache must
// be up to date first.
void UserKeyGen::writeChannel(int index)
{
    if (!m_model)
        return;
    // The HA (or send) element first, then processing, then fader and on.
    for (int f = 0; f < kFlags; ++f) {
        const TPermissionAddress a = permissionAddress(m_model, index, f);
        if (a.element > 0)
            m_model->MAPI_setValue(a.element, a.parameter, a.channel, m_flags[f][index], 0, 1);
    }
}

void UserKeyGen::flagClicked(int f)
{
    // The button has already changed state when clicked arrives, so this is the new value.
    m_flags[f][currentChannel] = flagButton(f)->isChecked() ? 1 : 0;
    writeChannel(currentChannel);
}

void UserKeyGen::handle_ha_clicked() { flagClicked(kFlagHA); }
void UserKeyGen::handle_processing_clicked() { flagClicked(kFlagProcessing); }
void UserKeyGen::handle_fad_on_clicked() { flagClicked(kFlagFaderOn); }

// handle_chChanged calls this last, so while the mode button is down, a click on a channel both
// selects and toggles it.
void UserKeyGen::set_by_one_click()
{
    if (!control<QPushButton>(QStringLiteral("btn_set_by_one_click"))->isChecked())
        return;
    const TPermissionRow* row = permissionRow(currentChannel);
    if (!row)
        return;
    // One click toggles the channel's shown flags together: all on become
    // all off, anything else all on.
    bool allOn = true;
    // Flags without an address do not count. With two shown flags at 1 and 0 the result is false
    // and both become 1; the next click on the channel makes both 0.
    for (int f = 0; f < kFlags; ++f)
        if (row->address[f] && !flagButton(f)->isChecked())
            allOn = false;
    for (int f = 0; f < kFlags; ++f) {
        if (!row->address[f])
            continue;
        flagButton(f)->setChecked(!allOn);
        // Checking a button in code does not reach flagClicked, so the cache is set here and
        // written after the loop.
        m_flags[f][currentChannel] = allOn ? 0 : 1;
    }
    writeChannel(currentChannel);
}

// Covers the channel flags only; neither this method nor clearAllClicked changes the function
// permission buttons.
void UserKeyGen::setAllClicked()
{
    for (int i = 0; i < kPermissionChannels; ++i) {
        // Flags without an address get a 1 in the cache too, but writeChannel does not send them,
        // and readChannelFlags sets them back to 0 when the channel is next selected.
        for (int f = 0; f < kFlags; ++f)
            m_flags[f][i] = 1;
        writeChannel(i);
    }
    // Only the current channel is on show; the other channels show their new flags when they are
    // selected.
    const TPermissionRow* row = permissionRow(currentChannel);
    for (int f = 0; f < kFlags; ++f)
        if (row && row->address[f])
            flagButton(f)->setChecked(true);
}

void UserKeyGen::clearAllClicked()
{
    for (int i = 0; i < kPermissionChannels; ++i) {
        for (int f = 0; f < kFlags; ++f)
            m_flags[f][i] = 0;
        writeChannel(i);
    }
    const TPermissionRow* row = permissionRow(currentChannel);
    for (int f = 0; f < kFlags; ++f)
        if (row && row->address[f])
            flagButton(f)->setChecked(false);
}

void UserKeyGen::createKey()
{
    NS_Utilities::IUserDialogs_qarn3* dialogs = NS_Utilities::userDialogs();
    // Checked before anything is written, so a mismatch leaves the model as it was.
    if (text("txt_confirm_password")->text() != text("txt_password")->text()) {
        dialogs->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("Confirm Password"), tr(kWrongPassword));
        return;
    }
    // A key without a password is a choice the user makes knowingly.
    if (text("txt_password")->text().isEmpty() &&
        dialogs->askStandard(this, NS_Utilities::IUserDialogs_qarn3::Question, tr("Create User Key"),
                             tr(kNoPasswordQuestion), QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes)
        return;
    // The function permissions enter the model here, before the passwords are tried; when one is
    // refused, they stay written although no file is saved.
    writeToModel();
    IMemAPIxtnd* x = m_model ? m_model->MAPI_xtnd(nullptr) : nullptr;
    if (!x)
        return;
    if (!storeTexts()) {
        // The file would carry the old password: it is not written.
        dialogs->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("Create User Key"), tr(kCodeRefused));
        return;
    }
    // Comes last because the key is saved from the model: permissions and texts have just been
    // stored, and the channel flags went in with each click.
    x->MAPI_saveUserKeyFile(this);
}

void UserKeyGen::writeToModel()
{
    if (!m_model)
        return;
    m_model->MAPI_lock(true);
    for (auto it = functionButtons.cbegin(); it != functionButtons.cend(); ++it) {
        const TFunctionPermission& f = kFunctionPermissions[it.value()];
        const TMemNameTableRec_qarn3 a = functionAddress(m_model, it.value());
        if (a.element <= 0)
            continue;
        const bool on = it.key()->isChecked();
        // The power user parameter takes its own pair of values, where all other permissions take
        // 1 or 0.
        const int value = isPowerUser(a) ? (on ? kPowerUserOn : kPowerUserOff) : (on ? 1 : 0);
        // The counterpart of the search in loadFromModel: the one button state goes to every
        // channel of the element.
        if (f.channel == kEveryChannel) {
            const int n = m_model->MAPI_channelCount(a.element, nullptr);
            for (int c = 0; c < n; ++c)
                m_model->MAPI_setValue(a.element, a.parameter, short(c), value, 0, 1);
        } else {
            m_model->MAPI_setValue(a.element, a.parameter, f.channel, value, 0, 1);
        }
    }
    m_model->MAPI_lock(false);
}

bool UserKeyGen::storeTexts()
{
    IMemAPIxtnd* x = m_model ? m_model->MAPI_xtnd(nullptr) : nullptr;
    if (!x)
        return false;
    m_model->MAPI_lock(true);
    const unsigned all = unsigned(m_model->MAPI_allClientsMask());
    x->MAPI_setStringParams(kCommentElement, 0, 7, 0, text("txt_comment")->text(), all, 0);
    x->MAPI_setStringParams(kUserNameElement, 0, 1, 0, text("txt_user_name")->text(), all, 0);
    // Both passwords are tried even if the first is refused, so the comment, the user name and an
    // accepted password stay stored while the result is false.
    const bool admin =
        x->MAPI_setCodeString(kAdminPasswordElement, text("txt_admin_password")->text(), kCodeWithUserKeyFile) == S_OK;
    const bool key = x->MAPI_setCodeString(kKeyPasswordElement, text("txt_password")->text(), kCodeInElement) == S_OK;
    // Unlocked before the result is returned, so a refusal does not leave the model locked while
    // createKey shows its message.
    m_model->MAPI_lock(false);
    return admin && key;
}

void UserKeyGen::languageChange() { setWindowTitle(tr("Create User Key")); }
