// The wrapper of the effect model editors: the type it edits, found by its
// name; closing on a type change (and only then, only when shown, and on a
// worker thread only once the GUI thread ran the re-check); the unit as
// private data; the title marked once; one notifier however often attached.

#include <gtest/gtest.h>

#include <QPointer>

#include <thread>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/tests/addon_fixture.h"
#include "addons/shared/effect/sh_effect_editor.h"

namespace {

constexpr short kEffect = 127;
constexpr short kEffectType = 10;
constexpr int kSpireRoom = 59; // the type code of "SPIRE ROOM"
constexpr int kReverbHall = 0;

class TestRoomForm : public CEffectModelForm_qarn3 {
public:
    TestRoomForm(QWidget* parent, const char* name, Qt::WindowFlags flags) : CEffectModelForm_qarn3(parent, name, flags)
    {
        setWindowTitle(QStringLiteral("Spire Room"));
    }
    // Hides the base class's non-virtual slot. The wrapper calls T::postInitialize, so this
    // version is chosen at compile time; a call through a base pointer would not reach it.
    void postInitialize(IMemAPI* model)
    {
        ++initialised;
        initialisedWith = model;
    }
    int initialised = 0;
    IMemAPI* initialisedWith = nullptr;
};

using RoomWindow = AddOnEffect_IEditorExtensions<TestRoomForm>;

} // namespace

