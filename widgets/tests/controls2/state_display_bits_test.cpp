// The bit state displays: slices lit by bits, multi mode over consecutive
// parameters, the item layout of the multi display and its shared set-up.

#include "widgets/controls/wdg_state_display_bits.h"
#include "widgets/tests/controls/widget_fixture.h"

namespace {
// Makes a picture of one flat colour, so that after composing, the colour of any row tells which
// of the two source pictures it came from.
QPixmap strip(int w, int h, Qt::GlobalColor c)
{
    QPixmap pm(w, h);
    pm.fill(c);
    return pm;
}
// Probes one pixel in column 1, which stands for its whole row because the strips are a single
// colour across. The compare is exact, so the on picture has to be plain Qt::yellow.
bool lit(const QPixmap& picture, int y) { return picture.toImage().pixelColor(1, y) == QColor(Qt::yellow); }
// The second base is what lets displays of the same name in one window share a set-up; the last
// test relies on it.
class CacheWindow : public QWidget, public TCacheServer { };
} // namespace

class StateDisplayBitsTest : public WidgetFixture { };

// A 40-row picture in 4 slices gives 10 rows per bit, bit 0 at the top. 0b0101 lights rows 0 to 9
// and 20 to 29, and the probes are the first and last row of each slice, so a slice off by one row
// fails.
TEST_F(StateDisplayBitsTest, SetBitsLightTheirSlices)
{
    StateDisplayBit_qarn3 d(window.get());
    d.setnSubImages(4);
    d.setCombinedOffImage(strip(20, 40, Qt::black));
    d.setCombinedOnImage(strip(20, 40, Qt::yellow));
    d.setValue(0b0101);
    EXPECT_EQ(d.size(), QSize(20, 40));
    for (int y : {0, 9, 20, 29})
        EXPECT_TRUE(lit(d.picture(), y)) << y;
    for (int y : {10, 19, 30, 39})
        EXPECT_FALSE(lit(d.picture(), y)) << y;
    const QImage before = d.picture().toImage();
    // The on picture is now 30 rows against 40 for the off picture. 0b1111 would light all four
    // slices, so an unchanged picture shows that nothing was composed.
    d.setCombinedOnImage(strip(20, 30, Qt::yellow));
    d.setValue(0b1111);
    EXPECT_EQ(d.picture().toImage(), before) << "images of different sizes compose nothing";
}

// With three slices the display watches three parameters in a row from the bound one, and the
// parameter's distance from it is the bit number. Setting bound + 2 gives 0b100, then the bound
// one adds bit 0 for 0b101. Row 25 lies in slice 2, which is lit, and row 15 in slice 1, which is
// not.
TEST_F(StateDisplayBitsTest, MultiModeTakesOneBitFromEachParameterAndWatchesThemAll)
{
    auto* d = new StateDisplayBit_qarn3(window.get());
    d->setMultiMode(true);
    d->setnSubImages(3);
    d->setCombinedOffImage(strip(10, 30, Qt::black));
    d->setCombinedOnImage(strip(10, 30, Qt::yellow));
    d->setNamedAddress(QStringLiteral("FEkInputDCA/kDCAAssign1"));
    window->show();
    bindWindow(4);
    ASSERT_TRUE(d->memAPIReady());
    modelChange(d->boundElement(), short(d->boundParameter() + 2), d->boundChannel(), 1);
    EXPECT_EQ(d->value(), 0b100);
    modelChange(d->boundElement(), d->boundParameter(), d->boundChannel(), 1);
    EXPECT_EQ(d->value(), 0b101);
    EXPECT_TRUE(lit(d->picture(), 25));
    EXPECT_FALSE(lit(d->picture(), 15));
}

// An item's top is its group's start plus its place in the group times the image height: item 15
// belongs to the group from 8, so 40 + 7 * 5 = 75, and item 17 gives 90 + 1 * 5 = 95.
TEST_F(StateDisplayBitsTest, TheMultiDisplayPlacesItsItemGroupsAndSharesItsSetUpByName)
{
    CacheWindow w;
    auto* first = new CStateDisplayMulti_qarn3(&w, "status");
    first->setTtlNumber(18);
    first->setImageHeight(5);
    first->setItemGroups(QStringLiteral("0;8;16"));
    first->setItemStarts(QStringLiteral("0;40;90"));
    EXPECT_EQ(first->itemTop(0), 0);
    EXPECT_EQ(first->itemTop(7), 35);
    EXPECT_EQ(first->itemTop(8), 40);
    EXPECT_EQ(first->itemTop(15), 75);
    EXPECT_EQ(first->itemTop(16), 90);
    EXPECT_EQ(first->itemTop(17), 95);
    first->setItemStarts(QStringLiteral("0;40"));
    EXPECT_EQ(first->groupTable().size(), 1) << "lists of different lengths leave only 0 -> 0";
    first->setItemStarts(QStringLiteral("0;40;90"));
    auto* second = new CStateDisplayMulti_qarn3(&w, "status");
    // A number that differs from the first display's 18, so that the last check can tell the
    // shared set-up from the display's own.
    second->setTtlNumber(4);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->record(), second->record());
    EXPECT_EQ(second->ttlNumber(), 18) << "the first display polished gives the set-up";
}
