// The widget gallery: every control of the widget library in its states,
// bound to console parameters of the real model and drawn from the editor's
// images, written as PNGs (one folder per group of controls) into the folder
// given on the command line. Fails when a control does not bind, an image is
// missing, a shot draws nothing or a file cannot be written.

#include <QApplication>
#include <QDir>
#include <cstdio>

#include "utilities/utl_console_fonts.h"
#include "widgets/tests/gallery/gallery.h"

namespace {
// One entry function per group of controls; a group joins with one line.
const struct {
    const char* folder;
    void (*add)(Gallery&);
} kGroups[] = {
    {"controls", addControlsGalleryEntries},
    {"controls2", addControls2GalleryEntries},
    {"hotspot", addHotspotGalleryEntries},
    {"displays", addDisplayGalleryEntries},
};
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    NS_Utilities::installConsoleFonts();
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "widget_gallery: cannot create %s\n", qPrintable(out));
        return 1;
    }
    int failures = 0;
    {
        Gallery g {QDir(out), QStringLiteral(QARN_ART_DIR)};
        if (g.failures() == 0) {
            for (const auto& group : kGroups) {
                g.beginGroup(QString::fromLatin1(group.folder));
                group.add(g);
            }
        }
        for (const QString& file : g.written())
            std::printf("widget_gallery: %s\n", qPrintable(file));
        failures = g.failures();
    }
    QCoreApplication::processEvents();
    if (failures == 0)
        std::printf("widget_gallery: PNGs written to %s\n", qPrintable(QDir(out).absolutePath()));
    return failures == 0 ? 0 : 1;
}
