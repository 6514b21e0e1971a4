// The rack module add-on: its nine kinds and menu records, the rack buttons
// moving the key selection (kind 9) or not (kinds 1-8), the key selection
// followed, the hosted editor opened by mount type, told its rack, replaced
// on a new mount type and tried again after a failed open, the Rack menu's
// texts; against the console simulator, a rack slot's double click that
// hosts the real 31-band GEQ editor, whose fader edit reaches the console;
// and the hosted effect editor's type list, whose modelled effects mount the
// effect named with its editor page, offline and online.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFrame>
#include <QLibrary>
#include <QMenu>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>

#include <memory>
#include <vector>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/rackmodule/rmodu_window.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "tests/support/link_sim_bulk.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

// The add-on under test is linked in and made through this factory. The hosted editors' add-ons
// are loaded as libraries at run time.
extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {

constexpr short kRackMount = 125, kGEQ = 126, kEffect = 127, kKeySelect = 305, kKeyEff = 38, kKeyGEQ = 39;
constexpr short kEffectType = 10;
constexpr int kEffectMount = 3;

// Gives null when the library can't be loaded or lacks the factory symbol. The library object
// belongs to the caller, here the fixture's list.
IGenericEditorPluginInterface_qarn3* loadAddOn(QLibrary& library, const char* file)
{
    // The other add-ons are looked for in the same directory as the one named by QARN_ADDON_FILE.
    library.setFileName(QFileInfo(QStringLiteral(QARN_ADDON_FILE)).absolutePath() + QLatin1Char('/') +
                        QLatin1String(file));
    if (!library.load())
        return nullptr;
    auto factory = reinterpret_cast<Qarn3FactoryFunction>(library.resolve("qarn3_factory"));
    return factory ? factory() : nullptr;
}

// The host's editors: the rack add-on's and, when loaded, the hosted
// editors' add-ons, each made and attached as the host does; the rack
// module of the slot's double click from this add-on. Without an add-on a
// class id opens a plain widget (failing while failOpen holds).
class TModuleServices : public TPageServices {
public:
    IMemAPI* model = nullptr;
    QHash<QUuid, IGenericEditorPluginInterface_qarn3*> addOns;
    QList<QPair<QUuid, int>> openings;
    int closed = 0;
    bool failOpen = false;
    QPointer<QWidget> module;

    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        // Recorded before the failure test, so refused openings are listed too.
        openings.append({classId, number});
        if (failOpen)
            return E_FAIL;
        QWidget* w = nullptr;
        // A class id without an add-on gives a plain widget named after the id, which lets a test
        // tell which editor was asked for without loading it.
        if (IGenericEditorPluginInterface_qarn3* a = addOns.value(classId)) {
            w = a->CreateEditor(unsigned(number), nullptr);
            if (w) {
                // Attaching comes before selecting the instance because a rack module's proxy is
                // created on attach; the other order would leave a locked window on the wrong
                // rack.
                a->GetEditorExtensions(w, nullptr)->Attach(model);
                a->SelectEditorInstance(w, unsigned(number));
            }
        } else {
            w = new QWidget;
            w->setObjectName(classId.toString());
        }
        if (classId == RackModuleEditorGuid.toQUuid())
            module = w;
        *out = w;
        return w ? S_OK : E_FAIL;
    }
    HRESULT CloseEditor(QWidget* w) override
    {
        ++closed;
        // Deleted at once rather than through the event loop, so a test sees the effect as soon as
        // the refresh has run.
        delete w;
        return S_OK;
    }
};

} // namespace

