// The Selected Channel window over the real model: its records, the form
// built from its table, rebinding to every kind of channel, the coalesced
// channel change, the locked view and the round trip to the console.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/selectedChannel/form/sc_dial_list_guard.h"
#include "addons/selectedChannel/form/sc_eq_freq_entry.h"
#include "addons/selectedChannel/form/sc_form_support.h"
#include "addons/selectedChannel/window/sc_window.h"
#include "console/model/mem_element_index.h"
#include "tests/support/link_client_services.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/memapi.h"
#include "widgets/controls/librarylist/wdg_trans_label.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "utilities/utl_helpers.h"
#include "widgets/displays/curves/wdg_comp_curve.h"
#include "widgets/displays/curves/wdg_eq_curve.h"
#include "widgets/displays/curves/wdg_gate_curve.h"
#include "widgets/displays/dsp/eq_band_set.h"
#include "widgets/displays/meters/wdg_meter.h"

#include <QLabel>
#include <QMouseEvent>
#include <QSet>
#include <QSignalSpy>
#include <QThread>

#include <stdexcept>
#include <tuple>

#include <QKeySequence>

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

// Opens windows through the add-on's own interface and keeps them in a list that owns them. A test
// that deletes a window itself must take it off the list first, or TearDown deletes it again.
class SelectedChannelTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because it supplies the model that resolves the name table.
        // From then on names[0] holds the element and parameter of the console's selected channel.
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        model->MAPI_resolveNameTable(names);
    }
    void TearDown() override
    {
        // The windows go first, while the add-on and the model they are attached to still exist.
        // The event loop then runs once so that calls still queued end here and not in the next
        // test.
        qDeleteAll(windows);
        windows.clear();
        QCoreApplication::processEvents();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    // Kind 1 is the main view and 2 the locked one. CreateEditor returns null for a kind past the
    // last, so no other number may be passed. The window comes back attached, with one round of
    // events already run.
    selectedChannelIEditorExtensions* open(unsigned kind)
    {
        QWidget* w = addOn->CreateEditor(kind, nullptr);
        windows << w;
        auto* window = static_cast<selectedChannelIEditorExtensions*>(w);
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        QCoreApplication::processEvents();
        return window;
    }
    void showChannel(selectedChannelIEditorExtensions* w, int channel)
    {
        // setchannel changes channel() at once but only queues the rebinding of the controls;
        // deliver lets that pass run. Tests that look at bindings therefore use this helper, and
        // tests of the queue call setchannel directly.
        w->setchannel(channel);
        deliver();
    }
    short selectedChannelParameter() const { return names[0].parameter; }
    TMemProxy_qarn3* proxy(selectedChannel* w, const char* name)
    {
        // A cross cast from the widget to its proxy base. It gives null for an unknown name or for
        // a control that is no proxy, and the callers use the result unchecked, so a misspelt name
        // stops the test with a crash.
        return dynamic_cast<TMemProxy_qarn3*>(w->control(QLatin1String(name)));
    }

    // Tables of names end with a record whose name is null. The two -1 are filled in when the
    // model resolves the table, so a value still negative means that the name was not found.
    TMemNameTableRec_qarn3 names[2] = {{"kBackupKeySelect/kKeySelectSelCh", -1, -1}, {nullptr, -1, -1}};
    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    QList<QWidget*> windows;
};

TEST_F(SelectedChannelTest, PublishesTheMainAndTheLockedView)
{
    // Editors are numbered from 1, in the order of the add-on's table, so 1 and 2 are valid and
    // CreateEditor(3) below must give nothing. Each info obtained here is handed back with
    // FreeEditorInfo.
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 2u);
    EditorInfo* main = addOn->GetEditorInfo(1, nullptr);
    EditorInfo* locked = addOn->GetEditorInfo(2, nullptr);
    ASSERT_TRUE(main && locked);
    EXPECT_EQ(*main->menuPath, QStringLiteral("&Windows[/]Selected Channel[/]Main View"));
    EXPECT_EQ(*locked->menuPath, QStringLiteral("&Windows[/]Selected Channel[/]Additional View"));
    EXPECT_EQ(*main->title, QStringLiteral("Selected Channel"));
    EXPECT_EQ(*main->shortcut, QKeySequence(QStringLiteral("Ctrl+3")));
    // The table row of the additional view sets neither shortcut nor window tag; an absent
    // shortcut is reported as a null pointer, not as an empty key sequence.
    EXPECT_EQ(locked->shortcut, nullptr);
    EXPECT_STREQ(main->windowTag, "SEL_CH__");
    // 0x0101 is kEditorSingleInstance together with kEditorHideOnClose. The locked view has only
    // kEditorSeparatorBefore, 0x0002, so several of them can be open.
    EXPECT_EQ(main->flags, 0x0101);
    EXPECT_EQ(locked->flags, 0x0002);
    EXPECT_EQ(main->menuGroup, 300);
    EXPECT_EQ(main->menuOrder, 400);
    EXPECT_EQ(locked->menuOrder, 401);
    EXPECT_EQ(main->classId.toQUuid(), QUuid(QStringLiteral("{95304B36-33F5-4803-B8D7-8DFFC9E2C22B}")));
    addOn->FreeEditorInfo(main);
    addOn->FreeEditorInfo(locked);
    EXPECT_EQ(addOn->HostNotify(0), S_OK);
    EXPECT_EQ(addOn->CreateEditor(3, nullptr), nullptr);
}

TEST_F(SelectedChannelTest, FormComesFromItsTable)
{
    selectedChannelIEditorExtensions* w = open(1);
    EXPECT_EQ(w->objectName(), QStringLiteral("selectedChannel"));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    EXPECT_EQ(w->minimumSize(), QSize(825, 615));
    EXPECT_EQ(w->maximumSize(), QSize(825, 615));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Selected Channel"));
    // The count covers the whole form table, so a row added or removed there has to be followed
    // here.
    EXPECT_EQ(w->controls().size(), 210);
    QWidget* hpf = w->control(QStringLiteral("HPFDial"));
    ASSERT_NE(hpf, nullptr);
    EXPECT_EQ(hpf->parentWidget(), w->control(QStringLiteral("hpfGroup")));
    EXPECT_EQ(hpf->geometry(), QRect(2, 15, 25, 25));
    // Every control is of the class its row names, with the row's settings.
    for (QWidget* c : w->controls())
        EXPECT_FALSE(c->property("unknownClass").isValid()) << c->objectName().toStdString();
    auto* meter = qobject_cast<CMeter_qarn3*>(w->control(QStringLiteral("faderMeter")));
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->meterSelector(), CMeter_qarn3::eMtr_SelCh);
    EXPECT_EQ(meter->meterImage().size(), QSize(6, 103));
    EXPECT_FALSE(meter->meterBgndImage().isNull());
    auto* level = qobject_cast<CMeter_qarn3*>(w->control(QStringLiteral("gateLevelInMeterR")));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->meterSelector(), CMeter_qarn3::eMtr_CompOut);
    EXPECT_FALSE(level->peakHoldEnabled());
    auto* eq = qobject_cast<CEqCurve_qarn3*>(w->control(QStringLiteral("Equalizer")));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(eq->nHandleImages(), 9);
    // The picture is a vertical strip: nine handle images of 9 by 9 make it 81 high.
    EXPECT_EQ(eq->handleImage().size(), QSize(9, 81));
    EXPECT_EQ(eq->pixmap().size(), QSize(192, 178));
    EXPECT_NE(qobject_cast<CGateCurve_qarn3*>(w->control(QStringLiteral("gateCurve"))), nullptr);
    EXPECT_NE(qobject_cast<CCompCurve_qarn3*>(w->control(QStringLiteral("gateCompCurve"))), nullptr);
    EXPECT_NE(qobject_cast<CCompCurve_qarn3*>(w->control(QStringLiteral("CompCurve"))), nullptr);
    EXPECT_NE(qobject_cast<CHADial_qarn3*>(w->control(QStringLiteral("HADial"))), nullptr);
    EXPECT_NE(qobject_cast<CTransLabel_qarn3*>(w->control(QStringLiteral("NameEditLabel"))), nullptr);
    EXPECT_NE(qobject_cast<CTransLabel_qarn3*>(w->control(QStringLiteral("channel_label"))), nullptr);
    // A popup without an image strip shows its text.
    w->show();
    QWidget* position = w->control(QStringLiteral("insertPosPopup"));
    // The popup is painted into an image and its distinct colours are counted. A widget that draws
    // nothing leaves one flat background colour, so more than one proves that text was drawn.
    const QImage drawn = position->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            colours.insert(drawn.pixel(x, y));
    EXPECT_GT(colours.size(), 1) << "insertPosPopup draws nothing";
    // A number typed into a display reaches its dial.
    auto* pan = qobject_cast<CDial_qarn3*>(w->control(QStringLiteral("PanDial")));
    ASSERT_NE(pan, nullptr);
    const int before = pan->value();
    // Emits the display's signal by name, as typing a number would. The check only asks for a
    // change, so 10 must not be the value the dial starts with.
    QMetaObject::invokeMethod(w->control(QStringLiteral("PanDisplay")), "valueChanged", Q_ARG(double, 10.0));
    EXPECT_NE(pan->value(), before);
}

