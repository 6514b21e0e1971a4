// The console's font families resolve to the installed fonts, the same on
// every platform plugin.
#include "utilities/utl_console_fonts.h"
#include "utilities/utl_helpers.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QFontInfo>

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
