#pragma once
// TSaveFile_qarn3: writes a document or a session so that a failed or killed
// save keeps the old file. The bytes go to a temporary file of the editor's
// own beside the document, named "<document>.qarn-save-" and eight letters or
// digits ("show.WSE.qarn-save-Ab3xYz9Q"), which is synced and renamed over
// the document on commit(). A save that is killed before the rename leaves
// that file behind; the next save of the document removes such left-overs,
// and nothing else: a file the user named "show.WSE.backup" or
// "show.WSE.2024v1" is the user's, however old.
//
// The API is QSaveFile's: open(WriteOnly), write, commit() or
// cancelWriting(); the destructor cancels a save that was not committed.
// A symbolic link is followed, so that the file it names is replaced; a
// document that exists keeps its permissions. A new document is its owner's
// alone: the documents hold the console's administrator code (and a user
// key's passwords), scrambled only in the console's way.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

// A save's own temporary file is renamed within moments; one this old is a
// left-over, not the file of a save that another editor runs right now.
inline constexpr int kStaleSaveFileSeconds = 60;

// The document's name in its temporary files is cut to this length, so that
// a long name still leaves room in the folder's name limit.
inline constexpr int kSaveFileNameRoom = 160;
inline constexpr int kSaveFileTagLength = 8;

// The mode a save's temporary file is created with (0600); it becomes the
// document's mode when there was no document before.
inline constexpr QFileDevice::Permissions kNewDocumentPermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// What the names of the temporary files of saves of documentName start with.
inline QString SaveFilePrefix(const QString& documentName)
{
    return documentName.left(kSaveFileNameRoom) + QStringLiteral(".qarn-save-");
}

// Removes the left-over temporary files of saves of path: regular files of
// our user named as SaveFilePrefix() gives and kSaveFileTagLength letters or
// digits, older than kStaleSaveFileSeconds. Returns how many were removed.
inline int RemoveStaleSaveFiles(const QString& path)
{
    const QFileInfo document(path);
    QDir dir = document.absoluteDir();
    const QString prefix = SaveFilePrefix(document.fileName());
    const QRegularExpression pattern(
        QStringLiteral("^%1[A-Za-z0-9]{%2}$").arg(QRegularExpression::escape(prefix)).arg(kSaveFileTagLength));
    const QDateTime before = QDateTime::currentDateTime().addSecs(-kStaleSaveFileSeconds);
    int removed = 0;
    const QFileInfoList entries =
        dir.entryInfoList({prefix + QStringLiteral("*")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QFileInfo& f : entries) {
        if (!pattern.match(f.fileName()).hasMatch() || f.ownerId() != ::getuid() || f.lastModified() > before)
            continue;
        if (dir.remove(f.fileName()))
            ++removed;
    }
    return removed;
}

class TSaveFile_qarn3 : public QFile {
public:
    explicit TSaveFile_qarn3(const QString& target) : m_target(target) { }
    ~TSaveFile_qarn3() override { cancelWriting(); }

    // The document this save replaces (a symbolic link's target).
    QString targetName() const { return m_target; }

    // Removes the left-overs of earlier saves of the document and creates
    // this save's temporary file. Only writing is offered.
    bool open(OpenMode mode) override
    {
        if (isOpen() || (mode & ReadOnly) || !(mode & WriteOnly)) {
            setErrorString(QStringLiteral("A document is saved write-only, once."));
            return false;
        }
        const QFileInfo named(m_target);
        if (named.isSymLink()) // the file at the end of the links (a dangling link: the file it names)
            m_target = named.exists() ? named.canonicalFilePath() : named.symLinkTarget();
        const QFileInfo target(m_target);
        if (target.isDir()) {
            setErrorString(QStringLiteral("%1 is a folder.").arg(m_target));
            return false;
        }
        RemoveStaleSaveFiles(m_target);
        const QString prefix = target.absoluteDir().filePath(SaveFilePrefix(target.fileName()));
        static const char kTagLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        for (int attempt = 0; attempt < 16; ++attempt) {
            QString name = prefix;
            for (int i = 0; i < kSaveFileTagLength; ++i)
                name += QLatin1Char(kTagLetters[QRandomGenerator::global()->bounded(int(sizeof kTagLetters - 1))]);
            setFileName(name);
            if (QFile::open(WriteOnly | NewOnly | (mode & (Text | Unbuffered)), kNewDocumentPermissions)) {
                if (target.exists())
                    setPermissions(target.permissions());
                m_writing = true;
                return true;
            }
            if (!QFileInfo::exists(name))
                return false; // not a clash of names: the folder refuses the file
        }
        return false;
    }

    // Writes out what is buffered, syncs the file and renames it over the
    // document. On failure the document stays as it was and errorString()
    // says why.
    bool commit()
    {
        if (!m_writing) {
            setErrorString(QStringLiteral("The document is not being saved."));
            return false;
        }
        bool ok = flush() && error() == NoError && ::fsync(handle()) == 0;
        QString reason = ok ? QString() : errorString();
        if (!ok && reason.isEmpty())
            reason = QString::fromLocal8Bit(std::strerror(errno));
        const QString temporary = fileName();
        QFile::close();
        if (ok && ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(m_target).constData()) != 0) {
            reason = QString::fromLocal8Bit(std::strerror(errno));
            ok = false;
        }
        m_writing = false;
        if (!ok) {
            QFile::remove(temporary);
            setErrorString(reason);
        }
        return ok;
    }

    // Drops this save: the temporary file is removed, the document kept.
    void cancelWriting()
    {
        if (!m_writing)
            return;
        m_writing = false;
        const QString temporary = fileName();
        const QString reason = errorString();
        QFile::close();
        QFile::remove(temporary);
        setErrorString(reason);
    }

    // A save ends with commit() or cancelWriting(), never with close().
    void close() override { cancelWriting(); }

private:
    QString m_target;
    bool m_writing = false;
};
