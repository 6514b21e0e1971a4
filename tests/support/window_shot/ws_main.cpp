// window_shot: writes a PNG of any window kind of any add-on of the bundle.
//
//   window_shot [--online] [--channel N] <add-on .so or name> <kind> <out.png>
//   window_shot --list [<add-on>]
//
// The add-on is a file, or the name of one in the bundle's Resources/Plugins.
// Without --online the window runs against the offline model; with it, the
// model is joined to the console simulator. The window is offscreen unless
// QT_QPA_PLATFORM says otherwise. Unresolved named addresses and controls
// still waiting for their class are listed on stderr (exit status 3), and so
// is a picture of a window that painted nothing (exit status 4).

#include "tests/support/qarn_test_app.h"
#include "tests/support/window_shot/ws_window_shot.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

QString findAddOn(const QString& nameOrFile)
{
    if (QFileInfo::exists(nameOrFile))
        return nameOrFile;
    const QString bundle = QStringLiteral(QARN_BUNDLE_DIR);
    for (const QString& f : CWindowShot::bundleAddOns(bundle))
        if (QFileInfo(f).completeBaseName() == nameOrFile)
            return f;
    return QString();
}

} // namespace

int main(int argc, char** argv)
{
    qarnTestEnvironment();
    QApplication app(argc, argv);
    NS_Utilities::installConsoleFonts();
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("online"), QStringLiteral("Join the model to the console simulator.")});
    parser.addOption({QStringLiteral("channel"), QStringLiteral("Show this channel index."), QStringLiteral("N")});
    parser.addOption({QStringLiteral("list"), QStringLiteral("List the add-ons, or the kinds of one.")});
    parser.addPositionalArgument(QStringLiteral("add-on"), QStringLiteral("File or name of the add-on."));
    parser.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("Window kind, 1..n."));
    parser.addPositionalArgument(QStringLiteral("png"), QStringLiteral("The picture to write."));
    parser.process(app);
    const QStringList args = parser.positionalArguments();

    if (parser.isSet(QStringLiteral("list")) && args.isEmpty()) {
        for (const QString& f : CWindowShot::bundleAddOns(QStringLiteral(QARN_BUNDLE_DIR)))
            std::printf("%s\n", qPrintable(QFileInfo(f).completeBaseName()));
        return 0;
    }
    if (args.isEmpty() || (!parser.isSet(QStringLiteral("list")) && args.size() < 3))
        parser.showHelp(2);
    const QString file = findAddOn(args[0]);
    if (file.isEmpty()) {
        std::fprintf(stderr, "window_shot: no add-on %s\n", qPrintable(args[0]));
        return 2;
    }
    CWindowShot shot(parser.isSet(QStringLiteral("online")));
    if (!shot.load(file)) {
        std::fprintf(stderr, "window_shot: %s\n", qPrintable(shot.error()));
        return 1;
    }
    if (parser.isSet(QStringLiteral("list"))) {
        for (unsigned k = 1; k <= shot.kindCount(); ++k)
            std::printf("%u\t%s\n", k, qPrintable(shot.kindTitle(k)));
        return 0;
    }
    bool ok = false;
    const unsigned kind = args[1].toUInt(&ok);
    if (!ok || kind < 1 || kind > shot.kindCount()) {
        std::fprintf(stderr, "window_shot: the add-on has kinds 1 to %u\n", shot.kindCount());
        return 2;
    }
    QStringList unresolved;
    QWidget* window = shot.open(kind, &unresolved);
    if (!window) {
        std::fprintf(stderr, "window_shot: kind %u opens no window\n", kind);
        return 1;
    }
    if (parser.isSet(QStringLiteral("channel")))
        shot.showChannel(window, parser.value(QStringLiteral("channel")).toInt());
    for (const QString& u : unresolved)
        std::fprintf(stderr, "unresolved: %s\n", qPrintable(u));
    for (const QString& p : CWindowShot::placeholders(window))
        std::fprintf(stderr, "placeholder: %s\n", qPrintable(p));
    if (!CWindowShot::shoot(window, args[2])) {
        std::fprintf(stderr, "window_shot: could not write %s\n", qPrintable(args[2]));
        return 1;
    }
    const QStringList faults = CWindowShot::pictureFaults(window);
    for (const QString& f : faults)
        std::fprintf(stderr, "picture of a window that painted nothing: %s\n", qPrintable(f));
    if (!faults.isEmpty())
        return 4;
    return unresolved.isEmpty() ? 0 : 3;
}