// Gives each test one add-on with its services and at most one window at a time. Tests change
// mounts and keys in the model, then call settle() so that notifications and the deferred refresh
// have run before they check anything.
class RackModuleTest : public AddOnFixture {
protected:
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        services.model = model.get();
        // The add-on is registered as its own class id too, so a page that opens a rack module
        // through the services gets a real one.
        services.addOns.insert(RackModuleEditorGuid.toQUuid(), addOn);
        addOn->Initialise(model.get(), &services);
    }
    void TearDown() override
    {
        // Windows go before the add-ons that made them are released, and the add-ons before the
        // base fixture is torn down.
        delete window;
        delete services.module.data();
        QCoreApplication::processEvents();
        for (IGenericEditorPluginInterface_qarn3* a : hostedAddOns)
            a->Release();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    // Loads the add-ons of hosted editors, each initialised and opened by
    // the host for its class id; the first that fails to load gives null.
    IGenericEditorPluginInterface_qarn3* loadHosted(std::initializer_list<std::pair<const char*, W_GUID_qarn3>> files)
    {
        IGenericEditorPluginInterface_qarn3* first = nullptr;
        for (const auto& [file, classId] : files) {
            // A QLibrary can't be moved or copied, so the vector holds pointers to them.
            libraries.push_back(std::make_unique<QLibrary>());
            IGenericEditorPluginInterface_qarn3* a = loadAddOn(*libraries.back(), file);
            if (!a)
                return nullptr;
            a->Initialise(model.get(), &services);
            services.addOns.insert(classId.toQUuid(), a);
            hostedAddOns << a;
            // The first entry's add-on is the return value, so a caller that needs to drive one
            // itself lists it first.
            first = first ? first : a;
        }
        return first;
    }
    RackModuleEditorExtensions* open(unsigned kind)
    {
        // A second open() replaces the earlier window, and pointers to that one are then dangling.
        delete window;
        window = static_cast<RackModuleEditorExtensions*>(addOn->CreateEditor(kind, nullptr));
        addOn->GetEditorExtensions(window, nullptr)->Attach(model.get());
        // For kind 9 this returns E_FAIL and changes nothing; the window already starts with
        // instance 9.
        addOn->SelectEditorInstance(window, kind);
        settle();
        return window;
    }
    void settle()
    {
        deliver();
        // Runs the refresh right away instead of waiting out the 100 ms. The second delivery
        // passes on whatever the refresh itself changed.
        if (window && window->refreshCount() > 0)
            window->performUnitChange();
        deliver();
    }
    void press(int rack)
    {
        static_cast<COnOffButton_qarn3*>(window->control(QStringLiteral("rack_no_%1").arg(rack)))->click();
        settle();
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    TModuleServices services;
    RackModuleEditorExtensions* window = nullptr;
    std::vector<std::unique_ptr<QLibrary>> libraries;
    QList<IGenericEditorPluginInterface_qarn3*> hostedAddOns;
};

TEST_F(RackModuleTest, NineKindsEightInTheRackMenuAndTheMaskedIndex)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 9u);
    EditorInfo* one = addOn->GetEditorInfo(1, nullptr);
    // Kind 1 has both the single-instance flag and the separator flag; its record is the only one
    // written with the two.
    EXPECT_EQ(one->flags, 0x3);
    EXPECT_EQ(*one->menuPath, QStringLiteral("&Windows[/]Rack[/]1"));
    EXPECT_EQ(QByteArray(one->windowTag), QByteArray("RACKEDIT"));
    addOn->FreeEditorInfo(one);
    EditorInfo* three = addOn->GetEditorInfo(3, nullptr);
    EXPECT_EQ(*three->title, QStringLiteral("Rack Module - 3"));
    EXPECT_EQ(three->menuOrder, 703);
    EXPECT_EQ(three->menuGroup, 300);
    EXPECT_EQ(three->windowControlParam, 2);
    addOn->FreeEditorInfo(three);
    int hr = 0;
    // Both indexes carry a bit above the kind mask. The one for locked kind 3 is refused, the one
    // for free kind 9 is accepted.
    EXPECT_EQ(addOn->GetEditorInfo(0x4003, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EditorInfo* nine = addOn->GetEditorInfo(0x4009, &hr);
    ASSERT_NE(nine, nullptr);
    // The ninth record sets no menu path, which keeps it out of the Rack menu.
    EXPECT_EQ(nine->menuPath, nullptr);
    addOn->FreeEditorInfo(nine);
    for (unsigned bad : {0u, 10u})
        EXPECT_EQ(addOn->GetEditorInfo(bad, nullptr), nullptr);
    EXPECT_EQ(open(9)->windowTitle(), QStringLiteral("Rack Module Editor"));
    // Instances 0 and 9 lie outside the selectable 1-8, and the failed calls must leave the
    // instance alone.
    EXPECT_EQ(addOn->SelectEditorInstance(window, 0), E_FAIL);
    EXPECT_EQ(addOn->SelectEditorInstance(window, 9), E_FAIL);
    EXPECT_EQ(window->instance(), 9);
    EXPECT_EQ(open(4)->windowTitle(), QStringLiteral("Rack Module Editor [Locked]"));
    // Kind 4 starts on its own rack, index 3.
    EXPECT_EQ(window->channel(), 3);
}

TEST_F(RackModuleTest, TheFreeWindowMovesTheKeySelectionAndFollowsIt)
{
    set(kRackMount, 0, 2, 1);
    set(kRackMount, 0, 6, 3);
    set(kRackMount, 0, 5, 3);
    open(9);
    // Rack 3 is index 2 and holds a 31-band GEQ, so the key becomes 2 * 2 + 1 = 5.
    press(3);
    EXPECT_EQ(get(kKeySelect, kKeyGEQ, 0), 5);
    // Rack 7 is index 6 and holds an effect, so the effect key becomes 6 - 4 = 2 and the GEQ key
    // is cleared.
    press(7);
    EXPECT_EQ(get(kKeySelect, kKeyEff, 0), 2);
    EXPECT_EQ(get(kKeySelect, kKeyGEQ, 0), 0);
    set(kKeySelect, kKeyGEQ, 0, 6);
    // (6 - 1) / 2 gives rack index 2. The key itself may stay at 6, as it already belongs to that
    // rack.
    settle();
    EXPECT_EQ(window->channel(), 2) << "GEQ value 6 shows rack 3";
    set(kKeySelect, kKeyEff, 0, 1);
    set(kKeySelect, kKeyGEQ, 0, 0);
    // With the GEQ key at 0 the effect key decides: effect 1 plus the first effect rack, 4, gives
    // index 5.
    settle();
    EXPECT_EQ(window->channel(), 5) << "no GEQ selected: effect 1 shows rack 6";
}

TEST_F(RackModuleTest, ALockedWindowNeverFollowsNorMovesTheKeySelectionAndKeepsItsRack)
{
    set(kRackMount, 0, 2, 1);
    open(2);
    EXPECT_EQ(window->channel(), 1);
    set(kKeySelect, kKeyGEQ, 0, 7);
    // GEQ value 7 would take a free window to rack index 3, so an unchanged channel shows that the
    // locked one isn't listening.
    settle();
    EXPECT_EQ(window->channel(), 1);
    EXPECT_EQ(window->unitProxy()->value(), 1);
    // Earlier writes are dropped so that only those caused by the press count. Rack 3 holds a GEQ,
    // for which a free window would write the key.
    model->clearWrites();
    press(3);
    EXPECT_EQ(window->channel(), 2);
    EXPECT_TRUE(model->writesTo(kKeySelect, kKeyGEQ).isEmpty());
    QVariant saved;
    window->SavePrivateData(saved);
    // The new window starts on rack index 1, its own. Only the loaded value can move it to 2.
    open(2)->LoadPrivateData(saved);
    EXPECT_EQ(window->channel(), 2);
}

TEST_F(RackModuleTest, TheHostedEditorFollowsTheMountTypeAndAFailedOpenIsTriedAgain)
{
    set(kRackMount, 0, 5, 3);
    open(6);
    QWidget* effect = window->hostedEditor();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->objectName(), EffectEditorGuid.toQUuid().toString());
    EXPECT_EQ(effect->property("channel").toInt(), 1) << "rack 6 holds effect unit 1";
    EXPECT_EQ(services.openings.last().second, 6) << "opened with the window's own kind";
    // Two requests within the 100 ms give one refresh.
    window->updateUnitChange(-1);
    // Each call adds to the pending count, and the single performUnitChange in settle() brings it
    // back to zero.
    window->updateUnitChange(-1);
    EXPECT_EQ(window->refreshCount(), 2);
    settle();
    EXPECT_EQ(window->refreshCount(), 0);

    // The old editor is closed before the new one is opened, so a failed open leaves the frame
    // bare. The blank type is then remembered, which makes the next refresh see a difference and
    // try again.
    services.failOpen = true;
    set(kRackMount, 0, 5, 0);
    set(kRackMount, 0, 5, 2);
    settle();
    EXPECT_EQ(window->hostedEditor(), nullptr);
    EXPECT_EQ(services.closed, 1);
    services.failOpen = false;
    window->updateUnitChange(-1);
    settle();
    ASSERT_NE(window->hostedEditor(), nullptr) << "opened at the next refresh";
    EXPECT_EQ(window->hostedEditor()->objectName(), StrataGEQEditorGuid.toQUuid().toString());
    EXPECT_EQ(window->hostedEditor()->property("channel").toInt(), 5);

    set(kRackMount, 0, 5, 0);
    // A blank mount has no class id: the editor is closed and none is opened.
    settle();
    EXPECT_EQ(window->hostedEditor(), nullptr) << "a blank rack shows the bare frame";
}