TEST_F(SelectedChannelTest, RebindsToEveryKindOfChannel)
{
    // The expected numbers show how channels are laid out: inputs come first, mixes start at 56,
    // matrices at 72, and 80 to 82 are stereo L, R and mono. Channel 60 is therefore mix index 4
    // and 75 matrix index 3, while an input keeps its own number.
    selectedChannelIEditorExtensions* w = open(1);
    struct Case {
        int channel;
        int faderElement;
        int faderChannel;
        bool inputSections; // head amp filter, phase, dynamics 2
        bool insert, directOut, balance;
    } cases[] = {
        {0, ElemIdx::kInputFader, 0, true, true, true, false},
        {50, ElemIdx::kInputFader, 50, true, false, false, false},
        {60, ElemIdx::kMixFader, 4, false, true, false, false},
        {75, ElemIdx::kMatrixFader, 3, false, true, false, false},
        {80, ElemIdx::kStereoFader, 0, false, true, false, true},
        {82, ElemIdx::kStereoFader, 2, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        showChannel(w, c.channel);
        EXPECT_EQ(w->channel(), c.channel);
        TMemProxy_qarn3* fader = proxy(w, "stereoFader");
        EXPECT_EQ(fader->boundElement(), c.faderElement);
        EXPECT_EQ(fader->boundChannel(), c.faderChannel);
        EXPECT_EQ(proxy(w, "faderOn")->boundChannel(), c.faderChannel);
        // isHidden is asked, not isVisible, because the window is never shown in this test.
        // isVisible would be false for all its children, while isHidden reports whether the
        // section itself was hidden.
        EXPECT_EQ(!w->control(QStringLiteral("hpfGroup"))->isHidden(), c.inputSections);
        EXPECT_EQ(!w->control(QStringLiteral("phaseGroup"))->isHidden(), c.inputSections);
        EXPECT_EQ(!w->control(QStringLiteral("compGroup"))->isHidden(), c.inputSections);
        EXPECT_EQ(!w->control(QStringLiteral("insertGroup"))->isHidden(), c.insert);
        EXPECT_EQ(!w->control(QStringLiteral("directoutGroup"))->isHidden(), c.directOut);
        EXPECT_EQ(!w->control(QStringLiteral("ModeBalance"))->isHidden(), c.balance);
        EXPECT_EQ(!w->control(QStringLiteral("csInPatchPopup"))->isHidden(), c.inputSections);
        // The input and output patch popups exclude each other: an input shows the first, any
        // output in the table the second.
        EXPECT_EQ(!w->control(QStringLiteral("csOutPatchPopup"))->isHidden(), !c.inputSections);
        // The high-pass dial is checked for inputs only, since its group is hidden for the
        // outputs.
        if (c.inputSections) {
            EXPECT_EQ(proxy(w, "HPFDial")->boundChannel(), c.channel);
        }
    }
}

TEST_F(SelectedChannelTest, BalanceFollowsTheKindOfTheChannel)
{
    selectedChannelIEditorExtensions* w = open(1);
    TMemProxy_qarn3* balance = proxy(w, "BalanceDial");
    // Channel 60 is mix index 4 of the pair 4 and 5, and the balance is bound at index 5. Channel
    // 81 is the right side of the stereo output and keeps its own index, 81 - 80 = 1.
    showChannel(w, 60); // mix 5: the balance of the pair's odd mix
    EXPECT_EQ(balance->boundElement(), ElemIdx::kMixBalance);
    EXPECT_EQ(balance->boundChannel(), 5);
    showChannel(w, 81);
    EXPECT_EQ(balance->boundElement(), ElemIdx::kStereoBalance);
    EXPECT_EQ(balance->boundChannel(), 1);
    for (int unbound : {50, 82}) {
        showChannel(w, unbound);
        // Either state counts as unbound: the proxy is not ready, or it has no positive element.
        // Testing the element alone would reject a proxy that keeps an old number while it is
        // detached.
        EXPECT_FALSE(balance->memAPIReady() && balance->boundElement() > 0)
            << unbound << ": no mix or stereo balance for a stereo input or mono";
    }
}

TEST_F(SelectedChannelTest, TenChangesRebindInOnePass)
{
    selectedChannelIEditorExtensions* w = open(1);
    deliver();
    // The count is taken after deliver, so the pass that belongs to opening the window is not
    // mistaken for one caused by the changes.
    const int passes = w->rebindingPasses();
    for (int c = 1; c <= 10; ++c) {
        // The values run from 7 to 70, so they cross from inputs to mixes. Only the last may be
        // bound in the end: 70 - 56 = 14.
        w->channelSelector()->setValue(c * 7); // the console's selected channel
        model->servicePendingChanges(); // each change reaches the selector before the GUI thread runs
    }
    EXPECT_EQ(w->rebindingPasses(), passes) << "no pass before the GUI thread runs";
    // The counter shows that all ten changes arrived and wait. Without this check a selector that
    // dropped nine of them would also pass the test for a single pass.
    EXPECT_EQ(w->pendingChannelChanges(), 10);
    QCoreApplication::processEvents();
    EXPECT_EQ(w->rebindingPasses(), passes + 1);
    EXPECT_EQ(proxy(w, "stereoFader")->boundChannel(), 70 - 56);
    // A second run of the event loop would reveal a pass that queues another one as it refreshes
    // the controls, which would otherwise go round without end.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->rebindingPasses(), passes + 1) << "the pass's own refresh posts no other";
}

TEST_F(SelectedChannelTest, TheWindowShowsItsChannelAsItIsAttachedAndLaysThePairsOutOncePerPass)
{
    // The window is bound to the console's channel before it is first shown
    // (a pass left for the event loop painted the window once more), and
    // the pairs of the sends are laid out by each pass once, not again for
    // each pair and bus type notifier that reports as it is bound.
    set(ElemIdx::kBackupKeySelect, selectedChannelParameter(), 0, 20);
    // The steps of open() are repeated here without its processEvents, because the first checks
    // must come before the event loop runs. With open() a pass merely queued by Attach would
    // already have run and look the same.
    QWidget* w = addOn->CreateEditor(1, nullptr);
    windows << w;
    auto* window = static_cast<selectedChannelIEditorExtensions*>(w);
    addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
    EXPECT_EQ(window->rebindingPasses(), 1) << "before the event loop runs again";
    EXPECT_EQ(window->pendingChannelChanges(), 0);
    EXPECT_EQ(proxy(window, "stereoFader")->boundChannel(), 20);
    EXPECT_EQ(window->pairSyncs(), 2) << "the mixes' pairs and the matrices', once each";
    QCoreApplication::processEvents();
    EXPECT_EQ(window->rebindingPasses(), 1);
    EXPECT_EQ(window->pairSyncs(), 2);
    // A later change of channel adds exactly one pass and two more layouts, one for the mixes'
    // pairs and one for the matrices', which brings the totals to 2 and 4.
    showChannel(window, 60);
    EXPECT_EQ(window->rebindingPasses(), 2);
    EXPECT_EQ(window->pairSyncs(), 4);
    EXPECT_EQ(proxy(window, "stereoFader")->boundChannel(), 4);
}

TEST_F(SelectedChannelTest, AClosedWindowIsNotCalledBack)
{
    selectedChannelIEditorExtensions* w = open(2);
    w->setchannel(12);
    EXPECT_EQ(w->pendingChannelChanges(), 1);
    // The list would otherwise delete the window a second time in TearDown.
    windows.removeAll(w);
    delete w;
    QCoreApplication::processEvents(); // the queued pass finds no window
    SUCCEED();
}

TEST_F(SelectedChannelTest, MainViewFollowsTheConsoleLockedViewKeepsItsChannel)
{
    selectedChannelIEditorExtensions* main = open(1);
    selectedChannelIEditorExtensions* locked = open(2);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("Selected Channel [Locked]"));
    // The locked view is first given a channel unlike the one the console will select, so that
    // following the console and keeping the channel cannot give the same result.
    showChannel(locked, 60);
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, selectedChannelParameter(), 0, 20, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_EQ(main->channel(), 20);
    EXPECT_EQ(proxy(main, "stereoFader")->boundChannel(), 20);
    EXPECT_EQ(locked->channel(), 60);
    EXPECT_EQ(proxy(locked, "stereoFader")->boundChannel(), 4);
    // The channel library button is disabled in the locked view.
    EXPECT_FALSE(locked->control(QStringLiteral("csLibraryButton"))->isEnabled());

    QVariant saved;
    // The locked view saves its bare channel number, and a new one reads it back below. The main
    // view leaves the variant null, as it takes its channel from the console.
    EXPECT_EQ(locked->SavePrivateData(saved), S_OK);
    EXPECT_EQ(saved, QVariant(60));
    QVariant none;
    main->SavePrivateData(none);
    EXPECT_TRUE(none.isNull()) << "the main view saves nothing";

    selectedChannelIEditorExtensions* reopened = open(2);
    // Loading goes through the same queued change as a selection, hence the deliver before the
    // controls may be relied on.
    reopened->LoadPrivateData(saved);
    deliver();
    EXPECT_EQ(reopened->channel(), 60);
    reopened->LoadPrivateData(QVariant(-4));
    EXPECT_EQ(reopened->channel(), 60) << "a negative channel is ignored";
}

