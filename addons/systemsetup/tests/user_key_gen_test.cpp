// The console user key dialog over the real model: the permission channels
// and their elements, Set by One Click, Set All, POWER USER, the function
// permissions of every channel, the password checks before a key is saved,
// and a key created against the console simulator, saved and loaded back.

#include "addons/common/tests/addon_window_fixture.h"
#include "addons/systemsetup/ss_user_key_gen.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_user_key_file.h"
#include "platform/memapi/imemapi_xtnd.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

namespace {

constexpr short kUserLevel = 361;
constexpr short kCreateKey = 2;

} // namespace

class UserKeyGenTest : public AddOnWindowFixture<UserKeyGenIEditorExtensions> {
protected:
    void SetUp() override
    {
        AddOnWindowFixture::SetUp();
        openWindow(2);
        model->clearWrites();
    }
    template <class W = QPushButton> W* find(const char* name) const
    {
        return window->findChild<W*>(QLatin1String(name));
    }
    void choose(const char* channelButton) { find<QRadioButton>(channelButton)->click(); }
    QSet<short> elementsWritten() const
    {
        QSet<short> e;
        for (const auto& w : model->writes())
            e.insert(w.element);
        return e;
    }
};

// A channel's row decides the captions, which buttons show and where each
// flag is written (the channel within the element).
TEST_F(UserKeyGenTest, ChannelRowsAddressTheirElements)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Create User Key"));
    struct {
        const char* button;
        int index;
        const char* ha; // null: hidden
        const char* processing;
        bool faderOn;
        QList<short> elements; // written by a click of PROCESSING, in order
        short channel;
    } rows[] = {
        {"rbtn_stin_2r", 51, "HA", "PROCESSING", true, {379, 363, 364}, 51},
        {"rbtn_in_1", 0, "HA", "PROCESSING", true, {379, 363, 364}, 0},
        {"rbtn_mix_16", 71, "WITH SEND", "PROCESSING", true, {367, 365, 366}, 15},
        {"rbtn_mtrx_3", 74, "WITH SEND", "PROCESSING", true, {370, 368, 369}, 2},
        {"rbtn_stereo_l", 80, nullptr, "PROCESSING", true, {371, 372}, 0},
        {"rbtn_mono", 82, nullptr, "PROCESSING", true, {371, 372}, 2},
        {"rbtn_dca_3", 85, "DCA MASTER\nON", "DCA GROUP\nASSIGN", false, {375, 377}, 2},
    };
    window->show();
    for (const auto& r : rows) {
        choose(r.button);
        EXPECT_EQ(window->currentPermissionChannel(), r.index) << r.button;
        EXPECT_EQ(find("btn_ha")->isVisible(), r.ha != nullptr) << r.button;
        if (r.ha) {
            EXPECT_EQ(find("btn_ha")->text(), QLatin1String(r.ha));
        }
        EXPECT_EQ(find("btn_processing")->text(), QLatin1String(r.processing));
        EXPECT_EQ(find("btn_fader_on")->isVisible(), r.faderOn) << r.button;
        EXPECT_EQ(find("btn_fader_on")->text(), QStringLiteral("FADER/ON"));
        model->clearWrites();
        find("btn_processing")->click();
        QList<short> elements;
        for (const auto& w : model->writes()) {
            elements << w.element;
            EXPECT_EQ(w.parameter, kCreateKey);
            EXPECT_EQ(w.channel, r.channel) << r.button;
            EXPECT_EQ(w.send, 1);
        }
        EXPECT_EQ(elements, r.elements) << r.button;
        EXPECT_EQ(get(r.elements[r.ha ? 1 : 0], kCreateKey, r.channel), 1); // PROCESSING
    }
}