TEST_F(RackModuleTest, TheRackMenuNamesEachRackByItsMount)
{
    // Laid out as the helper expects: the rack window's item at action 0, the separator at 1 and
    // the racks at 2 to 9.
    QMenu menu;
    menu.addAction(QStringLiteral("Rack"));
    menu.addSeparator();
    for (int n = 1; n <= 8; ++n)
        menu.addAction(QString::number(n));
    // Adds a host menu to the test services; any title but "Rack" fails.
    struct TMenuServices : TModuleServices {
        QMenu* menu = nullptr;
        HRESULT GetMenu(const QString& title, QMenu** out) override
        {
            *out = title == QLatin1String("Rack") ? menu : nullptr;
            return *out ? S_OK : E_FAIL;
        }
    } menuServices;
    menuServices.menu = &menu;
    set(kRackMount, 0, 1, 4);
    set(kRackMount, 0, 2, 1);
    set(kRackMount, 0, 5, 3);
    // A separate add-on is needed because the fixture's own was initialised with the services that
    // don't know this menu.
    IGenericEditorPluginInterface_qarn3* fresh = qarn3_factory();
    fresh->Initialise(model.get(), &menuServices);
    // Event 0 names the items by itself, so the first checks need no aboutToShow.
    fresh->HostNotify(0);
    QString effectName;
    // Effect unit 1 sits on rack index 5, which is action 7 and shows as number 6.
    model->MAPI_xtnd(nullptr)->MAPI_rackEffectName(1, &effectName);
    EXPECT_EQ(menu.actions()[2]->text(), QStringLiteral("1 - BLANK"));
    EXPECT_EQ(menu.actions()[3]->text(), QStringLiteral("2 - ?? PEQ ??"));
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("3 - 31BandGEQ"));
    EXPECT_EQ(menu.actions()[7]->text(), QStringLiteral("6 - %1").arg(effectName).simplified());
    set(kRackMount, 0, 2, 2);
    // The new mount reaches the text only through this signal.
    emit menu.aboutToShow();
    EXPECT_EQ(menu.actions()[4]->text(), QStringLiteral("3 - StrataGEQ"));
    // Event 1 destroys the helper while the menu and services it borrows still exist.
    fresh->HostNotify(1);
    fresh->Release();
}

