// The effect add-on: its nine kinds, the locked windows' unit and private
// data, the freeze trigger bytes, tap tempo, the type list of units 1 and 3,
// the branded equalizer's flat, the page memory, a modelled effect's editor
// that goes while its effect does not work and comes back; and, against the
// console simulator, a rack slot that mounts an effect, opens its editor, and
// sees a dial's edit reach the console and the console's title come back,
// and the modelled effect's editor over a Console -> PC.

#include <gtest/gtest.h>

#include <atomic>
#include <span>
#include <thread>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLibrary>
#include <QMouseEvent>
#include <QSet>
#include <QStackedWidget>
#include <QTest>

#include "addons/common/ac_editor_guids.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/effect/fx_effect_window.h"
#include "addons/effect/fx_freeze.h"
#include "console/library/mem_lib_entry_info.h"
#include "addons/shared/window/tests/page_services.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "tests/support/link_sim_bulk.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_text_slider.h"

extern "C" IGenericEditorPluginInterface_qarn3* qarn3_factory();

namespace {

constexpr short kEffect = 127, kRackMount = 125, kKeySelect = 305;
constexpr short kEffectUtility = 7, kEffectType = 10;

// The host of the tests: the rack add-on's own kinds come from the rack
// add-on, a rack module window is a stand-in holding this add-on's editor
// of kind 9 (as the rack module does for a rack with an effect).
class TEffectServices : public TPageServices {
public:
    IGenericEditorPluginInterface_qarn3* effects = nullptr;
    IGenericEditorPluginInterface_qarn3* racks = nullptr;
    IMemAPI* model = nullptr;
    QWidget* module = nullptr;
    EFFECTIEditorExtensions* hosted = nullptr;
    // The effect model add-ons the host knows (each by its class id).
    QList<IGenericEditorPluginInterface_qarn3*> models;
    int modelEditorsMade = 0;

    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect*, int) override
    {
        QWidget* w = nullptr;
        if (classId == RackEditorGuid.toQUuid() && racks) {
            w = racks->CreateEditor(unsigned(number), nullptr);
            if (w)
                racks->GetEditorExtensions(w, nullptr)->Attach(model);
        } else if (classId == RackModuleEditorGuid.toQUuid() && effects) {
            delete module;
            module = w = new QWidget;
            hosted = static_cast<EFFECTIEditorExtensions*>(effects->CreateEditor(EFFECT::kFreeKind, nullptr));
            effects->GetEditorExtensions(hosted, nullptr)->Attach(model);
            hosted->setParent(module);
        } else if (IGenericEditorPluginInterface_qarn3* m = modelOf(classId)) {
            // As the host opens a model editor: made for the instance,
            // attached, the instance selected.
            ++modelEditorsMade;
            w = m->CreateEditor(unsigned(number), nullptr);
            if (w) {
                m->GetEditorExtensions(w, nullptr)->Attach(model);
                m->SelectEditorInstance(w, unsigned(number));
            }
        } else {
            return TPageServices::OpenEditor(classId, number, out, nullptr, 0);
        }
        if (out)
            *out = w;
        return w ? S_OK : E_FAIL;
    }
    HRESULT CloseEditor(QWidget* w) override { return delete w, S_OK; }

    IGenericEditorPluginInterface_qarn3* modelOf(const QUuid& classId) const
    {
        for (IGenericEditorPluginInterface_qarn3* m : models) {
            EditorInfo* info = m->GetEditorInfo(1, nullptr);
            const bool match = info && info->classId.toQUuid() == classId;
            if (info)
                m->FreeEditorInfo(info);
            if (match)
                return m;
        }
        return nullptr;
    }
};

} // namespace

// An effect model mounted in a rack, as the console loads it: the effect
// window of the unit and the rack module's effect editor embed its editor,
// whose edit reaches the console.
struct Model {
    const char* library;
    int code; // the effect type code
    const char* editor; // the object name of its editor, the effect's name
    int unit;
};

const Model kReelixorOnUnit1 = {"libqarn3_reelixor_addon", 57, "REELIXOR", 1};

