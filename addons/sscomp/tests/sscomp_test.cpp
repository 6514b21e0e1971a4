// The two-channel editor of the first compressor model: it starts on the
// gain reduction meters with the VU meters bound behind them; a channel's
// meter selection rebinds its VU meter for the same unit and leaves the
// other channel alone; its dials edit their channel's parameters of the unit.

#include <gtest/gtest.h>

#include <QTest>

#include "addons/shared/effect/tests/effect_model_fixture.h"
#include "addons/sscomp/sc_sscomp.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_radio_button.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

namespace {
using DualWindow = AddOnEffect_IEditorExtensions<SSComp>;
using Mode = CCompressorForm_qarn3::EMeterMode;
} // namespace

class SSCompTest : public EffectModelFixture {
protected:
    CPixmapMeter_qarn3* meter(SSComp* w, const char* name) { return w->control<CPixmapMeter_qarn3>(name); }
};

TEST_F(SSCompTest, ANewWindowShowsGainReductionWithTheVuMetersBoundBehind)
{
    auto* w = open<DualWindow>(3);
    ASSERT_NE(w, nullptr);
    // The type number tells this editor from the single one, whose test expects 53.
    EXPECT_EQ(w->effectType(), 52);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Torquin"));
    EXPECT_EQ(w->size(), QSize(530, 400));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    for (const char* suffix : {"_1", "_2"}) {
        // As a QByteArray the suffix can be joined with +; the joined name lives until the end of
        // the full expression, so constData() stays valid during the lookup.
        const QByteArray s(suffix);
        EXPECT_TRUE(meter(w, ("sscmp_GRMeter" + s).constData())->isVisible()) << suffix;
        EXPECT_FALSE(meter(w, ("sscmp_VUMeter" + s).constData())->isVisible()) << suffix;
        EXPECT_FALSE(meter(w, ("sscmp_OffMeter" + s).constData())->isVisible()) << suffix;
        EXPECT_TRUE(w->control<CRadioButton_qarn3>(("sscmp_GRRadio" + s).constData())->isChecked());
    }
    CPixmapMeter_qarn3* vu1 = meter(w, "sscmp_VUMeter_1");
    // Both VU meters start on their VU10 addresses and share unit 3; only the parameter, kMeterVU1
    // or kMeterVU2, tells the channels apart.
    EXPECT_TRUE(bindsTo(vu1, QStringLiteral("FEkMeterEffect/kMeterVU1"), 3));
    EXPECT_TRUE(vu1->memAPIReady());
    EXPECT_TRUE(bindsTo(meter(w, "sscmp_VUMeter_2"), QStringLiteral("FEkMeterEffect/kMeterVU2"), 3));
}

TEST_F(SSCompTest, AChannelsSelectionRebindsItsVuMeterForTheSameUnitAndNothingElse)
{
    auto* w = open<DualWindow>(2);
    CPixmapMeter_qarn3* vu2 = meter(w, "sscmp_VUMeter_2");
    // Holds the parameter of the starting VU10 address, read before any click, to show later that
    // VU20 changes it and that VU10 brings it back.
    const short vu2Unbound = vu2->boundParameter();
    // Drops the writes made so far, so that the last check sees only those caused by the clicks.
    model->clearWrites();
    QTest::mouseClick(w->control<CRadioButton_qarn3>("sscmp_Push_20Radio_2"), Qt::LeftButton);
    deliver();
    // Groups count from 0: the buttons ending in "_2" belong to group 1.
    EXPECT_EQ(w->meterMode(1), Mode::VU20);
    EXPECT_EQ(w->meterMode(0), Mode::GR) << "channel 1 keeps its selection";
    EXPECT_TRUE(vu2->isVisible());
    EXPECT_FALSE(meter(w, "sscmp_GRMeter_2")->isVisible());
    EXPECT_TRUE(bindsTo(vu2, QStringLiteral("FEkMeterEffect/kMeterVU4"), 2));
    EXPECT_TRUE(vu2->memAPIReady());
    // The unit is the sum of the two numbers, so neither is checked alone.
    EXPECT_EQ(vu2->boundChannel() + vu2->channelBase(), 2) << "bound again for the unit";
    EXPECT_NE(vu2->boundParameter(), vu2Unbound);
    EXPECT_TRUE(meter(w, "sscmp_GRMeter_1")->isVisible());
    EXPECT_TRUE(bindsTo(meter(w, "sscmp_VUMeter_1"), QStringLiteral("FEkMeterEffect/kMeterVU1"), 2));

    QTest::mouseClick(w->control<CRadioButton_qarn3>("sscmp_Push_10Radio_2"), Qt::LeftButton);
    deliver();
    EXPECT_TRUE(bindsTo(vu2, QStringLiteral("FEkMeterEffect/kMeterVU2"), 2));
    EXPECT_EQ(vu2->boundParameter(), vu2Unbound) << "no binding to the VU20 address is left";

    // OFF follows VU10 here, so the hidden VU meter must still be on kMeterVU2.
    QTest::mouseClick(w->control<CRadioButton_qarn3>("sscmp_OffRadio_2"), Qt::LeftButton);
    deliver();
    EXPECT_TRUE(meter(w, "sscmp_OffMeter_2")->isVisible());
    EXPECT_FALSE(vu2->isVisible());
    EXPECT_TRUE(bindsTo(vu2, QStringLiteral("FEkMeterEffect/kMeterVU2"), 2)) << "OFF changes no address";
    EXPECT_TRUE(model->writes().isEmpty()) << "the selection writes nothing";
}

TEST_F(SSCompTest, TheDialsEditTheirChannelsParametersOfTheUnitAndLabelsShowNoUnit)
{
    auto* w = open<DualWindow>(3);
    struct Case {
        const char* dial;
        short parameter;
    };
    // The same dial has a different parameter in each channel: ratio is 12 in channel 1 and 19 in
    // channel 2. A mix-up of the channels would show here.
    for (const Case& c : {Case {"sscmp_inputDial_1", 11}, Case {"sscmp_ratioDial_1", 12},
                          Case {"sscmp_ratioDial_2", 19}, Case {"sscmp_releaseDial_2", 21}}) {
        auto* d = w->control<CDial_qarn3>(c.dial);
        ASSERT_TRUE(d->memAPIReady()) << c.dial;
        EXPECT_EQ(d->boundParameter(), c.parameter) << c.dial;
        // The bound channel is the effect unit, 3 for the dials of both channels, and not the
        // channel within the editor.
        EXPECT_EQ(d->boundChannel(), 3) << c.dial;
    }
    auto* attack = w->control<CDial_qarn3>("sscmp_attackDial_1");
    // Read before the dial moves, to prove afterwards that channel 2's label did not follow.
    const QString other = w->control<CLabelDisplay_qarn3>("sscmp_attackLabel_2")->text();
    QString shown;
    // Catches the text the dial announces, as the label's expected text is derived from it.
    QObject::connect(attack, &CDial_qarn3::textualValueChange, [&](const QString& t) { shown = t; });
    attack->setValue(attack->value() + 1);
    deliver();
    // Also fails when no text was announced. A shorter text would give left() a negative length,
    // for which it returns the whole string.
    ASSERT_GE(shown.size(), 2);
    // The label shows the dial's text without its last two characters: of a text of five, three
    // remain.
    EXPECT_EQ(w->control<CLabelDisplay_qarn3>("sscmp_attackLabel_1")->text(), shown.left(shown.size() - 2));
    EXPECT_EQ(w->control<CLabelDisplay_qarn3>("sscmp_attackLabel_2")->text(), other) << "only its own label";
}
