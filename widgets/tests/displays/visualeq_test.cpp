// The visual EQ graph bound to an effect unit of the real model: what its
// commands and drags write, and that a handle is hit where it is drawn.
#include <QTest>

#include "widgets/tests/displays/display_events.h"

#include "widgets/displays/visualeq/wdg_veq_graph.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

constexpr int kFirst = 11, kLast = 36;

class VisualEq : public WidgetFixture {
protected:
    CVEQGraph_qarn3* makeGraph()
    {
        auto* g = new CVEQGraph_qarn3(window.get());
        g->setGeometry(0, 0, 512, 179);
        g->setNamedAddress(QStringLiteral("FEkEffect/"));
        window->show();
        bindWindow(0);
        return g;
    }
    bool allWritesWithin(int first, int last) const
    {
        for (const RecordingMemAPI::Write& w : model->writes())
            if (w.parameter < first || w.parameter > last)
                return false;
        return true;
    }
};

TEST_F(VisualEq, DefaultResetsParameters11To37)
{
    CVEQGraph_qarn3* g = makeGraph();
    ASSERT_TRUE(g->memAPIReady());
    const short e = g->boundElement(), c = g->boundChannel();
    for (int p : {16, 37}) { // a band frequency, and the parameter after the bound ones
        const int def = model->MAPI_getDefault(e, p, c, 0, nullptr);
        modelChange(e, p, c, def < model->MAPI_getMaximum(e, p, c, nullptr) ? def + 1 : def - 1);
    }
    model->clearWrites();
    g->doDefault();
    const QList<RecordingMemAPI::Write> writes = model->writes();
    ASSERT_EQ(writes.size(), 27);
    for (int i = 0; i < writes.size(); ++i) {
        const int p = kFirst + i;
        EXPECT_EQ(writes[i].parameter, p);
        EXPECT_EQ(writes[i].value, model->MAPI_getDefault(e, p, c, 0, nullptr)) << p;
        EXPECT_EQ(model->MAPI_getValue(e, p, c, 0, nullptr), writes[i].value) << p;
    }
}

// Reset to default (and to the alternative default) from the context menu
// writes the frequency and gain of all six bands, changed or not.
TEST_F(VisualEq, ResetToDefaultWritesEveryBandsFrequencyAndGain)
{
    CVEQGraph_qarn3* g = makeGraph();
    const short e = g->boundElement(), c = g->boundChannel();
    for (int type : {kProcessResetDefault, kProcessResetAltDefault}) {
        const int def = model->MAPI_getDefault(e, 16, c, 0, nullptr);
        modelChange(e, 16, c, def < model->MAPI_getMaximum(e, 16, c, nullptr) ? def + 1 : def - 1);
        model->clearWrites();
        g->process(nullptr, type, 0);
        const QList<RecordingMemAPI::Write> writes = model->writes();
        const int bands[] = {12, 13, 16, 17, 20, 21, 24, 25, 28, 29, 32, 33};
        ASSERT_EQ(writes.size(), 12) << type;
        for (int i = 0; i < 12; ++i) {
            EXPECT_EQ(writes[i].parameter, bands[i]) << type;
            EXPECT_EQ(writes[i].value, model->MAPI_getDefault(e, short(bands[i]), c, 0, nullptr)) << bands[i];
        }
        EXPECT_EQ(model->MAPI_getValue(e, 16, c, 0, nullptr), def);
    }
}

TEST_F(VisualEq, ASampleRateChangeWritesEveryBandFrequencyAgain)
{
    CVEQGraph_qarn3* g = makeGraph();
    const short e = g->boundElement(), c = g->boundChannel();
    const int lowest = model->MAPI_getMinimum(e, 12, c, nullptr);
    modelChange(e, 12, c, lowest);
    model->clearWrites();
    g->handle_sampleFreqChange(0);
    const QList<RecordingMemAPI::Write> writes = model->writes();
    ASSERT_EQ(writes.size(), 12);
    int i = 0;
    for (int p : {12, 16, 20, 24, 28, 32}) {
        const int v = model->MAPI_getValue(e, p, c, 0, nullptr);
        EXPECT_EQ(writes[i].parameter, p);
        EXPECT_EQ(writes[i++].value, v - 1) << p;
        EXPECT_EQ(writes[i].parameter, p);
        EXPECT_EQ(writes[i++].value, v) << p;
    }
    // The band at its lowest frequency: the first write is clipped back, so it stays.
    EXPECT_EQ(model->MAPI_getValue(e, 12, c, 0, nullptr), lowest);
}

TEST_F(VisualEq, DraggingAHandleWritesTheBandsFrequencyAndGainOnly)
{
    CVEQGraph_qarn3* g = makeGraph();
    const int band = 3;
    // Band 3 on (the top of the on switch's raw range), at 1 kHz (table index 72), gain at the raw centre.
    const short e = g->boundElement(), c = g->boundChannel();
    modelChange(e, 22, c, model->MAPI_getMaximum(e, 22, c, nullptr));
    modelChange(e, 20, c, 72);
    modelChange(e, 21, c, (model->MAPI_getMinimum(e, 21, c, nullptr) + model->MAPI_getMaximum(e, 21, c, nullptr)) / 2);
    ASSERT_TRUE(g->model().bandOn(band));
    const QPoint handle = g->handlePoint(band);
    model->clearWrites();
    press(g, handle);
    EXPECT_EQ(g->selectedBand(), band) << "the handle is hit where it is drawn";
    move(g, handle + QPoint(40, -20));
    release(g, handle + QPoint(40, -20));
    EXPECT_TRUE(allWritesWithin(kFirst, kLast));
    const QList<RecordingMemAPI::Write> writes = model->writes();
    ASSERT_EQ(writes.size(), 2);
    EXPECT_EQ(writes[0].parameter, 21); // band 3 gain
    EXPECT_EQ(writes[1].parameter, 20); // band 3 frequency
    EXPECT_EQ(g->selectedBand(), 0);

    // An empty part of the graph selects nothing and writes nothing.
    model->clearWrites();
    press(g, QPoint(5, 5));
    move(g, QPoint(100, 100));
    EXPECT_TRUE(model->writes().isEmpty());
}

} // namespace
