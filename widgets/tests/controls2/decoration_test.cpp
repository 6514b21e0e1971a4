// The unbound decorations: the tab widget with its own bar, the animated
// menu frame, the rounded frame and the movie label.

#include <QMovie>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "widgets/controls/librarylist/wdg_trans_label.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_helpers.h"
#include "widgets/controls/wdg_movie_label.h"
#include "widgets/controls/wdg_vd_tab_widget.h"
#include "widgets/tests/controls/widget_fixture.h"

// Builds each control under the fixture's window without binding it to the model, then drives it
// by direct calls or mouse clicks. Results are read back through getters, recorded signals or
// single pixels of a grabbed picture. Nothing waits on a clock: animation ticks are called by
// hand, and the movie files need not exist. Controls made with new belong to the window they are
// given as parent, while those on the stack go at the end of their test, before the window does.
class DecorationTest : public WidgetFixture { };

TEST_F(DecorationTest, TheTabWidgetStartsWithFiveTabsAndNoCurrentOne)
{
    // No tab is current until one is chosen, which is why the id reads -1 here although five
    // titles are already present.
    CVDTabWidget_qarn3 tabs(window.get());
    EXPECT_EQ(tabs.bar()->titles,
              (QStringList {QStringLiteral("INPUT"), QStringLiteral("OUTPUT"), QStringLiteral("INSERT"),
                            QStringLiteral("EFFECT"), QStringLiteral("DIRECT OUT")}));
    EXPECT_EQ(tabs.tabWidth(), 130);
    EXPECT_EQ(tabs.tabId(), -1);
    window->show();
    tabs.resize(400, 200);
    // The bar follows a resize and stays 10 pixels narrower than the widget: 400 - 10 = 390.
    EXPECT_EQ(tabs.bar()->width(), 390);
    // The string splits at the semicolons into "A", an empty part and "B"; the empty part makes no
    // tab, so the count is 2 and not 3.
    tabs.setTitleString(QStringLiteral("A;;B"));
    EXPECT_EQ(tabs.bar()->count(), 2);
    tabs.setTitleString(QStringLiteral("X;Y;Z"));
    EXPECT_EQ(tabs.bar()->count(), 3);
}

TEST_F(DecorationTest, ChangingTabAnnouncesItFirstAndANoChangeIsSilent)
{
    auto* tabs = new CVDTabWidget_qarn3(window.get());
    tabs->resize(400, 200);
    tabs->setTitleString(QStringLiteral("ONE;TWO;THREE"));
    auto* stack = new QStackedWidget(tabs);
    // The position matters later: the stack's size is worked out from its own left and top, 5 and
    // 25.
    stack->move(5, 25);
    window->show();
    // Both signals write into one list, because two separate spies would show that each was sent
    // but not which came first.
    QList<QString> order;
    QObject::connect(tabs, &CVDTabWidget_qarn3::aboutToShow, tabs,
                     [&](int i) { order << QStringLiteral("about %1").arg(i); });
    QObject::connect(tabs, &CVDTabWidget_qarn3::tabChanged, tabs,
                     [&](int i) { order << QStringLiteral("changed %1").arg(i); });
    // Tabs are 130 pixels wide, so x = 170 falls in the second one, which spans 130 to 259 and has
    // index 1.
    QTest::mouseClick(tabs->bar(), Qt::LeftButton, {}, QPoint(130 + 40, 10));
    EXPECT_EQ(order, (QList<QString> {QStringLiteral("about 1"), QStringLiteral("changed 1")}));
    EXPECT_EQ(tabs->tabId(), 1);
    // Tab 1 is current already, so neither signal is sent and the list keeps its two entries.
    tabs->changeTab(1);
    EXPECT_EQ(order.size(), 2);
    tabs->setWidgetStackMarginRight(20);
    // The stack takes what its position and the margin leave: 400 - 5 - 20 = 375 wide. The height
    // keeps a bottom margin of 10, giving 200 - 25 - 10 = 165.
    EXPECT_EQ(stack->width(), 400 - 5 - 20);
    EXPECT_EQ(stack->height(), 200 - 25 - 10);
}