class EffectTest : public AddOnFixture {
protected:
    // Mounts each effect model in its unit's rack and edits it from both windows.
    void editEachModel(std::span<const Model> models);
    // Loads the add-ons of the effect models and initialises them, as the host does.
    void loadModels(std::span<const Model> models);
    // The unit holds the effect model, working; its effect window (locked
    // kind of the unit) shows it with the editor embedded.
    EFFECTIEditorExtensions* openOnModel(const Model& m);
    // Turns the effect's utility of a unit (0: it does not work there) and
    // lets the window see it: the checks, a deferred delete, its refresh.
    void setUtility(int unit, int utility)
    {
        set(kEffect, kEffectUtility, short(unit), utility);
        deliver();
    }
    void deleteLater()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        deliver();
    }
    // The effect model's add-on loaded, online with the console simulator
    // and its bulk part.
    void goOnlineWith(const Model& m)
    {
        loadModels({&m, 1});
        ASSERT_FALSE(HasFatalFailure());
        bulk = std::make_unique<TLinkSimBulk>(sim);
        connect();
    }
    // Console -> PC from another thread, as the host runs it, then the
    // window's checks and its refresh.
    void synchronise(EFFECT* w);
    QStackedWidget* pages(QWidget* w) const { return w->findChild<QStackedWidget*>(QStringLiteral("pageStack")); }
    COnOffButton_qarn3* pageButton(QWidget* w) const
    {
        return w->findChild<COnOffButton_qarn3*>(QStringLiteral("page_button"));
    }
    void SetUp() override
    {
        AddOnFixture::SetUp();
        addOn = qarn3_factory();
        services.effects = addOn;
        services.model = model.get();
        addOn->Initialise(model.get(), &services);
    }
    void TearDown() override
    {
        delete window;
        delete services.module;
        QCoreApplication::processEvents();
        for (IGenericEditorPluginInterface_qarn3* m : services.models)
            m->Release();
        services.models.clear();
        addOn->Release();
        AddOnFixture::TearDown();
    }
    EFFECTIEditorExtensions* open(unsigned kind, int unit = -1)
    {
        delete window;
        auto* w = static_cast<EFFECTIEditorExtensions*>(addOn->CreateEditor(kind, nullptr));
        window = w;
        addOn->GetEditorExtensions(w, nullptr)->Attach(model.get());
        addOn->SelectEditorInstance(w, kind);
        if (unit >= 0)
            w->setChannel(unit);
        refresh();
        return w;
    }
    void refresh()
    {
        deliver();
        if (auto* w = dynamic_cast<EFFECT*>(window); w && w->pendingRefreshes() > 0)
            w->performUnitChange();
        deliver();
    }

    // Online with the console simulator; the notification task sends the edits.
    void connect()
    {
        link = std::make_unique<LoopbackLink>(model.get(), &sim, &prefs);
        sim.sendAlive();
        link->pump();
        QCoreApplication::processEvents();
        link->pump();
        deliver();
        model->MAPI_task(nullptr)->setPaused(false);
    }

    IGenericEditorPluginInterface_qarn3* addOn = nullptr;
    TEffectServices services;
    QWidget* window = nullptr;
    std::vector<std::unique_ptr<QLibrary>> modelLibraries;
    std::unique_ptr<TLinkSimBulk> bulk;
};

TEST_F(EffectTest, NineKindsByTheMaskedIndexAndTheLockedOnesNeedTheHost)
{
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 9u);
    for (unsigned index : {0u, 10u, 0x400Au}) {
        int hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(index, &hr), nullptr) << index;
        EXPECT_EQ(hr, E_FAIL);
    }
    int hr = -1;
    EditorInfo* info = addOn->GetEditorInfo(0x4009, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(*info->title, QStringLiteral("Effect Editor - 9"));
    EXPECT_EQ(info->classId.toQUuid(), EffectEditorGuid.toQUuid());
    EXPECT_EQ(info->menuPath, nullptr);
    addOn->FreeEditorInfo(info);

    IGenericEditorPluginInterface_qarn3* fresh = qarn3_factory();
    EXPECT_EQ(fresh->CreateEditor(3, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    QWidget* free = fresh->CreateEditor(9, &hr);
    EXPECT_NE(free, nullptr) << "kind 9 is made before Initialise";
    EXPECT_EQ(fresh->SelectEditorInstance(free, 9), E_FAIL);
    EXPECT_EQ(fresh->SelectEditorInstance(free, 4), S_OK);
    EXPECT_EQ(static_cast<EFFECT*>(free)->instance(), 4);
    delete free;
    fresh->Release();

    EFFECTIEditorExtensions* locked = open(2);
    EXPECT_EQ(locked->windowTitle(), QStringLiteral("Effect Editor [Locked]"));
    EXPECT_FALSE(locked->control(QStringLiteral("library_button"))->isEnabled());
}

// The LIBRARY button, clicked: the free kind opens the library window at
// the effect page; a locked kind's button is disabled, drawn so, and opens
// nothing.
TEST_F(EffectTest, TheLibraryButtonOpensTheEffectLibraryInTheFreeKind)
{
    // The share of the pixels of two pictures of one size that differ plainly.
    const auto differing = [](const QImage& a, const QImage& b) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                n += std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                               std::abs(qBlue(p) - qBlue(q))}) > 40;
            }
        return double(n) / (a.width() * a.height());
    };
    QImage enabledLook;
    for (unsigned kind : {unsigned(EFFECT::kFreeKind), 1u}) {
        EFFECTIEditorExtensions* w = open(kind, kind == EFFECT::kFreeKind ? -1 : 0);
        w->show();
        QCoreApplication::processEvents();
        auto* button = qobject_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("library_button")));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible());
        EXPECT_FALSE(button->isCheckable()) << "a plain button";
        const QImage look = button->grab().toImage();
        services.opened.clear();
        services.openedKinds.clear();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        QCoreApplication::processEvents();
        if (kind == EFFECT::kFreeKind) {
            EXPECT_TRUE(button->isEnabled());
            EXPECT_EQ(services.opened, QList<QUuid>({LibraryWindowGuid.toQUuid()}));
            EXPECT_EQ(services.openedKinds, QList<int>({4}));
            enabledLook = look;
        } else {
            EXPECT_FALSE(button->isEnabled()) << "kind " << kind;
            EXPECT_TRUE(services.opened.isEmpty()) << "kind " << kind;
            ASSERT_EQ(look.size(), enabledLook.size());
            EXPECT_GT(differing(look, enabledLook), 0.05) << "a disabled button looks disabled";
        }
    }
}

