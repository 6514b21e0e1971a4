// The user defined keys setup window over the real model: its records, the
// level popup, the rows' addresses by (chosen, current) level, the labels
// and a choice made in the parameter list written to the console model.

#include "addons/common/tests/addon_window_fixture.h"
#include "addons/userdefinedkeyssetup/udk_param_name_table.h"
#include "addons/userdefinedkeyssetup/udk_parameter_list.h"
#include "addons/userdefinedkeyssetup/udk_setup_window.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

class UdkWindowTest : public AddOnWindowFixture<UserDefinedKeysSetupIEditorExtensions> {
protected:
    void level(int l) { writeDelivered("kUK_UserLevel/kUserLevel", 0, l); }
    QString address(int key, int n) const { return window->row(key)->notifier(n)->namedAddress(); }
    QString text(int key, int n) const { return window->row(key)->label(n)->text(); }
    void keyValues(const char* element, int key, int f, int p1, int p2)
    {
        const QString e = QLatin1String(element);
        for (auto [p, v] :
             {std::pair {"/kUdefFunc", f}, std::pair {"/kUdefParam1", p1}, std::pair {"/kUdefParam2", p2}})
            write(qPrintable(e + QLatin1String(p)), key, v);
        deliver();
    }
};

TEST_F(UdkWindowTest, RecordsAndKinds)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{232A06B9-D2EC-4B1A-A03B-49A54832230A}")));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]User Defined Keys Setup"));
    EXPECT_EQ(info->flags, 0x03);
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 1100);
    addOn->FreeEditorInfo(info);
    info = addOn->GetEditorInfo(2, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("PARAMETER LIST"));
    EXPECT_EQ(info->flags, 0x29);
    EXPECT_EQ(info->menuPath, nullptr);
    addOn->FreeEditorInfo(info);
    int hr = 0;
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
}

// The rows follow the level chosen in the popup against the level logged in.
TEST_F(UdkWindowTest, RowsAddressTheKeysOfTheChosenLevel)
{
    struct {
        int level, current;
        const char* element;
    } keys[] = {{0, 0, "kSetupUserDefine"},
                {1, 1, "kSetupUserDefine"},
                {3, 3, "kSetupUserDefine"},
                {0, 1, "kBackupUserDefineAdmin"},
                {1, 0, "kBackupUserDefineGuest"},
                {2, 0, "kSetupUserDefine"},
                {5, 0, ""}};
    for (const auto& k : keys)
        EXPECT_EQ(WidgetGroup::elementKey(k.level, k.current), QLatin1String(k.element)) << k.level << k.current;

    // Each element holds another function for key 11 (index 10) and key 12.
    for (int key : {10, 11}) {
        keyValues("kSetupUserDefine", key, 9, 0, 0); // METER
        keyValues("kBackupUserDefineAdmin", key, 10, 0, 0); // BRIGHTNESS
        keyValues("kBackupUserDefineGuest", key, 12, 0, 0); // CH SELECT
    }
    level(1);
    openWindow(1);
    // The keys in force: what kSetupUserDefine holds once the guest is logged in.
    const auto func = resolve("kSetupUserDefine/kUdefFunc");
    auto inForce = [&](int key) {
        const auto* f = ParamNameTable::findChildForModel(ParamNameTable::instance().root(),
                                                          get(func.element, func.parameter, short(key)), 0);
        return f && f->value() ? f->name() : QStringLiteral("----");
    };
    EXPECT_EQ(window->currentUserLabel()->text(), QStringLiteral("Guest"));
    EXPECT_EQ(window->popup()->labels(), QStringLiteral("Administrator;Guest"));
    EXPECT_EQ(window->editLevelLabel()->text(), QStringLiteral("Guest"));
    EXPECT_EQ(text(10, 0), inForce(10));
    EXPECT_EQ(text(11, 0), inForce(11));
    window->popup()->setSelection(0);
    EXPECT_EQ(text(10, 0), QStringLiteral("BRIGHTNESS"));
    EXPECT_EQ(window->row(11)->userLevel(), 0);
    level(0);
    EXPECT_EQ(text(10, 0), inForce(10)); // the administrator is logged in
    window->popup()->setSelection(1);
    EXPECT_EQ(text(11, 0), QStringLiteral("CH SELECT"));
    level(3);
    EXPECT_EQ(window->currentUserLabel()->text(), QStringLiteral("Ext.User"));
    EXPECT_EQ(window->popup()->labels(), QStringLiteral("Administrator;Guest;Ext.User"));
    EXPECT_EQ(window->popup()->currentSelection(), 2);
    EXPECT_EQ(text(10, 0), inForce(10));
}

