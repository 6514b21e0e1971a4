// The STEREO/MONO overview over the real model: its record, the strip built
// from its form table and bound at its three outputs, the folding of its
// sections (and of the send blocks of all three composites), the folding as
// private data from any thread, the grey fader knob and the cue buttons.

#include "addons/MainStereo/ms_window.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/common/tests/addon_window_fixture.h"
#include "addons/common/tests/bound_to.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/memapi.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_select_button.h"

#include <QKeySequence>
#include <thread>

// Shares the lookup helpers of these tests. They go through the open window, so a test must call
// open() before using strip(), control() or as().
class MainStereoTest : public AddOnWindowFixture<LayerIEditorExtensions> {
protected:
    // Asks for kind 5 although the add-on has one kind; its policy maps an unknown kind to the
    // first, so this opens the overview and exercises that rule as well.
    LayerIEditorExtensions* open(bool attach = true) { return openWindow(5, attach); }
    CMastStereo* strip() const { return static_cast<CMastStereo*>(window->stripGroup()->strips().value(0)); }
    QWidget* control(const char* name) const { return strip()->control(QLatin1String(name)); }
    // Uses dynamic_cast so that it also works for classes outside Qt's meta-object system; a wrong
    // type gives null.
    template <class W> W* as(const char* name) const { return dynamic_cast<W*>(control(name)); }
};

