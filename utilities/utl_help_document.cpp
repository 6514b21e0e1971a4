// Help documents: the bundle's guides, opened with the desktop's viewer.

#include "platform/osutil/osutil.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

#include <QGuiApplication>
#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace NS_Utilities {

namespace {

// The document exists, but the desktop could not open it (failure says why:
// most often no program for it): the user can still open it by its path, or
// install what opens it.
void tellNotOpened(QWidget* parent, const QString& caption, const QString& file, const QString& failure)
{
    userDialogs()->inform(
        parent, IUserDialogs_qarn3::Warning, caption,
        QStringLiteral("The help document \"%1\" could not be opened.\n\n%2\n\n"
                       "Open that file with a PDF viewer, or install a PDF viewer and the desktop's opener "
                       "(on Debian, the packages xpdf and xdg-utils).\n")
            .arg(file, failure));
}

// False when the URL cannot be made or names no file; the caller tells the
// user. A failure to open an existing file is told here, with caption.
bool openHelp(const QString& url, QWidget* parent, const QString& caption)
{
    const QUrl u(url);
    if (url.isEmpty() || !u.isValid())
        return false;
    const QPointer<QWidget> over(parent);
    const QString file = u.toLocalFile();
    return NS_OsUtil::openWithDefaultApplication(u, [over, caption, file](const QString& failure) {
        if (!failure.isEmpty())
            tellNotOpened(over.data(), caption, file, failure);
    });
}

} // namespace

bool LaunchHelpSystem(const QString& url, QWidget* parent)
{
    return openHelp(url, parent, QGuiApplication::applicationDisplayName());
}

void ShowHelpDocumentation(const QString& caption, QWidget* parent, const QString& fileName, QString* bundleId)
{
    const QString dir = NS_OsUtil::systemVersionCode() >= 0x1030 ? moduleLocation(bundleId) : moduleLocation(nullptr);
    const QString urlText = dir.isEmpty() ? fileName : QUrl::fromLocalFile(dir + '/' + fileName).toString();
    if (openHelp(urlText, parent, caption))
        return;
    userDialogs()->inform(parent, IUserDialogs_qarn3::Warning, caption,
                          QStringLiteral("Failed to load \"") + urlText +
                              QStringLiteral("\" help document.\n\nPlease try re-installing the package.\n"));
}

} // namespace NS_Utilities
