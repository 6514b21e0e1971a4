#pragma once
// The application object of the utilities tests, with settings and standard
// folders kept in a temporary directory.
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

inline QApplication* ensureTestApp()
{
    static QTemporaryDir* home = nullptr;
    if (!home) {
        home = new QTemporaryDir;
        qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char arg0[] = "utilities_tests";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
    }
    return qApp;
}