// A recall from the effect library: the title shows the entry recalled,
// after each recall in turn.
TEST_F(EffectTest, TheTitleFollowsEachRecallFromTheLibrary)
{
    EFFECTIEditorExtensions* w = open(EFFECT::kFreeKind);
    w->show();
    auto* title = qobject_cast<QLabel*>(w->control(QStringLiteral("effect_name_display")));
    ASSERT_NE(title, nullptr);
    for (int entry : {3, 7, 12, 5}) {
        CPellorLibInfoBase* info = nullptr;
        ASSERT_EQ(model->MAPI_getLibInfo(9, short(entry), &info, nullptr, false), S_OK);
        ASSERT_NE(info, nullptr);
        const QString name = info->property("lib_title").toString().trimmed();
        ASSERT_FALSE(name.isEmpty()) << entry;
        info->setProperty("lib_recall_lib", 0);
        QElapsedTimer waited;
        waited.start();
        while (title->text() != name && waited.elapsed() < 3000) {
            refresh();
            QTest::qWait(20);
        }
        EXPECT_EQ(title->text(), name) << "entry " << entry;
    }
}

TEST_F(EffectTest, ALockedWindowKeepsItsUnitThroughChannelAndPrivateData)
{
    EFFECTIEditorExtensions* w = open(3, 2);
    EXPECT_EQ(w->channel(), 2);
    const int notifiers = int(w->findChildren<CSimpleNotifier_qarn3*>().size());
    for (int bad : {4, -1})
        w->setChannel(bad);
    EXPECT_EQ(w->channel(), 2);
    w->setChannel(1);
    w->setChannel(2);
    EXPECT_EQ(int(w->findChildren<CSimpleNotifier_qarn3*>().size()), notifiers) << "one mount notifier";
    set(kKeySelect, 38, 0, 3);
    deliver();
    EXPECT_EQ(w->channel(), 2) << "a locked window does not follow the key selection";
    QVariant saved;
    w->SavePrivateData(saved);
    EXPECT_EQ(saved.toInt(), 2);

    EFFECTIEditorExtensions* reopened = open(3);
    reopened->LoadPrivateData(saved);
    EXPECT_EQ(reopened->channel(), 2);
    reopened->LoadPrivateData(QVariant(-1));
    EXPECT_EQ(reopened->channel(), 2);

    EFFECTIEditorExtensions* free = open(9);
    set(kKeySelect, 38, 0, 3);
    deliver();
    EXPECT_EQ(free->channel(), 3) << "kind 9 follows the key selection";
    QVariant untouched(QStringLiteral("kept"));
    free->SavePrivateData(untouched);
    EXPECT_EQ(untouched.toString(), QStringLiteral("kept"));
}

TEST_F(EffectTest, TheFreezeTriggerCarriesDeviceCommandUnitAndFlag)
{
    const QByteArray m = NSEffectTrigger::triggerMessage(0, NSEffectTrigger::kFreezePlay, 2, 1);
    const QByteArray expected =
        QByteArray::fromHex("F043103E1100") + "ModFxTrg" + "FRZPLAY_" + QByteArray::fromHex("0201F7");
    EXPECT_EQ(m, expected);
    EXPECT_EQ(m.size(), 25);
    EXPECT_EQ(uchar(NSEffectTrigger::triggerMessage(0x15, "FRZREC__", 0x83, 0)[2]), 0x15);
    EXPECT_EQ(uchar(NSEffectTrigger::triggerMessage(0x15, "FRZREC__", 0x83, 0)[22]), 0x03);
    EXPECT_TRUE(NSEffectTrigger::triggerMessage(0, "FRZPLAY", 0, 0).isEmpty());

    connect();
    EFFECTIEditorExtensions* w = open(4, 2);
    EXPECT_EQ(model->MAPI_xtnd(nullptr)->MAPI_deviceNumber(nullptr), sim.deviceNumber());
    sim.clearReceived();
    EXPECT_FALSE(w->sendFreezeCommand("FRZ", 1));
    w->FreezePlayPressEvent();
    link->pump();
    ASSERT_FALSE(sim.received().isEmpty());
    EXPECT_EQ(sim.received().last().bytes, expected) << "unit 2, play pressed";
}

TEST_F(EffectTest, TapTempoStartsASeriesWithTheFirstTapAndAveragesTheLastThree)
{
    TTapTempo tap;
    EXPECT_FALSE(tap.tap().has_value()) << "the first tap only starts a series";
    EXPECT_FALSE(tap.tapAfter(3000).has_value());
    EXPECT_EQ(tap.tapAfter(500), 120);
    EXPECT_EQ(tap.tapAfter(600), 109); // 60000 / 550
    EXPECT_EQ(tap.tapAfter(400), 120);
    EXPECT_EQ(tap.tapAfter(400), 128); // 600, 400, 400: the oldest went
    EXPECT_EQ(tap.intervals().size(), 3);
    EXPECT_FALSE(tap.tapAfter(0).has_value()) << "two taps in one millisecond";
    EXPECT_TRUE(tap.intervals().isEmpty());
    EXPECT_EQ(tap.averageBPM(), 0);
}

