#pragma once
// Takes the documents the editor hands to the desktop (the user guide that
// Help opens) instead of starting the desktop's opener and its viewer: no
// test or benchmark starts a program outside itself (a viewer would lie over
// the windows under test and outlive the run). While it lives, each document
// is kept in files and its opener ends as ending says: an empty text is
// opened, a text is the failure told, none is a viewer still up.

#include "platform/osutil/osutil.h"

#include <QString>
#include <QStringList>

#include <optional>

struct DocumentCatcher {
    QStringList files;
    std::optional<QString> ending = QString();

    DocumentCatcher()
    {
        NS_OsUtil::setDocumentOpener([this](const QString& file, const NS_OsUtil::OpenEnded& ended) {
            files << file;
            if (ending && ended)
                ended(*ending);
        });
    }
    ~DocumentCatcher() { NS_OsUtil::setDocumentOpener(nullptr); }
    DocumentCatcher(const DocumentCatcher&) = delete;
    DocumentCatcher& operator=(const DocumentCatcher&) = delete;
};
