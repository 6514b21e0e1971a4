// The visual EQ graph bound to an effect unit of the real model: what its
// commands and drags write (only what changes, only its own parameters), and
// that a handle is hit where it is drawn.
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

TEST_F(VisualEq, DefaultWritesOnlyTheParametersThatDiffer)
{
    CVEQGraph_qarn3* g = makeGraph();
    ASSERT_TRUE(g->memAPIReady());
    const short e = g->boundElement(), c = g->boundChannel();
    const int p = 16; // band 2 frequency
    const int def = model->MAPI_getDefault(e, p, c, 0, nullptr);
    const int other = def < model->MAPI_getMaximum(e, p, c, nullptr) ? def + 1 : def - 1;
    modelChange(e, p, c, other);
    model->clearWrites();
    g->doDefault();
    const QList<RecordingMemAPI::Write> writes = model->writes();
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes[0].parameter, p);
    EXPECT_EQ(writes[0].value, def);
    model->clearWrites();
    g->doDefault();
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_TRUE(model->writesTo(e, 37).isEmpty());
}

TEST_F(VisualEq, ASampleRateChangeWritesNothingWhileTheFrequenciesFit)
{
    CVEQGraph_qarn3* g = makeGraph();
    model->clearWrites();
    g->handle_sampleFreqChange(0);
    EXPECT_TRUE(model->writes().isEmpty());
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
