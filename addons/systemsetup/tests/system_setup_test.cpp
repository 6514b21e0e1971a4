// The system setup dialog over the real model: its records, the port combos,
// the order of the stored preferences, the password's characters, what is
// disabled while connected, "Set Default" and the stage box conversion.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/systemsetup/ss_port_combo.h"
#include "addons/systemsetup/ss_stagebox_conv.h"
#include "addons/systemsetup/ss_system_setup.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/host_uuid.h"
#include "platform/transport/midi_port_accessor.h"
#include "tests/support/cut_texts.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QValidator>

#include <functional>

namespace {

// A console port that also lists the host's ports, as the host bridge's does.
class TestPortProxy : public LoopbackPort, public IMIDIPortAccessor_qarn3 {
public:
    explicit TestPortProxy(IMemAPI* model) : LoopbackPort(model, 0) { }
    void Release() override { }
    QUuid portIdentity(const QString& text, bool output) override { return plugs(output).key(text); }
    QUuid portIdentity(int direction) override { return LoopbackPort::portIdentity(direction); }
    QString portName(const QUuid& id) override { return m_plugs[0].value(id, m_plugs[1].value(id)); }
    int numberOfPlugs(bool output) override { return int(m_plugs[output].size()); }
    QMap<QUuid, QString> plugs(bool output) override { return m_plugs[output]; }
    void addPort(bool output, const QUuid& id, const QString& name)
    {
        m_plugs[output].insert(id, QStringLiteral("%1;%2").arg(m_plugs[output].size() + 1).arg(name));
    }

private:
    QMap<QUuid, QString> m_plugs[2];
};

// Preferences that remember the order of their writes.
class OrderedPrefs : public TestPrefs {
public:
    int SetPref(int key, const QVariant& value) override
    {
        order << key;
        return TestPrefs::SetPref(key, value);
    }
    int SaveToSettings(QSettings&) override { return saveResult; }
    // Records which store received which input port.
    int SavePortsToSettings(QSettings& settings) override
    {
        portSaves << QStringLiteral("%1/%2 %3")
                         .arg(settings.organizationName(), settings.applicationName(), GetPref(8).toString());
        return portSaveResult;
    }
    QList<int> order;
    QStringList portSaves;
    int saveResult = 0;
    int portSaveResult = 0;
};

// Runs once the next modal dialog is up (inside its exec()).
void whenModal(std::function<void(QWidget*)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget* w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        act(w);
    });
}

const QUuid kPortA(QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
const QUuid kPortB(QStringLiteral("{aaaaaaaa-bbbb-cccc-dddd-eeeeeeeeeeee}"));
const QUuid kGone(QStringLiteral("{99999999-8888-7777-6666-555555555555}"));

} // namespace

class SystemSetupTest : public AddOnWindowFixture<SystemSetupIEditorExtensions> {
protected:
    void SetUp() override
    {
        qarnTestApp(QarnTestSettings::Private);
        AddOnWindowFixture::SetUp();
        ports = std::make_unique<TestPortProxy>(model.get());
        model->MAPI_associate(ports.get(), &prefs, 0, nullptr);
    }
    void TearDown() override { AddOnWindowFixture::TearDown(); }
    // Opens the dialog and runs it, acting inside its modal loop.
    void run(std::function<void(SystemSetup*)> act)
    {
        openWindow(1);
        QPointer<SystemSetup> dialog = window;
        whenModal([act, dialog](QWidget*) {
            if (dialog)
                act(dialog);
        });
        addOn->GetEditorExtensions(window, nullptr)->Execute();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr; // the dialog deletes itself after its loop
    }
    template <class W> static W* find(QWidget* dialog, const char* name)
    {
        return dialog->findChild<W*>(QLatin1String(name));
    }

    OrderedPrefs prefs;
    std::unique_ptr<TestPortProxy> ports;
};

TEST_F(SystemSetupTest, TwoCommandRecordsAndTheirDialogs)
{
    struct {
        unsigned kind;
        const char* title;
        const char* menu;
        int order;
        int flags;
    } rows[] = {{1, "System Setup", "&File[/]System Setup...", 500, 0x0B},
                {2, "User Key", "&File[/]Create User Key...", 700, 0x09}};
    for (const auto& r : rows) {
        EditorInfo* info = addOn->GetEditorInfo(r.kind, nullptr);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{04C8E12A-0FF5-4A81-A648-10E8AA1B826D}")));
        EXPECT_EQ(*info->title, QLatin1String(r.title));
        EXPECT_EQ(*info->menuPath, QLatin1String(r.menu));
        EXPECT_EQ(info->menuGroup, 100);
        EXPECT_EQ(info->menuOrder, r.order);
        EXPECT_EQ(info->flags, r.flags);
        addOn->FreeEditorInfo(info);
    }
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(3, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);

    openWindow(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("System Setup"));
    EXPECT_TRUE(window->isModal());
    EXPECT_GE(window->width(), 395);
    EXPECT_GE(window->height(), 460);
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(find<QLineEdit>(window, "txt_password")->echoMode(), QLineEdit::Password);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(addOn->GetEditorExtensions(window, nullptr)->GetAddOn(&owner), E_FAIL);
    EXPECT_EQ(owner, nullptr);
}

