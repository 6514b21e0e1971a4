// The 31-band GEQ add-on: its ten kinds, the unit following the key
// selection (kind 9) or its host and private data (kinds 1-8), the partner
// link, the flat with its question and undo, the names beside the patch
// popups, the disabled faders of a GEQ switched off, and the linking
// dialog's writes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "addons/common/ac_editor_guids.h"
#include "addons/geq/geq_linking.h"
#include "addons/geq/geq_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {

constexpr short kRackMount = 125, kGEQ = 126, kKeySelect = 305, kFaderAssign = 306;
constexpr short kLink = 1, kOnL = 3, kFlatL = 5, kGainL1 = 9, kKeySelectGEQ = 39;

// The host's services: kind 10 of this add-on, made and attached as the
// host does it for a command editor handed to its caller.
class TGEQServices : public TPageServices {
public:
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    IMemAPI* model = nullptr;
    int linkingOpened = 0;
    // Makes only the linking dialog, number 10 of this class id; other requests, and those made
    // before addOn is set, go to the base.
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        if (classId != GEQEditorGuid.toQUuid() || number != 10 || !addOn)
            return TPageServices::OpenEditor(classId, number, out, nullptr, 0);
        ++linkingOpened;
        QWidget* w = addOn->CreateEditor(10, nullptr);
        // Attached before it is handed over, so the caller receives a dialog that already has its
        // model.
        addOn->GetEditorExtensions(w, nullptr)->Attach(model);
        *out = w;
        return S_OK;
    }
};

// Runs f on the next modal window once the event loop shows it.
void onNextModal(std::function<void(QWidget*)> f)
{
    // The timer fires only when an event loop runs, so this has to be called before the call that
    // opens the window: that call blocks, and its own loop then runs f. If no modal window is
    // active at that moment, f is dropped.
    QTimer::singleShot(0, [f] {
        if (QWidget* w = QApplication::activeModalWidget())
            f(w);
    });
}
void answer(QMessageBox::StandardButton b)
{
    // Only a message box is answered, and b must be one of its buttons, because
    // QMessageBox::button returns null for a button the box lacks.
    onNextModal([b](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(b)->click();
    });
}

} // namespace

class GEQTest : public AddOnServicesFixture<GEQIEditorExtensions, TGEQServices> {
protected:
    void prepareServices() override
    {
        // Without addOn, OpenEditor would pass the linking dialog on to the base.
        services.addOn = addOn;
        services.model = model.get();
    }
    GEQIEditorExtensions* open(unsigned kind, int unit = -1)
    {
        // There is one window at a time, so a pointer returned by an earlier call is dead after
        // the next one.
        delete window;
        auto* w = static_cast<GEQIEditorExtensions*>(addOn->CreateEditor(kind, nullptr));
        window = w;
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        // With the default of -1 the window keeps the unit it finds for itself, from the key
        // selection or from private data loaded later.
        if (unit >= 0)
            w->setChannel(unit);
        settle();
        return w;
    }
    // The deferred rebinding and fader refresh, run now.
    void settle()
    {
        // The order matters: delivering the model's changes raises the requests, the unit change
        // rebinds the controls, and the fader refresh then reads the on switch through its new
        // binding. The last delivery handles what these steps caused in turn.
        deliver();
        if (window && window->pendingUnitChanges() > 0)
            window->performUnitChange();
        if (window && window->pendingFaderUpdates() > 0)
            window->doUpdateGainFaders();
        deliver();
    }
    // A value v above 0 stands for unit (v - 1) / 2, so 7 and 8 both mean unit 3; 0 means no
    // selection.
    void keySelect(int v)
    {
        set(kKeySelect, kKeySelectGEQ, 0, v);
        settle();
    }
};

