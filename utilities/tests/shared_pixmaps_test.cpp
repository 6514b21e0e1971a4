// The pictures the windows share: one copy of an image or of a strip's cell
// however many windows show it, never another strip's pixels, pictures no
// window holds dropped beyond their budget, and a window's images decoded
// once, on a few threads.
#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

using NS_Utilities::TSharedPixmaps;

// Images embedded in the toolkit's own resources, found by the ":/" form.
const QString kEmbedded[] = {QStringLiteral("qt-project.org/styles/commonstyle/images/standardbutton-apply-128.png"),
                             QStringLiteral("qt-project.org/styles/commonstyle/images/standardbutton-cancel-128.png"),
                             QStringLiteral("qt-project.org/styles/commonstyle/images/standardbutton-help-128.png")};

// A strip of 2 columns x 3 rows of 10 x 8 cells, each cell its own colour.
QPixmap strip(int shade)
{
    QPixmap p(20, 24);
    QPainter painter(&p);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r)
            painter.fillRect(c * 10, r * 8, 10, 8, QColor(shade, c * 100, r * 80));
    return p;
}

TEST(SharedPixmaps, ACellHasTheStripsPixelsAndIsOneCopyForEveryCaller)
{
    qarnTestApp();
    const QPixmap s = strip(10);
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < 3; ++r) {
            const QPixmap cell = NS_Utilities::sharedStripCell(s, c, r, 2, 3);
            ASSERT_EQ(cell.size(), QSize(10, 8));
            EXPECT_EQ(cell.toImage(), s.copy(c * 10, r * 8, 10, 8).toImage()) << c << "," << r;
            EXPECT_EQ(NS_Utilities::sharedStripCell(s, c, r, 2, 3).cacheKey(), cell.cacheKey());
        }
    // Outside the strip, or no strip: nothing.
    EXPECT_TRUE(NS_Utilities::sharedStripCell(s, 2, 0, 2, 3).isNull());
    EXPECT_TRUE(NS_Utilities::sharedStripCell(s, 0, -1, 2, 3).isNull());
    EXPECT_TRUE(NS_Utilities::sharedStripCell(QPixmap(), 0, 0, 1, 1).isNull());
}

TEST(SharedPixmaps, AnotherOrAChangedStripOfTheSameSizeNeverGetsTheFirstOnesCell)
{
    qarnTestApp();
    QPixmap first = strip(10);
    const QPixmap second = strip(200);
    const QPixmap a = NS_Utilities::sharedStripCell(first, 1, 2, 2, 3);
    const QPixmap b = NS_Utilities::sharedStripCell(second, 1, 2, 2, 3);
    EXPECT_EQ(b.toImage().pixelColor(0, 0), QColor(200, 100, 160));
    EXPECT_NE(a.cacheKey(), b.cacheKey());
    // Painted on after its cell was cut: the strip's new pixels are cut.
    QPainter(&first).fillRect(first.rect(), Qt::white);
    EXPECT_EQ(NS_Utilities::sharedStripCell(first, 1, 2, 2, 3).toImage().pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(a.toImage().pixelColor(0, 0), QColor(10, 100, 160)) << "the cell already held stays as it was";
}

TEST(SharedPixmaps, APictureAWindowHoldsStaysUnusedOnesGoLongestUnusedFirst)
{
    qarnTestApp();
    TSharedPixmaps& shared = TSharedPixmaps::instance();
    shared.prune(0);
    QPixmap held(100, 100); // 40,000 bytes
    held.fill(Qt::red);
    shared.insert(QStringLiteral("test:held"), held);
    for (const char* key : {"test:old", "test:newer"}) {
        QPixmap p(100, 100);
        p.fill(Qt::blue);
        shared.insert(QString::fromLatin1(key), p);
    }
    EXPECT_FALSE(shared.find(QStringLiteral("test:old")).isNull()); // used again: now the newest
    shared.prune(50000);
    EXPECT_FALSE(shared.find(QStringLiteral("test:held")).isNull());
    EXPECT_FALSE(shared.find(QStringLiteral("test:old")).isNull());
    EXPECT_TRUE(shared.find(QStringLiteral("test:newer")).isNull()) << "the longest unused went";
    shared.prune(0);
    EXPECT_EQ(shared.find(QStringLiteral("test:held")).cacheKey(), held.cacheKey()) << "held by a window";
    EXPECT_TRUE(shared.find(QStringLiteral("test:old")).isNull());
    EXPECT_EQ(shared.unusedBytes(), 0);
}

TEST(SharedPixmaps, PreloadedImagesAreTheImagesLoadedOneByOneAndLoadingFindsThem)
{
    qarnTestApp();
    TSharedPixmaps::instance().prune(0);
    QStringList names(std::begin(kEmbedded), std::end(kEmbedded));
    names << QStringLiteral("no-such-image.png") << kEmbedded[0];
    NS_Utilities::preloadPixmaps(names, 0); // small images: on other threads all the same
    for (const QString& name : kEmbedded) {
        const QString path = NS_Utilities::embeddedImagePath(name);
        ASSERT_FALSE(path.isEmpty()) << qPrintable(name);
        const QPixmap held = TSharedPixmaps::instance().find(path);
        ASSERT_FALSE(held.isNull()) << qPrintable(name);
        QPixmap direct;
        ASSERT_TRUE(direct.load(path));
        EXPECT_EQ(held.toImage(), direct.toImage()) << qPrintable(name);
        EXPECT_EQ(held.hasAlpha(), direct.hasAlpha());
        EXPECT_EQ(NS_Utilities::loadPixmap(name).cacheKey(), held.cacheKey()) << "loading decodes no second copy";
    }
    EXPECT_TRUE(NS_Utilities::loadPixmap(QStringLiteral("no-such-image.png")).isNull());
}

TEST(SharedPixmaps, AWindowsManyImagesDecodeOnAFewThreadsOnce)
{
    qarnTestApp();
    TSharedPixmaps::instance().prune(0);
    // The toolkit's own images: as many as a large window's (over a hundred).
    const QString folder = QStringLiteral("qt-project.org/styles/commonstyle/images/");
    QStringList names;
    for (const QString& file : QDir(QLatin1Char(':') + folder).entryList({QStringLiteral("*.png")}))
        names << folder + file;
    ASSERT_GE(names.size(), 100);
    const int threads = NS_Utilities::preloadPixmaps(names, 0);
    EXPECT_GE(threads, 1);
    EXPECT_LE(threads, NS_Utilities::kDecodingThreads) << "not on a thread per core";
    QList<qint64> keys;
    for (const QString& name : names) {
        const QPixmap held = TSharedPixmaps::instance().find(NS_Utilities::embeddedImagePath(name));
        ASSERT_FALSE(held.isNull()) << qPrintable(name);
        keys << held.cacheKey();
    }
    EXPECT_EQ(NS_Utilities::preloadPixmaps(names, 0), 0) << "held images are not decoded again";
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(NS_Utilities::loadPixmap(names[i]).cacheKey(), keys[i]);
}

TEST(SharedPixmaps, AnImageLoadedAloneIsTheImageTheToolkitLoads)
{
    qarnTestApp();
    TSharedPixmaps::instance().prune(0);
    for (const QString& name : kEmbedded) {
        QPixmap direct;
        ASSERT_TRUE(direct.load(QLatin1Char(':') + name));
        const QPixmap loaded = NS_Utilities::loadPixmap(name);
        EXPECT_EQ(loaded.toImage(), direct.toImage()) << qPrintable(name);
        EXPECT_EQ(loaded.hasAlpha(), direct.hasAlpha());
    }
}

} // namespace

