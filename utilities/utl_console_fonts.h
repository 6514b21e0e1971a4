#pragma once
// The console's fonts. The forms ask for "Vandral Dot Font 1", "Vandral Dot
// Font 3" and "Vandral Big Font", which no Linux system carries, and Arial,
// which few do; each is given one installed font (from Debian's
// fonts-liberation package, which the install script installs) chosen to fit
// the fixed layouts at their point sizes, so that the editor, the window
// shots and the widget gallery show the same glyphs whatever the platform
// plugin's own fallback would be.
//
// Header only: the test programs that make their application object without
// linking the utilities use it too.

#include <QFont>
#include <QFontDatabase>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <iterator>

namespace NS_Utilities {

struct TConsoleFont {
    const char* family; // the name the forms use
    const char* installed; // the font shown for it
    const char* fallback; // shown when the installed font is missing
};

// A narrow sans keeps the values and the two-digit strip numbers whole in
// the 54-pixel strips.
inline constexpr TConsoleFont kConsoleFonts[] = {
    {"Vandral Dot Font 1", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
    {"Vandral Dot Font 3", "Liberation Sans Narrow", "DejaVu Sans Condensed"},
    {"Vandral Big Font", "Liberation Sans", "DejaVu Sans"},
    // The setup dialogs' forms ask for Arial: its metric twin keeps their
    // labels whole, whatever font the system's own aliases would give.
    {"Arial", "Liberation Sans", "DejaVu Sans Condensed"},
};

// Adds the substitutions once per process (call on the GUI thread, after the
// application object exists). Returns the families of the table whose font
// is not installed (empty when all are).
inline QStringList installConsoleFonts()
{
    static QMutex lock;
    static bool done = false;
    static QStringList missing;
    QMutexLocker guard(&lock);
    if (done)
        return missing;
    done = true;
    const QStringList families = QFontDatabase::families();
    for (const TConsoleFont& f : kConsoleFonts) {
        const QString installed = QString::fromLatin1(f.installed);
        const bool have = families.contains(installed, Qt::CaseInsensitive);
        if (!have)
            missing << QString::fromLatin1(f.family);
        QFont::removeSubstitutions(QString::fromLatin1(f.family));
        QFont::insertSubstitutions(QString::fromLatin1(f.family),
                                   have ? QStringList {installed, QString::fromLatin1(f.fallback)}
                                        : QStringList {QString::fromLatin1(f.fallback)});
    }
    if (!missing.isEmpty())
        qWarning("qarn: the console fonts are not installed (package fonts-liberation); %s use a wider font and "
                 "some texts may be cut",
                 qPrintable(missing.join(QStringLiteral(", "))));
    return missing;
}

} // namespace NS_Utilities