TEST_F(GEQTest, TenKindsOnlyTheLinkingDialogIsACommandAndTheLockedOnesSayLocked)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 10u);
    for (unsigned kind = 1; kind <= 10; ++kind) {
        // Starts from a value other than S_OK, as the loop over the bad kinds starts from one
        // other than E_FAIL, so a GetEditorInfo that leaves hr untouched fails the test.
        int hr = -1;
        EditorInfo* info = addOn->GetEditorInfo(kind, &hr);
        ASSERT_NE(info, nullptr) << kind;
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(info->classId.toQUuid(), GEQEditorGuid.toQUuid());
        EXPECT_EQ(info->flags, kind == 10 ? 0x29 : 0x1) << kind;
        EXPECT_EQ(*info->title,
                  kind == 10 ? QStringLiteral("GEQ LINKING") : QStringLiteral("GEQ Editor - %1").arg(kind));
        EXPECT_EQ(info->menuPath, nullptr);
        addOn->FreeEditorInfo(info);
    }
    // Kinds count from 1, so 0 and 11 lie just outside the range at either end; 0xFFFFFFFF is -1
    // as a 32-bit unsigned value.
    for (unsigned bad : {0u, 11u, 0xFFFFFFFFu}) {
        int hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(bad, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        EXPECT_EQ(addOn->CreateEditor(bad, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    EXPECT_EQ(open(9)->windowTitle(), QStringLiteral("GEQ Editor"));
    EXPECT_EQ(open(1)->windowTitle(), QStringLiteral("GEQ Editor [Locked]"));
    EXPECT_EQ(window->size(), QSize(836, 468));
    EXPECT_EQ(addOn->SelectEditorInstance(window, 3), S_OK);
}

TEST_F(GEQTest, KindNineFollowsTheKeySelectionTwoValuesAUnitAndZeroOnlyWithdrawsQuestions)
{
    GEQIEditorExtensions* w = open(9);
    QSignalSpy changed(w, &CGEQEditorBase::rackNoChanged);
    QSignalSpy closing(w, &CGEQEditorBase::closePatchConfirmDialog);
    keySelect(7); // 2u + 1
    EXPECT_EQ(w->channel(), 3);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(closing.count(), 1);
    auto* fader = w->faderBank().faders().first();
    EXPECT_EQ(fader->boundChannel(), 3) << "the controls are bound to the unit";
    keySelect(8); // 2u + 2: the same unit, nothing withdrawn
    EXPECT_EQ(w->channel(), 3);
    EXPECT_EQ(changed.count(), 1);
    // Zero still emits rackNoChanged, which closes open questions; that is why the count rises to
    // 2 while the unit stays 3.
    keySelect(0);
    EXPECT_EQ(w->channel(), 3) << "no key selection keeps the unit";
    EXPECT_EQ(changed.count(), 2);
    EXPECT_TRUE(w->control(QStringLiteral("library"))->isEnabled());
}

TEST_F(GEQTest, ALockedWindowKeepsItsHostsUnitAndItsPrivateDataNotTheKeySelection)
{
    GEQIEditorExtensions* w = open(2, 5);
    EXPECT_EQ(w->channel(), 5);
    EXPECT_FALSE(w->control(QStringLiteral("library"))->isEnabled());
    // Units run from 0 to 7, so these are the nearest values outside; both must leave unit 5 in
    // place.
    for (int bad : {8, -1})
        w->setChannel(bad);
    EXPECT_EQ(w->property("channel").toInt(), 5);
    // For kind 9 this value would mean unit 1.
    keySelect(3);
    EXPECT_EQ(w->channel(), 5);
    EXPECT_EQ(w->unitProxy()->value(), 5) << "the proxy never takes the key selection";
    QVariant saved;
    w->SavePrivateData(saved);
    EXPECT_EQ(saved.toInt(), 5);
    // Opened without a unit, so the 5 checked below has to come from the saved data. The window
    // behind w is gone from here on.
    GEQIEditorExtensions* reopened = open(2);
    reopened->LoadPrivateData(saved);
    settle();
    EXPECT_EQ(reopened->channel(), 5);
    EXPECT_EQ(reopened->faderBank().faders().last()->boundChannel(), 5);

    // A window of kind 9 has no unit of its own to save and must leave the caller's variant alone;
    // the string shows whether it was overwritten.
    GEQIEditorExtensions* free = open(9, 1);
    QVariant untouched(QStringLiteral("kept"));
    free->SavePrivateData(untouched);
    EXPECT_EQ(untouched.toString(), QStringLiteral("kept"));
}

TEST_F(GEQTest, TheLinkButtonShowsOnlyWhileThePartnerHoldsA31BandGEQ)
{
    set(kRackMount, 0, 5, 1);
    set(kRackMount, 0, 4, 2);
    GEQIEditorExtensions* w = open(1, 5);
    QWidget* frame = w->control(QStringLiteral("linkBtnFrame"));
    // QWidget::isVisible is true only if the parents are shown too, so without this the frame
    // would count as hidden whatever handle_mountType decided.
    w->show();
    EXPECT_FALSE(frame->isVisible()) << "unit 4 (the partner of 5) holds a branded GEQ";
    set(kRackMount, 0, 4, 1);
    settle();
    EXPECT_TRUE(frame->isVisible());
    set(kGEQ, kLink, 5, 5);
    // The link value is a user number: 5 names unit 4 as the source, and the button of unit 5 must
    // show the link as well.
    settle();
    EXPECT_TRUE(static_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("link_button")))->isOn());
}

TEST_F(GEQTest, FlatAsksFirstRecordsTheGainsForUndoAndFlattensOnEveryPress)
{
    set(kRackMount, 0, 2, 1);
    GEQIEditorExtensions* w = open(3, 2);
    set(kGEQ, kGainL1 + 4, 2, 60);
    auto* flat = static_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("eqflat")));

    model->clearWrites();
    // Queued before the click, because click() returns only after the question has been closed.
    answer(QMessageBox::No);
    flat->click();
    EXPECT_TRUE(model->writesTo(kGEQ, kFlatL).isEmpty()) << "No writes nothing";
    EXPECT_FALSE(flat->isOn());
    EXPECT_EQ(get(kGEQ, kGainL1 + 4, 2), 60);

    // The log is not cleared between the presses, so the number of writes equals press. The second
    // press finds the gains already flat and must write all the same.
    for (int press = 1; press <= 2; ++press) {
        answer(QMessageBox::Yes);
        flat->click();
        const auto writes = model->writesTo(kGEQ, kFlatL);
        ASSERT_EQ(writes.size(), press) << "every press flattens";
        EXPECT_EQ(writes.last().value, 1);
        EXPECT_EQ(writes.last().channel, 2);
        EXPECT_EQ(writes.last().send, 1);
        EXPECT_FALSE(flat->isOn());
    }
    EXPECT_EQ(get(kGEQ, kGainL1 + 4, 2), 0);
    // Each Yes recorded its own undo step: the first undo returns to the flat gains found by the
    // second press, the second one to the 60 set at the start.
    model->MAPI_performUndoRedo(true);
    model->MAPI_performUndoRedo(true);
    EXPECT_EQ(get(kGEQ, kGainL1 + 4, 2), 60) << "one undo step brings the 31 gains back";
}