TEST_F(EffectTest, UnitsOneAndThreeOfferNeitherFreezeNorHQPitch)
{
    for (int unit : {0, 1, 2, 3}) {
        EFFECTIEditorExtensions* w = open(5, unit);
        auto* type = qobject_cast<CPopup_qarn3*>(w->control(QStringLiteral("effect_type")));
        const bool trimmed = unit == 1 || unit == 3;
        EXPECT_EQ(type->indexFromRaw(41) < 0, trimmed) << unit;
        EXPECT_EQ(type->indexFromRaw(18) < 0, trimmed) << unit;
        EXPECT_GE(type->indexFromRaw(53), 0);
        EXPECT_EQ(type->groupSizes().last(), trimmed ? 2 : 4);
    }
}

TEST_F(EffectTest, FlatResetsTheBrandedEqualizerOnly)
{
    EFFECTIEditorExtensions* w = open(6, 1);
    auto snapshot = [&] {
        QList<int> values;
        for (short p = 11; p <= 42; ++p)
            values << get(kEffect, p, 1);
        return values;
    };
    set(kEffect, 10, 1, 12);
    for (short p : {13, 14, 17, 34})
        set(kEffect, p, 1, model->MAPI_getMaximum(kEffect, p, 1, nullptr));
    const QList<int> other = snapshot();
    w->handle_KESEQdoFlat();
    EXPECT_EQ(snapshot(), other) << "another type changes nothing";

    set(kEffect, 10, 1, EFFECT::kBrandedEqualizerCode);
    ASSERT_EQ(get(kEffect, 10, 1), EFFECT::kBrandedEqualizerCode);
    set(kEffect, 11, 1, 1); // a band type of 0 or 1: its gain goes
    set(kEffect, 31, 1, model->MAPI_getMaximum(kEffect, 31, 1, nullptr)); // another: its gain stays
    for (short p : {13, 14, 17, 21, 25, 29, 33, 34})
        set(kEffect, p, 1, model->MAPI_getMaximum(kEffect, p, 1, nullptr));
    const int kept = get(kEffect, 34, 1);
    w->handle_KESEQdoFlat();
    EXPECT_EQ(get(kEffect, 14, 1), 0);
    if (get(kEffect, 31, 1) > 1)
        EXPECT_EQ(get(kEffect, 34, 1), kept);
    for (short p : {13, 17, 21, 25, 29, 33})
        EXPECT_EQ(get(kEffect, p, 1), model->MAPI_getDefault(kEffect, p, 1, 0, nullptr)) << p;
}

TEST_F(EffectTest, WithoutAModelEditorTheGenericPageShowsAndThePageButtonIsOff)
{
    EFFECTIEditorExtensions* w = open(7, 0);
    auto* page = qobject_cast<COnOffButton_qarn3*>(w->control(QStringLiteral("page_button")));
    EXPECT_FALSE(page->isEnabled());
    EXPECT_FALSE(page->isChecked());
    EXPECT_EQ(qobject_cast<QStackedWidget*>(w->control(QStringLiteral("pageStack")))->currentIndex(), 0);
    w->handle_pageChange(false);
    EXPECT_EQ(w->pendingRefreshes(), 0) << "the page it shows is no change";
    EXPECT_NE(w->genericDial(1), nullptr);
}

TEST_F(EffectTest, ARegisteredModelEditorIsEmbeddedRememberedAndClosedOnAnotherType)
{
    const int code = 0;
    int pos = code;
    model->MAPI_xtnd(nullptr)->MAPI_lookupEffectType(nullptr, &pos, nullptr);
    const W_GUID_qarn3 modelEditor(0xABCDEF01, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10);
    services.published = {modelEditor.toQUuid()};
    int made = 0;
    services.maker = [&](const QUuid&) {
        ++made;
        auto* e = new QWidget;
        e->resize(200, 100);
        return e;
    };
    model->MAPI_associateEditor(kEffect, 10, 7, pos, modelEditor.toQUuid(), 1);
    EFFECT::effectPageMemory().clear();
    set(kEffect, 10, 2, code);
    EFFECTIEditorExtensions* w = open(8, 2);
    ASSERT_NE(w->embeddedEditor(), nullptr);
    EXPECT_EQ(w->embeddedEditor()->pos(), QPoint((545 - 200) / 2, (467 - 100) / 2));
    EXPECT_EQ(qobject_cast<QStackedWidget*>(w->control(QStringLiteral("pageStack")))->currentIndex(), 1);
    w->handle_pageChange(false);
    EXPECT_FALSE(EFFECT::effectPageMemory().value({2, code}));
    refresh();
    EXPECT_EQ(qobject_cast<QStackedWidget*>(w->control(QStringLiteral("pageStack")))->currentIndex(), 0);
    EXPECT_EQ(made, 1) << "a refresh keeps the editor it has";

    QPointer<QWidget> old = w->embeddedEditor();
    set(kEffect, 10, 2, 3);
    refresh();
    EXPECT_TRUE(old.isNull()) << "the editor of the old type is closed";
    EXPECT_EQ(w->embeddedEditor(), nullptr);
}