// In "Set by One Click" a click on a channel toggles its shown flags
// together: partly on becomes all on, all on becomes all off.
TEST_F(UserKeyGenTest, SetByOneClickTogglesTheChannelsFlagsTogether)
{
    window->show();
    choose("rbtn_in_5");
    find("btn_ha")->click(); // HA on, the others off
    find("btn_set_by_one_click")->click();
    ASSERT_TRUE(find("btn_set_by_one_click")->isChecked());
    choose("rbtn_in_5");
    for (short e : {379, 363, 364})
        EXPECT_EQ(get(e, kCreateKey, 4), 1) << e;
    choose("rbtn_in_5");
    for (short e : {379, 363, 364})
        EXPECT_EQ(get(e, kCreateKey, 4), 0) << e;
    // A DCA's hidden FADER/ON does not count.
    choose("rbtn_dca_1");
    EXPECT_EQ(get(375, kCreateKey, 0), 1);
    EXPECT_EQ(get(377, kCreateKey, 0), 1);
    EXPECT_TRUE(find("btn_ha")->isChecked());
    EXPECT_TRUE(find("btn_processing")->isChecked());
}

// Set All writes parameter 2 of every channel of the permission elements,
// not the hidden combinations, and leaves the function buttons alone.
TEST_F(UserKeyGenTest, SetAllAndClearAll)
{
    find("btn_set_all")->click();
    EXPECT_EQ(elementsWritten(), (QSet<short> {363, 364, 365, 366, 367, 368, 369, 370, 371, 372, 375, 377, 379}));
    EXPECT_EQ(model->writes().size(), 56 * 3 + 16 * 3 + 8 * 3 + 3 * 2 + 8 * 2);
    EXPECT_FALSE(find("btn_input_patch")->isChecked());
    for (short c : {0, 47, 55})
        EXPECT_EQ(get(379, kCreateKey, c), 1);
    EXPECT_EQ(get(371, kCreateKey, 2), 1);
    find("btn_clear_all")->click();
    EXPECT_EQ(get(377, kCreateKey, 7), 0);
    EXPECT_FALSE(find("btn_processing")->isChecked());
}

// POWER USER is 3 on and 2 off and shows on for 3 only; a permission of
// every channel shows on when any channel is on and writes them all.
TEST_F(UserKeyGenTest, PowerUserAndPermissionsOfEveryChannel)
{
    dialogs.saveFileName.clear(); // the save is cancelled
    find<QLineEdit>("txt_password")->setText(QStringLiteral("key"));
    find<QLineEdit>("txt_confirm_password")->setText(QStringLiteral("key"));
    find("btn_power_user")->click();
    find("btn_create")->click();
    EXPECT_EQ(get(kUserLevel, 1, 0), 3);
    find("btn_power_user")->click();
    find("btn_create")->click();
    EXPECT_EQ(get(kUserLevel, 1, 0), 2);

    const int muteChannels = model->MAPI_channelCount(374, nullptr);
    ASSERT_GE(muteChannels, 1);
    find("btn_mute_group_assign")->click();
    find("btn_create")->click();
    for (int c = 0; c < muteChannels; ++c)
        EXPECT_EQ(get(374, kCreateKey, short(c)), 1) << c;

    // Read back: on for any channel on, POWER USER on for 3 only.
    delete window;
    set(374, kCreateKey, 0, 0);
    set(374, kCreateKey, short(muteChannels - 1), 1);
    set(kUserLevel, 1, 0, 1);
    openWindow(2);
    EXPECT_TRUE(find("btn_mute_group_assign")->isChecked());
    EXPECT_FALSE(find("btn_power_user")->isChecked());
}

// Passwords show as dots; different passwords are refused, an empty one is
// asked about first, and a password the console library refuses stops the
// save with a message.
TEST_F(UserKeyGenTest, PasswordChecksBeforeTheKeyIsSaved)
{
    for (const char* f : {"txt_password", "txt_confirm_password", "txt_admin_password"})
        EXPECT_EQ(find<QLineEdit>(f)->echoMode(), QLineEdit::Password) << f;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("key.QAU"));
    dialogs.saveFileName = file;

    find<QLineEdit>("txt_password")->setText(QStringLiteral("one"));
    find<QLineEdit>("txt_confirm_password")->setText(QStringLiteral("two"));
    find("btn_create")->click();
    EXPECT_EQ(dialogs.informed, QStringList {QLatin1String(UserKeyGen::kWrongPassword)});
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    // Empty: the question's default answer is No.
    dialogs.informed.clear();
    find<QLineEdit>("txt_password")->clear();
    find<QLineEdit>("txt_confirm_password")->clear();
    find("btn_create")->click();
    EXPECT_EQ(dialogs.asked, QStringList {QLatin1String(UserKeyGen::kNoPasswordQuestion)});
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_FALSE(QFile::exists(file));

    find<QLineEdit>("txt_password")->setText(QStringLiteral("secret"));
    find<QLineEdit>("txt_confirm_password")->setText(QStringLiteral("secret"));
    model->refuseCodeStrings(true);
    find("btn_create")->click();
    model->refuseCodeStrings(false);
    EXPECT_EQ(dialogs.informed, QStringList {QLatin1String(UserKeyGen::kCodeRefused)});
    EXPECT_FALSE(QFile::exists(file));
    for (const QString& text : dialogs.informed + dialogs.asked)
        EXPECT_FALSE(text.contains(QStringLiteral("secret")));
}

