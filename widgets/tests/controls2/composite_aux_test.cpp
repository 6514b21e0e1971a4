// The composite aux-send control: address expansion, binding and visibility,
// layers, the bars and the on/off switch areas.

#include <QSignalSpy>
#include <QTest>

#include "widgets/controls/wdg_composite_aux.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {
// Gives a one-colour picture of a known size. It needs the application object, which the fixture's
// SetUp provides.
QPixmap solid(int w, int h, Qt::GlobalColor c)
{
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}
} // namespace

class CompositeAuxTest : public WidgetFixture {
protected:
    // Makes a composite of eight sends in two layers. The address is a template with %1 for the
    // send, so it is set after the number of children and the mode. The window owns the result.
    CCompositeAux_qarn3* composite(CCompositeAux_qarn3::EAddressingMode mode, const char* address)
    {
        auto* c = new CCompositeAux_qarn3(window.get());
        c->setGeometry(0, 0, 80, 120);
        c->setNumChildren(8);
        c->setAddrMode(mode);
        c->setHeaderHeight(10);
        c->setHeaderList(QStringLiteral("4;4"));
        c->setLayerList(QStringLiteral("48;48"));
        c->setThumbImage(solid(50, 6, Qt::green));
        c->setOffPostFader(solid(50, 6, Qt::gray));
        c->setNamedAddress(QString::fromLatin1(address));
        return c;
    }
    // Lists the addresses in the order of sendChildren(), so comparing lists checks the order of
    // the sends as well.
    QStringList childAddresses(CCompositeAux_qarn3* c)
    {
        QStringList out;
        for (CAuxChild_qarn3* child : c->sendChildren())
            out << child->namedAddress();
        return out;
    }
};

// Mix mode numbers the sends from 1 and matrix mode from 0 with two digits, 00 to 07. The
// composite itself answers with the address of its first send.
TEST_F(CompositeAuxTest, TheTemplateExpandsToOneAddressPerSend)
{
    auto* mix = composite(CCompositeAux_qarn3::eMix, "FEkInputToMix/kMix%1Level");
    QStringList expected;
    for (int i = 1; i <= 8; ++i)
        expected << QStringLiteral("FEkInputToMix/kMix%1Level").arg(i);
    EXPECT_EQ(childAddresses(mix), expected);
    EXPECT_EQ(mix->namedAddress(), QStringLiteral("FEkInputToMix/kMix1Level"));
    auto* matrix = composite(CCompositeAux_qarn3::eMatrix, "%1kMatrixSend/kLevel");
    expected.clear();
    for (int i = 0; i < 8; ++i)
        expected << QStringLiteral("0%1kMatrixSend/kLevel").arg(i);
    EXPECT_EQ(childAddresses(matrix), expected);
    EXPECT_EQ(matrix->namedAddress(), expected.first());
}

// Binding makes a hidden composite visible. The mask given to setLayerCollapsed has a bit for each
// layer that stays open: 0x01 keeps sends 0 to 3 and hides 4 to 7.
TEST_F(CompositeAuxTest, BoundSendsShowTheCompositeAndLayersCollapse)
{
    auto* c = composite(CCompositeAux_qarn3::eMix, "FEkInputToMix/kMix%1Level");
    c->hide();
    window->show();
    bindWindow(2);
    EXPECT_TRUE(c->isVisible());
    c->ylayout();
    const QList<CAuxChild_qarn3*> sends = c->sendChildren();
    ASSERT_EQ(sends.size(), 8);
    EXPECT_EQ(sends[0]->rect(), QRect(10, 14, 50, 6));
    // The first send starts at 10 + 4 = 14. Four sends of 8 pixels and the second layer's header
    // of 4 put the fifth at 50.
    EXPECT_EQ(sends[4]->rect().top(), 14 + 4 * 8 + 4);
    c->setHeaderList(QStringLiteral("4;4"));
    c->setHeaderList(QStringLiteral("6;6"));
    c->ylayout();
    EXPECT_EQ(sends[0]->rect().top(), 16) << "a new header list replaces the old one";
    // The height is the header of 10 plus the layer heights 48 + 48; the header list does not
    // enter into it.
    EXPECT_EQ(c->calcHeight(), 10 + 96);
    QSignalSpy changed(c, &CCompositeAux_qarn3::layerChanged);
    c->setLayerCollapsed(0x01);
    EXPECT_TRUE(sends[4]->isHidden());
    EXPECT_TRUE(sends[7]->isHidden());
    EXPECT_FALSE(sends[3]->isHidden());
    EXPECT_EQ(c->calcHeight(), 10 + 48);
    EXPECT_EQ(c->height(), 58);
    EXPECT_EQ(changed.size(), 8);
    c->setLayerCollapsed(0x00);
    // With no layer open the whole height is 0, without even the header's 10.
    EXPECT_EQ(c->calcHeight(), 0);
}