TEST_F(MainStereoTest, RecordAndWindow)
{
    int hr = -1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 1u);
    EditorInfo* info = addOn->GetEditorInfo(1, &hr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{65CCF5BB-C352-4318-B528-591848CA8354}")));
    EXPECT_EQ(*info->title, QStringLiteral("STEREO/MONO"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Windows[/]Overview[/]STEREO/MONO"));
    EXPECT_EQ(*info->shortcut, QKeySequence(QStringLiteral("Ctrl+Alt+7")));
    EXPECT_STREQ(info->windowTag, "OVERVIEW");
    EXPECT_EQ(info->menuGroup, 300);
    EXPECT_EQ(info->menuOrder, 307);
    EXPECT_EQ(info->flags, 0x101);
    EXPECT_EQ(info->windowControlNumber, 6u);
    EXPECT_EQ(info->windowControlParam, 0);
    EXPECT_EQ(info->editorKind, 0);
    addOn->FreeEditorInfo(info);
    // Editor numbers start at 1, so with one kind both 0 and 2 lie just outside the range and must
    // fail.
    for (unsigned bad : {0u, 2u}) {
        EXPECT_EQ(addOn->GetEditorInfo(bad, &hr), nullptr);
        EXPECT_EQ(hr, E_FAIL);
    }
    EXPECT_EQ(addOn->HostNotify(1), S_OK);

    // Opened without attaching a model: caption, size and layer list must already be right before
    // any binding.
    open(false);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("ST/MONO"));
    // The strip measures 162 by 463; the window adds 2 pixels in each direction.
    EXPECT_EQ(window->maximumSize(), QSize(164, 465));
    EXPECT_EQ(window->size(), QSize(164, 465));
    EXPECT_EQ(window->layerCount(), 1);
    // The strip's constructor names it "CMastStereo"; once in the window it goes by its position
    // instead.
    EXPECT_EQ(strip()->objectName(), QStringLiteral("ChannelStrip1"));
    // All bits set means that nothing is folded.
    EXPECT_EQ(window->layerMask(), -1);
    QStringList names;
    unsigned cursor = 0;
    // Walks the names until the first null, which the unnamed fader section supplies after six
    // entries.
    for (const char* n = window->layerName(cursor); n; n = window->layerName(++cursor))
        names << QString::fromUtf8(n);
    EXPECT_EQ(names, (QStringList {QStringLiteral("EQ"), QStringLiteral("Dynamics 1"), QStringLiteral("Insert"),
                                   QStringLiteral("Send 1-4"), QStringLiteral("Send 5-8"), QStringLiteral("Balance")}));
    EXPECT_FALSE(window->hasLayer(6));
}

TEST_F(MainStereoTest, TheStripIsBoundToItsThreeOutputs)
{
    open();
    EXPECT_EQ(as<CLabelDisplay_qarn3>("hotChannelLR")->text(), QStringLiteral("ST"));
    EXPECT_EQ(as<CLabelDisplay_qarn3>("hotChannelC")->text(), QStringLiteral("M"));
    struct Case {
        const char* control;
        const char* key;
        int channel;
    };
    // Channel 0 is stereo left, 1 stereo right and 2 mono. The LR widgets sit on channel 0 except
    // the balance dial, which is bound to channel 1.
    const Case cases[] = {{"onofEqLR", "kStereoEQ/kEQOn", 0},
                          {"onofEqC", "kStereoEQ/kEQOn", 2},
                          {"fadMainFaderLR", "kStereoFader/kFader", 0},
                          {"fadMainFaderC", "kStereoFader/kFader", 2},
                          {"onofDyn1C", "kStereoDynamics/kDynaOn", 2},
                          {"monoInsertButton", "kStereoInsert/kInsertOn", 2},
                          {"muteGroupC", "kStereoGroup/kMuteAssign1", 2},
                          {"muteSafeLR", "kMuteSafeStereo/kMuteSafeOn", 0},
                          {"dialPanLR", "kStereoBalance/kBalance", 1},
                          {"metDyn1C", "kMeterStereo/kMeterOutDYNGR", 2}};
    for (const Case& c : cases)
        EXPECT_TRUE(boundTo(model.get(), dynamic_cast<TMemProxy_qarn3*>(control(c.control)), c.key, c.channel))
            << c.control;
    // The select keys number the outputs 80, 81, 82.
    EXPECT_EQ(as<CSelectButton_qarn3>("onofSelectL")->selectNumber(), 80);
    EXPECT_EQ(as<CSelectButton_qarn3>("onofSelectR")->selectNumber(), 81);
    EXPECT_EQ(as<CSelectButton_qarn3>("onofSelectC")->selectNumber(), 82);
    // Every named address of the strip resolved.
    for (QObject* o : strip()->findChildren<QObject*>()) {
        // Children of the aux composites are left out of this check; every other proxy below the
        // strip must be ready.
        if (auto* proxy = dynamic_cast<TMemProxy_qarn3*>(o); proxy && !qobject_cast<CAuxChild_qarn3*>(o)) {
            EXPECT_TRUE(proxy->memAPIReady()) << qPrintable(o->objectName());
        }
    }
    // A second attach with the same model binds nothing again.
    const int writes = int(model->writes().size());
    EXPECT_EQ(window->Attach(model.get()), S_OK);
    EXPECT_EQ(int(model->writes().size()), writes);
}

TEST_F(MainStereoTest, FoldingMovesTheSectionsUpAndCollapsesAllThreeComposites)
{
    open();
    auto* l = as<CCompositeAux_qarn3>("CompositeAuxL");
    auto* c = as<CCompositeAux_qarn3>("CompositeAuxC");
    QWidget* pan = control("Pan");
    QWidget* fader = control("Fader");
    EXPECT_EQ(pan->y(), 205);
    // Taken before folding, as the reference for the shrunken height. Unfolded it is 95, since the
    // balance section starts at 205 and the composite at 110.
    const int full = l->height();
    // Passing true folds the block here: the composite gets shorter and the layer's bit is cleared
    // in the mask.
    window->setLayerShown(3, true); // "Send 1-4"
    EXPECT_TRUE(window->isLayerShown(3));
    EXPECT_LT(l->height(), full);
    EXPECT_EQ(c->height(), l->height()) << "the mono composite follows";
    // The three sections above the composite take up 110 pixels and the balance section 38, so
    // everything below moves up by exactly the height the composite loses.
    EXPECT_EQ(pan->y(), 110 + l->height());
    EXPECT_EQ(fader->y(), pan->y() + 38);

    // With a mask of 0 the four plain sections disappear, but the composites stay visible at a
    // reduced height. They move to the top and the fader section follows directly, as the balance
    // section between them is gone.
    window->setLayerMask(0); // "Hide All"
    for (const char* hidden : {"Equalizer", "Compressor", "Insert", "Pan"})
        EXPECT_TRUE(control(hidden)->isHidden()) << hidden;
    EXPECT_FALSE(l->isHidden());
    EXPECT_EQ(l->y(), 0);
    EXPECT_EQ(c->y(), 0);
    EXPECT_EQ(fader->y(), l->height());
    // The fader section is 220 high, and 2 more pixels belong to the window.
    EXPECT_EQ(window->maximumHeight(), fader->y() + 220 + 2);

    window->setLayerMask(-1); // "Show All"
    EXPECT_EQ(pan->y(), 205);
    // Unfolded positions add up as 110 + 95 = 205 for the balance, 205 + 38 = 243 for the fader
    // and 243 + 220 + 2 = 465 for the window.
    EXPECT_EQ(fader->y(), 243);
    EXPECT_EQ(l->y(), 110);
    EXPECT_EQ(window->height(), 465);
}

TEST_F(MainStereoTest, TheFoldingIsPrivateDataAppliedOnTheGuiThread)
{
    open();
    QVariant data;
    // Folding layer 0 clears bit 0 of a mask of all ones, which gives 0xFFFFFFFE in the saved
    // data.
    window->setLayerShown(0, true);
    EXPECT_EQ(window->SavePrivateData(data), S_OK);
    EXPECT_EQ(data.toInt(), int(0xFFFFFFFEu));
    // Joining the worker proves that the call has returned, so the old mask seen next means the
    // change is waiting in the event queue. processEvents() then applies it.
    std::thread worker([&] { window->LoadPrivateData(QVariant(0x3Fu)); });
    worker.join();
    EXPECT_EQ(window->layerMask(), int(0xFFFFFFFEu)) << "not applied off the GUI thread";
    QCoreApplication::processEvents();
    EXPECT_EQ(window->layerMask(), 0x3F);
    // isVisible() is also false for a child of a window that was never shown, so the second
    // condition keeps the check valid in that case.
    EXPECT_TRUE(control("Equalizer")->isVisible() || !window->isVisible());
    EXPECT_EQ(window->LoadPrivateData(QVariant(0x1Fu)), S_OK);
    EXPECT_EQ(window->layerMask(), 0x1F) << "applied at once on the GUI thread";

    // A mask still queued when its window goes is dropped.
    std::thread late([&] { window->LoadPrivateData(QVariant(0u)); });
    late.join();
    // The event queue is not run between the load and the delete, so the request is still pending
    // when the window goes. Clearing the pointer keeps the fixture from holding a dangling one.
    delete window;
    window = nullptr;
    QCoreApplication::processEvents();
}

TEST_F(MainStereoTest, FaderKnobsGreyWhileOffAndCueButtonsFollowTheLinkOption)
{
    open();
    // Compared as QImage because QPixmap has no equality operator, while QImage compares the
    // pixels.
    const QImage stereo = NS_Utilities::loadPixmap(QStringLiteral("qarn_st_fdr_st_knob.png")).toImage();
    const QImage grey = NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_fdr_knob_gray.png")).toImage();
    // Both outputs are switched on first and then only mono off, so the grey mono knob beside a
    // coloured stereo knob shows that the two do not affect each other.
    writeDelivered("kStereoOn/kChannelOn", 2, 1);
    writeDelivered("kStereoOn/kChannelOn", 0, 1);
    writeDelivered("kStereoOn/kChannelOn", 2, 0);
    EXPECT_EQ(as<CFader_qarn3>("fadMainFaderC")->thumbImage().toImage(), grey);
    EXPECT_EQ(as<CFader_qarn3>("fadMainFaderLR")->thumbImage().toImage(), stereo);
    writeDelivered("kStereoOn/kChannelOn", 0, 0);
    EXPECT_EQ(as<CFader_qarn3>("fadMainFaderLR")->thumbImage().toImage(), grey);

    // Without preferences the link option reads off: the cue buttons hide.
    EXPECT_TRUE(control("onofCueLR")->isHidden());
    EXPECT_TRUE(control("onofCueC")->isHidden());
    // From here the option can be stored. The buttons are checked after deliver(), when the strip
    // has had the change signal.
    withPreferences();
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    ASSERT_NE(xtnd, nullptr);
    xtnd->MAPI_setSelChLink(true);
    deliver();
    EXPECT_FALSE(control("onofCueLR")->isHidden());
    EXPECT_FALSE(control("onofCueC")->isHidden());
    xtnd->MAPI_setSelChLink(false);
    deliver();
    EXPECT_TRUE(control("onofCueC")->isHidden());
}
