// Renders the gallery entries of this set of controls to PNG (in the build
// tree's gallery folder) and checks that each draws something.

#include <QDir>

#include "gallery_controls2.h"
#include "library_list_fixture.h"

class Controls2GalleryTest : public LibraryListTest { };

TEST_F(Controls2GalleryTest, EveryEntryRendersItsStates)
{
    TestLibrary lib;
    const QString out = QStringLiteral(QARN_GALLERY_DIR);
    QDir().mkpath(out);
    const QList<Controls2GalleryEntry> entries =
        addControls2GalleryEntries(window.get(), model.get(), QStringLiteral(QARN_ART_DIR), &lib);
    ASSERT_EQ(entries.size(), 6);
    window->resize(800, 600);
    window->show();
    QCoreApplication::processEvents();
    for (const Controls2GalleryEntry& e : entries) {
        const QImage shot = e.widget->grab().toImage();
        ASSERT_FALSE(shot.isNull()) << qPrintable(e.name);
        // More than one colour: something was drawn.
        QSet<QRgb> colours;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                colours.insert(shot.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << qPrintable(e.name);
        EXPECT_TRUE(shot.save(out + QLatin1Char('/') + e.name + QStringLiteral(".png"))) << qPrintable(e.name);
    }
}