TEST_F(CompositeAuxTest, DraggingABarWritesTheLevelAndTheSwitchAreaTogglesWithUndo)
{
    auto* c = composite(CCompositeAux_qarn3::eMix, "FEkInputToMix/kMix%1Level");
    window->show();
    bindWindow(2);
    c->ylayout();
    CAuxChild_qarn3* send = c->sendChildren().at(1);
    const QRect bar = send->rect();
    // The neighbouring parameters are reached from these: p - 2 is the send's on/off switch, and p
    // - 1, used in the next test, is its pre fader switch.
    const short e = send->boundElement(), p = send->boundParameter(), ch = send->boundChannel();
    const int maximum = model->MAPI_getMaximum(e, p, ch, nullptr);
    QSignalSpy begin(c, &CCompositeAux_qarn3::alternativeDisplayBegin);
    // 25 pixels into a bar 50 wide is half way, hence about half the maximum, with a tolerance of
    // a fortieth plus one.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(bar.left() + 25, bar.center().y()));
    EXPECT_EQ(begin.size(), 1);
    EXPECT_EQ(modelValue(*send), send->ValueFromPosition(bar.left() + 25));
    EXPECT_NEAR(modelValue(*send), maximum / 2, maximum / 40 + 1);

    // Empties the undo history of the level change, so that the undo below can only take back the
    // switch.
    model->MAPI_flushUndoBuffers();
    // The switch may start on or off; the checks compare with this value instead of assuming one.
    const int on = model->MAPI_getValue(e, p - 2, ch, 0, nullptr);
    // Three pixels left of the bar lies in the switch area.
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(bar.left() - 3, bar.center().y()));
    EXPECT_EQ(model->MAPI_getValue(e, p - 2, ch, 0, nullptr), on ? 0 : 1);
    ASSERT_EQ(model->MAPI_performUndoRedo(true), S_OK);
    EXPECT_EQ(model->MAPI_getValue(e, p - 2, ch, 0, nullptr), on);
    // A switch press released over the bar changes nothing.
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(bar.left() - 3, bar.center().y()));
    // The switch acts only when press and release both fall in its area, so sliding off before
    // letting go cancels it.
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(bar.left() + 10, bar.center().y()));
    EXPECT_EQ(model->MAPI_getValue(e, p - 2, ch, 0, nullptr), on);
}

TEST_F(CompositeAuxTest, AFixedSendShows823AndNeverWrites)
{
    auto* c = composite(CCompositeAux_qarn3::eMix, "FEkInputToMix/kMix%1Level");
    window->show();
    bindWindow(0);
    CAuxChild_qarn3* send = c->sendChildren().at(0);
    const short e = send->boundElement(), p = send->boundParameter(), ch = send->boundChannel();
    // Sets the send to pre fader first, so that the last check shows the fixed state hiding a
    // setting that is really there.
    modelChange(e, short(p - 1), ch, 1); // pre fader
    // Emptied just before setFixed, so a write found below could only come from fixing the send.
    model->clearWrites();
    // setFixed takes the index in children(), not the one in sendChildren(), so it is looked up
    // there.
    c->setFixed(true, c->children().indexOf(send));
    EXPECT_TRUE(send->isFixed());
    EXPECT_EQ(send->shownValue(), CAuxChild_qarn3::kFixedValue);
    EXPECT_TRUE(model->writes().isEmpty());
    EXPECT_EQ(send->getSelectorState() & 1, 0) << "a fixed send is never shown pre fader";
}
