// The single editor of the first compressor model: one selection moves the
// left and the right meter together; its gain-reduction needles rest at
// frame 0 (their right end).

#include <gtest/gtest.h>

#include <QTest>

#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "addons/sscomp/sc_sscomp.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

namespace {
using SingleWindow = AddOnEffect_IEditorExtensions<SSCompSingle>;
}

class SSCompSingleTest : public EffectModelFixture { };

TEST_F(SSCompSingleTest, OneSelectionMovesBothMeters)
{
    auto* w = open<SingleWindow>(1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->effectType(), 53);
    EXPECT_EQ(w->size(), QSize(530, 203));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Torquins"));
    auto* left = w->control<CPixmapMeter_qarn3>("sscmp_VUMeter_L");
    auto* right = w->control<CPixmapMeter_qarn3>("sscmp_VUMeter_R");
    EXPECT_TRUE(w->control<CPixmapMeter_qarn3>("sscmp_GRMeter_L")->isVisible());
    EXPECT_TRUE(w->control<CPixmapMeter_qarn3>("sscmp_GRMeter_R")->isVisible());
    QTest::mouseClick(w->control<CRadioButton_qarn3>("sscmp_Push_20Radio"), Qt::LeftButton);
    deliver();
    EXPECT_TRUE(bindsTo(left, QStringLiteral("FEkMeterEffect/kMeterVU3"), 1));
    EXPECT_TRUE(bindsTo(right, QStringLiteral("FEkMeterEffect/kMeterVU4"), 1));
    QTest::mouseClick(w->control<CRadioButton_qarn3>("sscmp_Push_10Radio"), Qt::LeftButton);
    deliver();
    EXPECT_TRUE(bindsTo(left, QStringLiteral("FEkMeterEffect/kMeterVU1"), 1));
    EXPECT_TRUE(bindsTo(right, QStringLiteral("FEkMeterEffect/kMeterVU2"), 1));
    for (auto* m : {left, right}) {
        EXPECT_TRUE(m->isVisible());
        EXPECT_TRUE(m->memAPIReady());
        EXPECT_EQ(m->boundChannel() + m->channelBase(), 1);
    }
    EXPECT_FALSE(w->control<CPixmapMeter_qarn3>("sscmp_GRMeter_R")->isVisible());
    EXPECT_EQ(w->control<CDial_qarn3>("sscmp_sideToggle") == nullptr, true) << "the switch is a button";
    EXPECT_EQ(w->control<CDial_qarn3>("sscmp_attackDial")->tableId(), -104);
}

// The gain-reduction reading falls as the reduction grows: at rest the
// needles show frame 0 (no reduction), below the first threshold the last.
TEST_F(SSCompSingleTest, TheGainReductionNeedlesRestAtFrameZero)
{
    auto* w = open<SingleWindow>(0);
    ASSERT_NE(w, nullptr);
    for (const char* name : {"sscmp_GRMeter_L", "sscmp_GRMeter_R"}) {
        auto* meter = w->control<CPixmapMeter_qarn3>(name);
        EXPECT_EQ(meter->shownIndex(), 0) << name;
        EXPECT_EQ(frameFor(meter, kRestingReduction), 0) << name;
        EXPECT_EQ(frameFor(meter, 79), 40) << name;
    }
}