TEST_F(DecorationTest, TheAnimatedMenuSlidesTwoPixelsATickAndReportsItsStates)
{
    CAnimMenu_qarn3 menu(window.get());
    QPixmap close(60, 40), move(60, 40);
    close.fill(Qt::darkGray);
    move.fill(Qt::gray);
    menu.setCloseImage(close);
    menu.setMoveImage(move);
    EXPECT_EQ(menu.size(), QSize(60, 40));
    QSignalSpy states(&menu, &CAnimMenu_qarn3::stateChanged);
    QSignalSpy shown(&menu, &CAnimMenu_qarn3::showMenu);
    menu.startAnimation();
    ASSERT_TRUE(menu.animating());
    // Ticks are called directly, so the count is exact. Twenty steps of 2 reach 40, the height of
    // the image, yet the state is still opening; it takes one more tick to notice the end, stop
    // the animation and send showMenu(true).
    for (int i = 1; i <= 20; ++i) {
        menu.animProc();
        EXPECT_EQ(menu.offset(), 2 * i);
    }
    EXPECT_EQ(menu.status(), CAnimMenu_qarn3::eOpening);
    menu.animProc();
    EXPECT_EQ(menu.status(), CAnimMenu_qarn3::eOpen);
    EXPECT_FALSE(menu.animating());
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0][0].toBool());
    // The menu must count as open before the next start for that start to run towards closed.
    menu.setOpen(true);
    menu.startAnimation();
    EXPECT_EQ(menu.status(), CAnimMenu_qarn3::eClosing);
    menu.startAnimation();
    EXPECT_EQ(menu.status(), CAnimMenu_qarn3::eClosing) << "a second start changes nothing";
    // Closing counts down from the full offset: 40 - 2 = 38.
    menu.animProc();
    EXPECT_EQ(menu.offset(), 38);
    // Runs for as many ticks as closing needs, so only the end state is fixed here, not the number
    // of ticks.
    while (menu.animating())
        menu.animProc();
    EXPECT_EQ(menu.offset(), 0);
    EXPECT_EQ(menu.status(), CAnimMenu_qarn3::eClosed);

    CFrame_qarn3 frame(window.get());
    // The rounding is not simply stored as given: 100 reads back as 25, while 0 stays 0 and so
    // allows square corners.
    frame.setxRnd(100);
    EXPECT_EQ(frame.xRnd(), 25u);
    frame.setxRnd(0);
    EXPECT_EQ(frame.xRnd(), 0u);
}

// A panel image with transparent (rounded) corners shows what lies behind
// the animated menu there, not what the window's memory held.
TEST_F(DecorationTest, TheAnimatedMenuShowsItsParentThroughItsImagesCorners)
{
    QPalette pal = window->palette();
    // Blue appears nowhere in the menu's image, so a blue pixel can only have come from the
    // parent.
    pal.setColor(QPalette::Window, Qt::blue);
    window->setPalette(pal);
    window->setAutoFillBackground(true);
    auto* menu = new CAnimMenu_qarn3(window.get());
    // The format needs an alpha channel, or the corner pixel could not be made transparent.
    QImage close(60, 40, QImage::Format_ARGB32);
    close.fill(Qt::darkGray);
    close.setPixelColor(59, 0, Qt::transparent);
    menu->setCloseImage(QPixmap::fromImage(close));
    menu->move(10, 10);
    window->show();
    // The window is grabbed rather than the menu, so that the parent's background and the menu are
    // painted together.
    const QImage shot = window->grab().toImage();
    // The menu sits at (10, 10), so the image's transparent pixel (59, 0) lands at (69, 10) in the
    // window. Its left neighbour is opaque and must keep the image's grey.
    EXPECT_EQ(shot.pixelColor(10 + 59, 10), QColor(Qt::blue));
    EXPECT_EQ(shot.pixelColor(10 + 58, 10), QColor(Qt::darkGray));
}