// Ports are listed without their markers until the first empty name; the
// current one is found by identifier, an unplugged one shown as "N/A".
TEST_F(SystemSetupTest, PortCombosListMarkMatchAndShowTheUnpluggedPort)
{
    auto entry = [](const QUuid& id, const char* name) {
        TMIDITransport_qarn3::PortEntry e {};
        const CFUUIDBytes b = UuidToHostBytes(id);
        std::memcpy(e.identifier, &b, sizeof(e.identifier));
        const QString text = QLatin1String(name);
        e.name = static_cast<unsigned short*>(std::calloc(size_t(text.size()) + 1, sizeof(unsigned short)));
        std::memcpy(e.name, text.utf16(), size_t(text.size()) * sizeof(unsigned short));
        return e;
    };
    QComboBox combo;
    struct {
        QUuid current;
        const char* savedName;
        QStringList items;
        int currentIndex;
    } cases[] = {
        {kPortB, "", {"Not Assigned", "Desk A", "Desk B"}, 2},
        {QUuid(), "", {"Not Assigned", "Desk A", "Desk B"}, 0},
        {kGone, "Old desk", {"Not Assigned", "Desk A", "Desk B", "N/A - Old desk"}, 3},
        {kGone, "", {"Not Assigned", "Desk A", "Desk B", "N/A - {99999999-8888-7777-6666-555555555555}"}, 3},
    };
    for (const auto& c : cases) {
        TMIDIPortList list {
            4, static_cast<TMIDITransport_qarn3::PortEntry*>(std::calloc(4, sizeof(TMIDITransport_qarn3::PortEntry)))};
        list.entries[0] = entry(kPortA, "Desk A<[Inp]>");
        list.entries[1] = entry(kPortB, "<[Inp]>Desk B");
        list.entries[2] = entry(kGone, "<[Inp]>");
        list.entries[3] = entry(kPortA, "after the end");
        NS_PortCombo::fill(&combo, list, QLatin1String(NS_PortCombo::kInputMarker), c.current,
                           QLatin1String(c.savedName));
        QStringList items;
        for (int i = 0; i < combo.count(); ++i)
            items << combo.itemText(i);
        EXPECT_EQ(items, c.items) << c.current.toString().toStdString();
        EXPECT_EQ(combo.currentIndex(), c.currentIndex);
        if (c.currentIndex == 2) {
            const NS_PortCombo::TChoice chosen = NS_PortCombo::choice(&combo);
            EXPECT_EQ(chosen.id, kPortB);
            EXPECT_EQ(chosen.name.toString(), QStringLiteral("<[Inp]>Desk B")); // as listed
        }
        EXPECT_EQ(freeMIDIPortList(&list), &list);
        EXPECT_EQ(list.count, 0);
        EXPECT_EQ(list.entries, nullptr);
    }
    TMIDIPortList empty {0, nullptr};
    EXPECT_EQ(freeMIDIPortList(&empty)->count, 0);
}