TEST_F(RackModuleTest, ADoubleClickedGEQSlotHostsTheGEQEditorWhoseFaderReachesTheConsole)
{
    // The rack add-on is listed first, so it is the one returned and used to make the page.
    IGenericEditorPluginInterface_qarn3* racks = loadHosted({{"libqarn3_rack_addon.so", RackEditorGuid},
                                                             {"libqarn3_geq_addon.so", GEQEditorGuid},
                                                             {"libqarn3_stratageq_addon.so", StrataGEQEditorGuid}});
    ASSERT_NE(racks, nullptr);
    goOnline();
    model->MAPI_task(nullptr)->setPaused(false);

    // The GEQ / EFFECT page; rack 3 gets a 31-band GEQ at the console.
    QWidget* page = racks->CreateEditor(2, nullptr);
    racks->GetEditorExtensions(page, nullptr)->Attach(model.get());
    page->show();
    QWidget* slot3 = page->findChild<QFrame*>(QStringLiteral("rack3MounterPlaceHolder"))
                         ->findChild<QWidget*>(QStringLiteral("GEQEffectRack"));
    ASSERT_NE(slot3, nullptr);
    // Set on the simulator, not the model, so the mount has to travel over the link before the
    // slot can show it.
    sim.setValue(kRackMount, 0, 2, 1);
    ASSERT_TRUE(link->pumpUntil([&] { return get(kRackMount, 0, 2) == 1; }));

    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // Sent straight to the slot's picture for a 31-band GEQ. The module it opens is caught by
    // TModuleServices::OpenEditor.
    QCoreApplication::sendEvent(slot3->findChild<QWidget*>(QStringLiteral("pixmapSwitcher_31GEQ")), &click);
    auto* module = qobject_cast<RackModuleEditorExtensions*>(services.module.data());
    ASSERT_NE(module, nullptr) << "the double click opens the rack module";
    // The hosted editor appears only after the deferred refresh, so the test pumps until it is
    // there.
    ASSERT_TRUE(link->pumpUntil([&] { return module->hostedEditor() != nullptr; }));
    QWidget* geq = module->hostedEditor();
    EXPECT_EQ(geq->objectName(), QStringLiteral("GEQ"));
    // The editor can exist before its faders are bound, so the test waits for the fifth one to
    // reach channel 2, the index of rack 3.
    ASSERT_TRUE(link->pumpUntil([&] {
        auto* f = geq->findChildren<CFader_qarn3*>().value(4);
        return f && f->boundChannel() == 2;
    })) << "the GEQ editor is bound to rack 3";
    EXPECT_EQ(sim.value(kKeySelect, kKeyGEQ, 0), 5) << "the console's key selection moved to rack 3";

    CFader_qarn3* band5 = geq->findChildren<CFader_qarn3*>().value(4);
    band5->setValue(40);
    // The model holds the edit at once; the simulator gets it only when the link is pumped.
    EXPECT_EQ(get(kGEQ, 13, 2), 40);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(kGEQ, 13, 2) == 40; })) << "the console has the band gain";

    // The console mounts a branded GEQ: the hosted editor is replaced.
    sim.setValue(kRackMount, 0, 2, 2);
    // The old editor is deleted when it is closed, so geq serves only as an address to compare
    // with here, and neither it nor band5 may be used afterwards.
    ASSERT_TRUE(link->pumpUntil(
        [&] { return module->hostedEditor() && module->hostedEditor() != geq && module->hostedType() == 2; }));
    EXPECT_EQ(module->hostedEditor()->findChildren<CFader_qarn3*>().size(), 62);

    // The page isn't owned by the fixture and has to go before TearDown releases the rack add-on.
    delete page;
}

