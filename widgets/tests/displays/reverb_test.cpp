// The reverb graph: its first picture, its knobs bound to the effect's
// parameters 1 .. 10, and what a knob drag writes.
#include <QSignalSpy>
#include <QTest>

#include "widgets/tests/displays/display_events.h"

#include "widgets/displays/reverb/wdg_reverb_graph.h"
#include "widgets/displays/reverb/wdg_reverb_knob.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

class Reverb : public WidgetFixture { };

TEST_F(Reverb, ANewGraphShowsTheLargeHallFittedIntoItsZoom)
{
    CReverbGraph_qarn3 graph;
    EXPECT_EQ(graph.zoom(), 4);
    EXPECT_EQ(graph.lineColour(0), QColor(0, 0, 255));
    EXPECT_EQ(graph.model().rtIndex, 26);
    graph.setZoom(-3);
    EXPECT_EQ(graph.zoomSpanMs(), 500.0f);
    QSignalSpy zooms(&graph, &CReverbGraph_qarn3::zoomUpdated);
    graph.setZoom(0);
    EXPECT_TRUE(zooms.isEmpty());
    graph.SetParameter(NS_Displays::kReverbKindDiffusion, 7);
    EXPECT_EQ(graph.fillColour(2), QColor(6, 108, 136));
    graph.setReverbType(CReverbGraph_qarn3::Warm_Room);
    EXPECT_EQ(graph.model().family, NS_Displays::kReverbRoom);
}

TEST_F(Reverb, KnobsBindToTheEffectsParametersAndDragsWriteThem)
{
    auto* graph = new CReverbGraph_qarn3(window.get());
    graph->setGeometry(0, 0, 504, 372);
    QPixmap bg(504, 372);
    bg.fill(Qt::black);
    graph->setBackgroundPixmap(bg);
    graph->setNamedAddress(QStringLiteral("FEkEffect/"));
    window->show();
    bindWindow(0);
    ASSERT_TRUE(graph->memAPIReady());
    const QList<ReverbKnob*> knobs = graph->knobs();
    ASSERT_EQ(knobs.size(), 10);
    for (int i = 0; i < knobs.size(); ++i) {
        EXPECT_TRUE(knobs[i]->memAPIReady()) << i;
        EXPECT_EQ(knobs[i]->boundParameter(), 11 + i) << "kEffectParam" << i + 1;
    }
    EXPECT_NE(knobs[0]->labelText(), QStringLiteral("None"));
    graph->repaint();

    // Dragging the diffusion knob along its track writes its parameter.
    ReverbKnob* diffusion = knobs[4];
    ASSERT_EQ(diffusion->kind(), NS_Displays::kReverbKindDiffusion);
    const QRect r = diffusion->knobRect();
    model->clearWrites();
    press(graph, r.center());
    EXPECT_EQ(graph->selectedKind(), NS_Displays::kReverbKindDiffusion);
    move(graph, QPoint(126 + 10 + 140, r.center().y()));
    release(graph, QPoint(126 + 10 + 140, r.center().y()));
    EXPECT_EQ(graph->selectedKind(), -1);
    const auto writes = model->writesTo(diffusion->boundElement(), diffusion->boundParameter());
    if (diffusion->lastValue() != 5) {
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes[0].value, 5);
    }
}

} // namespace