TEST_F(SelectedChannelTest, LockedViewStepsOverTheInputsTheConsoleModelLacks)
{
    selectedChannelIEditorExtensions* w = open(2);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    ASSERT_NE(x, nullptr);
    // The expected steps depend on the model that is running. Where inputs 32 to 47 are absent,
    // next goes from 31 straight to 48 and previous from 48 back to 31; otherwise the steps go to
    // 32 and 47.
    const bool has48 = x->MAPI_isModel48orES(nullptr);
    showChannel(w, 31);
    w->nextChannel();
    EXPECT_EQ(w->channel(), has48 ? 32 : 48);
    // No deliver is needed here, because stepping reads the channel number, which changes at once,
    // and not the bindings.
    w->setchannel(48);
    w->prevChannel();
    EXPECT_EQ(w->channel(), has48 ? 47 : 31);
    // The last step, from 30 to 31, lies below the gap and must be a plain step on every model.
    w->setchannel(30);
    w->nextChannel();
    EXPECT_EQ(w->channel(), 31);
}

TEST_F(SelectedChannelTest, ASecondAttachRegistersNothingAgain)
{
    selectedChannelIEditorExtensions* w = open(1);
    const int notifiers = w->findChildren<CSimpleNotifier_qarn3*>().size();
    // Calls the initialisation a second time by hand. Notifiers are children of the window, so any
    // registered twice would raise the count taken before.
    w->postInitialize(0);
    EXPECT_EQ(w->findChildren<CSimpleNotifier_qarn3*>().size(), notifiers);
}

TEST_F(SelectedChannelTest, EditsReachTheConsoleAndConsoleChangesMoveTheControls)
{
    // The loopback link joins the model to a simulated console. It is pumped on both sides of an
    // event loop run, because answers to the first exchange are handled by the loop before more
    // can be sent. The window is opened after that.
    link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
    sim.sendAlive();
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    deliver();
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 3);
    auto* on = qobject_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("faderOn")));
    ASSERT_NE(on, nullptr);
    const TMemProxy_qarn3* p = proxy(w, "faderOn");
    // The starting state is read and not assumed, so the click is checked against the opposite
    // value whichever way the channel stood.
    const bool wasOn = on->isChecked();
    sim.clearReceived();
    model->MAPI_task(nullptr)->setPaused(false); // the notification task sends the edit
    on->click();
    EXPECT_TRUE(link->pumpUntil([&] {
        return sim.value(p->boundElement(), p->boundParameter(), 3) == (wasOn ? 0 : 1);
    })) << wasOn
        << on->isChecked() << " model " << model->MAPI_getValue(p->boundElement(), p->boundParameter(), 3, 0, nullptr)
        << " online " << model->MAPI_online() << " writes " << model->writes().size();

    // The way back: the console restores the first state and the button must follow with no
    // further click. pumpUntil repeats until the condition holds, since neither direction finishes
    // within one call.
    sim.setValue(p->boundElement(), p->boundParameter(), 3, wasOn ? 1 : 0);
    EXPECT_TRUE(link->pumpUntil([&] { return on->isChecked() == wasOn; }))
        << model->MAPI_getValue(p->boundElement(), p->boundParameter(), 3, 0, nullptr) << " " << on->isChecked();
}

// The Q of the lowest and highest bands shows for the peaking type only. The
// model holds band types 0-2 only; a type outside them that reaches the
// window's band type notifier (as from a console of another version) changes
// nothing.
TEST_F(SelectedChannelTest, ABandTypeOutsideTheTableKeepsTheQAsItWas)
{
    selectedChannelIEditorExtensions* w = open(1);
    // isVisible is used below and is true only when the window itself is shown.
    w->show();
    showChannel(w, 0);
    for (auto [key, group] : {std::pair {"kEQ1Type", "eq1_Group"}, std::pair {"kEQ4Type", "eq4_Group"}}) {
        TMemNameTableRec_qarn3 type[2] = {{nullptr, -1, -1}, {nullptr, -1, -1}};
        // The array must stay alive while the record is used, because the record keeps only a
        // pointer to the text.
        const QByteArray name = QByteArray("kInputEQ/") + key;
        type[0].name = name.constData();
        model->MAPI_resolveNameTable(type);
        ASSERT_GE(type[0].element, 0) << key;
        CSimpleNotifier_qarn3* notifier = nullptr;
        // Only direct children are searched, so that the window's own notifier is found and not
        // one that belongs to a control bound to the same parameter.
        for (auto* n : w->findChildren<CSimpleNotifier_qarn3*>(Qt::FindDirectChildrenOnly))
            if (n->boundElement() == type[0].element && n->boundParameter() == type[0].parameter)
                notifier = n;
        ASSERT_NE(notifier, nullptr) << key;
        QWidget* q = w->control(QLatin1String(group));
        ASSERT_NE(q, nullptr) << group;
        // The order of the cases matters, since a value outside the table must leave the state
        // before it: 3 follows 0 and stays shown, 7 follows 1 and stays hidden, -1 follows 0 and
        // stays shown.
        for (auto [value, shown, fromModel] :
             {std::tuple {0, true, true}, std::tuple {3, true, false}, std::tuple {1, false, true},
              std::tuple {7, false, false}, std::tuple {0, true, true}, std::tuple {-1, true, false}}) {
            if (fromModel) {
                set(type[0].element, type[0].parameter, 0, value);
                deliver();
            } else {
                // The model does not hold such values, so they are given to the window by emitting
                // the notifier's signal directly.
                emit notifier->valueChanged(value);
            }
            EXPECT_EQ(q->isVisible(), shown) << key << " = " << value;
        }
    }
}

TEST_F(SelectedChannelTest, EqBankOfAMixIsOneOnlyForTheConsoleValueOne)
{
    TMemNameTableRec_qarn3 bank[] = {{"kBackupKeySelect/kKeySelectEQUpper", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(bank);
    ASSERT_GT(bank[0].element, 0);
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 60);
    for (int value : {0, 1, 2, 7}) {
        set(bank[0].element, bank[0].parameter, 0, value);
        // A value the model did not accept would test nothing, so it is skipped; 0 and 1 show the
        // two banks.
        if (get(bank[0].element, bank[0].parameter, 0) != value)
            continue; // the model keeps the value in its range
        EXPECT_EQ(w->eqBankOffset(), value == 1 ? 1 : 0) << value;
    }
    set(bank[0].element, bank[0].parameter, 0, 1);
    // The console's bank is left at 1 on purpose: the offset must become 0 because of the matrix
    // channel and not because of the value.
    showChannel(w, 75);
    EXPECT_EQ(w->eqBankOffset(), 0) << "a matrix has one bank";
}

TEST_F(SelectedChannelTest, OutputPatchPopupFindsAndWritesThePortOfTheChannel)
{
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 60);
    CSearchablePopup* out = w->patchPopup(selectedChannel::kOutPatch);
    ASSERT_NE(out, nullptr);
    ASSERT_GT(out->cellCount(), 48);
    // All omni and slot sources are cleared first. A source left over with the same number would
    // be a second hit, and the first hit could then be another port.
    for (short ch = 0; ch < 32; ++ch)
        set(ElemIdx::kPatchOutOmniOutSrc, 0, ch, 0);
    for (short row = 0; row < 3; ++row)
        for (short p = 0; p < 16; ++p)
            set(ElemIdx::kPatchOutSlotOutSrc, p, row, 0);
    // Slot 1 output 3 fed by mix 5 (source 60 - 55).
    set(ElemIdx::kPatchOutSlotOutSrc, 2, 0, 5);
    // The search takes the window's channel number but the ports hold source numbers, where
    // channel 60 is 5. The hit names the slot output by its parameter, 2 for output 3.
    const QList<CSearchablePopup::Cell> hits = out->search(60);
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(hits.first().element, ElemIdx::kPatchOutSlotOutSrc);
    EXPECT_EQ(hits.first().parameter, 2);
    model->clearWrites();
    // Picking a port moves the channel: its source number 5 is written to the first omni output,
    // channel 0, and the slot output that held it goes back to 0, so that the channel is not left
    // on both.
    out->setValue(1); // the first omni output
    QList<RecordingMemAPI::Write> writes = model->writesTo(ElemIdx::kPatchOutOmniOutSrc, 0);
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().channel, 0);
    EXPECT_EQ(writes.last().value, 5);
    EXPECT_EQ(get(ElemIdx::kPatchOutSlotOutSrc, 2, 0), 0) << "the old port is cleared";
}

