// The patch-change confirmations: when they ask (preferences 5 and 13 and
// each class's steal condition), what they say, and their answers.

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/common/tests/addon_fixture.h"
#include "widgets/controls/wdg_popup.h"

#include <QTimer>

using namespace NSPatchCommon;

namespace {

// Answers Yes to every standard question.
class YesDialogs : public TestDialogs {
public:
    // Records the question before answering, so a test can count how often it was asked. The
    // requested default button is ignored: where the fixture's own dialogs answer No, this one
    // lets the change through.
    QMessageBox::StandardButton askStandard(QWidget*, Icon, const QString&, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                            QMessageBox::StandardButton) override
    {
        asked << text;
        return QMessageBox::Yes;
    }
};

// A window that can withdraw the question.
class ClosingWindow : public QWidget {
    Q_OBJECT
signals:
    // Has no body here because moc generates it; for a class declared in a .cpp that takes
    // Q_OBJECT and the .moc include at the end of the file.
    void closePatchConfirmDialog();
};

} // namespace

// Runs the confirmers against the real model and preferences. They take the channel from `source`,
// the current and proposed ports from the call, and the occupant of a port from the patch values
// in the model.
class PatchConfirmTest : public AddOnFixture {
protected:
    // The base must run first, since it creates the model that withPreferences() links to. Without
    // that link a confirmer finds no preferences and lets changes pass unasked.
    void SetUp() override
    {
        AddOnFixture::SetUp();
        withPreferences();
        source.setSearchValue(3);
        // Clears the outputs so that a port is taken only where a test says so. The channel index
        // is the port less one: port 5 is looked up at index 4, and 0 there means free.
        for (int ch = 0; ch < 32; ++ch)
            set(kPatchOutOmniOutSrc, 0, short(ch), 0);
    }
    // Writes both preferences on each call, so no case inherits a setting from the one before.
    void preferences(bool always, bool steal)
    {
        prefs.SetPref(kPrefPatchConfirmation, always);
        prefs.SetPref(kPrefStealConfirmation, steal);
    }
    // Asks the model for its own wording of a value, so the expected messages hold no copied port
    // or source names.
    QString text(int channel, int table, int value)
    {
        QString t;
        model->MAPI_valueToText(short(channel), table, &t, nullptr, value, 0, 0, 0);
        return t;
    }
    CSearchablePopup source;
};

TEST_F(PatchConfirmTest, PreferencesAndStealConditionsDecideWhetherToAsk)
{
    InsertInIConfirmUserAction insertIn(model.get(), nullptr, &source);
    OutPatchIConfirmUserAction out(model.get(), nullptr, &source);
    set(kPatchOutOmniOutSrc, 0, 4, 7); // output port 5 is fed by source 7
    struct Case {
        bool always, steal;
        CPatchConfirmBase* confirm;
        // The current and the proposed port, in the order decide() takes them.
        int c, n;
        bool asks;
    } cases[] = {
        {true, false, &insertIn, 0, 0, true}, // preference 5 asks every change, also from and to port 0
        {false, false, &insertIn, 3, 5, false}, // both off: never
        {false, true, &insertIn, 0, 4, false}, // insert-in from 0 does not steal
        {false, true, &insertIn, 3, 5, true},   {false, true, &out, 0, 5, true}, // port 5 is taken
        {false, true, &out, 0, 6, false}, // port 6 is free
        {false, true, &out, 2, 6, true}, // the channel had a port
    };
    for (const Case& c : cases) {
        // The confirmers were built before this loop, so the cases also show that decide() reads
        // the preferences when it is called, not when the confirmer is made.
        preferences(c.always, c.steal);
        EXPECT_EQ(c.confirm->decide(c.c, c.n).ask, c.asks) << c.always << c.steal << " " << c.c << "->" << c.n;
    }
}

TEST_F(PatchConfirmTest, NoModelOrNoPreferencesLetsTheChangeGoOn)
{
    InsertInIConfirmUserAction noModel(nullptr, nullptr, &source);
    // 0 means the change may go on. 3 to 5 would be a steal, so it is the absent model that keeps
    // the question away.
    EXPECT_EQ(noModel.confirmUserAction(nullptr, 3, 5), 0);
    RecordingMemAPI::Ptr withoutPort = RecordingMemAPI::create(); // no port, so no preferences
    InsertInIConfirmUserAction noPrefs(withoutPort.get(), nullptr, &source);
    // Both are switched on to show that the result comes from the second model having no link to
    // them, not from their being off.
    preferences(true, true);
    EXPECT_EQ(noPrefs.confirmUserAction(nullptr, 3, 5), 0);
    EXPECT_TRUE(dialogs.asked.isEmpty());
}

