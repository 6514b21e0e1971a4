// The console's font families resolve to the installed fonts, the same on
// every platform plugin.
#include "utilities/utl_console_fonts.h"
#include "utilities/utl_helpers.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>

TEST(ConsoleFonts, EveryFamilyOfTheFormsShowsItsInstalledFont)
{
    qarnTestApp();
    EXPECT_TRUE(NS_Utilities::installConsoleFonts().isEmpty()) << "fonts-liberation is not installed";
    for (const NS_Utilities::TConsoleFont& font : NS_Utilities::kConsoleFonts) {
        const QFont f(QString::fromLatin1(font.family), NS_Utilities::adjustFontSizeForMac(8));
        EXPECT_EQ(QFontInfo(f).family(), QString::fromLatin1(font.installed)) << font.family;
    }
    // A second call changes nothing and reports the same.
    EXPECT_TRUE(NS_Utilities::installConsoleFonts().isEmpty());
}

// The forms' points are those of a 96-dpi desktop: on such a display (the
// offscreen and X11 platforms) a window's fonts keep their sizes, where the
// Mac's 72-dpi points are scaled by 1.25.
TEST(ConsoleFonts, FontPointsAreScaledOnlyWhereThePlatformsPointsAreSmaller)
{
    qarnTestApp();
    QWidget window;
    auto* child = new QWidget(&window);
    QFont eight = child->font();
    eight.setPointSize(8);
    child->setFont(eight);
    const int dpi = window.logicalDpiY();
    ASSERT_GE(dpi, 96) << "the test platform's logical dpi";
    EXPECT_DOUBLE_EQ(NS_Utilities::fontPointScale(&window), 1.0);
    NS_Utilities::setEditorWindowFonts(&window);
    EXPECT_EQ(window.font().pointSize(), 8);
    EXPECT_EQ(child->font().pointSize(), 8);
    EXPECT_EQ(NS_Utilities::adjustFontSizeForMac(8), 8);
}