TEST_F(EffectTest, AnEffectMountedInASlotIsEditedFromItsEditorAndTheConsoleFollows)
{
    QLibrary rackLibrary(QFileInfo(QStringLiteral(QARN_ADDON_FILE)).absolutePath() +
                         QStringLiteral("/libqarn3_rack_addon.so"));
    ASSERT_TRUE(rackLibrary.load()) << rackLibrary.errorString().toStdString();
    auto rackFactory = reinterpret_cast<Qarn3FactoryFunction>(rackLibrary.resolve("qarn3_factory"));
    ASSERT_NE(rackFactory, nullptr);
    services.racks = rackFactory();
    services.racks->Initialise(model.get(), &services);

    connect();

    // The GEQ / EFFECT page with its eight slots; rack 5 gets an effect.
    QWidget* page = services.racks->CreateEditor(2, nullptr);
    services.racks->GetEditorExtensions(page, nullptr)->Attach(model.get());
    page->show();
    QList<QWidget*> rackSlots;
    for (QWidget* w : page->findChildren<QWidget*>(QStringLiteral("GEQEffectRack")))
        rackSlots << w;
    ASSERT_EQ(rackSlots.size(), 8);
    QWidget* slot5 = page->findChild<QFrame*>(QStringLiteral("rack5MounterPlaceHolder"))
                         ->findChild<QWidget*>(QStringLiteral("GEQEffectRack"));
    auto* mount = slot5->findChild<CPopup_qarn3*>(QStringLiteral("popupMountModule"));
    mount->setSelectionConfirm(3);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(kRackMount, 0, 4) == 3; })) << "the console mounts the effect";
    EXPECT_TRUE(link->pumpUntil([&] {
        return slot5->findChild<QStackedWidget*>(QStringLiteral("widgetStackModuleImage"))->currentIndex() == 3;
    }));

    // A double click on the effect opens its editor (through the rack module).
    QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(slot5->findChild<QWidget*>(QStringLiteral("pixmapSwitcher_effect")), &click);
    ASSERT_NE(services.module, nullptr);
    EXPECT_EQ(services.module->property("channel").toInt(), 4);
    EFFECTIEditorExtensions* editor = services.hosted;
    set(kKeySelect, 38, 0, 0); // the key selection is on the rack's effect unit
    deliver();
    link->pumpUntil([&] { return editor->pendingRefreshes() == 0 && editor->channel() == 0; }, 500);
    QCoreApplication::processEvents();
    link->pumpUntil([&] { return editor->pendingRefreshes() == 0; }, 500);

    // A dial's edit reaches the console.
    CDial_qarn3* dial = editor->genericDial(1);
    ASSERT_NE(dial, nullptr);
    ASSERT_TRUE(dial->memAPIReady());
    const short parameter = short(dial->boundParameter()); // the effect's first parameter, by its info
    EXPECT_EQ(dial->boundChannel(), 0);
    const int before = sim.value(kEffect, parameter, 0);
    dial->setValue(dial->value() + 3 <= dial->maximum() ? dial->value() + 3 : dial->value() - 3);
    const int after = model->MAPI_getValue(kEffect, parameter, 0, 0, nullptr);
    EXPECT_NE(after, before);
    EXPECT_TRUE(link->pumpUntil([&] { return sim.value(kEffect, parameter, 0) == after; }))
        << "console " << sim.value(kEffect, parameter, 0) << " editor " << after;

    // The console renames the effect: the slot's title follows.
    sim.setValue(kEffect, 0, 0, qint32(0x4C4F4F50)); // "LOOP"
    sim.setValue(kEffect, 1, 0, 0);
    auto* title = slot5->findChild<QLabel*>(QStringLiteral("labelEffectTitle"));
    EXPECT_TRUE(link->pumpUntil([&] { return title->text() == QStringLiteral("LOOP"); }))
        << title->text().toStdString();

    delete page;
    delete services.module;
    services.module = nullptr;
    QCoreApplication::processEvents();
    services.racks->Release();
}

TEST_F(EffectTest, EachModelledEffectMountedInARackIsEditedInItsOwnEditorAndTheConsoleFollows)
{
    const Model kModels[] = {
        {"libqarn3_keseq_addon", 56, "KESEQUALIZER", 0},    {"libqarn3_sscomp_addon", 52, "TORQUIN", 1},
        {"libqarn3_sscompsingle_addon", 53, "TORQUINS", 2}, {"libqarn3_vtx_addon", 54, "VANTLER", 3},
        {"libqarn3_vtxs_addon", 55, "VANTLERS", 0},         {"libqarn3_reelixor_addon", 57, "REELIXOR", 1}};
    editEachModel(kModels);
}