TEST_F(SelectedChannelTest, ChannelLabelAndDynamicsTypesFollowTheChannel)
{
    selectedChannelIEditorExtensions* w = open(1);
    auto* label = qobject_cast<QLabel*>(w->control(QStringLiteral("channel_label")));
    auto* gateType = qobject_cast<CPopup_qarn3*>(w->control(QStringLiteral("gateTypePopup")));
    ASSERT_TRUE(label && gateType);
    for (int c : {5, 60}) {
        showChannel(w, c);
        QString caption;
        // The expected caption comes from the model's own formatter, so the test does not fix any
        // wording.
        model->MAPI_valueToText(short(c), 23, &caption, nullptr, c, 0, 0, 0);
        EXPECT_EQ(label->text(), caption) << c;
    }
    // The same popup serves both kinds and is relabelled with each channel. The position of a type
    // thus depends on the channel: COMPRESSOR is entry 0 for a mix and entry 2 for an input.
    EXPECT_EQ(gateType->labels(), QStringLiteral("COMPRESSOR;EXPANDER;COMPANDER-H;COMPANDER-S")) << "a mix";
    showChannel(w, 5);
    EXPECT_EQ(gateType->labels(), QStringLiteral("GATE;DUCKING;COMPRESSOR;EXPANDER")) << "an input";
}