// OK stores the keys in their order; an unplugged port keeps its saved
// identifier and name, so that it is chosen again once it is back.
TEST_F(SystemSetupTest, OkStoresInOrderAndKeepsTheUnpluggedPort)
{
    ports->addPort(false, kPortA, QStringLiteral("Desk A"));
    ports->addPort(true, kPortB, QStringLiteral("Desk B"));
    prefs.TestPrefs::SetPref(8, kGone.toString());
    prefs.TestPrefs::SetPref(11, QStringLiteral("Old desk"));
    prefs.TestPrefs::SetPref(9, kPortB.toString());
    prefs.TestPrefs::SetPref(514, 1);
    run([this](SystemSetup* d) {
        auto* in = find<QComboBox>(d, "combobox_inp_item");
        auto* out = find<QComboBox>(d, "combobox_iout_tem");
        EXPECT_EQ(in->currentText(), QStringLiteral("N/A - Old desk"));
        EXPECT_EQ(out->currentText(), QStringLiteral("Desk B"));
        find<QCheckBox>(d, "confirmation_recall")->setChecked(true);
        prefs.order.clear();
        d->accept();
    });
    EXPECT_EQ(prefs.order, (QList<int> {5, 6, 7, 13, 14, 10, 22, 26, 514, 8, 11, 9, 12, 512, 513}));
    EXPECT_EQ(prefs.GetPref(7).toInt(), 1);
    EXPECT_EQ(QUuid(prefs.GetPref(8).toString()), kGone);
    EXPECT_EQ(prefs.GetPref(11).toString(), QStringLiteral("Old desk"));
    EXPECT_EQ(QUuid(prefs.GetPref(9).toString()), kPortB);
    // The dialog selected the stored ports on the console port.
    EXPECT_EQ(ports->LoopbackPort::portIdentity(0), kGone);
    EXPECT_EQ(ports->LoopbackPort::portIdentity(1), kPortB);
    // The ports stayed as they were shown: the settings store is not written.
    EXPECT_EQ(prefs.portSaves, QStringList());

    // Another port chosen: it goes to the store that the next start reads,
    // and the console port opens it now.
    run([this](SystemSetup* d) { find<QComboBox>(d, "combobox_inp_item")->setCurrentIndex(1), d->accept(); });
    EXPECT_EQ(prefs.portSaves, QStringList {QStringLiteral("qarn-editor/qarn3 ") + kPortA.toString()});
    EXPECT_EQ(ports->LoopbackPort::portIdentity(0), kPortA);
    EXPECT_TRUE(dialogs.informed.isEmpty());
    // A store that cannot be written is said; the ports are used all the same.
    prefs.portSaveResult = E_FAIL;
    run([this](SystemSetup* d) { find<QComboBox>(d, "combobox_inp_item")->setCurrentIndex(0), d->accept(); });
    EXPECT_EQ(dialogs.informed, QStringList {QLatin1String(SystemSetup::kPortsNotKept)});
    EXPECT_TRUE(ports->LoopbackPort::portIdentity(0).isNull());
}

// A password the model refuses on OK is said, and the one stored before
// stays.
TEST_F(SystemSetupTest, ARefusedPasswordIsSaidAndTheStoredOneKept)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    ASSERT_EQ(x->MAPI_setCodeString(413, QStringLiteral("OLDPASS1"), 1), S_OK);
    model->refuseCodeStrings(true);
    run([](SystemSetup* d) {
        auto* field = find<QLineEdit>(d, "txt_password");
        EXPECT_EQ(field->text(), QStringLiteral("OLDPASS1"));
        field->setText(QStringLiteral("NEWPASS2"));
        auto* ok = find<QPushButton>(d, "buttonOk");
        QTest::mouseClick(ok, Qt::LeftButton, {}, ok->rect().center());
    });
    model->refuseCodeStrings(false);
    EXPECT_EQ(dialogs.informed, QStringList {QLatin1String(SystemSetup::kPasswordRefused)});
    EXPECT_EQ(x->MAPI_getCodeString(413, 1, nullptr), QStringLiteral("OLDPASS1"));
}

TEST_F(SystemSetupTest, CancelStoresNothing)
{
    prefs.TestPrefs::SetPref(5, 1);
    run([this](SystemSetup* d) {
        EXPECT_TRUE(find<QCheckBox>(d, "confirmation_patch")->isChecked());
        find<QCheckBox>(d, "confirmation_patch")->setChecked(false);
        prefs.order.clear();
        d->reject();
    });
    EXPECT_FALSE(prefs.order.contains(5));
    EXPECT_EQ(prefs.GetPref(5).toInt(), 1);
}

// Letters, digits, the space and printable punctuation but { | } ~; at most
// eight characters in the field.
TEST_F(SystemSetupTest, PasswordValidatorAdmitsTheSpaceOnly)
{
    std::unique_ptr<QValidator> v(SystemSetup::makePasswordValidator(nullptr));
    struct {
        const char16_t* text;
        bool ok;
    } cases[] = {{u"Ab9 x/!$", true}, {u"\"#\\[]()", true}, {u"%&*+-.,:", true}, {u";<=>?@^_", true}, {u"'`", true},
                 {u"a{", false},      {u"|", false},        {u"}", false},       {u"~", false},       {u"\t", false},
                 {u"\u00a0", false},  {u"\u00e9", false},   {u"\u2003", false},  {u"a\nb", false}};
    for (const auto& c : cases) {
        QString s = QString::fromUtf16(c.text);
        int pos = 0;
        EXPECT_EQ(v->validate(s, pos) == QValidator::Acceptable, c.ok) << s.toStdString();
    }
    openWindow(1);
    auto* field = find<QLineEdit>(window, "txt_password");
    EXPECT_EQ(field->maxLength(), 8);
}