// The free rack module on rack 6 (effect unit 1): the hosted effect editor's
// type list, chosen by mouse, recalls the effect library's preset of the
// type named, so that the unit holds that type and the editor shows the
// type's model editor; online the console recalls the same preset.
TEST_F(RackModuleTest, TheTypeListMountsTheModelledEffectNamedWithItsEditorPage)
{
    // A null result means at least one of the three libraries failed to load.
    ASSERT_NE(loadHosted({{"libqarn3_effect_addon.so", EffectEditorGuid},
                          {"libqarn3_vtx_addon.so", VantlerEditorGuid},
                          {"libqarn3_reelixor_addon.so", ReelixorEditorGuid}}),
              nullptr);

    constexpr int kRack = 5, kUnit = 1;
    set(kRackMount, 0, kRack, kEffectMount);
    open(9)->show();
    press(kRack + 1);
    QWidget* hosted = window->hostedEditor();
    ASSERT_NE(hosted, nullptr);
    // Calls the hosted editor's refresh by name, since only a QWidget pointer is at hand.
    // Deliveries before and after let it see the latest values and pass on its own changes.
    const auto refreshHosted = [&] {
        deliver();
        QMetaObject::invokeMethod(hosted, "performUnitChange");
        deliver();
    };
    refreshHosted();
    auto* type = hosted->findChild<CPopup_qarn3*>(QStringLiteral("effect_type"));
    auto* pages = hosted->findChild<QStackedWidget*>(QStringLiteral("pageStack"));
    ASSERT_TRUE(type && pages);

    // Opens the type list with a click and clicks the entry of that text.
    const auto choose = [&](const QString& text) {
        // The ASSERTs below leave only this lambda, not the test. A missing entry therefore also
        // shows up as a failure in the expectMounted that follows.
        QTest::mouseClick(type, Qt::LeftButton, {}, type->rect().center());
        CPopupItem* list = type->PopupItem();
        ASSERT_NE(list, nullptr) << "the click opens the list";
        CPopupLabel* entry = nullptr;
        for (CPopupLabel* l : list->findChildren<CPopupLabel*>())
            if (l->text() == text)
                entry = l;
        ASSERT_NE(entry, nullptr) << text.toStdString();
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        refreshHosted();
    };
    const auto expectMounted = [&](int code, const char* editorName) {
        // The type is read for unit 1 only, the effect on rack 6.
        EXPECT_EQ(get(kEffect, kEffectType, kUnit), code) << editorName;
        EXPECT_EQ(pages->currentIndex(), 1) << editorName << ": the model editor page shows";
        QWidget* editor = pages->currentWidget()->findChild<QWidget*>(QLatin1String(editorName));
        ASSERT_NE(editor, nullptr) << editorName;
        EXPECT_TRUE(editor->isVisible()) << editorName;
    };

    choose(QStringLiteral("051 VANTLER"));
    // The number in the list isn't the type code: entry 051 mounts type 54, and entry 054 below
    // mounts 57.
    expectMounted(54, "VANTLER");

    // Online: the console recalls its own preset and holds the same type.
    TLinkSimBulk bulk(sim);
    goOnline();
    model->MAPI_task(nullptr)->setPaused(false);
    choose(QStringLiteral("054 REELIXOR"));
    expectMounted(57, "REELIXOR");
    // Exactly one recall is expected, because the first effect was chosen offline.
    EXPECT_TRUE(link->pumpUntil([&] { return bulk.recallsReceived() == 1; }));
    EXPECT_EQ(sim.value(kEffect, kEffectType, kUnit), 57) << "the console recalled the same preset";
    // One more pump lets the console's answer arrive, so the last check would catch an answer that
    // overwrote the type.
    link->pump();
    EXPECT_EQ(get(kEffect, kEffectType, kUnit), 57) << "what the console says back changes nothing";
}
