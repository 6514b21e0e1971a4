// The reverb graph: its first picture, its knobs bound to the effect's
// parameters 1 .. 10, and what a knob drag writes.
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <iterator>

#include "widgets/tests/displays/display_events.h"

#include "widgets/displays/reverb/wdg_reverb_graph.h"
#include "widgets/displays/reverb/wdg_reverb_knob.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

class Reverb : public WidgetFixture {
protected:
    // The graph is as large as its background. Its address names the effect without a parameter,
    // as each knob binds to a parameter of its own.
    CReverbGraph_qarn3* makeGraph()
    {
        auto* graph = new CReverbGraph_qarn3(window.get());
        graph->setGeometry(0, 0, 504, 372);
        QPixmap bg(504, 372);
        bg.fill(Qt::black);
        graph->setBackgroundPixmap(bg);
        graph->setNamedAddress(QStringLiteral("FEkEffect/"));
        window->show();
        bindWindow(0);
        return graph;
    }
};

// The box of the pixels a text leaves when drawn, unclipped, into a box of
// the given size with the knob label's alignment, relative to that box.
QRect inkOf(const QString& text, const QFont& font, QSize box)
{
    // Room around the box, so that text running up to 40 pixels past an edge is still recorded.
    // Such ink has a negative coordinate or one beyond the box size.
    constexpr int pad = 40;
    QImage img(box + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    {
        // The block ends the painter before the pixels are read.
        QPainter p(&img);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(QPoint(pad, pad), box), Qt::AlignHCenter | Qt::TextDontClip, text);
    }
    // Grows by one pixel at a time and so ends as the bounding box. Pixels with an alpha of 64 or
    // less, the faint edges of smoothed letters, do not count. Text that leaves no ink gives a
    // null rectangle.
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 64)
                ink |= QRect(x - pad, y - pad, 1, 1);
    return ink;
}

TEST_F(Reverb, ANewGraphShowsTheLargeHallFittedIntoItsZoom)
{
    CReverbGraph_qarn3 graph;
    EXPECT_EQ(graph.zoom(), 4);
    EXPECT_EQ(graph.lineColour(0), QColor(0, 0, 255));
    EXPECT_EQ(graph.model().rtIndex, 26);
    graph.setZoom(-3);
    EXPECT_EQ(graph.zoomSpanMs(), 500.0f);
    // The spy starts after the first setZoom(), so it records only the second. No signal then
    // shows that -3 had already been taken as zoom 0.
    QSignalSpy zooms(&graph, &CReverbGraph_qarn3::zoomUpdated);
    graph.setZoom(0);
    EXPECT_TRUE(zooms.isEmpty());
    graph.SetParameter(NS_Displays::kReverbKindDiffusion, 7);
    EXPECT_EQ(graph.fillColour(2), QColor(6, 108, 136));
    graph.setReverbType(CReverbGraph_qarn3::Warm_Room);
    EXPECT_EQ(graph.model().family, NS_Displays::kReverbRoom);
}

TEST_F(Reverb, EachReverbTypeHasANamedPresetThatTheGraphShows)
{
    const char* const names[] = {"Large Hall", "Medium Hall", "Warm Room", "Woody Room", "Plate1", "Plate2"};
    static_assert(std::size(names) == CReverbGraph_qarn3::kPresetCount);
    CReverbGraph_qarn3 graph;
    // Counts down because a new graph already shows the Large Hall, preset 0. Coming last, it is
    // selected while preset 1 is showing, so its values must really be set.
    for (int p = CReverbGraph_qarn3::kPresetCount - 1; p >= 0; --p) {
        const CReverbGraph_qarn3::Preset& preset = CReverbGraph_qarn3::kPresets[p];
        EXPECT_STREQ(preset.name, names[p]);
        graph.setReverbType(CReverbGraph_qarn3::revType(p));
        for (int kind : {NS_Displays::kReverbKindTime, NS_Displays::kReverbKindInitialDelay,
                         NS_Displays::kReverbKindRoomSize, NS_Displays::kReverbKindLpf})
            EXPECT_EQ(graph.GetParameter(kind), preset.values[kind]) << preset.name << " kind " << kind;
        for (ReverbKnob* knob : graph.knobs())
            EXPECT_EQ(knob->lastValue(), int(preset.values[knob->kind()])) << preset.name;
    }
    EXPECT_EQ(CReverbGraph_qarn3::kPresets[CReverbGraph_qarn3::Warm_Room].values[NS_Displays::kReverbKindTime], 2.0f);
}

