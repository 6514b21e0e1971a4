// The head-amp controls: binding to the head amp behind the patched source,
// rebinding on a re-patch, writes through the head-amp setter, and the
// head-amp knob that hides without a head amp.

#include <QSignalSpy>
#include <QTest>

#include "widgets/controls/wdg_head_amp.h"
#include "widgets/tests/controls/widget_fixture.h"

// Sets up the model first, by patching a source to channel 3 or setting its connected flag, then
// makes a control, binds the window to that channel and changes the model again under it. A
// control has two addresses here: the one it is given by name, and the one of the head amp that is
// found through the patch. The tests look up the second on their own with resolve, and compare it
// with the control's binding and with the writes the model recorded.
class HeadAmpTest : public WidgetFixture {
protected:
    static constexpr int kChannel = 3;
    // The model fills in element and parameter for each name in the table. The last row, with a
    // null name, marks the end and must stay.
    IMemAPI::TSingleBaseAddress resolve(const char* name)
    {
        TMemNameTableRec_qarn3 table[] = {{name, -1, -1}, {nullptr, -1, -1}};
        model->MAPI_resolveNameTable(table);
        IMemAPI::TSingleBaseAddress a;
        a.element = table[0].element;
        a.parameter = table[0].parameter;
        return a;
    }
    // Source 0 means unpatched. Other sources count from 1 while head amp channels count from 0,
    // so source 5 leads to channel 4.
    void patch(int source)
    {
        const auto a = resolve("kPatchInInput/kPatchIn");
        modelChange(a.element, a.parameter, kChannel, source);
    }
};

TEST_F(HeadAmpTest, ThePhantomSwitchFollowsThePatchedSource)
{
    patch(0);
    auto* b = new C48V_qarn3(window.get(), "phantom");
    b->resize(24, 11);
    b->setXtraInfo(QStringLiteral("kTallow/kTallowPhantom1"));
    b->setNamedAddress(QStringLiteral("FEkInputHA/kHAPhantom"));
    window->show();
    bindWindow(kChannel);
    // Being bound and having a head amp are separate: the control is ready, but with nothing
    // patched its remote binding is not available and it is disabled.
    ASSERT_TRUE(b->memAPIReady());
    EXPECT_FALSE(b->binding().available());
    EXPECT_FALSE(b->isEnabled()) << "no head amp behind an unpatched channel";
    patch(5); // the console's own input 5
    ASSERT_TRUE(b->binding().available()) << "re-patching rebinds at once";
    EXPECT_TRUE(b->isEnabled());
    const auto phantom = resolve("kInputHA/kHAPhantom");
    EXPECT_EQ(b->binding().remote.element, phantom.element);
    EXPECT_EQ(b->binding().remote.channel, 4);
    // Forgets the writes made by patching, so that the one write counted below is the click's.
    model->clearWrites();
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes()[0].element, phantom.element);
    EXPECT_EQ(model->writes()[0].channel, 4);
    EXPECT_EQ(model->writes()[0].value, 1);
    EXPECT_TRUE(b->isChecked());
    // Lets the model deliver the change from the first click before the logic is inverted, so a
    // late notice cannot alter the button between the next clicks.
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    b->setInvertedLogic(true);
    model->clearWrites();
    // The button was on, so two clicks take it off and on again; the last write is the one for on.
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_FALSE(model->writes().isEmpty());
    EXPECT_EQ(model->writes().last().value, 0) << "inverted logic writes 0 for on";
}

TEST_F(HeadAmpTest, TheGainKnobWritesThroughTheHeadAmpSetter)
{
    patch(5);
    auto* dial = new C48VDial_qarn3(window.get(), "gain");
    dial->resize(30, 30);
    dial->setXtraInfo(QStringLiteral("kTallow/kTallowGain1"));
    dial->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    QSignalSpy enabled(dial, &C48VDial_qarn3::enabledUpdate);
    window->show();
    bindWindow(kChannel);
    ASSERT_TRUE(dial->binding().available());
    const auto gain = resolve("kInputHA/kHAGain");
    // The range comes from the head amp at channel 4, not from the knob's own channel 3.
    EXPECT_EQ(dial->maximum(), model->MAPI_getMaximum(gain.element, gain.parameter, 4, nullptr));
    model->clearWrites();
    QTest::keyClick(dial, Qt::Key_Up);
    ASSERT_FALSE(model->writes().isEmpty());
    EXPECT_EQ(model->writes().last().element, gain.element);
    EXPECT_EQ(model->writes().last().channel, 4) << "the head amp of input 5, not the knob's own address";
    // Taking the patch away leaves no range to turn in: the maximum drops to 0, the knob is
    // disabled, and the last enabledUpdate says false.
    patch(0);
    EXPECT_FALSE(dial->isEnabled());
    EXPECT_EQ(dial->maximum(), 0);
    EXPECT_FALSE(enabled.isEmpty());
    EXPECT_FALSE(enabled.last()[0].toBool());
}

TEST_F(HeadAmpTest, TheHeadAmpKnobHidesWithoutAHeadAmp)
{
    const auto connected = resolve("kBackupInputHA/kHAConnected");
    // Cleared before the knob is bound, so that it is hidden from its first binding on. The flag
    // belongs to channel 3 itself, and no source is patched in this test.
    modelChange(connected.element, connected.parameter, kChannel, 0);
    auto* dial = new CHADial_qarn3(window.get(), "ha");
    dial->setNamedAddress(QStringLiteral("FEkInputHA/kHAGain"));
    QSignalSpy changed(dial, &CHADial_qarn3::changePatchIn);
    window->show();
    bindWindow(kChannel);
    EXPECT_FALSE(dial->isVisible());
    // Setting the flag is enough to show the knob again, without a new binding, and the signal
    // reports true.
    modelChange(connected.element, connected.parameter, kChannel, 1);
    EXPECT_TRUE(dial->isVisible());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last()[0].toBool());
}
