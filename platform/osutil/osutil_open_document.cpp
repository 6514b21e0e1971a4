// Opening a document with the application the desktop associates with it.
//
// The desktop's opener is xdg-open. It is run as our child so that its exit
// status tells whether any program could open the document: a launcher that
// is merely started (as QDesktopServices does) reports success even when
// xdg-open then finds nothing. Its standard streams go to /dev/null: on a
// desktop without its own launcher xdg-open runs the viewer in its place,
// and the viewer must not lose its output when the editor quits first. A
// process still running at quit (such a viewer) is left running.

#include "platform/osutil/osutil.h"

#include <QFileInfo>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>

namespace NS_OsUtil {

namespace {

// The desktop's opener, and its exit codes (xdg-utils).
constexpr char kDesktopOpener[] = "xdg-open";
constexpr int kOpenerFileMissing = 2;
constexpr int kOpenerFoundNoProgram = 3;
constexpr int kOpenerProgramFailed = 4;

QString openerFailure(int exitCode, QProcess::ExitStatus status)
{
    if (status != QProcess::NormalExit)
        return QStringLiteral("The desktop's opener %1 stopped unexpectedly.").arg(QLatin1String(kDesktopOpener));
    switch (exitCode) {
    case 0:
        return QString();
    case kOpenerFileMissing:
        return QStringLiteral("The desktop's opener %1 did not find the file.").arg(QLatin1String(kDesktopOpener));
    case kOpenerFoundNoProgram:
        return QStringLiteral("The desktop's opener %1 found no program for this kind of file.")
            .arg(QLatin1String(kDesktopOpener));
    case kOpenerProgramFailed:
        return QStringLiteral("The program that the desktop's opener %1 chose for the file failed.")
            .arg(QLatin1String(kDesktopOpener));
    default:
        return QStringLiteral("The desktop's opener %1 ended with code %2.")
            .arg(QLatin1String(kDesktopOpener))
            .arg(exitCode);
    }
}

void openWithDesktopOpener(const QString& localFile, const OpenEnded& ended)
{
    const auto tell = [ended](const QString& failure) {
        if (ended)
            ended(failure);
    };
    const QString opener = QStandardPaths::findExecutable(QLatin1String(kDesktopOpener));
    if (opener.isEmpty()) {
        tell(QStringLiteral("The desktop's opener %1 (package xdg-utils) is not installed.")
                 .arg(QLatin1String(kDesktopOpener)));
        return;
    }
    // Deleted when it ends; never owned by an object that could end it.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({localFile});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process, [process, tell](int exitCode, QProcess::ExitStatus status) {
        process->deleteLater();
        tell(openerFailure(exitCode, status));
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, tell](QProcess::ProcessError error) {
        // Other errors are followed by finished.
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        tell(QStringLiteral("The desktop's opener %1 could not be started.").arg(QLatin1String(kDesktopOpener)));
    });
    process->start();
}

struct OpenerSlot {
    QMutex mutex;
    DocumentOpener opener;
};

OpenerSlot& openerSlot()
{
    static OpenerSlot slot;
    return slot;
}

} // namespace

bool openWithDefaultApplication(const QUrl& url, const OpenEnded& ended)
{
    if (!url.isValid() || !url.isLocalFile())
        return false;
    const QFileInfo file(url.toLocalFile());
    if (!file.exists())
        return false;
    DocumentOpener opener;
    {
        OpenerSlot& slot = openerSlot();
        QMutexLocker lock(&slot.mutex);
        opener = slot.opener;
    }
    if (opener)
        opener(file.absoluteFilePath(), ended);
    else
        openWithDesktopOpener(file.absoluteFilePath(), ended);
    return true;
}

void setDocumentOpener(DocumentOpener opener)
{
    OpenerSlot& slot = openerSlot();
    QMutexLocker lock(&slot.mutex);
    slot.opener = std::move(opener);
}

} // namespace NS_OsUtil