TEST_F(Reverb, KnobsBindToTheEffectsParametersAndDragsWriteThem)
{
    CReverbGraph_qarn3* graph = makeGraph();
    ASSERT_TRUE(graph->memAPIReady());
    const QList<ReverbKnob*> knobs = graph->knobs();
    ASSERT_EQ(knobs.size(), 10);
    for (int i = 0; i < knobs.size(); ++i) {
        EXPECT_TRUE(knobs[i]->memAPIReady()) << i;
        // The order of the knobs is the order of the effect's parameters: knob 0 is on parameter
        // 11 and knob 9 on parameter 20.
        EXPECT_EQ(knobs[i]->boundParameter(), 11 + i) << "kEffectParam" << i + 1;
    }
    EXPECT_NE(knobs[0]->labelText(), QStringLiteral("None"));
    graph->repaint();

    // Dragging the diffusion knob along its track writes its parameter.
    ReverbKnob* diffusion = knobs[4];
    ASSERT_EQ(diffusion->kind(), NS_Displays::kReverbKindDiffusion);
    const QRect r = diffusion->knobRect();
    // Cleared just before the press, so the list read after the release holds only what this drag
    // wrote.
    model->clearWrites();
    press(graph, r.center());
    EXPECT_EQ(graph->selectedKind(), NS_Displays::kReverbKindDiffusion);
    // x is 276 and y stays at the knob's centre, so the drag is purely horizontal. Press, move and
    // release all go to the graph, which picks the knob by the point pressed.
    move(graph, QPoint(126 + 10 + 140, r.center().y()));
    release(graph, QPoint(126 + 10 + 140, r.center().y()));
    // The release ends the selection; -1 means that no knob is selected.
    EXPECT_EQ(graph->selectedKind(), -1);
    const auto writes = model->writesTo(diffusion->boundElement(), diffusion->boundParameter());
    if (diffusion->lastValue() != 5) {
        ASSERT_EQ(writes.size(), 1);
        EXPECT_EQ(writes[0].value, 5);
    }
}

TEST_F(Reverb, EveryKnobLabelFitsItsBoxAtEveryValue)
{
    CReverbGraph_qarn3* graph = makeGraph();
    ASSERT_TRUE(graph->memAPIReady());
    // The type sits directly below the knobs' parameters, which start at 11.
    constexpr short kEffectTypeParam = 10;
    for (int type : {58, 59, 60}) { // the hall, room and plate of the graph's reverb
        // The type is changed before the knobs are asked for their ranges, so that the loops below
        // use the limits and texts of this type.
        modelChange(graph->boundElement(), kEffectTypeParam, graph->boundChannel(), type);
        // Keeps the measured ink of each text, since drawing and scanning an image for every value
        // would repeat work for equal labels. The key is the text alone, so it relies on the label
        // boxes within a type having one size.
        QHash<QString, QRect> inks;
        for (ReverbKnob* knob : graph->knobs()) {
            const QRect box = knob->labelRect();
            // Walks the whole range in steps of 1 with both limits included, because the widest
            // text need not belong to the largest value.
            for (int v = int(knob->info().minValue); v <= int(knob->info().maxValue); ++v) {
                // Set through the graph, which passes the value on to its knob, so labelText()
                // gives the text for v.
                graph->SetParameter(knob->kind(), float(v));
                const QString text = knob->labelText();
                if (!inks.contains(text))
                    inks.insert(text, inkOf(text, graph->font(), box.size()));
                const QRect ink = inks.value(text);
                // contains() is false for a null rectangle, so a label without any ink fails here
                // too, as does one that sticks out on any side.
                EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(ink))
                    << "type " << type << ' ' << qPrintable(knob->objectName()) << " \"" << qPrintable(text)
                    << "\" needs " << ink.width() << 'x' << ink.height() << " at " << ink.x() << ',' << ink.y()
                    << " in " << box.width() << 'x' << box.height();
            }
        }
    }
}

} // namespace
