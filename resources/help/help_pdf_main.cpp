// qarn-helpgen: writes the editor's user guide as the PDF that Help > Help
// opens, from its Markdown source, at build time.
//
//   qarn-helpgen SOURCE.md OUTPUT.pdf
//
// The page is A4 with 20 mm margins; the text is set in the application's
// default font at 10 points, headings and tables as Markdown makes them.
// The file is written whole or not at all.

#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

#include <cstdio>

namespace {
constexpr int kResolutionDpi = 300;
constexpr qreal kMarginMm = 20;
constexpr int kPointSize = 10;
} // namespace

int main(int argc, char** argv)
{
    // No display is needed to set type.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("Usage: qarn-helpgen SOURCE.md OUTPUT.pdf\n", stderr);
        return 2;
    }
    QFile source(QString::fromLocal8Bit(argv[1]));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "qarn-helpgen: %s: %s\n", argv[1], qPrintable(source.errorString()));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());
    if (markdown.trimmed().isEmpty()) {
        std::fprintf(stderr, "qarn-helpgen: %s is empty\n", argv[1]);
        return 1;
    }

    QSaveFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "qarn-helpgen: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setTitle(QStringLiteral("qarn editor: user guide"));
        pdf.setCreator(QStringLiteral("qarn-helpgen"));
        pdf.setResolution(kResolutionDpi);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
        QTextDocument doc;
        QFont font = doc.defaultFont();
        font.setPointSize(kPointSize);
        doc.setDefaultFont(font);
        doc.setMarkdown(markdown);
        doc.print(&pdf);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "qarn-helpgen: %s: %s\n", argv[2], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
