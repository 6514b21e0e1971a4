// The single editor of the second compressor model: its knee, nothing
// bound above parameter 6, no link, and its meters at rest.

#include <gtest/gtest.h>

#include <QTest>

#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "addons/vtx/vx_vantler.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {
using VtxsWindow = AddOnEffect_IEditorExtensions<VTXS>;
constexpr short kKnee = 12, kLastParameter = 16; // kEffectParam2, kEffectParam6
} // namespace

class VtxsTest : public EffectModelFixture { };

// The knee is set to 2 from the console side, so the one click tests the wrap: (2 + 1) % 3 is 0.
TEST_F(VtxsTest, TheKneeStepsAndNothingIsBoundAboveParameterSix)
{
    auto* w = open<VtxsWindow>(3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->effectType(), 55);
    EXPECT_EQ(w->size(), QSize(530, 60));
    set(kEffect, kKnee, 3, 2);
    // Must come before the click, which steps from the value the display shows.
    deliver();
    QTest::mouseClick(w->control<COnOffButton_qarn3>("vtx_swKneeButton"), Qt::LeftButton);
    deliver();
    EXPECT_EQ(get(kEffect, kKnee, 3), 0);
    int bound = 0;
    for (QObject* o : w->findChildren<QObject*>()) {
        auto* proxy = dynamic_cast<TMemProxy_qarn3*>(o);
        // Proxies are counted over the whole object tree; one that is not ready or is bound to
        // another element is left out, so only bindings to the effect unit count.
        if (!proxy || !proxy->memAPIReady() || proxy->boundElement() != kEffect)
            continue;
        ++bound;
        EXPECT_LE(proxy->boundParameter(), kLastParameter) << o->objectName().toStdString();
    }
    EXPECT_EQ(bound, 6 + 2) << "six parameters and the two notifiers of the editor";
    EXPECT_EQ(w->findChild<QWidget*>(QStringLiteral("linkLED")), nullptr);
}

// The strip has one reduction meter but a level meter each for L and R. The reduction scale runs
// backwards (54 gives frame 19), the level scale forwards (127 gives 19).
TEST_F(VtxsTest, TheGainReductionMeterRestsDarkAndTheLevelMetersCountUp)
{
    auto* w = open<VtxsWindow>(0);
    ASSERT_NE(w, nullptr);
    auto* reduction = w->control<CPixmapMeter_qarn3>("vtxGRMeter");
    EXPECT_EQ(frameFor(reduction, kRestingReduction), 0);
    EXPECT_EQ(frameFor(reduction, 54), 19);
    for (const char* name : {"vtxLvlMeter_L", "vtxLvlMeter_R"}) {
        auto* meter = w->control<CPixmapMeter_qarn3>(name);
        EXPECT_EQ(frameFor(meter, 0), 0) << name;
        EXPECT_EQ(frameFor(meter, 127), 19) << name;
    }
}
