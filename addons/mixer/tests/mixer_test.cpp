// The MIX overview over the real model: its record, sixteen strips bound to
// the MIX buses, the bus type and surround labels (one relabelling per burst
// of changes), the pan knobs of paired buses, the LCR buttons and the output
// port popups with their patch sections.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/mixer/mx_window.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_select_button.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QKeySequence>

// Opens the MIX window and gives access to its strips by index, counted from 0. The helpers cast
// and dereference without checks, so they need an open window and an index from 0 to 15.
class MixerTest : public AddOnWindowFixture<MixerIEditorExtensions> {
protected:
    void open()
    {
        openWindow(1);
        // The relabelling that opening may start is over before a test takes its first counts.
        settle();
    }
    // Lets the 50 ms relabelling run.
    void settle()
    {
        QElapsedTimer t;
        t.start();
        // The timer fires only from the event loop, so the wait processes events instead of
        // sleeping. 120 ms is more than twice the relabelling delay.
        while (t.elapsed() < 120)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    MixerChannelStrip* strip(int i) const
    {
        return static_cast<MixerChannelStrip*>(window->stripGroup()->strips().value(i));
    }
    QString label(int i) const
    {
        return static_cast<CLabelDisplay_qarn3*>(strip(i)->control(QStringLiteral("VariFixText")))->text();
    }
    QColor labelColour(int i) const
    {
        // setVariText puts the colour in the WindowText role, so that is the role to read.
        return strip(i)->control(QStringLiteral("VariFixText"))->palette().color(QPalette::WindowText);
    }
};

TEST_F(MixerTest, RecordAndSixteenStrips)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{625E5D9D-92B3-403F-95A6-B115EEE0C540}")));
    EXPECT_EQ(*info->title, QStringLiteral("MIX"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]MIX"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+5")));
    EXPECT_EQ(info->menuOrder, 305);
    EXPECT_EQ(info->flags, 0x101);
    EXPECT_STREQ(info->windowTag, "OVERVIEW");
    EXPECT_EQ(info->windowControlNumber, 4u);
    addOn->FreeEditorInfo(info);
    int hr = 0;
    // The add-on has a single editor, number 1, so number 2 must give null and set the error code.
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);

    open();
    EXPECT_EQ(window->layerCount(), 16);
    // Sixteen strips of 54 by 488 and 2 more pixels each way make 866 by 490.
    EXPECT_EQ(window->maximumSize(), QSize(16 * 54 + 2, 488 + 2));
    EXPECT_EQ(strip(15)->objectName(), QStringLiteral("ChannelStrip16"));
    EXPECT_EQ(static_cast<CLabelDisplay_qarn3*>(strip(15)->control(QStringLiteral("hotChannel")))->text(),
              QStringLiteral("16"));
    // Index 15 is the last strip, so its fader must be bound to channel 15 although its label
    // reads 16.
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(15)->control(QStringLiteral("fader"))),
                        "kMixFader/kFader", 15));
    EXPECT_EQ(static_cast<CSelectButton_qarn3*>(strip(0)->control(QStringLiteral("selectButton")))->selectNumber(), 56);
    // Strip 1 looks for the outputs patched to MIX 1.
    EXPECT_EQ(strip(0)->portSearchPopup()->searchValue(), 56);
    EXPECT_EQ(strip(0)->portSearchPopup()->sections().size(), 4);
    // A second attach adds no sections.
    window->Attach(model.get());
    EXPECT_EQ(strip(0)->portSearchPopup()->sections().size(), 4);
}

TEST_F(MixerTest, SurroundLabelTable)
{
    struct Case {
        int mode, v;
        const char* label;
    };
    // The cases favour values whose meaning depends on the mode: 2 is "C" in mode 1 but "Ls" in
    // mode 2, and 5 is "Bs" in modes 1 and 3 but "LFE" in mode 2.
    const Case cases[] = {{1, 0, "L"},  {1, 2, "C"},   {1, 3, "S"}, {1, 5, "Bs"}, {1, 6, "LFE"}, {2, 2, "Ls"},
                          {2, 3, "Rs"}, {2, 5, "LFE"}, {3, 4, "C"}, {3, 5, "Bs"}, {3, 6, "LFE"}, {2, 1, "R"}};
    for (const Case& c : cases)
        EXPECT_STREQ(MixerIEditorExtensions::surroundLabel(c.mode, c.v), c.label) << c.mode << "/" << c.v;
    // Value 7 is one past the last column, and mode 0 has no row.
    EXPECT_EQ(MixerIEditorExtensions::surroundLabel(2, 7), nullptr);
    EXPECT_EQ(MixerIEditorExtensions::surroundLabel(0, 0), nullptr);
}

TEST_F(MixerTest, BusTypeAndSurroundLabels)
{
    open();
    // Type 2 is FIXED. Bus 3 lies outside the surround range set up below, so it must still read
    // FIXED at the end.
    write("kMixBusType/kBusType", 3, 2);
    deliver();
    settle();
    EXPECT_EQ(label(0), QStringLiteral("VARI"));
    EXPECT_EQ(label(3), QStringLiteral("FIXED"));
    EXPECT_EQ(labelColour(3), QColor(Qt::white));

    // Mode 2 with group 1: buses 9-14 are the surround members.
    for (int k = 0; k < 6; ++k)
        write("kSetupSurrBusAssign/kSurr51BusAssign", k, k);
    // Group 1 starts at index 8 and mode 2 takes six buses. The assignments were written to
    // entries 0 to 5, so correct labels on strips 8 to 13 also prove that 8 is subtracted.
    write("kSetupSurrBusGroup/kSurrBusGroup", 0, 1);
    write("kSceneSurroundMode/kSurroundMode", 0, 2);
    deliver();
    settle();
    const char* expected[] = {"L", "R", "Ls", "Rs", "C", "LFE"};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(label(8 + k), QLatin1String(expected[k])) << k;
        EXPECT_EQ(labelColour(8 + k), MixerIEditorExtensions::kSurroundColour);
    }
    // Index 14 is the first bus after the six members and checks the upper end of the range.
    EXPECT_EQ(label(14), QStringLiteral("VARI"));
    EXPECT_EQ(label(3), QStringLiteral("FIXED"));
}

