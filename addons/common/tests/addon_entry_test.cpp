// The entry object of an add-on driven by its kind table, its reference
// counts and factory, and the editor window base's attach.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"
#include "addons/common/tests/addon_fixture.h"
#include "tests/support/shown_widgets.h"
#include "widgets/controls/wdg_dial.h"

#include <QKeySequence>
#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

const W_GUID_qarn3 kTestClass(0x11223344, 0x5566, 0x7788, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0x01);

// Counts the calls of the attached hook and makes one child object in it, so the tests can see how
// often attaching ran and where that child lands among the window's children.
class TestWindow : public CEditorWindow_qarn3 {
public:
    using CEditorWindow_qarn3::CEditorWindow_qarn3;
    int attachedCount = 0;
    QObject* madeByAttaching = nullptr; // as the notifiers a window makes

protected:
    void attached(IMemAPI*) override
    {
        ++attachedCount;
        madeByAttaching = new QObject(this);
    }
};

// Shared by all the tests in the process, so a test compares it with the value it had at its own
// start.
std::atomic<int> s_destroyed {0};

// Kinds are numbered from 1: the first row is kind 1, with every text and a window, and the second
// is kind 2, with no texts and no create function.
const TAddOnKind_qarn3 kKinds[] = {
    {.title = "Test Window",
     .menuPath = "&Windows[/]Test[/]Main",
     .shortcut = "Ctrl+3",
     .windowTag = "TEST_WIN",
     .menuGroup = 300,
     .menuOrder = 400,
     .flags = 0x0101,
     .create = [](CAddOnEntry_qarn3& a, unsigned) -> QWidget* { return new TestWindow(&a); }},
    {.menuGroup = 300, .menuOrder = 401, .flags = 0x0002},
};

// Passes no policy, so the tests that use the factory see the default answers.
class TestAddOn : public CAddOnEntry_qarn3 {
public:
    TestAddOn() : CAddOnEntry_qarn3("TestAddOn", kTestClass, kKinds) { }
    ~TestAddOn() override { ++s_destroyed; }
};

} // namespace

// Defines the qarn3_factory that the tests call; each call gives them an add-on holding one
// reference, which they must release.
QARN_ADDON_FACTORY(TestAddOn)

class AddOnEntryTest : public AddOnFixture { };