TEST_F(DecorationTest, TheMovieLabelStartsWhenPrefixListAndIndexAreAllSet)
{
    CMovieWidget_qarn3 label(window.get());
    label.setImageFileNameList(QStringLiteral("one.gif;two.gif"));
    label.setCurrentMovie(0);
    EXPECT_EQ(label.movieCount(), 0) << "nothing before the prefix";
    // There are no movies yet, so this call has nothing to slow down and is not remembered: the
    // first movie still starts at 100.
    label.playBackSpeed(false);
    label.setPathPrefix(QStringLiteral("/nonexistent"));
    // The count covers the names in the list, not the movies made so far; the second entry is
    // counted while its movie is still null.
    ASSERT_EQ(label.movieCount(), 2);
    EXPECT_EQ(label.movie(), label.movieAt(0));
    EXPECT_EQ(label.movieAt(0)->speed(), 100) << "movies made later start at normal speed";
    EXPECT_EQ(label.movieAt(0)->fileName(), QStringLiteral("/nonexistent/one.gif"));
    EXPECT_EQ(label.movieAt(1), nullptr) << "a movie not shown yet is not read";
    // Now that the list is in place the slow speed is kept for it, and reaches the second movie
    // when that is made.
    label.playBackSpeed(false);
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), label.movieAt(1));
    EXPECT_EQ(label.movieAt(1)->speed(), 50) << "shown later, at the speed set for the list";
    EXPECT_EQ(label.movieAt(1)->fileName(), QStringLiteral("/nonexistent/two.gif"));
    // The new list has one entry while the index, moved to 1 by the toggle, lies past its end. The
    // label then has no current movie instead of falling back to index 0.
    label.setImageFileNameList(QStringLiteral("one.gif"));
    label.toggleMovie(true);
    EXPECT_EQ(label.movie(), nullptr) << "index 1 is beyond the single movie";
}

TEST_F(DecorationTest, TheTransparentLabelShowsTheParentsPictureBehindIt)
{
    QImage picture(100, 40, QImage::Format_RGB32);
    // Columns 0 to 49 are red and 50 to 99 blue, so a pixel's colour tells which part of the
    // picture was drawn.
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            picture.setPixelColor(x, y, x < 50 ? QColor(Qt::red) : QColor(Qt::blue));
    QPalette pal = window->palette();
    pal.setBrush(QPalette::Window, QBrush(QPixmap::fromImage(picture)));
    window->setPalette(pal);
    auto* label = new CTransLabel_qarn3(window.get(), "label");
    // The label covers x 60 to 89, all in the blue half. Drawn from the label's own origin instead
    // of the parent's, the picture would show red at (2, 2).
    label->setGeometry(60, 10, 30, 20);
    QPalette own = label->palette();
    // Green with auto-fill on would cover the picture if the label painted its own background, so
    // blue in the grab also shows that this fill does not win.
    own.setColor(QPalette::Window, Qt::green);
    label->setPalette(own);
    label->setAutoFillBackground(true);
    window->show();
    const QImage shot = label->grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(Qt::blue)) << "the part of the picture at x 60..90";
    label->hideLabel();
    EXPECT_FALSE(label->isVisible());
    label->showLabel();
    EXPECT_TRUE(label->isVisible());
}

TEST_F(DecorationTest, TabTitlesReadOnTheirTabsWhateverColoursTheyAreGiven)
{
    // White titles on a light grey page, black ones on the dark inactive tabs.
    auto* tabs = new CVDTabWidget_qarn3(window.get());
    tabs->resize(400, 200);
    // Wide letters put strokes all through the sampled area, so the pixel search is sure to cross
    // the title.
    tabs->setTitleString(QStringLiteral("WWWWWW;WWWWWW"));
    QPalette p = tabs->palette();
    p.setColor(QPalette::Window, QColor(220, 220, 220));
    tabs->setPalette(p);
    // Each title colour is close to the fill it lies on, so the titles can only be read if they
    // are not drawn simply as asked.
    tabs->setEnblFontColor(Qt::white);
    tabs->setDisablFontColor(Qt::black);
    tabs->setDisablTabColor(QColor(49, 48, 49));
    window->show();
    // Without this no tab would be current, and the first one would not get the active fill that
    // is compared below.
    tabs->changeTab(0);
    const QImage bar = tabs->bar()->grab().toImage();
    // The best contrast any pixel of the tab's title area has with its fill.
    const auto bestContrast = [&bar](int left, int right, QColor fill) {
        // Equal colours have a ratio of 1, so an area without any title stays at 1 and fails the
        // check.
        double best = 1;
        for (int x = left; x < right; ++x)
            for (int y = 8; y < 17; ++y)
                best = std::max(best, NS_Widgets::contrastRatio(bar.pixelColor(x, y), fill));
        return best;
    };
    // Both ranges cover the same part of their tab, 30 to 99 pixels from its left: the first tab
    // starts at 0, the second at 130.
    EXPECT_GE(bestContrast(30, 100, QColor(220, 220, 220)), NS_Widgets::kReadableContrast);
    EXPECT_GE(bestContrast(160, 230, QColor(49, 48, 49)), NS_Widgets::kReadableContrast);
}