TEST_F(MixerTest, TenChangesWithinTheDelayRelabelOnce)
{
    open();
    const int before = window->relabelCount();
    // Each change gets a delivery of its own, so the merging across deliveries is what is tested.
    // The loop must finish within 50 ms of its first change, or a second relabelling would be
    // counted.
    for (int i = 0; i < 10; ++i) {
        write("kMixBusType/kBusType", i, 2);
        deliver();
    }
    settle();
    EXPECT_EQ(window->relabelCount(), before + 1);
    // Bus 9 is written last, so its label shows that the single pass ran after all ten changes.
    EXPECT_EQ(label(9), QStringLiteral("FIXED"));
}

TEST_F(MixerTest, PairedBusesShareTheBalanceAndLcrReplacesStereoAndMono)
{
    open();
    // Both buses are written because each strip looks at its own pair value.
    write("kMixPair/kPair", 2, 1);
    write("kMixPair/kPair", 3, 1);
    deliver();
    // Channel 2 moves up to the odd instance 3 and channel 3 stays there, so both knobs share one
    // balance.
    for (int i : {2, 3})
        EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(i)->control(QStringLiteral("Pan"))),
                            "kMixBalance/kBalance", 3))
            << i;
    // The bus next to the pair keeps its own pan.
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(4)->control(QStringLiteral("Pan"))),
                        "kMixToStereo/kMixToStereoPan", 4));
    // Channel 0 is even and becomes instance 1, which the address carries as two digits.
    EXPECT_EQ(MixerChannelStrip::panAddress(true, 0), QStringLiteral("01kMixBalance/kBalance"));
    // Dissolving the pair must bring back the bus's own pan address.
    write("kMixPair/kPair", 2, 0);
    write("kMixPair/kPair", 3, 0);
    deliver();
    EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(strip(2)->control(QStringLiteral("Pan"))),
                        "kMixToStereo/kMixToStereoPan", 2));

    write("kMixStMonoLCR/kStMonoLCR", 5, 1);
    deliver();
    // isHidden tells whether the button itself was hidden, so the check does not need the window
    // to be on screen. Strip 6 shows that the mode of bus 5 stays with bus 5.
    EXPECT_FALSE(strip(5)->control(QStringLiteral("onofLCR"))->isHidden());
    EXPECT_TRUE(strip(5)->control(QStringLiteral("onofStereo"))->isHidden());
    EXPECT_TRUE(strip(5)->control(QStringLiteral("onofMono"))->isHidden());
    EXPECT_TRUE(strip(6)->control(QStringLiteral("onofLCR"))->isHidden());
    EXPECT_FALSE(strip(6)->control(QStringLiteral("onofStereo"))->isHidden());
}

TEST_F(MixerTest, ARecallOfEveryPairRebindsThePansOnceWithTheLastValues)
{
    open();
    const int before = window->pairingCount();
    // The first round pairs every bus. The second leaves 0 for buses 0 and 1, 1 for 2 and 3, 0 for
    // 4 and 5, and so on. All 32 writes precede one delivery, so a rebinding that used the first
    // values would bind half of the knobs wrongly.
    for (int value : {1, 0})
        for (int bus = 0; bus < 16; ++bus)
            write("kMixPair/kPair", bus, value ? 1 : (bus / 2) % 2);
    deliver();
    EXPECT_EQ(window->pairingCount(), before + 1) << "one rebinding for the whole delivery";
    for (int bus = 0; bus < 16; ++bus) {
        const bool paired = (bus / 2) % 2;
        const auto* pan = dynamic_cast<TMemProxy_qarn3*>(strip(bus)->control(QStringLiteral("Pan")));
        // bus | 1 is the odd bus of the pair, 3 for both 2 and 3, which matches panAddress.
        EXPECT_TRUE(paired ? boundTo(model.get(), pan, "kMixBalance/kBalance", bus | 1)
                           : boundTo(model.get(), pan, "kMixToStereo/kMixToStereoPan", bus))
            << bus;
    }
}

namespace {
// Shared image data that notes whether the strips were still there when it went.
struct ProbeData : TCachedData {
    // A QPointer turns null by itself when the widget is destroyed.
    QPointer<QWidget> strips;
    bool* stripsAlive;
    // The result goes to a variable of the test, because the probe no longer exists when the test
    // looks at it.
    ~ProbeData() override { *stripsAlive = !strips.isNull(); }
};
} // namespace

TEST_F(MixerTest, TheStripsGoBeforeTheImagesTheyShare)
{
    open();
    // It starts as true, so the test also fails if the probe is never destroyed.
    bool stripsAlive = true;
    auto* probe = new ProbeData;
    probe->strips = window->stripGroup();
    probe->stripsAlive = &stripsAlive;
    TCacheServer* cache = TCacheServer::find(window->stripGroup()->strips().value(0));
    // The window is itself the cache its strips find, so deleting the window ends both, and only
    // the order is in question.
    ASSERT_EQ(cache, static_cast<TCacheServer*>(window));
    cache->getOrInsert(QStringLiteral("probe"), probe);
    delete window;
    // The fixture's pointer is cleared so that it does not refer to the deleted window.
    window = nullptr;
    EXPECT_FALSE(stripsAlive);
}