// The simulator keeps the parameter ranges of the effect a unit held first
// (they do not follow a type change), so the reverbs get units of their own.
TEST_F(EffectTest, EachReverbMountedInARackIsEditedInItsReverbEditorAndTheConsoleFollows)
{
    const Model kReverbs[] = {{"libqarn3_reverb_addon", 58, "SPIRE HALL", 0},
                              {"libqarn3_reverb_addon", 59, "SPIRE ROOM", 1},
                              {"libqarn3_reverb_addon", 60, "SPIRE PLATE", 2}};
    editEachModel(kReverbs);
}

void EffectTest::loadModels(std::span<const Model> models)
{
    const QString plugins = QFileInfo(QStringLiteral(QARN_ADDON_FILE)).absolutePath();
    QSet<QByteArray> loaded;
    for (const Model& m : models) {
        if (loaded.contains(m.library))
            continue; // an add-on of several effects
        loaded.insert(m.library);
        modelLibraries.push_back(
            std::make_unique<QLibrary>(plugins + QLatin1Char('/') + QLatin1String(m.library) + QStringLiteral(".so")));
        ASSERT_TRUE(modelLibraries.back()->load()) << modelLibraries.back()->errorString().toStdString();
        auto factory = reinterpret_cast<Qarn3FactoryFunction>(modelLibraries.back()->resolve("qarn3_factory"));
        ASSERT_NE(factory, nullptr) << m.library;
        services.models << factory();
        services.models.back()->Initialise(model.get(), &services);
    }
}

EFFECTIEditorExtensions* EffectTest::openOnModel(const Model& m)
{
    set(kRackMount, 0, short(4 + m.unit), 3);
    set(kEffect, kEffectType, short(m.unit), m.code);
    set(kEffect, kEffectUtility, short(m.unit), 1);
    EFFECT::effectPageMemory().clear();
    EFFECTIEditorExtensions* w = open(unsigned(m.unit + 1), m.unit);
    w->show();
    deleteLater();
    refresh();
    return w;
}

void EffectTest::synchronise(EFFECT* w)
{
    std::atomic<bool> done {false};
    long result = -1;
    std::thread host([&] {
        result = model->MAPI_synchronize(0, false, 0, nullptr, nullptr, nullptr);
        done = true;
    });
    const bool finished = link->pumpUntil([&] { return done.load(); }, 120000);
    if (!finished)
        model->MAPI_cancelRecall();
    host.join();
    ASSERT_TRUE(finished);
    ASSERT_EQ(result, 0);
    link->pumpUntil([&] { return w->pendingRefreshes() > 0; }, 300);
    deleteLater();
    refresh();
    deleteLater();
}

void EffectTest::editEachModel(std::span<const Model> models)
{
    loadModels(models);
    if (HasFatalFailure())
        return;
    connect();

    // Turns a dial (or moves a text slider) of the embedded editor and waits
    // for the console to have it.
    auto turnAKnob = [&](QWidget* editor, int unit, const char* library) {
        auto usable = [](auto* c) { return c->memAPIReady() && c->boundElement() == kEffect && c->isEnabled(); };
        CDial_qarn3* dial = nullptr;
        for (CDial_qarn3* d : editor->findChildren<CDial_qarn3*>())
            if (usable(d)) {
                dial = d;
                break;
            }
        CTextSlider_qarn3* slider = nullptr;
        for (CTextSlider_qarn3* t : editor->findChildren<CTextSlider_qarn3*>())
            if (!dial && usable(t)) {
                slider = t;
                break;
            }
        ASSERT_TRUE(dial || slider) << library;
        TMemProxy_qarn3* bound = dial ? static_cast<TMemProxy_qarn3*>(dial) : slider;
        EXPECT_EQ(bound->boundChannel(), unit) << library;
        const short parameter = bound->boundParameter();
        if (dial)
            dial->setValue(dial->value() + 1 <= dial->maximum() ? dial->value() + 1 : dial->value() - 1);
        else // to the middle of its range: the console bounds some by others (the reverb time by the room size)
            slider->setValue((slider->minValue() + slider->maxValue()) / 2 + (slider->value() % 2));
        const int edited = model->MAPI_getValue(kEffect, parameter, short(unit), 0, nullptr);
        EXPECT_TRUE(link->pumpUntil([&] { return sim.value(kEffect, parameter, unit) == edited; }))
            << library << " parameter " << parameter << " unit " << unit << ": console "
            << sim.value(kEffect, parameter, unit) << ", editor " << edited;
    };

    for (const Model& m : models) {
        const int unit = m.unit;
        // The console mounts the effect in the unit's rack (racks 5 to 8 hold
        // the effect units) and loads the modelled effect.
        sim.setValue(kRackMount, 0, 4 + unit, 3);
        sim.setValue(kEffect, 10, unit, m.code);
        sim.setValue(kEffect, 7, unit, 1);
        ASSERT_TRUE(link->pumpUntil([&] { return get(kEffect, 10, short(unit)) == m.code; })) << m.library;
        deliver();

        // From the effect window of the unit.
        EFFECTIEditorExtensions* w = open(unsigned(unit + 1), unit);
        link->pumpUntil([&] { return w->pendingRefreshes() == 0; }, 300);
        w->show();
        QPointer<QWidget> editor = w->embeddedEditor();
        ASSERT_NE(editor, nullptr) << m.library;
        link->pumpUntil([] { return false; }, 100);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(editor.isNull()) << m.library << ": the unit holds its effect, the editor stays";
        EXPECT_TRUE(editor->isVisible()) << m.library;
        EXPECT_EQ(editor->objectName(), QLatin1String(m.editor)) << "the editor of the effect the unit holds";
        turnAKnob(editor, unit, m.library);

        // From the rack: the rack module's effect editor follows the key
        // selection, which is on the unit.
        set(kKeySelect, 38, 0, short(unit));
        deliver();
        QWidget* module = nullptr;
        services.OpenEditor(RackModuleEditorGuid.toQUuid(), 5 + unit, &module, nullptr, 0);
        ASSERT_NE(services.hosted, nullptr);
        EFFECTIEditorExtensions* hosted = services.hosted;
        hosted->setChannel(unit);
        deliver();
        if (hosted->pendingRefreshes() > 0)
            hosted->performUnitChange();
        deliver();
        ASSERT_NE(hosted->embeddedEditor(), nullptr) << m.library;
        EXPECT_EQ(hosted->embeddedEditor()->objectName(), QLatin1String(m.editor));
        turnAKnob(hosted->embeddedEditor(), unit, m.library);
    }
    delete window;
    window = nullptr;
    delete services.module;
    services.module = nullptr;
    QCoreApplication::processEvents();
    for (IGenericEditorPluginInterface_qarn3* m : services.models)
        m->Release();
    services.models.clear();
}