TEST_F(SelectedChannelTest, SendCellsFollowThePairsOfMixes)
{
    TMemNameTableRec_qarn3 pair[] = {{"kMixPair/kPair", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(pair);
    ASSERT_GT(pair[0].element, 0);
    set(pair[0].element, pair[0].parameter, 2, 0);
    selectedChannelIEditorExtensions* w = open(1);
    // Sixteen cells make eight pairs, hence eight signs. The second cell starts at x = 67 + 8 =
    // 75, the width of a cell plus the gap.
    ASSERT_EQ(w->mixSendCells().size(), 16);
    ASSERT_EQ(w->mixPairSigns().size(), 8);
    EXPECT_EQ(w->mixSendCells()[0]->geometry(), QRect(0, 0, 67, 38));
    EXPECT_EQ(w->mixSendCells()[1]->geometry(), QRect(75, 0, 67, 38));
    showChannel(w, 4);
    EXPECT_FALSE(w->sendsFrame(0)->isHidden());
    auto* knob3 = w->findChild<CDial_qarn3*>(QStringLiteral("mixDial_3"));
    ASSERT_NE(knob3, nullptr);
    EXPECT_EQ(knob3->tableId(), 3);
    // Remembered while the pair is off, so that the last check can prove that the knob returns to
    // its own level and not just to some other parameter.
    const short levelParameter = knob3->boundParameter();

    // Pairs are addressed by the index of their first mix: 2 stands for mixes 3 and 4, whose sign
    // is entry 1 of the list and whose first knob is mixDial_3.
    model->MAPI_setValue(pair[0].element, pair[0].parameter, 2, 1, MAPI_ALL_CLIENTS, 0); // mixes 3/4 paired
    deliver();
    EXPECT_FALSE(w->mixPairSigns()[1]->isHidden());
    EXPECT_EQ(knob3->tableId(), 2) << "the first knob of a stereo pair is its pan";
    EXPECT_NE(knob3->boundParameter(), levelParameter);

    model->MAPI_setValue(pair[0].element, pair[0].parameter, 2, 0, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_TRUE(w->mixPairSigns()[1]->isHidden());
    EXPECT_EQ(knob3->tableId(), 3);
    EXPECT_EQ(knob3->boundParameter(), levelParameter);

    showChannel(w, 60);
    EXPECT_TRUE(w->sendsFrame(0)->isHidden()) << "a mix has no sends to mixes";
    showChannel(w, 75);
    // A matrix channel swaps the frame of the sends to matrices for that of stereo and mono.
    EXPECT_TRUE(w->sendsFrame(1)->isHidden());
    EXPECT_FALSE(w->sendsFrame(2)->isHidden());
}

TEST_F(SelectedChannelTest, EveryPairOfARecallRebindsTheSendsOnceWithTheLastValues)
{
    // A recall changes every pair of mixes in one delivery: the sends are
    // rebound once, after it, and end as one change of each pair leaves them.
    TMemNameTableRec_qarn3 pair[] = {{"kMixPair/kPair", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(pair);
    ASSERT_GT(pair[0].element, 0);
    // All pairs start unpaired, so the parameters collected next are the level parameters; taken
    // from a paired state they would be pans.
    for (int k = 0; k < 8; ++k)
        set(pair[0].element, pair[0].parameter, short(2 * k), 0);
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 4);
    auto knob = [&](int k) { return w->findChild<CDial_qarn3*>(QStringLiteral("mixDial_%1").arg(2 * k + 1)); };
    ASSERT_NE(knob(7), nullptr);
    QList<short> levels; // each knob's own level, while unpaired
    for (int k = 0; k < 8; ++k)
        levels << knob(k)->boundParameter();
    // The first round ends with all pairs on. The second ends with the odd k on and the even k
    // off, so a window that used the first value of each pair, which is 1, would fail there.
    for (bool everyOther : {false, true}) {
        const int before = w->pairSyncs();
        for (int k = 0; k < 8; ++k) {
            // Each pair is first paired, then set to its last value, in one delivery.
            model->MAPI_setValue(pair[0].element, pair[0].parameter, short(2 * k), 1, MAPI_ALL_CLIENTS, 0);
            model->MAPI_setValue(pair[0].element, pair[0].parameter, short(2 * k), everyOther ? k % 2 : 1,
                                 MAPI_ALL_CLIENTS, 0);
        }
        deliver();
        // Sixteen writes were made in the round, two for each of eight pairs, yet the sends may be
        // laid out just once.
        EXPECT_EQ(w->pairSyncs(), before + 1) << "one rebinding for the whole delivery";
        for (int k = 0; k < 8; ++k) {
            const bool paired = !everyOther || k % 2;
            EXPECT_EQ(!w->mixPairSigns()[k]->isHidden(), paired) << k;
            EXPECT_EQ(knob(k)->tableId(), paired ? 2 : 3) << k;
            EXPECT_EQ(knob(k)->boundParameter() == levels[k], !paired) << k;
        }
    }
    // A single change outside a recall must be laid out too. Pair 1 was left on by the second
    // round, so this write really switches it off.
    const int before = w->pairSyncs();
    model->MAPI_setValue(pair[0].element, pair[0].parameter, 2, 0, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_EQ(w->pairSyncs(), before + 1);
    EXPECT_TRUE(w->mixPairSigns()[1]->isHidden());
    EXPECT_EQ(knob(1)->boundParameter(), levels[1]);
}

TEST_F(SelectedChannelTest, SendsOfAnInputToAFixedMixAreHidden)
{
    // A mix of the fixed bus type (2) takes no send level from an input; a
    // mix or matrix channel shows its sends whatever the bus types are.
    TMemNameTableRec_qarn3 busType[] = {{"kMixBusType/kBusType", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(busType);
    ASSERT_GT(busType[0].element, 0);
    selectedChannelIEditorExtensions* w = open(1);
    const struct {
        int channel;
        int type;
        bool shown;
    } cases[] = {{4, 0, true}, {4, 1, true}, {4, 2, false}, {60, 2, true}};
    for (const auto& c : cases) {
        showChannel(w, c.channel);
        // Only the first mix of each pair is written and checked, in steps of two. Writes come
        // after the channel is shown, so the change itself has to update the cells.
        for (int mix = 0; mix < 16; mix += 2)
            model->MAPI_setValue(busType[0].element, busType[0].parameter, short(mix), c.type, MAPI_ALL_CLIENTS, 0);
        deliver();
        for (int mix = 0; mix < 16; mix += 2) {
            auto* cell = w->mixSendCells().value(mix);
            ASSERT_NE(cell, nullptr);
            auto* pre = cell->findChild<COnOffButton_qarn3*>(QStringLiteral("preButton_%1").arg(mix + 1));
            ASSERT_NE(pre, nullptr);
            EXPECT_EQ(!pre->isHidden(), c.shown) << "channel " << c.channel << " mix " << mix + 1 << " type " << c.type;
        }
    }
}

TEST_F(SelectedChannelTest, DynamicsKnobsFollowTheTypeOfTheChannelsDynamics)
{
    // The positions in this table are used below: 0 to 2 are the type, decay and knee of dynamics
    // 1, and 3 and 4 the type and release of dynamics 2.
    TMemNameTableRec_qarn3 keys[] = {{"kInputDynamics1/kDynaType", -1, -1},    {"kInputDynamics1/kDynaDecay", -1, -1},
                                     {"kInputDynamics1/kDynaKnee", -1, -1},    {"kInputDynamics2/kDynaType", -1, -1},
                                     {"kInputDynamics2/kDynaRelease", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(keys);
    // The closing record has no name and is skipped, since its element stays -1.
    for (const auto& k : keys) {
        if (k.name) {
            ASSERT_GT(k.element, 0) << k.name;
        }
    }
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 7);
    model->MAPI_setValue(keys[0].element, keys[0].parameter, 7, 3, MAPI_ALL_CLIENTS, 0); // EXPANDER
    model->MAPI_setValue(keys[3].element, keys[3].parameter, 7, 6, MAPI_ALL_CLIENTS, 0); // DE-ESSER
    deliver();
    // Knobs are reused as the type changes. For the expander the hold knob is bound to the decay
    // and the decay knob to the knee, so the name of a control does not tell which parameter it
    // sets.
    TMemProxy_qarn3* hold = proxy(w, "gateHoldDial");
    EXPECT_EQ(hold->boundParameter(), keys[1].parameter) << "the hold knob sets the decay";
    EXPECT_EQ(proxy(w, "gateDecayDial")->boundParameter(), keys[2].parameter);
    EXPECT_FALSE(w->control(QStringLiteral("gateGainGroup"))->isHidden());
    EXPECT_TRUE(w->control(QStringLiteral("gateCue"))->isHidden());

    // For the de-esser the ratio knob becomes the release and needs another value table with it.
    // The attack group goes away, and the key-in popup gives way to the de-esser's own control.
    auto* ratio = qobject_cast<CDial_qarn3*>(w->control(QStringLiteral("compRatio")));
    EXPECT_EQ(ratio->tableId(), 10);
    EXPECT_EQ(ratio->boundParameter(), keys[4].parameter);
    EXPECT_TRUE(w->control(QStringLiteral("compAttackGroup"))->isHidden());
    EXPECT_TRUE(w->control(QStringLiteral("compKeyInPopup"))->isHidden());
    EXPECT_FALSE(w->control(QStringLiteral("compKeyInDeEsser"))->isHidden());
}

// A type change that keeps a knob's parameter but gives it another value
// table: only the refresh at the end of the handler re-makes its text.
TEST_F(SelectedChannelTest, TypeChangeShowsTheKnobsTextsWithTheirNewTables)
{
    // The last case goes back from 4 to 2, so the texts must follow in both directions and not
    // only on the way to a compander.
    struct Case {
        int channel;
        const char* type;
        const char* display;
        int from, to;
        const char* before;
        const char* after;
    } cases[] = {
        {7, "kInputDynamics2/kDynaType", "compKneeDisplay", 2, 4, "HARD", "1dB"}, // COMPRESSOR -> COMPANDER-H
        {60, "kMixDynamics/kDynaType", "gateDecayDisplay", 2, 5, "HARD", "1dB"}, // COMPRESSOR -> COMPANDER-S
        {7, "kInputDynamics2/kDynaType", "compKneeDisplay", 4, 2, "1dB", "HARD"},
    };
    selectedChannelIEditorExtensions* w = open(1);
    for (const Case& c : cases) {
        TMemNameTableRec_qarn3 type[] = {{c.type, -1, -1}, {nullptr, -1, -1}};
        model->MAPI_resolveNameTable(type);
        ASSERT_GT(type[0].element, 0) << c.type;
        // Inputs index their dynamics by channel and mixes by channel - 56, so channel 60 gives 4.
        // This holds for the inputs and mixes used here and for no later channels.
        const short index = short(c.channel < 56 ? c.channel : c.channel - 56);
        set(type[0].element, type[0].parameter, index, c.from);
        showChannel(w, c.channel);
        auto* display = qobject_cast<QLabel*>(w->control(QLatin1String(c.display)));
        ASSERT_NE(display, nullptr) << c.display;
        EXPECT_EQ(display->text(), QLatin1String(c.before)) << c.display << " on channel " << c.channel;
        model->clearWrites();
        set(type[0].element, type[0].parameter, index, c.to);
        deliver();
        EXPECT_EQ(display->text(), QLatin1String(c.after)) << c.display << " on channel " << c.channel;
        EXPECT_TRUE(model->writes().isEmpty()) << "showing the new texts writes nothing";
    }
}

// The guard refreshes its knobs in the order they were given, when its
// scope is left, also by an exception, and writes nothing to the console.
TEST_F(SelectedChannelTest, DialListGuardRefreshesEveryKnobWhenItsHandlerIsLeft)
{
    QWidget form;
    QList<CDial_qarn3*> dials;
    QStringList refreshed;
    for (int i = 0; i < 3; ++i) {
        auto* d = new CDial_qarn3(&form);
        d->setObjectName(QStringLiteral("dial%1").arg(i));
        // All three dials share one parameter, so any difference between their texts below comes
        // from the value tables they are given.
        d->setNamedAddress(QStringLiteral("FEkInputDynamics1/kDynaKnee"));
        QObject::connect(d, &CDial_qarn3::textualValueChange, &form, [&refreshed, d](const QString& text) {
            refreshed << d->objectName() + QLatin1Char('=') + text;
        });
        dials << d;
    }
    model->MAPI_connectWidgetTree(&form, 0);
    QCoreApplication::processEvents();
    // Created after the tree was connected, and deleted inside the handler while the guard still
    // lists it, as a control may vanish before its handler ends.
    auto* gone = new CDial_qarn3(&form);
    refreshed.clear();
    model->clearWrites();

    auto handler = [&](bool throws) {
        // The refresh happens in the guard's destructor, so the guard must be a local of the
        // handler; that also makes it run when the exception unwinds the scope.
        CDialListGuard guard;
        guard.setTableIdAndAppend(dials[2], 8);
        guard.setTableIdAndAppend(nullptr, 8);
        guard.setTableIdAndAppend(gone, 8);
        guard.setTableIdAndAppend(dials[0], 1001);
        guard.setTableIdAndAppend(dials[1], 1000);
        delete gone;
        // The null dial was not counted, but the deleted one still is: dials 2, 0 and 1 and the
        // one now gone make 4. The deleted one is then passed over in the refresh.
        EXPECT_EQ(guard.count(), 4);
        EXPECT_EQ(dials[2]->tableId(), 8);
        EXPECT_TRUE(refreshed.isEmpty()) << "nothing is refreshed before the handler ends";
        if (throws)
            throw std::runtime_error("handler failed");
    };
    // The order is that of the calls, 2, 0, 1, and not that of creation. One parameter value gives
    // three texts because of the tables 8, 1001 and 1000.
    const QStringList expected = {"dial2=HARD", "dial0=1dB", "dial1=0.0dB"};
    handler(false);
    EXPECT_EQ(refreshed, expected);
    refreshed.clear();
    // The first run deleted the dial, so the second needs a new one to delete.
    gone = new CDial_qarn3(&form);
    EXPECT_THROW(handler(true), std::runtime_error);
    EXPECT_EQ(refreshed, expected) << "a handler left by an exception refreshes its knobs too";
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(SelectedChannelTest, KeyInSourcesOfAPairedInput)
{
    selectedChannelIEditorExtensions* w = open(1);
    auto* keyIn = qobject_cast<CPopup_qarn3*>(w->control(QStringLiteral("gateSourcePopup")));
    ASSERT_NE(keyIn, nullptr);
    w->setKeyInSourceLabels(keyIn, 12, true);
    const QStringList labels = keyIn->labels().split(QLatin1Char(';'));
    // The last eight of the fourteen entries are checked. They alternate between a channel and the
    // one 24 above it: 5 and 29, 6 and 30, up to 8 and 32.
    ASSERT_EQ(labels.size(), 14);
    EXPECT_EQ(labels.mid(6), (QStringList {"CH5 POST EQ", "CH29 POST EQ", "CH6 POST EQ", "CH30 POST EQ", "CH7 POST EQ",
                                           "CH31 POST EQ", "CH8 POST EQ", "CH32 POST EQ"}));
}

TEST(EqFreqEntry, KilohertzAreEditedInHertz)
{
    struct Case {
        const char* shown;
        const char* text;
        const char* format;
    } cases[] = {{"0.5kHz", "500", "%.0f"}, {"1.25kHz", "1250", "%.0f"}, {"kHz", "0", "%.0f"}, {"850", "850", "%.1f"}};
    // Both strings are passed by reference and may be rewritten. With a kHz suffix the number is
    // multiplied by 1000 and shown without decimals, so 1.25kHz becomes 1250; a bare suffix counts
    // as 0. Without the suffix text and format stay as they were.
    EqFreqEditTextPreprocessor p;
    for (const Case& c : cases) {
        QString text = QString::fromLatin1(c.shown), format = QStringLiteral("%.1f");
        p.preprocess(text, format);
        EXPECT_EQ(text, QLatin1String(c.text)) << c.shown;
        EXPECT_EQ(format, QLatin1String(c.format)) << c.shown;
    }
}

TEST_F(SelectedChannelTest, LibraryButtonsOpenThePageOfTheChannelsKind)
{
    TLinkClientServices services;
    // The services must be set before the window is opened, because the library helpers receive
    // them as they are created with it.
    addOn->Initialise(model.get(), &services);
    selectedChannelIEditorExtensions* w = open(1);
    auto* channelLibrary = qobject_cast<QAbstractButton*>(w->control(QStringLiteral("csLibraryButton")));
    auto* eqLibrary = qobject_cast<QAbstractButton*>(w->control(QStringLiteral("eqLibraryButton")));
    ASSERT_TRUE(channelLibrary && eqLibrary);
    struct Case {
        int channel, channelKind, eqKind;
    } cases[] = {{0, 6, 2}, {50, 6, 2}, {60, 7, 3}, {82, 7, 3}};
    for (const Case& c : cases) {
        showChannel(w, c.channel);
        channelLibrary->click();
        eqLibrary->click();
        // The list of opened pages grows over all cases and each case adds two entries, so the
        // last two belong to the current one: first the channel page, then the EQ page.
        ASSERT_GE(services.opened.size(), 2);
        EXPECT_EQ(services.opened[services.opened.size() - 2].second, c.channelKind) << c.channel;
        EXPECT_EQ(services.opened.last().second, c.eqKind) << c.channel;
    }
}

namespace {

void sendMouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // Follows Qt's rules for mouse events: a move names no button of its own but reports the left
    // one as held, and a release names the left button while none is held any more. A drag
    // reported otherwise might not be taken as one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(SelectedChannelTest, DraggingAnEqHandleWritesTheChannelsFrequencyAndGain)
{
    selectedChannelIEditorExtensions* w = open(1);
    w->show();
    auto* eq = qobject_cast<CEqCurve_qarn3*>(w->control(QStringLiteral("Equalizer")));
    ASSERT_NE(eq, nullptr);
    struct Case {
        int channel;
        short element, eqChannel;
    } cases[] = {{5, ElemIdx::kInputEQ, 5}, {75, ElemIdx::kMatrixEQ, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        showChannel(w, c.channel);
        ASSERT_EQ(eq->boundElement(), c.element);
        ASSERT_EQ(eq->boundChannel(), c.eqChannel);
        // Bands 1 to 4 get 20, 50, 80 and 110, which spreads their handles along the curve, so
        // that a press cannot hit a neighbour.
        for (int band = 1; band <= 4; ++band)
            set(c.element, short(NS_Displays::eqBandParam(band, NS_Displays::kEqFreq)), c.eqChannel, 30 * band - 10);
        // The handles' positions are worked out anew from the values just set; the point read next
        // would otherwise belong to the old curve.
        eq->repaintScreen();
        model->clearWrites();
        // Handles count from 0 and bands from 1, so handle 1 is band 2, whose parameters are
        // looked up after the drag.
        const QPoint handle = eq->handlePoint(1);
        sendMouse(eq, QEvent::MouseButtonPress, handle);
        ASSERT_EQ(eq->selectedHandle(), 1);
        const QPoint to(120, 10);
        sendMouse(eq, QEvent::MouseMove, to);
        sendMouse(eq, QEvent::MouseButtonRelease, to);
        const auto freq = model->writesTo(c.element, short(NS_Displays::eqBandParam(2, NS_Displays::kEqFreq)));
        const auto gain = model->writesTo(c.element, short(NS_Displays::eqBandParam(2, NS_Displays::kEqGain)));
        // Press, move and release together must give one write of each value, because the release
        // at the same point adds nothing.
        ASSERT_EQ(freq.size(), 1);
        ASSERT_EQ(gain.size(), 1);
        EXPECT_EQ(freq[0].channel, c.eqChannel);
        EXPECT_EQ(gain[0].channel, c.eqChannel);
        // The axes work in finer steps than the stored values: the frequency is divided by 2 and
        // the gain by 10 before it is written.
        EXPECT_EQ(freq[0].value, eq->axes().xPosToFreqMem(to.x()) / 2);
        EXPECT_EQ(gain[0].value, eq->axes().yPosToGainMem(to.y()) / 10);
        EXPECT_GT(gain[0].value, 0) << "a handle dragged up boosts";
        deliver();
        // The band's knobs follow the model's values.
        EXPECT_EQ(proxy(w, "eqG_2")->boundChannel(), c.eqChannel);
        EXPECT_EQ(get(c.element, short(NS_Displays::eqBandParam(2, NS_Displays::kEqGain)), c.eqChannel), gain[0].value);
    }
}

TEST_F(SelectedChannelTest, GainReductionAndFaderMetersFollowTheChannelItsPairAndTheMeterPoint)
{
    // The positions are used as indexes below. Entry 0 is the set-up of the output meter point, 1
    // the pre-fader meter, 2 and 3 the switches of the stereo and second input dynamics, 4 and 5
    // the type and switch of the first input dynamics.
    TMemNameTableRec_qarn3 keys[] = {{"kSetupMeterSetup/kMeterSetupOutPoint", -1, -1},
                                     {"kMeterMix/kMeterOutPreFader", -1, -1},
                                     {"kStereoDynamics/kDynaOn", -1, -1},
                                     {"kInputDynamics2/kDynaOn", -1, -1},
                                     {"kInputDynamics1/kDynaType", -1, -1},
                                     {"kInputDynamics1/kDynaOn", -1, -1},
                                     {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(keys);
    for (const auto& k : keys)
        if (k.name) {
            ASSERT_GT(k.element, 0) << k.name;
        }
    selectedChannelIEditorExtensions* w = open(1);
    auto meter = [w](const char* name) { return qobject_cast<CMeter_qarn3*>(w->control(QLatin1String(name))); };

    // Stereo output: the gate section's pair of meters on stereo L and R.
    set(keys[2].element, keys[2].parameter, 0, 1);
    showChannel(w, 80);
    EXPECT_EQ(meter("gateCompGRMeterL")->boundElement(), ElemIdx::kMeterStereo);
    EXPECT_EQ(meter("gateCompGRMeterL")->boundChannel(), 0);
    EXPECT_EQ(meter("gateCompGRMeterR")->boundChannel(), 1);
    EXPECT_FALSE(meter("gateCompGRMeterL")->isHidden());
    EXPECT_FALSE(meter("gateCompGRMeterR")->isHidden());
    // Kept for a later comparison with the meter of an input. Images are compared pixel by pixel,
    // so equal pictures count as equal wherever they were loaded.
    const QImage comp = NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_lmt_dyna_gr_on_comp.png")).toImage();
    EXPECT_EQ(meter("gateCompGRMeterR")->meterImage().toImage(), comp) << "outputs show the compressor image";
    model->MAPI_setValue(keys[2].element, keys[2].parameter, 0, 0, MAPI_ALL_CLIENTS, 0); // dynamics off
    deliver();
    EXPECT_TRUE(meter("gateCompGRMeterL")->isHidden());
    EXPECT_TRUE(meter("gateCompGRMeterR")->isHidden());

    // Stereo input 52 with dynamics 2 on: its pair 52/53; off hides both.
    model->MAPI_setValue(keys[3].element, keys[3].parameter, 52, 1, MAPI_ALL_CLIENTS, 0);
    // The left meter takes the lower channel of the pair and the right one the upper. Switching
    // the dynamics off hides the gain reduction meters, but the level meters of the section stay.
    showChannel(w, 52);
    EXPECT_EQ(meter("compGRMeterL")->boundChannel(), 52);
    EXPECT_EQ(meter("compGRMeterR")->boundChannel(), 53);
    EXPECT_FALSE(meter("compGRMeterL")->isHidden());
    model->MAPI_setValue(keys[3].element, keys[3].parameter, 52, 0, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_TRUE(meter("compGRMeterL")->isHidden());
    EXPECT_TRUE(meter("compGRMeterR")->isHidden());
    EXPECT_EQ(meter("gateLevelInMeterL")->boundChannel(), 52);
    EXPECT_EQ(meter("gateLevelInMeterR")->boundChannel(), 53);
    EXPECT_FALSE(meter("gateLevelInMeterL")->isHidden());

    // Input 5: one meter each, on the channel itself; a gate shows the gate image.
    set(keys[4].element, keys[4].parameter, 5, 0);
    set(keys[5].element, keys[5].parameter, 5, 1);
    model->MAPI_setValue(keys[3].element, keys[3].parameter, 5, 1, MAPI_ALL_CLIENTS, 0);
    // A single input uses the right-hand meter of each section alone, bound to the channel itself,
    // and hides the left one.
    showChannel(w, 5);
    EXPECT_EQ(meter("compGRMeterR")->boundChannel(), 5);
    EXPECT_FALSE(meter("compGRMeterR")->isHidden());
    EXPECT_TRUE(meter("compGRMeterL")->isHidden());
    EXPECT_TRUE(meter("gateCompGRMeterL")->isHidden());
    EXPECT_TRUE(meter("gateLevelInMeterL")->isHidden());
    EXPECT_EQ(meter("gateCompGRMeterR")->meterImage().toImage(),
              NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_lmt_dyna_gr_on_gate.png")).toImage());
    // For an input the picture depends on the type, so changing from the gate to the compressor
    // swaps it without a change of channel.
    model->MAPI_setValue(keys[4].element, keys[4].parameter, 5, 2, MAPI_ALL_CLIENTS, 0); // COMPRESSOR
    deliver();
    EXPECT_EQ(meter("gateCompGRMeterR")->meterImage().toImage(), comp);

    // Output meter point 1 (pre fader) on a mix; an input point change leaves it.
    set(keys[0].element, keys[0].parameter, 0, 1);
    showChannel(w, 60);
    EXPECT_EQ(meter("faderMeter")->boundElement(), keys[1].element);
    EXPECT_EQ(meter("faderMeter")->boundParameter(), keys[1].parameter);
    EXPECT_EQ(meter("faderMeter")->boundChannel(), 4);
    // The next two calls must leave the binding alone: the first is for inputs while a mix is
    // shown, and the second names a point that is not in the table.
    w->inputMeterModeChange(2);
    EXPECT_EQ(meter("faderMeter")->boundParameter(), keys[1].parameter);
    w->outputMeterModeChange(7); // no such point
    EXPECT_EQ(meter("faderMeter")->boundParameter(), keys[1].parameter);
    TMemNameTableRec_qarn3 postOn[] = {{"kMeterMix/kMeterOutPostOn", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(postOn);
    // This time the change comes through the model as it does from the console, not by a direct
    // call. Value 2 selects the meter after the on switch, still on mix index 4.
    model->MAPI_setValue(keys[0].element, keys[0].parameter, 0, 2, MAPI_ALL_CLIENTS, 0); // the console's set-up
    deliver();
    EXPECT_EQ(meter("faderMeter")->boundParameter(), postOn[0].parameter);
    EXPECT_EQ(meter("faderMeter")->boundChannel(), 4);
}

TEST_F(SelectedChannelTest, MetersShowTheConsolesReadingsOfTheirChannel)
{
    link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
    sim.sendAlive();
    link->pump();
    QCoreApplication::processEvents();
    link->pump();
    deliver();
    selectedChannelIEditorExtensions* w = open(1);
    w->show();
    showChannel(w, 3);
    link->pump();
    // The window must have asked for readings before any are sent; the simulated readings below
    // prove nothing if nobody requested them.
    ASSERT_GT(sim.receivedCount(0x30, 0x21), 0) << "the window's meters asked the console for readings";
    for (const char* name : {"faderMeter", "gateLevelInMeterR", "compLevelOutMeterL"}) {
        SCOPED_TRACE(name);
        auto* meter = qobject_cast<CMeter_qarn3*>(w->control(QLatin1String(name)));
        ASSERT_NE(meter, nullptr);
        ASSERT_EQ(meter->boundElement(), ElemIdx::kMeterInput);
        ASSERT_EQ(meter->boundChannel(), 3);
        const int point = meter->boundParameter();
        // One byte for each of 56 input channels. The loud value stands at index 4 while the
        // window shows 3, so a meter that reads the wrong byte would already be up in the quiet
        // state.
        QByteArray levels(56, char(0));
        levels[4] = char(120); // the neighbour's reading moves nothing
        // Several rounds let the display settle before its quiet level is noted.
        for (int i = 0; i < 5; ++i) {
            sim.sendMeterData(0, point, levels);
            link->pump();
            QCoreApplication::processEvents();
        }
        const int quiet = meter->scale().shownLevelIndex();
        levels[3] = char(100);
        // The reading is sent again on each try, since the meter may need more than one to rise.
        // The check asks only for a level above the quiet one and not for an exact value.
        EXPECT_TRUE(link->pumpUntil(
            [&] {
                sim.sendMeterData(0, point, levels);
                link->pump();
                QCoreApplication::processEvents();
                return meter->scale().shownLevelIndex() > quiet;
            },
            2000))
            << meter->scale().shownLevelIndex();
    }
}

TEST_F(SelectedChannelTest, ChannelChangesAddNoNotifiers)
{
    selectedChannelIEditorExtensions* w = open(1);
    // The first change of channel is made before counting, so that notifiers created on first use
    // are not taken for a leak.
    showChannel(w, 3);
    const int notifiers = w->findChildren<CSimpleNotifier_qarn3*>().size();
    // The round passes a mix, an input, a stereo input and mono and comes back to the start, so a
    // notifier added for any of these kinds would raise the count.
    for (int c : {60, 5, 48, 82, 3})
        showChannel(w, c);
    EXPECT_EQ(w->findChildren<CSimpleNotifier_qarn3*>().size(), notifiers);
}

TEST_F(SelectedChannelTest, HeadAmpSectionShowsWhileTheChannelHasAHeadAmp)
{
    TMemNameTableRec_qarn3 connected[] = {{"kBackupInputHA/kHAConnected", -1, -1}, {nullptr, -1, -1}};
    model->MAPI_resolveNameTable(connected);
    ASSERT_GT(connected[0].element, 0);
    set(connected[0].element, connected[0].parameter, 3, 1);
    selectedChannelIEditorExtensions* w = open(1);
    showChannel(w, 3);
    QWidget* group = w->control(QStringLiteral("HAGroup"));
    EXPECT_FALSE(group->isHidden());
    // The channel stays the same, so the section has to react to the notification alone.
    model->MAPI_setValue(connected[0].element, connected[0].parameter, 3, 0, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_TRUE(group->isHidden()) << "the knob's changePatchIn hides the section";
    model->MAPI_setValue(connected[0].element, connected[0].parameter, 3, 1, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_FALSE(group->isHidden());
    // The head amp of input 3 is connected again at this point, so the section is hidden because
    // of the mix.
    showChannel(w, 60);
    EXPECT_TRUE(group->isHidden()) << "a mix has no head amp";
}

TEST_F(SelectedChannelTest, NameAndIconOfTheChannelAreEditedInTheWindow)
{
    selectedChannelIEditorExtensions* w = open(1);
    w->show();
    auto* icon = qobject_cast<CPopup_qarn3*>(w->control(QStringLiteral("ch_popup")));
    auto* name = qobject_cast<CNameEditor_qarn3*>(w->control(QStringLiteral("ch_name")));
    QWidget* label = w->control(QStringLiteral("NameEditLabel"));
    ASSERT_TRUE(icon && name && label);
    EXPECT_TRUE(name->isHidden());
    EXPECT_TRUE(name->inPlaceEditing) << "the editor hides when it loses the focus";
    EXPECT_TRUE(name->contextMenuKeepsFocus);
    // Sends a press and a release to the icon popup, which tells by position and button what is
    // meant. The release reports no button as held.
    auto press = [&](QPoint at, Qt::MouseButton button) {
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(at), icon->mapToGlobal(QPointF(at)), button, button,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(icon, &down);
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(at), icon->mapToGlobal(QPointF(at)), button, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(icon, &up);
    };
    press(label->geometry().center(), Qt::LeftButton);
    EXPECT_FALSE(name->isHidden()) << "a press on the name opens its editor";
    // The left press must open the name editor alone; a list opened along with it would take the
    // focus away, and the editor would hide.
    EXPECT_EQ(icon->PopupItem(), nullptr);
    name->hide();
    press(QPoint(4, 4), Qt::RightButton);
    EXPECT_NE(icon->PopupItem(), nullptr) << "the right button opens the icon list";
    // The open list is closed again so that it does not take part in the rest of the test.
    icon->cancel();
    for (const char* popup : {"channelSelectPopup", "csInPatchPopup", "csOutPatchPopup", "compKeyInPopup",
                              "insertInPopup", "insertOutOutPopup", "insertOutInPopup", "insertPosPopup", "DirectPopup",
                              "gateSourcePopup", "compKeyInDeEsser"}) {
        QWidget* c = w->control(QLatin1String(popup));
        ASSERT_NE(c, nullptr) << popup;
        EXPECT_EQ(c->font().family(), QStringLiteral("Vandral Dot Font 1")) << popup;
        EXPECT_EQ(c->font().pointSize(), 8) << popup;
    }
}

TEST_F(SelectedChannelTest, FormTableSettingsReachTheControls)
{
    selectedChannelIEditorExtensions* w = open(1);
    EXPECT_EQ(w->control(QStringLiteral("CSRDisplay"))->cursor().shape(), Qt::ArrowCursor);
    // An arrow is also the default shape, so the shape alone proves nothing. The attribute is set
    // only where a cursor was assigned to the widget itself.
    EXPECT_TRUE(w->control(QStringLiteral("CSRDisplay"))->testAttribute(Qt::WA_SetCursor));
    auto* headAmp = qobject_cast<QLabel*>(w->control(QStringLiteral("HAPixmapLabel")));
    ASSERT_NE(headAmp, nullptr);
    EXPECT_TRUE(headAmp->hasScaledContents());
    const struct {
        const char* name;
        QSizePolicy::Policy h, v;
    } policies[] = {{"gateFilterGroup", QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding},
                    {"compKeyInDeEsser", QSizePolicy::Minimum, QSizePolicy::Fixed}};
    for (const auto& c : policies) {
        const QSizePolicy p = w->control(QLatin1String(c.name))->sizePolicy();
        EXPECT_EQ(p.horizontalPolicy(), c.h) << c.name;
        EXPECT_EQ(p.verticalPolicy(), c.v) << c.name;
    }
    // Only the compressor's key-in source greys out; the gate's keeps its text.
    const struct {
        const char* name;
        bool grey;
    } greys[] = {{"compKeyInPopup", true}, {"gateSourcePopup", false}};
    for (const auto& c : greys)
        EXPECT_EQ(qobject_cast<CPopup_qarn3*>(w->control(QLatin1String(c.name)))->greyOnDisable(), c.grey) << c.name;
}

TEST_F(SelectedChannelTest, ChannelSelectorRepeatsOnlyAfterTheConsoleMoved)
{
    selectedChannelIEditorExtensions* w = open(1);
    CValueRangeProxy_qarn3* selector = w->channelSelector();
    ASSERT_NE(dynamic_cast<CValueRangeProxyEx*>(selector), nullptr);
    const short element = short(names[0].element);
    auto console = [&] { return model->MAPI_getValue(element, selectedChannelParameter(), 0, 0, nullptr); };
    selector->setValue(12);
    deliver();
    EXPECT_EQ(console(), 12);
    // The spy starts after the first selection, so it counts only what follows. It is cleared
    // between the steps, and each count stands for one call.
    QSignalSpy spy(selector, &CSimpleNotifier_qarn3::valueChanged);
    selector->setValue(12);
    EXPECT_EQ(spy.count(), 0) << "a repeated set is silent";
    // The console moves on to 13, so choosing 12 again is a real change that has to be notified
    // and written, although 12 was the last value chosen here.
    model->MAPI_setValue(element, selectedChannelParameter(), 0, 13, MAPI_ALL_CLIENTS, 0);
    deliver();
    EXPECT_EQ(selector->value(), 13);
    spy.clear();
    selector->setValue(12);
    EXPECT_EQ(spy.count(), 1) << "after the console moved, the set notifies";
    deliver();
    EXPECT_EQ(console(), 12) << "and the pick reaches the console";
    spy.clear();
    selector->setValue(12);
    EXPECT_EQ(spy.count(), 0) << "the flag was cleared";

    // Not from another thread: nothing held, written or reported.
    spy.clear();
    // The set runs in a second thread, which is joined before anything is checked. The event loop
    // then runs so that a notification queued to this thread would be counted too.
    QThread* t = QThread::create([selector] { selector->setValue(30); });
    t->start();
    t->wait();
    delete t;
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(console(), 12);
}

TEST_F(SelectedChannelTest, LockedSelectorHoldsAndReportsButWritesNothing)
{
    selectedChannelIEditorExtensions* w = open(2);
    const short element = short(names[0].element);
    const int before = model->MAPI_getValue(element, selectedChannelParameter(), 0, 0, nullptr);
    QSignalSpy spy(w->channelSelector(), &CSimpleNotifier_qarn3::valueChanged);
    // The value is picked to differ from the one the console holds. Otherwise the set would be
    // silent, and the unchanged console would prove nothing.
    w->channelSelector()->setValue(before == 20 ? 21 : 20);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(w->channelSelector()->value(), before == 20 ? 21 : 20);
    deliver();
    EXPECT_EQ(model->MAPI_getValue(element, selectedChannelParameter(), 0, 0, nullptr), before);
}

TEST(SendCellPairs, OnePairControlOfAClassIsShownOrHidden)
{
    qarnTestApp();
    QWidget cell;
    auto* pre6 = new COnOffButton_qarn3(&cell);
    pre6->setObjectName(QStringLiteral("preButton_6"));
    auto* on6 = new COnOffButton_qarn3(&cell);
    on6->setObjectName(QStringLiteral("onButton_6"));
    auto* knob = new CDial_qarn3(&cell);
    knob->setObjectName(QStringLiteral("mixDial_6"));
    Pair<COnOffButton_qarn3> buttons;
    // The name searched for ends in the sum of both numbers plus 1. The on button of the same send
    // has another prefix and must be left alone.
    buttons.showChild(&cell, 1, kPairOnOffButton, 4, false); // send 1 + 4 + 1 = 6
    EXPECT_TRUE(pre6->isHidden());
    EXPECT_FALSE(on6->isHidden()) << "the on button does not match the pre button's name";
    Pair<CDial_qarn3> dials;
    // The dial is hidden although nothing here matches it by number: for dials it is enough that
    // the cell holds exactly one.
    dials.showChild(&cell, 1, kPairDial, 4, false); // any name, the one dial
    EXPECT_TRUE(knob->isHidden());
    // A second dial makes the choice ambiguous, and then neither is touched, so the first stays
    // hidden though it is asked to show.
    new CDial_qarn3(&cell);
    dials.showChild(&cell, 1, kPairDial, 4, true);
    EXPECT_TRUE(knob->isHidden()) << "two dials: nothing changes";
    // A cell that does not exist must be accepted and do nothing.
    dials.showChild(nullptr, 1, kPairDial, 4, true);
    // The name is matched as a part of the object name: send 1 finds send 12
    // too, and two matches change nothing.
    QWidget twoSends;
    auto* pre1 = new COnOffButton_qarn3(&twoSends);
    pre1->setObjectName(QStringLiteral("preButton_1"));
    auto* pre12 = new COnOffButton_qarn3(&twoSends);
    pre12->setObjectName(QStringLiteral("preButton_12"));
    buttons.showChild(&twoSends, 0, kPairOnOffButton, 0, false);
    EXPECT_FALSE(pre1->isHidden());
    EXPECT_FALSE(pre12->isHidden());
    // 1 + 10 + 1 = 12 is found in one name only, so the hiding takes effect, and preButton_1 stays
    // shown because its name does not contain the 12.
    buttons.showChild(&twoSends, 1, kPairOnOffButton, 10, false); // send 12
    EXPECT_TRUE(pre12->isHidden());
    EXPECT_FALSE(pre1->isHidden());
}

TEST(ChannelKindTable, SelectsTheEntryOfTheKind)
{
    const QString table[4] = {QStringLiteral("in"), QStringLiteral("mix"), QStringLiteral("matrix"),
                              QStringLiteral("stereo")};
    const struct {
        int kind;
        bool found;
        const char* out;
    } cases[] = {{0x01, true, "in"},     {0x02, true, "in"},     {0x08, true, "mix"},       {0x10, true, "matrix"},
                 {0x20, true, "stereo"}, {0x40, true, "stereo"}, {0x00, false, "\xC3\xBF"}, {0x80, false, "\xC3\xBF"}};
    for (const auto& c : cases) {
        QString out;
        EXPECT_EQ(Serch<QString>().select(table, out, c.kind), c.found) << c.kind;
        EXPECT_EQ(out, QString::fromUtf8(c.out)) << c.kind;
    }
}

namespace {

// A window that records the steps of its channel change that a test can see.
class TracingWindow : public selectedChannelIEditorExtensions {
public:
    using selectedChannelIEditorExtensions::selectedChannelIEditorExtensions;
    QStringList trace;
    void cancelOpenPopups() override
    {
        trace << QStringLiteral("cancelOpenPopups");
        selectedChannelIEditorExtensions::cancelOpenPopups();
    }
    void setKeyInSourceLabels(CPopup_qarn3* popup, unsigned channel, bool paired) override
    {
        // The popup's name is added because this step runs for more than one popup in a change of
        // channel.
        trace << QStringLiteral("keyIn:") + popup->objectName();
        selectedChannelIEditorExtensions::setKeyInSourceLabels(popup, channel, paired);
    }
    void outputBalance(int channel) override
    {
        trace << QStringLiteral("outputBalance");
        selectedChannelIEditorExtensions::outputBalance(channel);
    }
    void setBalance(bool shown) override
    {
        trace << QStringLiteral("setBalance");
        selectedChannelIEditorExtensions::setBalance(shown);
    }
    void updateMixSendPairs(int kind) override
    {
        trace << QStringLiteral("updateMixSendPairs");
        selectedChannelIEditorExtensions::updateMixSendPairs(kind);
    }
    void changeDynamics1Popuplabel(int index) override
    {
        trace << QStringLiteral("changeDynamics1Popuplabel");
        selectedChannelIEditorExtensions::changeDynamics1Popuplabel(index);
    }
    void dyanmicsGRMeterState(int channel) override
    {
        trace << QStringLiteral("dyanmicsGRMeterState");
        selectedChannelIEditorExtensions::dyanmicsGRMeterState(channel);
    }
    void handle_selChLinkChange() override
    {
        trace << QStringLiteral("handle_selChLinkChange");
        selectedChannelIEditorExtensions::handle_selChLinkChange();
    }
};

} // namespace

TEST_F(SelectedChannelTest, ChannelChangeRunsItsStepsInOrder)
{
    // Built directly and not through the factory, which would make the plain window. It has no
    // library helpers, and Attach is called on the window itself.
    auto* w = new TracingWindow(false, static_cast<CAddOnEntry_qarn3*>(addOn));
    windows << w;
    w->Attach(model.get());
    deliver();
    // The gate's key-in labels are set twice, before and after the compressor's, so the repeated
    // entry is intended.
    const QStringList expected = {"cancelOpenPopups",     "keyIn:gateSourcePopup",
                                  "keyIn:compKeyInPopup", "keyIn:gateSourcePopup",
                                  "outputBalance",        "setBalance",
                                  "updateMixSendPairs",   "changeDynamics1Popuplabel",
                                  "dyanmicsGRMeterState", "handle_selChLinkChange"};
    // A mix and the mono output are tried, two output kinds with different balance, and both must
    // run through to the last step.
    for (int channel : {60, 82}) {
        w->trace.clear();
        showChannel(w, channel);
        // The expected steps appear in this order (other handlers may run between them).
        int at = 0;
        // Walks the trace once and moves on only when the next expected step turns up. Steps in
        // between are passed over, while a missing or misplaced one leaves the position short of
        // the end and is named in the message.
        for (const QString& step : w->trace)
            if (at < expected.size() && step == expected[at])
                ++at;
        EXPECT_EQ(at, expected.size()) << channel << ": stopped before " << expected.value(at).toStdString() << " in "
                                       << w->trace.join(QLatin1Char(' ')).toStdString();
    }
}
