#pragma once
// QSaveFile writes a document as an unnamed file and gives it a name of its
// own beside the document ("show.WSE.Ab3xYz") just before it renames it over
// the document. A save that is killed between the two leaves that file
// behind; the next save of the document removes such files of ours.

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <unistd.h>

// A save's own temporary file is renamed within moments; one this old is a
// left-over, not the file of a save that another editor runs right now.
inline constexpr int kStaleSaveFileSeconds = 60;

// Removes the left-over temporary files of saves of path: regular files of
// our user named after the document and six letters or digits, older than
// kStaleSaveFileSeconds. Returns how many were removed.
inline int RemoveStaleSaveFiles(const QString& path)
{
    const QFileInfo document(path);
    QDir dir = document.absoluteDir();
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(document.fileName())));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kStaleSaveFileSeconds);
    int removed = 0;
    const QFileInfoList entries = dir.entryInfoList({document.fileName() + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : entries) {
        if (!pattern.match(f.fileName()).hasMatch() || f.ownerId() != ::getuid() || f.lastModified() > before)
            continue;
        if (dir.remove(f.fileName()))
            ++removed;
    }
    return removed;
}