// A modelled effect's editor closes itself while its effect does not work
// in the unit (utility 0): the window shows the generic page then, with the
// page button off and disabled, and the type's name says so; the editor is
// back with its page once the effect works again, whether it was gone before
// the utility came back or went only after (its delete is deferred). The
// reverbs' editors do not watch the utility and stay.
TEST_F(EffectTest, AModelEditorGoneWhileItsEffectDidNotWorkComesBackWhenItWorks)
{
    struct TCase {
        Model model;
        bool closesOnUtility;
    };
    const TCase kCases[] = {{{"libqarn3_keseq_addon", 56, "KESEQUALIZER", 1}, true},
                            {{"libqarn3_sscomp_addon", 52, "TORQUIN", 1}, true},
                            {{"libqarn3_sscompsingle_addon", 53, "TORQUINS", 1}, true},
                            {{"libqarn3_vtx_addon", 54, "VANTLER", 1}, true},
                            {{"libqarn3_vtxs_addon", 55, "VANTLERS", 1}, true},
                            {{"libqarn3_reelixor_addon", 57, "REELIXOR", 1}, true},
                            {{"libqarn3_reverb_addon", 58, "SPIRE HALL", 1}, false}};
    std::vector<Model> models;
    for (const TCase& c : kCases)
        models.push_back(c.model);
    loadModels(models);
    ASSERT_FALSE(HasFatalFailure());

    for (const TCase& c : kCases) {
        for (const bool goneFirst : {true, false}) {
            const Model& m = c.model;
            const int unit = m.unit;
            const std::string which = std::string(m.editor) + (goneFirst ? ", gone first" : ", gone late");
            EFFECTIEditorExtensions* w = openOnModel(m);
            QPointer<QWidget> editor = w->embeddedEditor();
            ASSERT_NE(editor, nullptr) << which;
            ASSERT_EQ(editor->objectName(), QLatin1String(m.editor)) << which;
            ASSERT_EQ(pages(w)->currentIndex(), 1) << which;
            auto* type = qobject_cast<CPopup_qarn3*>(w->control(QStringLiteral("effect_type")));

            setUtility(unit, 0);
            if (goneFirst) {
                deleteLater();
                const int made = services.modelEditorsMade;
                refresh();
                deleteLater();
                refresh();
                EXPECT_EQ(services.modelEditorsMade, made) << which << ": none made for an effect that does not work";
                if (c.closesOnUtility) {
                    EXPECT_TRUE(editor.isNull()) << which;
                    EXPECT_EQ(w->embeddedEditor(), nullptr) << which;
                    EXPECT_EQ(pages(w)->currentIndex(), 0) << which << ": the generic page, not an empty one";
                    EXPECT_FALSE(pageButton(w)->isEnabled()) << which;
                    EXPECT_FALSE(pageButton(w)->isOn()) << which;
                    EXPECT_EQ(w->pendingRefreshes(), 0) << which << ": no refresh after refresh";
                } else {
                    EXPECT_EQ(w->embeddedEditor(), editor.data()) << which;
                    EXPECT_EQ(pages(w)->currentIndex(), 1) << which;
                }
                EXPECT_TRUE(type->text().contains(QLatin1String("Not Work !!")))
                    << which << ": " << type->text().toStdString();
            }

            setUtility(unit, 1);
            refresh();
            deleteLater();
            refresh();
            QWidget* back = w->embeddedEditor();
            ASSERT_NE(back, nullptr) << which << ": the editor is back";
            EXPECT_EQ(back->objectName(), QLatin1String(m.editor)) << which;
            EXPECT_TRUE(back->isVisible()) << which;
            EXPECT_EQ(pages(w)->currentIndex(), 1) << which << ": its page shows";
            EXPECT_TRUE(pageButton(w)->isEnabled() && pageButton(w)->isOn()) << which;
            EXPECT_FALSE(type->text().contains(QLatin1String("Not Work !!"))) << which;
            if (!c.closesOnUtility)
                EXPECT_EQ(back, editor.data()) << which << ": the same editor throughout";
        }
    }
}