TEST_F(AddOnEntryTest, KindTableGivesTheRecords)
{
    IGenericEditorPluginInterface_qarn3* addOn = qarn3_factory();
    EXPECT_EQ(addOn->GetEditorCount(nullptr), 2u);
    // Starts at a value that is not S_OK, so the check below proves that the call wrote its
    // result.
    int hr = -1;
    EditorInfo* info = addOn->GetEditorInfo(1, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(info->classId, kTestClass);
    EXPECT_EQ(*info->title, QStringLiteral("Test Window"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Test[/]Main"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+3")));
    EXPECT_STREQ(info->windowTag, "TEST_WIN");
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 400);
    EXPECT_EQ(info->flags, 0x0101);
    EXPECT_EQ(info->menuId, -1);
    // The record belongs to the caller, who hands it back to the add-on that made it.
    EXPECT_EQ(addOn->FreeEditorInfo(info), S_OK);

    // Kind 2 has no strings: the title and shortcut are null pointers, whereas the window tag is
    // still readable and empty.
    info = addOn->GetMenuEditorInfo(2, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->title, nullptr);
    EXPECT_EQ(info->shortcut, nullptr);
    EXPECT_EQ(info->windowTag[0], '\0');
    EXPECT_EQ(info->flags, 0x0002);
    EXPECT_EQ(addOn->FreeEditorInfo(info), S_OK) << "a record with no strings frees only itself";

    // The numbers just outside the valid range of 1 to 2. The result is reset to 0 each time, so
    // E_FAIL must come from this call.
    for (unsigned bad : {0u, 3u}) {
        hr = 0;
        EXPECT_EQ(addOn->GetEditorInfo(bad, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    EXPECT_EQ(addOn->FreeEditorInfo(nullptr), E_FAIL);
    EXPECT_EQ(addOn->HostNotify(0), S_OK) << "a notification is taken as done unless the add-on answers it";
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_NOTIMPL);
    // A return of 0 shows that getting and freeing records left no extra reference behind.
    EXPECT_EQ(addOn->Release(), 0u);
}

TEST_F(AddOnEntryTest, ReferenceCountsAndInterfaces)
{
    const int before = s_destroyed;
    IGenericEditorPluginInterface_qarn3* addOn = qarn3_factory();
    EXPECT_EQ(addOn->AddRef(), 2u);
    EXPECT_EQ(addOn->Release(), 1u);
    // Each successful query adds a reference: the count goes from 1 to 3 here, so the releases
    // below return 2 and then 1.
    void* out = nullptr;
    EXPECT_EQ(addOn->QueryInterface(IUnknownUUID, &out), S_OK);
    EXPECT_EQ(out, addOn);
    // Cleared so that the second query has to fill it in itself; the later failed query has to
    // leave it null.
    out = nullptr;
    EXPECT_EQ(addOn->QueryInterface(IGenericEditorPluginInterfaceUUID, &out), S_OK);
    EXPECT_EQ(out, addOn);
    EXPECT_EQ(addOn->QueryInterface(MakeUUIDBytes(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11), &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(addOn->Release(), 2u) << "the two queries added one each, the failed one none";
    EXPECT_EQ(addOn->Release(), 1u);

    // Counts from many threads end where they began.
    std::vector<std::thread> threads;
    // Four threads make 10000 pairs each. The reference held by the test keeps the count at 1 or
    // more throughout, so a balanced count cannot destroy the add-on early.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([addOn] {
            for (int i = 0; i < 10000; ++i) {
                addOn->AddRef();
                addOn->Release();
            }
        });
    for (auto& t : threads)
        t.join();
    // Still alive after the threads; only the last release below may raise the counter, and by
    // exactly one.
    EXPECT_EQ(s_destroyed, before);
    EXPECT_EQ(addOn->Release(), 0u);
    EXPECT_EQ(s_destroyed, before + 1);
}

TEST_F(AddOnEntryTest, CreatesWindowsOfItsKindsAndAttachBindsTheirTree)
{
    IGenericEditorPluginInterface_qarn3* addOn = qarn3_factory();
    int hr = -1;
    // Under the default policy a missing window is no error: the pointer is null but the result is
    // S_OK. Kind 7, which has no row at all, is answered the same way.
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr) << "a kind without a window";
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(addOn->CreateEditor(7, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    QWidget* window = addOn->CreateEditor(1, &hr);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    // Without a parent nothing else deletes the window, so the test does it at the end.
    EXPECT_EQ(window->parent(), nullptr);

    // A widget that is not an editor window has no extensions, and asking for them is not a
    // failure either.
    QWidget plain;
    EXPECT_EQ(addOn->GetEditorExtensions(&plain, &hr), nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(addOn->GetEditorExtensions(nullptr, &hr), nullptr);
    IEditorExtensions_qarn3* ext = addOn->GetEditorExtensions(window, &hr);
    ASSERT_NE(ext, nullptr);
    IGenericEditorPluginInterface_qarn3* owner = nullptr;
    EXPECT_EQ(ext->GetAddOn(&owner), S_OK);
    EXPECT_EQ(owner, addOn);
    EXPECT_EQ(ext->GetAddOn(nullptr), E_FAIL);
    EXPECT_EQ(ext->Execute(), E_NOTIMPL);
    QVariant data;
    EXPECT_EQ(ext->SavePrivateData(data), S_OK);
    EXPECT_TRUE(data.isNull());

    // Added below the window before Attach, which has to find it there and bind its named address.
    auto* dial = new CDial_qarn3(window, "dial");
    dial->setNamedAddress(QStringLiteral("FEkInputFader/kFader"));
    EXPECT_EQ(ext->Attach(model.get()), S_OK);
    EXPECT_GT(dial->boundElement(), 0) << "every bound control below the window is bound";
    EXPECT_EQ(ext->Attach(model.get()), S_OK);
    // The count stays at 1 after two calls, so the attached hook ran for the first one only.
    EXPECT_EQ(static_cast<TestWindow*>(window)->attachedCount, 1) << "the same model again does nothing";
    // The window was made with a pointer to the add-on, so it goes before the add-on's reference
    // is released.
    delete window;
    addOn->Release();
}

// Each repaint of a control walks the children listed after its ancestors:
// attaching stacks the window's last widget after the objects it made, the
// widgets keeping their order: the one on top is still shown on top and
// still takes the presses where it lies over another.
TEST_F(AddOnEntryTest, AttachStacksTheContentAfterTheObjectsItMade)
{
    IGenericEditorPluginInterface_qarn3* addOn = qarn3_factory();
    int hr = -1;
    QWidget* window = addOn->CreateEditor(1, &hr);
    ASSERT_NE(window, nullptr);
    window->resize(100, 80);
    colouredWidget(window, QRect(0, 0, 10, 10), Qt::blue);
    // Made last and therefore stacked on top; the two rectangles share the area from (0, 0) to (9,
    // 9).
    QWidget* content = colouredWidget(window, QRect(0, 0, 50, 50), Qt::yellow); // over the other one
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    IEditorExtensions_qarn3* ext = addOn->GetEditorExtensions(window, &hr);
    ASSERT_NE(ext, nullptr);
    ASSERT_EQ(ext->Attach(model.get()), S_OK);
    const QObjectList& children = window->children();
    QObject* made = static_cast<TestWindow*>(window)->madeByAttaching;
    ASSERT_NE(made, nullptr);
    // A lower index means an earlier place in the child list. The object was made during Attach,
    // after the content, so this order holds only if Attach moved the content behind it.
    EXPECT_LT(children.indexOf(made), children.indexOf(content));
    // Where both lie, the content is shown when it repaints, and pressed.
    content->repaint();
    // Lies inside both rectangles, so the colour and the press tell which widget is on top.
    const QPoint overlap(5, 5);
    EXPECT_EQ(shownColourAt(window, overlap), QColor(Qt::yellow));
    EXPECT_EQ(widgetPressedAt(window, overlap), content);
    delete window;
    addOn->Release();
}

TEST_F(AddOnEntryTest, ThePolicySaysWhatAKindWithoutAWindowGets)
{
    // Static, so that the availability lambda below can read it without a capture.
    static bool s_available = true;
    // Adds a third kind that has a window but is available only with a model and while the flag is
    // set.
    const TAddOnKind_qarn3 kinds[] = {
        kKinds[0],
        kKinds[1],
        {.create = [](CAddOnEntry_qarn3& a, unsigned) -> QWidget* { return new TestWindow(&a); },
         .available = [](IMemAPI* m) { return m != nullptr && s_available; }},
    };
    struct Case {
        EUnknownKind_qarn3 unknown;
        bool unknownOpens; // kind 7 opens a window
        HRESULT unknownResult, noWindowResult; // kind 7; kind 2, whose row makes none
    };
    // The policy decides two cases: kind 7, which has no row, and kind 2, whose row makes no
    // window. With FirstKind, kind 7 opens the window of kind 1, yet kind 2 still gets none and
    // reports S_OK.
    const Case cases[] = {
        {EUnknownKind_qarn3::NoWindow, false, S_OK, S_OK},
        {EUnknownKind_qarn3::Fail, false, E_FAIL, E_FAIL},
        {EUnknownKind_qarn3::FirstKind, true, S_OK, S_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.unknown));
        auto* addOn = new CAddOnEntry_qarn3("PolicyAddOn", kTestClass, kinds, {.unknownKind = c.unknown});
        int hr = -1;
        QWidget* window = addOn->CreateEditor(7, &hr);
        EXPECT_EQ(window != nullptr, c.unknownOpens);
        EXPECT_EQ(hr, c.unknownResult);
        // Null in the cases where kind 7 opens nothing, and deleting null does nothing.
        delete window;
        EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
        EXPECT_EQ(hr, c.noWindowResult);
        // Kind 3 is refused before the model is known, and while its test says no.
        EXPECT_EQ(addOn->CreateEditor(3, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
        // From here on the availability test receives a model, so the flag alone decides about
        // kind 3.
        addOn->Initialise(model.get(), nullptr);
        EXPECT_EQ(addOn->model(), model.get());
        s_available = false;
        EXPECT_EQ(addOn->CreateEditor(3, &hr), nullptr);
        // An unavailable kind gives E_FAIL under all three policies, even the one that reports
        // S_OK for a kind without a window.
        EXPECT_EQ(hr, E_FAIL);
        s_available = true;
        window = addOn->CreateEditor(3, &hr);
        EXPECT_NE(window, nullptr);
        EXPECT_EQ(hr, S_OK);
        delete window;
        addOn->Release();
    }

    // The host's notifications and the instances of open windows.
    static QWidget* s_selected = nullptr;
    // Replaces both default answers: notifications return E_NOTIMPL instead of S_OK, and selecting
    // an instance is left to a callback that accepts only number 2.
    const TAddOnPolicy_qarn3 tab = {.hostNotify = E_NOTIMPL, .selectInstance = [](QWidget* w, unsigned instance) {
                                        s_selected = w;
                                        return instance == 2 ? S_OK : E_FAIL;
                                    }};
    auto* addOn = new CAddOnEntry_qarn3("TabAddOn", kTestClass, kinds, tab);
    EXPECT_EQ(addOn->HostNotify(kHostNotifyMenusBuilt), E_NOTIMPL);
    QWidget plain;
    EXPECT_EQ(addOn->SelectEditorInstance(&plain, 2), S_OK);
    // The callback stored the widget it was given, which shows that the add-on passed it on
    // unchanged.
    EXPECT_EQ(s_selected, &plain);
    // The same arguments give E_NOTIMPL from an add-on whose policy sets no callback.
    EXPECT_EQ(addOn->SelectEditorInstance(nullptr, 1), E_FAIL);
    addOn->Release();
}
