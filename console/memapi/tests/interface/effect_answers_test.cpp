// The memory interface's effect answers: values, ranges, texts, names and
// addresses from the effect display, and an edited effect parameter on its
// way to the console.

#include "memapi_fixture.h"

#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_element.h"

namespace {
constexpr short kEffect = 127;
constexpr short kRevTime = 12; // REVERB HALL shows kEffectParam2 first
} // namespace

TEST_F(MemFixture, EffectParametersShowTheirEffectsText)
{
    model->model()->Element(kEffect)->StoreRaw(0, 10, 0, 0); // rack 0: REVERB HALL
    QString text;
    EXPECT_EQ(model->MAPI_valueToText(0, 0, &text, nullptr, 83, 0, kEffect, kRevTime), 0);
    EXPECT_EQ(text, QStringLiteral("99.0s"));
    EXPECT_EQ(model->MAPI_valueToText(0, 0, &text, nullptr, 0, 0, kEffect, kRevTime), 0);
    EXPECT_EQ(text, QStringLiteral("0.3s"));
    // An address that is no control of the rack's effect has no text.
    EXPECT_EQ(model->MAPI_valueToText(0, 0, &text, nullptr, 5, 0, kEffect, 40), 0);
    EXPECT_TRUE(text.isEmpty());
    // The tempo of a delay in BPM; a note as its image.
    model->model()->Element(kEffect)->StoreRaw(3, 10, 7, 0);
    EXPECT_EQ(model->MAPI_valueToText(3, 0, &text, nullptr, 120, 0, kEffect, 4), 0);
    EXPECT_EQ(text, QStringLiteral("120 BPM"));
    EXPECT_EQ(model->MAPI_valueToText(3, 0, &text, nullptr, 9, 0, kEffect, 17), 0);
    EXPECT_EQ(text, QStringLiteral("qarn_009.png"));
    // Ranges follow the effect type.
    EXPECT_EQ(model->MAPI_getMaximum(kEffect, kRevTime, 0, nullptr), 83);
    EXPECT_EQ(model->MAPI_getMinimum(kEffect, kRevTime, 0, nullptr), 0);
    EXPECT_EQ(model->MAPI_getMinimum(kEffect, 4, 3, nullptr), 25);
    EXPECT_EQ(model->model()->Element(kEffect)->GetIndParamMax(kRevTime, 0), 83);
}

// An address of the effect element that is no control of the rack's effect
// (a reverb has no tempo; the title words and the type never are) has the
// element's own range, the minimum as the maximum.
TEST_F(MemFixture, EffectParametersOutsideTheEffectKeepTheirOwnRange)
{
    constexpr short kEffectBPM = 4, kTitle1 = 0, kEffectType = 10;
    CElement* effect = model->model()->Element(kEffect);
    effect->StoreRaw(0, kEffectType, 0, 0); // rack 0: REVERB HALL
    for (short parameter : {kEffectBPM, kTitle1, kEffectType}) {
        EXPECT_EQ(model->MAPI_getMinimum(kEffect, parameter, 0, nullptr), effect->GetIndParamMin(parameter, 0))
            << parameter;
        EXPECT_EQ(model->MAPI_getMaximum(kEffect, parameter, 0, nullptr), effect->GetIndParamMax(parameter, 0))
            << parameter;
    }
    EXPECT_GT(model->MAPI_getMinimum(kEffect, kEffectBPM, 0, nullptr), 0);
}

