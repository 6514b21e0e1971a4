// qarn-artgen: draws the editor's images from the manifest.
//
//   qarn-artgen --manifest FILE --out DIR [--stamp FILE]
//       draws every image of the manifest into DIR (a file is rewritten only
//       when its pixels change) and touches the stamp file when done.
//   qarn-artgen --manifest FILE --sheet OUT.png [--deliverable NAME] [--match TEXT]
//       (the pages are written as OUT-01.png, OUT-02.png, ...)
//       renders a contact sheet of all images, of one deliverable's images or
//       of the images whose name contains TEXT (e.g. "qarn_slch_").
//   qarn-artgen --manifest FILE --list
//       prints the deliverables and how many images each embeds.
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QImage>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

#include "resources/art/generator/art_manifest.h"
#include "resources/art/generator/art_mng.h"
#include "resources/art/generator/art_painter.h"

using qarn::art::ArtEntry;
using qarn::art::ArtManifest;

namespace {

int fail(const QString& message)
{
    std::fprintf(stderr, "qarn-artgen: %s\n", qPrintable(message));
    return 1;
}

QByteArray encodePng(const QImage& img)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, "PNG");
    return bytes;
}

// Writes bytes unless the file already holds exactly them.
bool writeIfChanged(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return true;
    existing.close();
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // Everything is painted into QImages with our own pixel font: no display,
    // no platform plug-in and no system font is needed.
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the qarn editor's images from the image manifest."));
    parser.addHelpOption();
    const QCommandLineOption manifestOpt(QStringLiteral("manifest"), QStringLiteral("The image manifest."),
                                         QStringLiteral("file"));
    const QCommandLineOption outOpt(QStringLiteral("out"), QStringLiteral("Folder for the images."),
                                    QStringLiteral("dir"));
    const QCommandLineOption stampOpt(
        QStringLiteral("stamp"), QStringLiteral("File touched when all images are written."), QStringLiteral("file"));
    const QCommandLineOption sheetOpt(
        QStringLiteral("sheet"),
        QStringLiteral("Write a contact sheet as pages <name>-01.png, <name>-02.png, ... of this name."),
        QStringLiteral("file"));
    const QCommandLineOption delivOpt(QStringLiteral("deliverable"),
                                      QStringLiteral("Only the images of this deliverable."), QStringLiteral("name"));
    const QCommandLineOption matchOpt(
        QStringLiteral("match"), QStringLiteral("Only images whose name contains this text."), QStringLiteral("text"));
    const QCommandLineOption listOpt(QStringLiteral("list"),
                                     QStringLiteral("List the deliverables and their image counts."));
    parser.addOptions({manifestOpt, outOpt, stampOpt, sheetOpt, delivOpt, matchOpt, listOpt});
    parser.process(app);

    if (!parser.isSet(manifestOpt))
        return fail(QStringLiteral("--manifest is required"));
    ArtManifest manifest;
    QString error;
    if (!manifest.load(parser.value(manifestOpt), &error))
        return fail(error);

    if (parser.isSet(listOpt)) {
        QTextStream out(stdout);
        for (const QString& d : manifest.deliverables())
            out << d << '\t' << manifest.entriesOf(d).size() << '\n';
        return 0;
    }

    if (parser.isSet(sheetOpt)) {
        QVector<const ArtEntry*> chosen;
        const QString deliverable = parser.value(delivOpt);
        const QString match = parser.value(matchOpt);
        for (const ArtEntry& e : manifest.entries()) {
            if (!deliverable.isEmpty() && !e.deliverables.contains(deliverable))
                continue;
            if (!match.isEmpty() && !e.name.contains(match))
                continue;
            chosen.push_back(&e);
        }
        if (chosen.isEmpty())
            return fail(QStringLiteral("no image matches"));
        QString title = deliverable.isEmpty() ? QStringLiteral("QARN EDITOR ARTWORK") : deliverable;
        if (!match.isEmpty())
            title += QStringLiteral("  ") + match;
        title += QStringLiteral("  (%1 IMAGES)").arg(chosen.size());
        // Pages OUT-01.png, OUT-02.png, ... beside the name given; pages
        // left from a longer sheet of an earlier run are removed.
        const QVector<QImage> pages = qarn::art::renderContactSheets(chosen, title);
        const QFileInfo sheet(parser.value(sheetOpt));
        const QString stem = sheet.path() + QLatin1Char('/') + sheet.completeBaseName();
        auto pagePath = [&](int n) { return QStringLiteral("%1-%2.png").arg(stem).arg(n, 2, 10, QLatin1Char('0')); };
        for (int n = 0; n < pages.size(); ++n)
            if (!writeIfChanged(pagePath(n + 1), encodePng(pages[n]), &error))
                return fail(error);
        for (int n = int(pages.size()) + 1; QFile::exists(pagePath(n)); ++n)
            QFile::remove(pagePath(n));
        std::printf("%s ... %s: %d images on %d pages\n", qPrintable(pagePath(1)),
                    qPrintable(pagePath(int(pages.size()))), int(chosen.size()), int(pages.size()));
        return 0;
    }

    if (!parser.isSet(outOpt))
        return fail(QStringLiteral("--out or --sheet is required"));
    const QString outDir = parser.value(outOpt);
    if (!QDir().mkpath(outDir))
        return fail(QStringLiteral("cannot create %1").arg(outDir));
    for (const ArtEntry& e : manifest.entries()) {
        const QImage img = qarn::art::renderEntry(e);
        if (img.size() != e.imageSize())
            return fail(QStringLiteral("%1 drawn at the wrong size").arg(e.name));
        // A movie (".mng") holds the frames one after the other.
        constexpr int kMovieFrameMs = 80;
        const bool movie = e.name.endsWith(QLatin1String(".mng"));
        const QByteArray bytes = movie ? qarn::art::encodeMng(img, e.frames, kMovieFrameMs) : encodePng(img);
        if (!writeIfChanged(QDir(outDir).filePath(e.name), bytes, &error))
            return fail(error);
    }
    if (parser.isSet(stampOpt)) {
        QFile stamp(parser.value(stampOpt));
        if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return fail(QStringLiteral("cannot write %1").arg(stamp.fileName()));
        stamp.write(QByteArray::number(qint64(manifest.entries().size())) + " images\n");
    }
    return 0;
}
