// The channel select button: its select number, lighting, clicks, and the
// blinking of linked channels (same group, pair partner).

#include <QTest>

#include "widgets/controls/wdg_select_button.h"
#include "widgets/tests/controls/widget_fixture.h"

class SelectButtonTest : public WidgetFixture {
protected:
    static constexpr const char* kAddress = "FEkBackupKeySelect/kKeySelectSelCh";
    CSelectButton_qarn3* button(int channel, uint offset = 0)
    {
        auto* b = new CSelectButton_qarn3(window.get(), "sel");
        b->resize(24, 11);
        b->setselBaseOffset(offset);
        b->setNamedAddress(QString::fromLatin1(kAddress));
        window->show();
        b->bind(model.get(), channel);
        QCoreApplication::processEvents();
        return b;
    }
    void select(CSelectButton_qarn3* any, int number)
    {
        modelChange(any->boundElement(), any->boundParameter(), 0, number);
    }
    // Writes a parameter of a channel found by name.
    void setNamed(const char* address, int channel, int value)
    {
        TMemAddressRecord_qarn3 rec;
        ASSERT_EQ(model->MAPI_resolveNamedAddress(&rec, QString::fromLatin1(address)), S_OK);
        ASSERT_GT(rec.count, 0);
        const TMemAddressEntry_qarn3 e = rec.entries[0];
        rec.clear();
        modelChange(e.element, e.parameter, short(channel), value);
    }
};

TEST_F(SelectButtonTest, TheButtonOfTheSelectedChannelIsLitAndStaysLitWhenClicked)
{
    auto* b5 = button(5);
    auto* b6 = button(6);
    auto* master = button(0, 48);
    ASSERT_TRUE(b5->memAPIReady());
    EXPECT_EQ(b5->selectNumber(), 5);
    EXPECT_EQ(master->selectNumber(), 48);
    select(b5, 5);
    EXPECT_TRUE(b5->isChecked());
    EXPECT_FALSE(b6->isChecked());
    model->clearWrites();
    QTest::mouseClick(b5, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(b5->isChecked());
    EXPECT_TRUE(model->writes().isEmpty());
    QTest::mouseClick(b6, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(model->writes().size(), 1);
    EXPECT_EQ(model->writes().first().value, 6);
    EXPECT_EQ(model->writes().first().channel, 0);
    model->servicePendingChanges();
    QCoreApplication::processEvents();
    EXPECT_FALSE(b5->isChecked());
}

TEST_F(SelectButtonTest, APairPartnerBlinksWhileTheOtherIsSelected)
{
    setNamed("FEkInputPair/kPair", 4, 1);
    setNamed("FEkInputPair/kPair", 5, 1);
    auto* b4 = button(4);
    auto* b5 = button(5);
    auto* b7 = button(7);
    EXPECT_TRUE(b5->pairMode());
    select(b4, 4);
    EXPECT_TRUE(b5->blinkingMode());
    EXPECT_FALSE(b4->blinkingMode()) << "the selected channel itself is lit, not blinking";
    EXPECT_FALSE(b7->blinkingMode());
    setNamed("FEkInputPair/kPair", 5, 0);
    EXPECT_FALSE(b5->blinkingMode()) << "unpairing stops it";
}

TEST_F(SelectButtonTest, ChannelsOfOneGroupBlinkButGroupZeroNever)
{
    auto* b2 = button(2);
    auto* b9 = button(9);
    auto* b10 = button(10);
    select(b2, 2);
    EXPECT_FALSE(b9->blinkingMode()) << "group 0 links nothing";
    setNamed("FEkGroupID_Input/kGroupID", 2, 3);
    setNamed("FEkGroupID_Input/kGroupID", 9, 3);
    EXPECT_TRUE(b9->blinkingMode());
    EXPECT_FALSE(b10->blinkingMode());
    select(b2, 9);
    EXPECT_TRUE(b2->blinkingMode());
    EXPECT_FALSE(b9->blinkingMode());
}