TEST_F(UdkWindowTest, LabelsNameTheKeysValues)
{
    level(0);
    openWindow(1);
    struct {
        int f, p1, p2;
        const char *function, *param1, *param2;
    } cases[] = {{0, 0, 0, "----", "", ""},
                 {1, 2, 150, "SCENE", "DIRECT RECALL", "SCENE #150"},
                 {5, 2, 1, "MONITOR", "SOURCE SELECT", "STEREO L/R"},
                 {11, 0, 0x4D564557, "PAGE CHANGE", "PAGE BOOKMARK", "OVERVIEW"},
                 {12, 9, 0, "CH SELECT", "", ""}};
    for (const auto& c : cases) {
        window->row(4)->updateLabels(c.f, c.p1, c.p2);
        EXPECT_EQ(text(4, 0), QLatin1String(c.function)) << c.function;
        EXPECT_EQ(text(4, 1), QLatin1String(c.param1)) << c.function;
        EXPECT_EQ(text(4, 2), QLatin1String(c.param2)) << c.function;
    }
    // The console's values reach the row.
    keyValues("kSetupUserDefine", 4, 1, 2, 150);
    EXPECT_EQ(text(4, 2), QStringLiteral("SCENE #150"));
    window->row(4)->updateLabels(14, 1, 0); // SET [phi]: its image, no text
    EXPECT_EQ(text(4, 1), QString());
    EXPECT_FALSE(window->row(4)->label(1)->pixmap().isNull());
}

// A choice in the parameter list goes to the key's three parameters;
// Cancel writes nothing.
TEST_F(UdkWindowTest, TheParameterListsChoiceIsWritten)
{
    level(0);
    openWindow(1);
    for (bool accept : {false, true}) {
        model->clearWrites();
        QTimer::singleShot(0, [accept] {
            auto* d = qobject_cast<ParameterList*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->list(0)->setCurrentItem(d->list(0)->topLevelItem(8)); // MUTE MASTER
            d->list(1)->setCurrentItem(d->list(1)->topLevelItem(3)); // MUTE GROUP 4
            accept ? d->accept() : d->reject();
        });
        window->row(2)->openParameterListDlg();
        if (!accept) {
            EXPECT_TRUE(model->writes().isEmpty());
        }
    }
    EXPECT_EQ(model->writes().size(), 3);
    deliver();
    EXPECT_EQ(text(2, 0), QStringLiteral("MUTE MASTER"));
    EXPECT_EQ(text(2, 1), QStringLiteral("MUTE GROUP 4"));
    EXPECT_FALSE(WidgetGroup::lastDialogGeometry().isNull());
}

// A page bookmark set at the console: the model holds its first parameter
// 0 and its page code, and OK in the parameter list keeps the code (the
// editor has no list of pages); choosing another entry writes the list's.
TEST_F(UdkWindowTest, APageBookmarkKeepsItsPageCode)
{
    constexpr int kPageCodeOverview = 0x4D564557; // "MVEW"
    level(0);
    openWindow(1);
    const TMemNameTableRec_qarn3 param1 = resolve("kSetupUserDefine/kUdefParam1");
    const TMemNameTableRec_qarn3 param2 = resolve("kSetupUserDefine/kUdefParam2");
    keyValues("kSetupUserDefine", 4, 11, 0, kPageCodeOverview);
    EXPECT_EQ(get(param1.element, param1.parameter, 4), 0);
    EXPECT_EQ(text(4, 1), QStringLiteral("PAGE BOOKMARK"));
    EXPECT_EQ(text(4, 2), QStringLiteral("OVERVIEW"));
    auto choose = [this](int first) {
        QTimer::singleShot(0, [first] {
            auto* d = qobject_cast<ParameterList*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->list(1)->setCurrentItem(d->list(1)->topLevelItem(first));
            d->accept();
        });
        window->row(4)->openParameterListDlg();
        deliver();
    };
    choose(0); // PAGE BOOKMARK again
    EXPECT_EQ(get(param2.element, param2.parameter, 4), kPageCodeOverview);
    EXPECT_EQ(text(4, 2), QStringLiteral("OVERVIEW"));
    choose(1); // CLOSE POPUP
    EXPECT_EQ(get(param1.element, param1.parameter, 4), 1);
    EXPECT_EQ(text(4, 1), QStringLiteral("CLOSE POPUP"));
    EXPECT_EQ(get(param2.element, param2.parameter, 4), 0);
}

// The row's setup button and the list's OK and Cancel are plain buttons:
// clicked, the row's opens the list, OK writes the choice, and none of them
// stays pressed in.
TEST_F(UdkWindowTest, TheRowButtonOpensTheListAndItsButtonsArePlain)
{
    level(0);
    openWindow(1);
    window->show();
    auto* open = window->row(2)->findChild<COnOffButton_qarn3*>(QStringLiteral("btnOpenParameterListDlg"));
    ASSERT_NE(open, nullptr);
    EXPECT_FALSE(open->isCheckable());
    const auto click = [](COnOffButton_qarn3* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };
    for (const char* answer : {"buttonCancel", "buttonOk"}) {
        model->clearWrites();
        bool plain = false;
        QTimer::singleShot(0, [&plain, answer, click] {
            auto* d = qobject_cast<ParameterList*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            d->list(0)->setCurrentItem(d->list(0)->topLevelItem(8)); // MUTE MASTER
            d->list(1)->setCurrentItem(d->list(1)->topLevelItem(3)); // MUTE GROUP 4
            auto* button = d->findChild<COnOffButton_qarn3*>(QLatin1String(answer));
            ASSERT_NE(button, nullptr);
            plain = !button->isCheckable();
            click(button);
        });
        click(open);
        EXPECT_TRUE(plain) << answer;
        EXPECT_FALSE(open->isChecked());
        EXPECT_EQ(model->writes().isEmpty(), answer == std::string("buttonCancel")) << answer;
    }
    deliver();
    EXPECT_EQ(text(2, 0), QStringLiteral("MUTE MASTER"));
}