// Console -> PC from the host's thread, as the editor synchronises: the
// console says that the unit's tape deck does not work (utility 0), so its
// editor goes and the generic page shows; when the console says it works
// again, the editor and its page are back. A synchronisation that finds
// the effect working keeps the editor.
TEST_F(EffectTest, AModelEditorFollowsTheUtilityThatASynchronisationBrings)
{
    const Model& reelixor = kReelixorOnUnit1;
    ASSERT_NO_FATAL_FAILURE(goOnlineWith(reelixor));
    const short unit = short(reelixor.unit);
    sim.setValue(kRackMount, 0, 4 + unit, 3);
    sim.setValue(kEffect, kEffectType, unit, reelixor.code);
    sim.setValue(kEffect, kEffectUtility, unit, 1);
    ASSERT_TRUE(link->pumpUntil([&] { return get(kEffect, kEffectUtility, unit) == 1; }));
    EFFECTIEditorExtensions* w = openOnModel(reelixor);
    QPointer<QWidget> editor = w->embeddedEditor();
    ASSERT_NE(editor, nullptr);

    ASSERT_NO_FATAL_FAILURE(synchronise(w));
    EXPECT_EQ(w->embeddedEditor(), editor.data()) << "the effect works: the editor stays";

    sim.setValue(kEffect, kEffectUtility, unit, 0, false);
    ASSERT_NO_FATAL_FAILURE(synchronise(w));
    EXPECT_EQ(get(kEffect, kEffectUtility, unit), 0);
    EXPECT_EQ(get(kEffect, kEffectType, unit), reelixor.code);
    EXPECT_TRUE(editor.isNull());
    EXPECT_EQ(pages(w)->currentIndex(), 0) << "the generic page, not an empty one";
    EXPECT_FALSE(pageButton(w)->isEnabled());

    sim.setValue(kEffect, kEffectUtility, unit, 1);
    ASSERT_TRUE(link->pumpUntil([&] { return get(kEffect, kEffectUtility, unit) == 1; }));
    deliver();
    refresh();
    ASSERT_NE(w->embeddedEditor(), nullptr) << "the editor is back";
    EXPECT_EQ(w->embeddedEditor()->objectName(), QLatin1String(reelixor.editor));
    EXPECT_EQ(pages(w)->currentIndex(), 1);
    EXPECT_TRUE(pageButton(w)->isEnabled() && pageButton(w)->isOn());
}

// The console derives which units work, as the editor's model does: a
// fresh console's units all work; a unit just mounted does not, until the
// editor recalls the tape deck's preset into it (as the type list does),
// after which it works at the console too, so that a Console -> PC keeps
// the deck's editor.
TEST_F(EffectTest, AConsoleToPCKeepsTheModelEditorOfAPresetTheConsoleRecalled)
{
    const Model& reelixor = kReelixorOnUnit1;
    ASSERT_NO_FATAL_FAILURE(goOnlineWith(reelixor));
    const short unit = short(reelixor.unit);
    EFFECTIEditorExtensions* w = open(unsigned(unit + 1), unit);
    w->show();
    ASSERT_NO_FATAL_FAILURE(synchronise(w));
    for (short u = 0; u < 4; ++u)
        EXPECT_EQ(get(kEffect, kEffectUtility, u), 1) << "unit " << u << " works";

    // The editor mounts the effect (as the rack's mount list does): the
    // unit takes its defaults on both sides, the utility's 0 among them,
    // until an effect is recalled into it.
    model->MAPI_setValue(kRackMount, 0, short(4 + unit), 3, model->MAPI_allClientsMask(), 1);
    ASSERT_TRUE(link->pumpUntil([&] { return sim.value(kRackMount, 0, 4 + unit) == 3; }));
    EXPECT_EQ(sim.value(kEffect, kEffectUtility, unit), 0);
    EXPECT_EQ(get(kEffect, kEffectUtility, unit), 0);
    const int preset = 54;
    model->MAPI_xtnd(nullptr)->MAPI_recallEffectLib(preset, unit);
    ASSERT_TRUE(link->pumpUntil([&] { return bulk->recallsReceived() == 1; }));
    deliver();
    refresh();
    QPointer<QWidget> editor = w->embeddedEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->objectName(), QLatin1String(reelixor.editor));
    EXPECT_EQ(sim.value(kEffect, kEffectType, unit), reelixor.code);
    EXPECT_EQ(sim.value(kEffect, kEffectUtility, unit), 1) << "the console's unit works with the deck";

    ASSERT_NO_FATAL_FAILURE(synchronise(w));
    EXPECT_EQ(get(kEffect, kEffectType, unit), reelixor.code);
    EXPECT_EQ(get(kEffect, kEffectUtility, unit), 1);
    EXPECT_EQ(w->embeddedEditor(), editor.data()) << "the deck's editor stays";
    EXPECT_EQ(pages(w)->currentIndex(), 1);
}
