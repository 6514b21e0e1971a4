// Embedded images: decoded once a process, also when the windows of a
// session hold more images than the toolkit's default cache of 10 MB.
#include "utilities/utl_helpers.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QPixmap>
#include <QPixmapCache>

namespace {

// An image embedded in the toolkit's own resources, found by the ":/" form.
const QString kEmbedded = QStringLiteral("qt-project.org/styles/commonstyle/images/standardbutton-apply-128.png");

TEST(PixmapCache, AnEmbeddedImageStaysDecodedWhileOtherImagesFillMoreThanTenMegabytes)
{
    qarnTestApp();
    const QPixmap first = NS_Utilities::loadPixmap(kEmbedded);
    ASSERT_FALSE(first.isNull());
    // Other windows' images: 16 MB of them, inserted after this one.
    for (int i = 0; i < 16; ++i) {
        QPixmap other(512, 512);
        other.fill(QColor(i, 0, 0));
        QPixmapCache::insert(QStringLiteral(":/other/%1.png").arg(i), other);
    }
    EXPECT_EQ(NS_Utilities::loadPixmap(kEmbedded).cacheKey(), first.cacheKey());
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("no-such-image.png")).isNull());
}

} // namespace