// Connected, the model, the conversion and the channel link are disabled, and
// the model shown (and preference 514) is the one the console memory holds.
TEST_F(SystemSetupTest, ConnectedDisablesModelConversionAndLink)
{
    prefs.TestPrefs::SetPref(514, 0);
    prefs.TestPrefs::SetPref(14, 1);
    model->MAPI_setOnline(3);
    const int held = model->MAPI_xtnd(nullptr)->MAPI_consoleModel(nullptr);
    run([&](SystemSetup* d) {
        EXPECT_FALSE(find<QWidget>(d, "model_type_group")->isEnabled());
        EXPECT_FALSE(find<QWidget>(d, "buttonSBDataConv")->isEnabledTo(d));
        EXPECT_FALSE(find<QWidget>(d, "channelSel_group")->isEnabled());
        EXPECT_FALSE(find<QWidget>(d, "sync_fast_mode")->isEnabled()); // nobody answers fast sync
        EXPECT_TRUE(find<QCheckBox>(d, "sync_fast_mode")->isChecked());
        const char* buttons[] = {"model_type_32", "model_type_48", "model_type_48ES"};
        EXPECT_TRUE(find<QRadioButton>(d, buttons[held])->isChecked());
        d->reject();
    });
    EXPECT_EQ(prefs.GetPref(514).toInt(), held);
    model->MAPI_setOnline(0);
    run([&](SystemSetup* d) {
        EXPECT_TRUE(find<QWidget>(d, "model_type_group")->isEnabled());
        EXPECT_TRUE(find<QWidget>(d, "channelSel_group")->isEnabled());
        d->reject();
    });
}

// Set Default stores the dialog's values, keeps preference 1025 and says
// whether the settings store took them.
TEST_F(SystemSetupTest, SetDefaultKeepsTheHostsPreferenceAndReports)
{
    prefs.TestPrefs::SetPref(1025, QStringLiteral("host's own"));
    for (int saveResult : {0, int(E_FAIL)}) {
        prefs.saveResult = saveResult;
        dialogs.informed.clear();
        run([](SystemSetup* d) {
            find<QCheckBox>(d, "level_meter_mode")->setChecked(true);
            find<QPushButton>(d, "buttonSetDefault")->click();
            d->reject();
        });
        EXPECT_EQ(prefs.GetPref(1025).toString(), QStringLiteral("host's own"));
        EXPECT_EQ(prefs.GetPref(22).toInt(), 1); // live at once, although cancelled
        ASSERT_EQ(dialogs.informed.size(), 1);
        EXPECT_EQ(dialogs.informed[0], saveResult == 0 ? QLatin1String(SystemSetupIEditorExtensions::kDefaultsSaved)
                                                       : QLatin1String(SystemSetupIEditorExtensions::kDefaultsFailed));
    }
}

// Conversions 0 and 3 are to or from the ES-network model, 1 and 2 between
// head amps; Cancel converts nothing; a refused conversion is said.
TEST_F(SystemSetupTest, StageBoxConversionFlagsCancelAndRefusal)
{
    openWindow(1);
    const char* buttons[] = {"convType_ext2es", "convType_ext2int", "convType_int2ext", "convType_es2ext"};
    for (int id = 0; id < 4; ++id) {
        whenModal([&](QWidget* w) {
            ASSERT_TRUE(qobject_cast<StageBoxDataConv*>(w));
            find<QRadioButton>(w, buttons[id])->click();
            find<QPushButton>(w, "buttonConvert")->click();
        });
        window->doStageBoxConversion();
    }
    EXPECT_EQ(model->stageBoxConversions(), (QList<bool> {true, false, false, true}));
    whenModal([](QWidget* w) { find<QPushButton>(w, "buttonCancel")->click(); });
    window->doStageBoxConversion();
    EXPECT_EQ(model->stageBoxConversions().size(), 4);

    // The model refuses while connected: the user is told.
    model->MAPI_setOnline(3);
    dialogs.informed.clear();
    whenModal([](QWidget* w) { find<QPushButton>(w, "buttonConvert")->click(); });
    window->doStageBoxConversion();
    model->MAPI_setOnline(0);
    EXPECT_EQ(dialogs.informed.size(), 1);
}

// Every label and check box of both dialogs shows its whole text.
TEST_F(SystemSetupTest, EveryTextFitsItsPlace)
{
    openWindow(1);
    window->show();
    EXPECT_EQ(cutTexts(window), QString());
    std::unique_ptr<QWidget> key(static_cast<QWidget*>(addOn->CreateEditor(2, nullptr)));
    key->show();
    EXPECT_EQ(cutTexts(key.get()), QString());
}