TEST_F(GEQTest, AChangeOfUnitWithdrawsTheFlatQuestion)
{
    GEQIEditorExtensions* w = open(9);
    // Value 1 is unit 0 and the 5 set by the timer is unit 2, so the unit really changes while the
    // question is open.
    keySelect(1);
    model->clearWrites();
    // The console moves the key selection while the question is open; a
    // question still open later would be answered Yes.
    QTimer::singleShot(0, [this] {
        set(kKeySelect, kKeySelectGEQ, 0, 5);
        // Delivers the change at once, while click() is still waiting inside the question.
        model->servicePendingChanges();
    });
    // The delay leaves time for the withdrawal. If the box is still there, Yes makes the last
    // check fail; without this timer the test would hang instead, as nothing else would close the
    // box.
    QTimer::singleShot(300, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->button(QMessageBox::Yes)->click();
    });
    static_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("eqflat")))->click();
    EXPECT_TRUE(model->writesTo(kGEQ, kFlatL).isEmpty());
}

TEST_F(GEQTest, TheNamesBesideThePatchPopupsFollowTheirRanges)
{
    GEQIEditorExtensions* w = open(9);
    w->show();
    QWidget* input = w->control(QStringLiteral("inputName"));
    QWidget* output = w->control(QStringLiteral("outputName"));
    // The input cases sit on both sides of two limits: the name is shown at 27 and 79 and hidden
    // at 28 and 78.
    const struct {
        bool source;
        int raw;
        bool shown;
    } cases[] = {{true, 27, true},  {true, 28, false}, {true, 78, false},  {true, 79, true},
                 {false, 0, false}, {false, 57, true}, {false, 105, true}, {false, 132, false}};
    for (const auto& c : cases) {
        // Calls the slots that rawSelectionChanged is connected to, so the popups need no entry
        // for the raw value.
        if (c.source)
            w->setInsertInSelection(c.raw);
        else
            w->setInsertOutSelection(c.raw);
        EXPECT_EQ((c.source ? input : output)->isVisible(), c.shown) << c.raw;
    }
}

