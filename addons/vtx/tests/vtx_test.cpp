// The two-channel editor of the second compressor model: the knee cycle,
// the one link of both channels shown on both strips, and opening a window
// against the console writes nothing.

#include <gtest/gtest.h>

#include <QTest>

#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "addons/vtx/vx_vantler.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_state_display.h"

namespace {
using VtxWindow = AddOnEffect_IEditorExtensions<VTX>;
// An editor's parameter n lies at console parameter n + 10: the first strip's knee is parameter 2,
// so 12, the second strip's is 8, so 18, and the link is 13, so 23.
constexpr short kKnee1 = 12, kKnee2 = 18, kLink = 23;
} // namespace

class VtxTest : public EffectModelFixture { };

// The console is given 2 and 1 before the window opens, so a construction that wrote its initial 0
// would show both in the write log and in the values read back.
TEST_F(VtxTest, OpeningWritesNothingAndTheControlsAddressTheUnit)
{
    set(kEffect, kEffectType, 2, ownType());
    set(kEffect, kKnee1, 2, 2);
    set(kEffect, kLink, 2, 1);
    model->clearWrites();
    auto* w = open<VtxWindow>(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->effectType(), 54);
    EXPECT_EQ(w->size(), QSize(530, 120));
    EXPECT_TRUE(model->writesTo(kEffect, kKnee1).isEmpty());
    EXPECT_TRUE(model->writesTo(kEffect, kLink).isEmpty());
    EXPECT_EQ(get(kEffect, kKnee1, 2), 2);
    EXPECT_EQ(w->control<StateDisplayWidget_qarn3>("stateDisplayWidget1")->value(), 2);
    EXPECT_EQ(w->control<StateDisplayWidget_qarn3>("linkLED_2")->value(), 1);
    // Console parameter 21 is parameter 11, inside the second strip's 7 to 12. The bound channel
    // is the unit the window was opened on, not the strip.
    EXPECT_EQ(w->control<CDial_qarn3>("vtx_ratioDial_2")->boundParameter(), 21);
    EXPECT_EQ(w->control<CDial_qarn3>("vtx_ratioDial_2")->boundChannel(), 2);
}

TEST_F(VtxTest, AKneeClickStepsZeroOneTwoZero)
{
    auto* w = open<VtxWindow>(1);
    struct Case {
        const char* button;
        short parameter;
    };
    for (const Case& c : {Case {"vtx_swKneeButton_1", kKnee1}, Case {"vtx_swKneeButton_2", kKnee2}}) {
        for (int expected : {1, 2, 0}) {
            QTest::mouseClick(w->control<COnOffButton_qarn3>(c.button), Qt::LeftButton);
            // The next step counts from the value the display shows, so pending updates are
            // delivered before the next click.
            deliver();
            EXPECT_EQ(get(kEffect, c.parameter, 1), expected) << c.button;
        }
    }
    EXPECT_EQ(get(kEffect, kKnee1, 1), 0);
}

TEST_F(VtxTest, EitherLinkButtonInvertsTheOneLinkWrittenOnceAndBothStripsFollow)
{
    auto* w = open<VtxWindow>(0);
    // Each button is clicked once, the second one first. The value before each click is read
    // afresh, so the test covers both directions: from a link at 0 the first click gives 1 and the
    // second click gives 0 again.
    for (const char* button : {"vtx_swLinkButton_2", "vtx_swLinkButton_1"}) {
        const int before = get(kEffect, kLink, 0);
        model->clearWrites();
        QTest::mouseClick(w->control<COnOffButton_qarn3>(button), Qt::LeftButton);
        deliver();
        const int now = before ? 0 : 1;
        EXPECT_EQ(get(kEffect, kLink, 0), now) << button;
        int changes = 0;
        for (const auto& write : model->writesTo(kEffect, kLink))
            changes += write.channel == 0 && write.value == now && write.result == S_OK ? 1 : 0;
        EXPECT_EQ(changes, 2) << "both LEDs write, the second finds the value there";
        for (const char* led : {"linkLED", "linkLED_2"})
            EXPECT_EQ(w->control<StateDisplayWidget_qarn3>(led)->value(), now) << led;
        for (const char* b : {"vtx_swLinkButton_1", "vtx_swLinkButton_2"})
            EXPECT_EQ(w->control<COnOffButton_qarn3>(b)->isOn(), now == 1) << b;
    }
}

// The editor is created without binding it, so its state display has no parameter to write to. The
// slot is called directly, and the display must keep the 0 set at construction.
TEST_F(VtxTest, AKneeClickOfAnUnboundWindowWritesNothing)
{
    QWidget* w = addOn->CreateEditor(1, nullptr);
    auto* form = dynamic_cast<VtxWindow*>(w);
    model->clearWrites();
    form->kneeButtonPushed();
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_EQ(form->control<StateDisplayWidget_qarn3>("stateDisplayWidget1")->value(), 0);
    delete w;
}

// The gain-reduction reading falls as the reduction grows: at rest (no
// signal) the gain-reduction meters show their dark frame 0, as after a
// reset, and light fully below the first threshold; the level meters of the
// same table count up from 0.
TEST_F(VtxTest, TheGainReductionMetersRestDarkAndTheLevelMetersCountUp)
{
    auto* w = open<VtxWindow>(0);
    ASSERT_NE(w, nullptr);
    for (const char* name : {"vtxGRMeter_1", "vtxGRMeter_2"}) {
        auto* meter = w->control<CPixmapMeter_qarn3>(name);
        // The scale runs backwards: 127 and the resting value give the dark frame 0, while the low
        // reading 54 already gives frame 19, which a level meter reaches at 127.
        EXPECT_EQ(frameFor(meter, kRestingReduction), 0) << name;
        EXPECT_EQ(frameFor(meter, 127), 0) << name;
        EXPECT_EQ(frameFor(meter, 54), 19) << name;
        meter->resetMeter();
        EXPECT_EQ(meter->shownIndex(), 0) << name;
    }
    for (const char* name : {"vtxLvlMeter_1", "vtxLvlMeter_2"}) {
        auto* meter = w->control<CPixmapMeter_qarn3>(name);
        EXPECT_EQ(frameFor(meter, 0), 0) << name;
        EXPECT_EQ(frameFor(meter, 127), 19) << name;
    }
}