TEST_F(PatchConfirmTest, MessagesNameTheChannelThePortsAndTheOccupant)
{
    preferences(false, true);
    set(kPatchOutOmniOutSrc, 0, 4, 7);
    OutPatchIConfirmUserAction out(model.get(), nullptr, &source);
    const QString label = text(3, kTableChannelCaption, 3);
    // An empty caption would let the comparisons below match without proving that the channel is
    // named.
    ASSERT_FALSE(label.isEmpty());
    // Port 5 is index 4, which holds source 7, so the message gains the occupant's paragraph. The
    // port's text appears twice, as the target and as the taken port.
    EXPECT_EQ(out.decide(0, 5).message,
              QStringLiteral("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the "
                             "current %6 output patches.")
                  .arg(label, text(3, kTableOutputPorts, 0), text(3, kTableOutputPorts, 5),
                       text(3, kTableOutputSources, 7), text(3, kTableOutputPorts, 5), label));
    EXPECT_EQ(out.decide(2, 6).message,
              QStringLiteral("Change patch?\n[%1] : %2 -> %3\n\nYes to cancel the current %4 "
                             "output patches.")
                  .arg(label, text(3, kTableOutputPorts, 2), text(3, kTableOutputPorts, 6), label))
        << "a free port gives the short message";

    InsertInIConfirmUserAction insertIn(model.get(), nullptr, &source);
    EXPECT_TRUE(insertIn.decide(3, 5).message.startsWith(QStringLiteral("Change patch?\n[INS ") + label + "] : "));
}

TEST_F(PatchConfirmTest, PortPatchMessagesNameTheOccupantOnlyOfATakenPort)
{
    preferences(true, true);
    set(kPatchOutOmniOutSrc, 0, 4, 7); // output port 5 (insert port 53) is fed by source 7
    set(kPatchInInput, 0, 0, 9); // input port 1 feeds input 9
    DirectOutIConfirmUserAction direct(model.get(), nullptr, &source);
    InsertOutIConfirmUserAction insertOut(model.get(), nullptr, &source);
    // Built without arguments, so the model and the search source have to be set before decide()
    // is called.
    EffectOutPatchConfirm effectOut;
    effectOut.setMemAPI(model.get());
    effectOut.setSearchSource(&source);
    const QString label = text(3, kTableChannelCaption, 3);
    const QString source7 = text(3, kTableOutputSources, 7);
    ASSERT_FALSE(source7.isEmpty());
    ASSERT_FALSE(text(8, kTableInputSources, 9).isEmpty());
    // The questions of a free and of a taken port; tag names the patch before the label.
    const auto freePort = [](const QString& tag, const QString& from, const QString& to) {
        // The tag fills both places marked %1, as arg() replaces every occurrence of a marker.
        return QStringLiteral("Change patch?\n[%1] : %2 -> %3\n\nYes to cancel the current %1 patches.")
            .arg(tag, from, to);
    };
    const auto takenPort = [](const QString& tag, const QString& from, const QString& to, const QString& occupant) {
        return QStringLiteral("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %3.\n\nYes to cancel "
                              "the current %1 patches.")
            .arg(tag, from, to, occupant);
    };
    const QString dir = QStringLiteral("DIR ") + label, ins = QStringLiteral("INS ") + label;
    const QString rack = QStringLiteral("RACKOUT 5L");
    // Both preferences are on, so the free ports ask too, although the change starts from port 0.
    // Insert port 53 is output port 5, an offset of 48, and so finds the same source 7 at index 4.
    struct Case {
        CPatchConfirmBase* confirm;
        int value, c, n;
        QString expected;
    } cases[] = {
        {&direct, 3, 0, 5, takenPort(dir, text(3, kTableOutputPorts, 0), text(3, kTableOutputPorts, 5), source7)},
        {&direct, 3, 0, 6, freePort(dir, text(3, kTableOutputPorts, 0), text(3, kTableOutputPorts, 6))},
        {&insertOut, 3, 0, 53,
         takenPort(ins, text(3, kTableInputSources, 0), text(3, kTableInputSources, 53), source7)},
        {&insertOut, 3, 0, 54, freePort(ins, text(3, kTableInputSources, 0), text(3, kTableInputSources, 54))},
        {&effectOut, 8, 0, 1,
         takenPort(rack, text(8, kTableInputDestinations, 0), text(8, kTableInputDestinations, 1),
                   text(8, kTableInputSources, 9))},
        {&effectOut, 8, 0, 2, freePort(rack, text(8, kTableInputDestinations, 0), text(8, kTableInputDestinations, 2))},
    };
    for (const Case& c : cases) {
        // The three confirmers share this source, so the value has to be set before each decide():
        // 3 for the channel patches, 8 for the rack output.
        source.setSearchValue(c.value);
        EXPECT_EQ(c.confirm->decide(c.c, c.n).message, c.expected) << c.c << "->" << c.n;
    }
}

TEST_F(PatchConfirmTest, OutputPatchLabelsOfTheMonitorChannels)
{
    preferences(true, true);
    OutPatchIConfirmUserAction out(model.get(), nullptr, &source);
    source.setSearchValue(84);
    // A change from 0 to 0 steals nothing; it gets a message here because preference 5 asks about
    // every change.
    EXPECT_TRUE(out.decide(0, 0).message.startsWith(QStringLiteral("Change patch?\n[MONITOR R] : ")));
    source.setSearchValue(90);
    // A search value without a label leaves the brackets empty, and the question is still put.
    EXPECT_TRUE(out.decide(0, 0).message.startsWith(QStringLiteral("Change patch?\n[] : ")));
}