// Against the console simulator: the permissions go to the console as they
// are set, the key is created and saved, and the file loads back into a
// model that held other values.
TEST_F(UserKeyGenTest, CreatedKeyReachesTheConsoleIsSavedAndLoadsBack)
{
    link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
    model->MAPI_setOnline(3);
    window->show();
    choose("rbtn_mix_3");
    find("btn_processing")->click();
    choose("rbtn_dca_8");
    find("btn_ha")->click();
    find("btn_rack_2")->click();
    find<QLineEdit>("txt_user_name")->setText(QStringLiteral("ENGINEER"));
    find<QLineEdit>("txt_comment")->setText(QStringLiteral("monitor desk"));
    find<QLineEdit>("txt_password")->setText(QStringLiteral("pw1"));
    find<QLineEdit>("txt_confirm_password")->setText(QStringLiteral("pw1"));
    find<QLineEdit>("txt_admin_password")->setText(QStringLiteral("admin"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("engineer.QAU"));
    dialogs.saveFileName = file;
    find("btn_create")->click();
    deliver();
    link->pump();
    EXPECT_EQ(sim.value(365, kCreateKey, 2), 1);
    EXPECT_EQ(sim.value(375, kCreateKey, 7), 1);
    EXPECT_EQ(sim.value(376, kCreateKey, 1), 1);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(dialogs.informed.isEmpty()) << dialogs.informed.join(QLatin1Char('|')).toStdString();
    link.reset();
    model->MAPI_setOnline(0);

    // Another state, then the file again.
    set(365, kCreateKey, 2, 0);
    set(375, kCreateKey, 7, 0);
    set(376, kCreateKey, 1, 0);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    x->MAPI_setStringParams(412, 0, 7, 0, QStringLiteral("other"), MAPI_ALL_CLIENTS, 0);
    x->MAPI_setStringParams(409, 0, 1, 0, QStringLiteral("OTHER"), MAPI_ALL_CLIENTS, 0);
    x->MAPI_setCodeString(415, QStringLiteral("pw2"), 0);
    x->MAPI_setCodeString(413, QStringLiteral("console"), 0);
    x->MAPI_setCodeString(413, QStringLiteral("other"), 2);
    CUserKeyFile keys(&model->linkState()->link);
    dialogs.openFileName = file;
    ASSERT_EQ(keys.DSL_load(nullptr, 0), 0);
    EXPECT_EQ(get(365, kCreateKey, 2), 1);
    EXPECT_EQ(get(375, kCreateKey, 7), 1);
    EXPECT_EQ(get(376, kCreateKey, 1), 1);
    EXPECT_EQ(keys.NameBlock(), QByteArray("monitor desk"));
    // The key's identity comes back with it; the file's administrator
    // password is kept for the next key, the console's own stays.
    EXPECT_EQ(x->MAPI_getCodeString(413, 0, nullptr), QStringLiteral("console"));
    delete window;
    openWindow(2);
    EXPECT_EQ(find<QLineEdit>("txt_user_name")->text(), QStringLiteral("ENGINEER"));
    EXPECT_EQ(find<QLineEdit>("txt_comment")->text(), QStringLiteral("monitor desk"));
    EXPECT_EQ(find<QLineEdit>("txt_password")->text(), QStringLiteral("pw1"));
    EXPECT_EQ(find<QLineEdit>("txt_confirm_password")->text(), QStringLiteral("pw1"));
    EXPECT_EQ(find<QLineEdit>("txt_admin_password")->text(), QStringLiteral("admin"));
}
