// The surround panner bound to the real model: mouse points to positions,
// the position text, what a drag writes, and the trail.
#include <QSignalSpy>
#include <QTest>

#include "widgets/tests/displays/display_events.h"

#include "widgets/displays/panner/wdg_surround.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {

class Panner : public WidgetFixture {
protected:
    // The background is 127 pixels square and the puck a single pixel, so mouse points 0 to 126
    // cover positions -63 to 63, with point 63 as 0 on both axes.
    CSurround_qarn3* makePanner()
    {
        auto* s = new CSurround_qarn3(window.get());
        QPixmap bg(127, 127);
        bg.fill(Qt::darkGray);
        QPixmap puck(1, 1);
        puck.fill(Qt::white);
        s->setPixmapBgnd(bg);
        s->setPixmapMain(puck);
        s->setNamedAddress(QStringLiteral("FEkInputSurround/kSurroundX"));
        window->show();
        bindWindow(0);
        return s;
    }
};

TEST_F(Panner, MousePointsMapToPositionsAndTheirWritesAndTexts)
{
    CSurround_qarn3* s = makePanner();
    ASSERT_TRUE(s->memAPIReady());
    EXPECT_EQ(s->size(), QSize(127, 127));
    QSignalSpy texts(s, &CSurround_qarn3::textualPositionChange);
    model->clearWrites();
    // A drag starts only on the puck, so the press has to land where the puck now is.
    const QPoint centre = s->calcOrigin(0);
    press(s, centre);
    ASSERT_TRUE(s->userInteractionActive());
    move(s, QPoint(0, 0));
    EXPECT_EQ(s->position(), QPoint(-63, -63));
    // Negative x reads as L and negative y as F; an axis at 0 reads as C.
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("L63 F63"));
    move(s, QPoint(126, 126));
    EXPECT_EQ(s->position(), QPoint(63, 63));
    // Integer division makes this 63 - 19 - 1 = 43, a point left of the centre. Only its sign is
    // checked, and the text is built from the position found.
    move(s, QPoint(63 - 20 * 126 / 127 - 1, 63));
    const QPoint p = s->position();
    EXPECT_LT(p.x(), 0);
    EXPECT_EQ(p.y(), 0);
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("L%1 C").arg(-p.x()));
    // The release carries a point of its own, and the puck ends there, not at the last move.
    release(s, QPoint(63, 53));
    EXPECT_FALSE(s->userInteractionActive());
    // Input channels write x to parameter 6 and -y to parameter 7.
    EXPECT_EQ(s->position().x(), 0);
    EXPECT_LT(s->position().y(), 0);
    const short e = s->boundElement(), c = s->boundChannel();
    EXPECT_EQ(model->MAPI_getValue(e, 6, c, 0, nullptr), 0);
    EXPECT_EQ(model->MAPI_getValue(e, 7, c, 0, nullptr), -s->position().y());
    EXPECT_EQ(texts.last().at(0).toString(), QStringLiteral("C F%1").arg(-s->position().y()));

    // A press beside the puck starts no drag.
    press(s, QPoint(5, 5));
    EXPECT_FALSE(s->userInteractionActive());
}

TEST_F(Panner, ModelValuesShowWithoutBeingWrittenBack)
{
    CSurround_qarn3* s = makePanner();
    model->clearWrites();
    modelChange(s->boundElement(), 6, s->boundChannel(), 5);
    modelChange(s->boundElement(), 7, s->boundChannel(), 30);
    // The sign of y turns on the way in as well: the model's 30 shows as -30.
    EXPECT_EQ(s->position(), QPoint(5, -30));
    EXPECT_TRUE(model->writes().isEmpty());
}

TEST_F(Panner, TheTrailKeepsItsMaximumAndZeroGhostsSwitchItOff)
{
    CSurround_qarn3* s = makePanner();
    s->setGhosts(3);
    press(s, s->calcOrigin(0));
    // 40 different points, far more than the 3 ghosts allowed, so older ones must drop out.
    for (int i = 0; i < 40; ++i)
        move(s, QPoint(10 + i * 2, 20));
    EXPECT_EQ(s->ghostPositions().size(), 3);
    // Set while the drag is still on: the trail empties at once, and the moves that follow must
    // not start a new one.
    s->setGhosts(0);
    EXPECT_EQ(s->ghosts(), 0);
    EXPECT_TRUE(s->ghostPositions().isEmpty());
    for (int i = 0; i < 40; ++i)
        move(s, QPoint(100 - i * 2, 30));
    EXPECT_TRUE(s->ghostPositions().isEmpty());
    release(s, QPoint(20, 30));
    s->setGhosts(32);
    EXPECT_EQ(s->ghosts(), 0) << "32 is refused";
}

} // namespace