// Drawn pictures of the same pixels are one copy, one drawn on keeps its
// pixels when the canvas is drawn on again, a picture that differs in one
// pixel (or in size) is its own, and the pictures no caller holds go.
TEST(SharedPictures, AlikePicturesAreOneCopyAndADifferentPixelIsItsOwn)
{
    qarnTestApp();
    const auto drawn = [](const QColor& dot, int width = 12) {
        QPixmap canvas(width, 8);
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        p.fillRect(2, 2, 4, 4, QColor(30, 60, 90));
        p.setPen(dot);
        p.drawPoint(width - 1, 7);
        return canvas;
    };
    const int before = NS_Utilities::sharedPictureCount();
    QPixmap canvas = drawn(Qt::red);
    const QPixmap first = NS_Utilities::sharedPicture(canvas);
    const QImage firstPixels = first.toImage().copy();
    EXPECT_EQ(firstPixels, canvas.toImage());
    QPainter(&canvas).fillRect(0, 0, 12, 8, Qt::green);
    EXPECT_EQ(first.toImage(), firstPixels) << "the canvas drawn on again changes no shared picture";

    const QPixmap again = NS_Utilities::sharedPicture(drawn(Qt::red));
    EXPECT_EQ(again.cacheKey(), first.cacheKey());
    QPixmap otherDot = NS_Utilities::sharedPicture(drawn(QColor(255, 0, 1)));
    EXPECT_NE(otherDot.cacheKey(), first.cacheKey());
    EXPECT_EQ(otherDot.toImage().pixelColor(11, 7), QColor(255, 0, 1));
    QPixmap wider = NS_Utilities::sharedPicture(drawn(Qt::red, 13));
    EXPECT_NE(wider.cacheKey(), first.cacheKey());
    EXPECT_EQ(wider.size(), QSize(13, 8));
    EXPECT_EQ(NS_Utilities::sharedPictureCount(), before + 3);

    // Released by their callers, they go at the next sweep.
    otherDot = wider = QPixmap();
    for (int i = 0; i < 100; ++i)
        (void)NS_Utilities::sharedPicture(first);
    EXPECT_EQ(NS_Utilities::sharedPictureCount(), before + 1);
    EXPECT_EQ(NS_Utilities::sharedPicture(drawn(Qt::red)).cacheKey(), first.cacheKey());
}