TEST_F(GEQTest, WithTheGEQOffEveryFaderIsDrawnDisabledAndKeepsItsValue)
{
    set(kRackMount, 0, 4, 1);
    set(kGEQ, kOnL, 4, 1);
    set(kGEQ, kGainL1, 4, 30);
    GEQIEditorExtensions* w = open(5, 4);
    // Checked while the GEQ is on, so that the disabled images found later are known to come from
    // switching it off.
    for (CFader_qarn3* f : w->faderBank().faders())
        EXPECT_FALSE(f->usesDisabledImage());
    set(kGEQ, kOnL, 4, 0);
    // The on notifier only requests a refresh; the images change when settle runs
    // doUpdateGainFaders.
    settle();
    for (CFader_qarn3* f : w->faderBank().faders())
        EXPECT_TRUE(f->usesDisabledImage());
    // The gain of 30 was set before the switch-off, which may change how a fader is drawn but not
    // its value.
    EXPECT_EQ(w->faderBank().faders().first()->value(), 30);
    EXPECT_EQ(w->faderBank().labels().size(), 31);
}

// ---- the linking dialog ----

class GEQLinkingTest : public GEQTest {
protected:
    void SetUp() override
    {
        GEQTest::SetUp();
        // Fills all eight racks, so each pair from 0 and 1 to 6 and 7 consists of two 31-band
        // units.
        for (short r = 0; r < 8; ++r)
            set(kRackMount, 0, r, 1);
    }
    // Runs the dialog for the unit, choosing the button (null: the
    // question box answered by yes).
    QStringList run(int unit, const char* button, bool yes = false)
    {
        auto* d = static_cast<LinkingIEditorExtensions*>(addOn->CreateEditor(10, nullptr));
        d->Attach(model.get());
        // Set before Execute, which needs the unit to know its pair.
        d->setProperty("channel", unit);
        if (button)
            onNextModal([this, button](QWidget* w) {
                // A question box is no Linking, so it is left alone here and nothing is clicked.
                auto* dialog = qobject_cast<Linking*>(w);
                if (!dialog)
                    return;
                // Read before the click, which ends the dialog. A run that opens no such dialog
                // leaves the texts of the run before.
                texts = {dialog->left2right_button->text(), dialog->right2left_button->text()};
                dialog->findChild<QPushButton*>(QLatin1String(button))->click();
            });
        // Set on each run, so an answer of Yes does not carry over to the next one.
        dialogs.standardAnswer = yes ? QMessageBox::Yes : QMessageBox::No;
        model->clearWrites();
        QPointer<QWidget> guard(d);
        d->Execute();
        // Deferred deletions normally wait for an event loop; delivering them here lets guard show
        // whether the dialog deleted itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << "the dialog deletes itself";
        QStringList out;
        // Entries read element/parameter/channel=value, so 126/1/4=5 sets the link value of unit 4
        // to 5. Writes with a mask of 0 are left out.
        for (const auto& wr : model->writes())
            if (wr.mask != 0)
                out << QStringLiteral("%1/%2/%3=%4").arg(wr.element).arg(wr.parameter).arg(wr.channel).arg(wr.value);
        return out;
    }
    QStringList texts;
};