TEST_F(MemFixture, AnEditedEffectParameterReachesTheConsole)
{
    connect();
    model->model()->Element(kEffect)->StoreRaw(0, 10, 0, 0);
    sim.setValue(kEffect, 10, 0, 0, false);
    sim.clearReceived();
    ASSERT_EQ(model->MAPI_setValue(kEffect, kRevTime, 0, 500, MAPI_ALL_CLIENTS, 1), 0); // beyond REV TIME
    EXPECT_EQ(model->MAPI_getValue(kEffect, kRevTime, 0, 0, nullptr), 83);
    QString text;
    model->MAPI_valueToText(0, 0, &text, nullptr, model->MAPI_getValue(kEffect, kRevTime, 0, 0, nullptr), 0, kEffect,
                            kRevTime);
    EXPECT_EQ(text, QStringLiteral("99.0s"));
    ASSERT_TRUE(link->pumpUntil([&] { return sim.value(kEffect, kRevTime, 0) == 83; }));
    const QByteArray expected = ConsoleSimulator::paramChange(sim.deviceNumber(), kEffect, kRevTime, 0, 83);
    int seen = 0;
    for (const auto& m : sim.received())
        if (m.bytes == expected)
            ++seen;
    EXPECT_EQ(seen, 1);
    // From the console: stored through the display, nothing sent back.
    sim.clearReceived();
    sim.setValue(kEffect, kRevTime, 0, 40);
    ASSERT_TRUE(link->pumpUntil([&] { return model->MAPI_getValue(kEffect, kRevTime, 0, 0, nullptr) == 40; }));
    model->servicePendingChanges();
    link->pump();
    for (const ConsoleSimulator::Change& c : sim.changesReceived())
        EXPECT_NE(c.element, kEffect);
}

TEST_F(MemFixture, EffectNamesTypesAndParameterInfo)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(0);
    ASSERT_NE(x, nullptr);
    model->model()->Element(kEffect)->StoreRaw(0, 10, 0, 0);
    model->model()->Element(kEffect)->StoreRaw(0, 7, 1, 0);
    QString text;
    ASSERT_EQ(x->MAPI_rackEffectName(0, &text), 0);
    EXPECT_EQ(text, QStringLiteral("REVERB HALL "));
    model->model()->Element(kEffect)->StoreRaw(0, 7, 0, 0);
    x->MAPI_rackEffectName(0, &text);
    EXPECT_EQ(text, QStringLiteral("Not Work !! "));
    x->MAPI_effectTypeName(&text, 59);
    EXPECT_EQ(text, QStringLiteral("SPIRE ROOM      "));
    model->model()->Element(28)->StoreRaw(0, 0, 3, 0); // surround mode 5.1
    ASSERT_EQ(x->MAPI_effectTypeIOText(&text, 62), 0);
    EXPECT_EQ(text, QStringLiteral("1IN/6OUT"));
    x->MAPI_effectTypeIOText(&text, 64);
    EXPECT_EQ(text, QStringLiteral("7IN/7OUT"));
    // A name is padded to the 16 characters it is compared with.
    int category = -1;
    EXPECT_EQ(x->MAPI_lookupEffectType("REVERB ROOM", &category, nullptr), 1);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(x->MAPI_lookupEffectType("NO SUCH EFFECT", nullptr, nullptr), -1);
    // A control's name and address.
    int pair = 9, index = 0;
    QString name;
    short element = 0, parameter = 0;
    bool shown = false;
    ASSERT_EQ(x->MAPI_getEffectParamInfo(&pair, &index, &name, &element, &parameter, 0, &shown), 0);
    EXPECT_EQ(pair, 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(name, QStringLiteral("REV TIME"));
    EXPECT_EQ(element, kEffect);
    EXPECT_EQ(parameter, kRevTime);
    EXPECT_TRUE(shown);
    index = 20;
    EXPECT_EQ(x->MAPI_getEffectParamInfo(&pair, &index, &name, &element, &parameter, 0, &shown), E_FAIL);
    EXPECT_FALSE(shown);
    EXPECT_EQ(index, 255);
    // The freeze start shares its address with its sample count.
    model->model()->Element(kEffect)->StoreRaw(0, 10, 41, 0);
    index = 5;
    ASSERT_EQ(x->MAPI_getEffectParamInfo(&pair, &index, &name, &element, &parameter, 0, &shown), 0);
    EXPECT_EQ(pair, 1);
    EXPECT_EQ(parameter, 16);
}