class EffectEditorWrapperTest : public AddOnFixture {
protected:
    // Puts the window's own type on unit 0 before attaching, so that a report delivered to the
    // shown window finds matching types and does not close it. The caller has to delete the window
    // unless a type change does.
    RoomWindow* open(bool show = true)
    {
        set(kEffect, kEffectType, 0, kSpireRoom);
        auto* w = new RoomWindow(nullptr, nullptr, "SPIRE ROOM");
        w->Attach(model.get());
        if (show)
            w->show();
        deliver();
        return w;
    }
    void changeType(int type)
    {
        set(kEffect, kEffectType, 0, type);
        deliver();
    }
    // The order matters: processEvents runs a posted re-check, which may call deleteLater, and the
    // second call then carries out that deletion, which processEvents alone does not do at this
    // loop level.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(EffectEditorWrapperTest, AttachFindsTheTypeByNameAndRunsTheFormsInitialisationOnce)
{
    QPointer<RoomWindow> w = open();
    // The lookup key is the object name passed to the constructor.
    EXPECT_EQ(w->effectType(), kSpireRoom);
    EXPECT_EQ(w->memAPI(), model->MAPI_xtnd(nullptr));
    EXPECT_EQ(w->initialised, 1);
    EXPECT_EQ(w->initialisedWith, model.get());
    ASSERT_NE(w->typeNotifier(), nullptr);
    const int notifiers = int(w->findChildren<CSimpleNotifier_qarn3*>().size());
    // A second attach of the same model returns early, before the notifier is created and before
    // postInitialize.
    w->Attach(model.get());
    EXPECT_EQ(w->initialised, 1);
    EXPECT_EQ(int(w->findChildren<CSimpleNotifier_qarn3*>().size()), notifiers);
    delete w;
}

TEST_F(EffectEditorWrapperTest, ATypeChangeClosesTheWindowUnlessItIsItsOwnTypeOrTheWindowIsHidden)
{
    QPointer<RoomWindow> w = open();
    changeType(kSpireRoom);
    settle();
    ASSERT_FALSE(w.isNull()) << "its own type keeps the window";

    w->hide();
    changeType(kReverbHall);
    settle();
    ASSERT_FALSE(w.isNull()) << "a hidden window stays";

    w->show();
    // The unit still holds the other type from the hidden step. Going back to the window's own
    // type first makes the next line a real change of value.
    changeType(kSpireRoom);
    changeType(kReverbHall);
    settle();
    EXPECT_TRUE(w.isNull()) << "another type closes the window";
}

TEST_F(EffectEditorWrapperTest, AReportOnAWorkerThreadClosesTheWindowOnlyOnTheGuiThread)
{
    QPointer<RoomWindow> w = open();
    set(kEffect, kEffectType, 0, kReverbHall); // the model changes, the report comes from elsewhere
    // Off the GUI thread effectChanged just posts a re-check. Joining at once makes sure it is
    // queued before the test goes on.
    std::thread([&] { w->effectChanged(); }).join();
    // Flushes deferred deletions alone and leaves the re-check queued. Had the worker called
    // deleteLater directly, the window would be gone here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(w.isNull()) << "nothing is touched off the GUI thread";
    settle(); // the posted re-check alone (the model's alert is not delivered)
    EXPECT_TRUE(w.isNull());
}

TEST_F(EffectEditorWrapperTest, ARecheckPostedForAWindowThatIsGoneIsDropped)
{
    RoomWindow* w = open();
    set(kEffect, kEffectType, 0, kReverbHall);
    std::thread([&] { w->effectChanged(); }).join();
    // The event was posted to the dispatcher, not to the window, so Qt does not discard it along
    // with the window; it is still queued when settle runs.
    delete w;
    settle(); // must not reach the deleted window
    SUCCEED();
}

TEST_F(EffectEditorWrapperTest, TheUnitIsThePrivateDataAndTheTitleIsMarkedOnce)
{
    RoomWindow* first = open();
    // The unit is a protected field, so the test writes it through the access class, as the
    // template does.
    CEffectModelFormAccess::setUnit(*first, 5);
    QVariant saved;
    EXPECT_EQ(first->SavePrivateData(saved), S_OK);
    delete first;

    RoomWindow* second = open();
    // Restoring writes the unit alone; the caption flag stays unset, so the title can still be
    // marked below.
    EXPECT_EQ(second->LoadPrivateData(saved), S_OK);
    EXPECT_EQ(second->unit(), 5);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Spire Room")) << "a restore leaves the title";

    second->setLockedCaption(3);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Spire Room [Unit 3] [Locked]"));
    // The first call set the caption flag, so this one returns before it reaches the title.
    second->setLockedCaption(4);
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Spire Room [Unit 3] [Locked]"));
    delete second;

    EXPECT_EQ(lockedEffectCaption(QStringLiteral("%1 %2"), 9), QStringLiteral("%1 %2 [Unit 1] [Locked]"))
        << "the unit number 9 shows as 1, and a title's own markers are left alone";
    // 8 is the highest number shown unchanged.
    EXPECT_EQ(lockedEffectCaption(QStringLiteral("Hall"), 8), QStringLiteral("Hall [Unit 8] [Locked]"));
}

TEST_F(EffectEditorWrapperTest, TheAddOnIsAnsweredWithoutAReference)
{
    auto* entry = new CAddOnEntry_qarn3("TestAddOn", W_GUID_qarn3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), {});
    auto* w = new RoomWindow(entry, nullptr, "SPIRE ROOM");
    IGenericEditorPluginInterface_qarn3* out = nullptr;
    EXPECT_EQ(w->GetAddOn(nullptr), E_FAIL);
    EXPECT_EQ(w->GetAddOn(&out), S_OK);
    EXPECT_EQ(out, entry);
    // A count of 0 shows that the creation reference was the sole one. The window still holds the
    // pointer, but its destructor deletes just the notifiers and does not go through the add-on.
    EXPECT_EQ(entry->Release(), 0u) << "no reference was added";
    delete w;
    // Can live on the stack despite the delete-on-close attribute, because it is never closed;
    // leaving the scope destroys it.
    RoomWindow orphan(nullptr, nullptr, "SPIRE ROOM");
    EXPECT_EQ(orphan.GetAddOn(&out), E_FAIL);
    EXPECT_EQ(orphan.Execute(), E_NOTIMPL);
}

TEST_F(EffectEditorWrapperTest, WithoutAModelTheWindowStaysUnbound)
{
    auto* w = new RoomWindow(nullptr, nullptr, "SPIRE ROOM");
    // The attached model starts out null, so attaching null counts as already done and returns
    // S_OK without any set-up.
    EXPECT_EQ(w->Attach(nullptr), S_OK);
    EXPECT_EQ(w->memAPI(), nullptr);
    EXPECT_EQ(w->initialised, 0);
    // Returns at the missing model, before it would look at the notifier, which was never created.
    w->effectChanged();
    delete w;
}