namespace {
class ExposedOutPatch : public OutPatchIConfirmUserAction {
public:
    using OutPatchIConfirmUserAction::OutPatchIConfirmUserAction;
    // Passes a hand-filled question to message(), so a test can choose names that the model would
    // not supply.
    QString say(int n, const PatchQuestion& q) const { return message(0, n, q); }
};
} // namespace

TEST_F(PatchConfirmTest, NamesHoldingPlaceholdersAreShownAsTheyAre)
{
    ExposedOutPatch out(model.get(), nullptr, &source);
    PatchQuestion q;
    // Replacing the markers one after another would go wrong here: once the label is in, its own
    // %2 would be taken for the next marker. Filling them in a single pass leaves it as text.
    q.label = QStringLiteral("%2 vox");
    q.current = QStringLiteral("%1");
    q.proposed = QStringLiteral("OMNI 5");
    // An occupant other than 0 selects the long message, which brings occupantText into the check.
    q.occupant = 7;
    q.occupantText = QStringLiteral("%3%4");
    EXPECT_EQ(out.say(5, q), QStringLiteral("Change patch?\n[%2 vox] : %1 -> OMNI 5\n\n%3%4 is already patched to "
                                            "OMNI 5.\n\nYes to cancel the current %2 vox output patches."));
}

TEST_F(PatchConfirmTest, GeqLabelsCountUnitsFromOne)
{
    preferences(true, true);
    GEQPatchIConfirmUserAction geq(model.get(), nullptr, &source);
    source.setSearchValue(4);
    EXPECT_TRUE(geq.decide(0, 0).message.startsWith(QStringLiteral("Change patch?\n[GEQ3] : ")));
}

TEST_F(PatchConfirmTest, CapOfOmniOutOccupantsDependsOnTheConsoleModel)
{
    set(kPatchOutOmniOutSrc, 0, 0, 100);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    ASSERT_NE(x, nullptr);
    const int consoleModel = x->MAPI_consoleModel(nullptr);
    // The expectation follows the model's own console type, so the test holds on either: source
    // 100 counts as an occupant on type 2 and reads as 0, a free port, on others. Source 50 below
    // is within the limit on both.
    EXPECT_EQ(occupantOf(*model, OccupantMap::Output, 1), consoleModel == 2 ? 100 : 0);
    set(kPatchOutOmniOutSrc, 0, 0, 50);
    EXPECT_EQ(occupantOf(*model, OccupantMap::Output, 1), 50);
    EXPECT_EQ(occupantOf(*model, OccupantMap::Output, 99), 0) << "outside every range";
}

TEST_F(PatchConfirmTest, YesLetsTheChangeGoOnNoCancels)
{
    preferences(true, true);
    InsertInIConfirmUserAction insertIn(model.get(), nullptr, &source);
    EXPECT_EQ(insertIn.confirmUserAction(nullptr, 3, 5), long(0x80000008u)) << "No is the default";
    EXPECT_EQ(dialogs.asked.size(), 1);
    // Takes over the questions from the fixture's dialogs while it exists; its own count of 1
    // below shows that the second question came here.
    YesDialogs yes;
    EXPECT_EQ(insertIn.confirmUserAction(nullptr, 3, 5), 0);
    EXPECT_EQ(yes.asked.size(), 1);
}

TEST_F(PatchConfirmTest, AWindowThatWithdrawsTheQuestionCancels)
{
    preferences(true, true);
    ClosingWindow window;
    OutPatchIConfirmUserAction out(model.get(), &window, &source);
    // Armed before the call, since confirmUserAction() returns only once it has an answer. With
    // the window as context, the shot is dropped if the window is gone. The result expected is the
    // same code that No gives.
    QTimer::singleShot(50, &window, [&window] { emit window.closePatchConfirmDialog(); });
    EXPECT_EQ(out.confirmUserAction(nullptr, 0, 5), long(0x80000008u));
}

TEST_F(PatchConfirmTest, AConfirmedPopupCommitsOnlyOnYes)
{
    preferences(true, true);
    CPopup_qarn3 popup(nullptr, "insertIn");
    popup.setLabels(QStringLiteral("a;b;c;d;e;f"));
    InsertInIConfirmUserAction insertIn(model.get(), nullptr, &source);
    popup.setUserConfirmAction(&insertIn);
    // Sets the starting point without a question: the confirmer is already attached and No is the
    // default answer, yet the selection becomes 2.
    popup.setSelection(2);
    // Index 4 is valid among the six labels, so the selection staying at 2 is due to the No and
    // not to the range. The same call under YesDialogs then commits it.
    popup.setSelectionConfirm(4);
    EXPECT_EQ(popup.currentSelection(), 2);
    YesDialogs yes;
    popup.setSelectionConfirm(4);
    EXPECT_EQ(popup.currentSelection(), 4);
}

#include "patch_confirm_test.moc"