TEST_F(GEQLinkingTest, EachWayOfLinkingWritesBothLinkValuesInItsOrder)
{
    // Either unit of the pair must give the same writes. The link values are cleared after each
    // run, as a linked pair would only be asked whether to break.
    for (int unit : {4, 5}) {
        EXPECT_EQ(run(unit, "left2right_button"), (QStringList {"126/1/4=5", "126/1/5=5"})) << unit;
        EXPECT_EQ(texts, (QStringList {"GEQ5 -> GEQ6", "GEQ6 -> GEQ5"}));
        set(kGEQ, kLink, 4, 0);
        set(kGEQ, kLink, 5, 0);
    }
    // With unit 5 as the source, its user number 6 goes into both values, its own first; left to
    // right starts with unit 4.
    EXPECT_EQ(run(5, "right2left_button"), (QStringList {"126/1/5=6", "126/1/4=6"}));
    set(kGEQ, kLink, 4, 0);
    set(kGEQ, kLink, 5, 0);
    EXPECT_EQ(run(2, "cancel_button"), QStringList());
    EXPECT_EQ(run(-1, nullptr), QStringList()) << "no unit, no dialog";
    EXPECT_EQ(run(8, nullptr), QStringList());
}

// The fader assignment is cleared on channel 2u of each unit; channels
// 2u + 1 keep theirs.
TEST_F(GEQLinkingTest, ResetBothClearsBothUnitsAndTheirFaderAssignmentsThenLinks)
{
    // All four channels start at 1, so that both the cleared and the kept ones can be told apart.
    for (short ch = 4; ch <= 7; ++ch)
        set(kFaderAssign, 0, ch, 1);
    // Unit 3 belongs to the pair 2 and 3. The writes follow the order of the plan's reset list,
    // with fader channels 2 * 2 = 4 and 2 * 3 = 6, and only then come the link values, both 3 for
    // unit 2 as the source.
    EXPECT_EQ(run(3, "resetBoth_button"), (QStringList {"126/5/2=1", "126/5/3=1", "126/3/2=0", "126/3/3=0", "306/0/4=0",
                                                        "306/0/6=0", "126/1/2=3", "126/1/3=3"}));
    EXPECT_EQ(get(kFaderAssign, 0, 5), 1);
    EXPECT_EQ(get(kFaderAssign, 0, 7), 1);
}

TEST_F(GEQLinkingTest, ALinkedPairIsOnlyAskedToBreakAndMakingALinkEmptiesTheUndoBuffers)
{
    set(kGEQ, kLink, 4, 5);
    set(kGEQ, kLink, 5, 5);
    EXPECT_EQ(run(5, nullptr, false), QStringList());
    EXPECT_TRUE(dialogs.asked.contains(QStringLiteral("Break Link? (GEQ5-GEQ6)")));
    // Breaking keeps the undo buffers.
    set(kGEQ, kGainL1, 0, 10);
    // Makes an undo step, so the buffers hold something that breaking can keep and linking can
    // empty.
    model->MAPI_save4undo(nullptr);
    const int undoBefore = model->undoCount();
    EXPECT_EQ(run(4, nullptr, true), (QStringList {"126/1/4=0", "126/1/5=0"}));
    EXPECT_EQ(model->undoCount(), undoBefore);
    // The break just before set both link values to 0, so this run gets the linking dialog and not
    // the question.
    run(4, "left2right_button");
    EXPECT_EQ(model->undoCount(), 0);
}
