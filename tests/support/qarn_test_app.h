#pragma once
// The application object of every test, benchmark and fuzz program: one
// QApplication, created on first use, offscreen unless QT_QPA_PLATFORM says
// otherwise (as the test main, qarn_test_main.cpp, already arranges).
//
// QarnTestSettings::Private keeps settings and standard folders in a temporary
// folder for the rest of the run; ask for it before anything reads them.

#include "utilities/utl_console_fonts.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>

enum class QarnTestSettings { Shared, Private };

// Offscreen unless the environment already chose a platform.
inline void qarnTestEnvironment()
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
}

inline QApplication* qarnTestApp(QarnTestSettings settings = QarnTestSettings::Shared)
{
    if (settings == QarnTestSettings::Private) {
        static QTemporaryDir* home = nullptr;
        if (!home) {
            home = new QTemporaryDir;
            qputenv("XDG_CONFIG_HOME", (home->path() + "/config").toLocal8Bit());
            QStandardPaths::setTestModeEnabled(true);
        }
    }
    if (!QCoreApplication::instance()) {
        qarnTestEnvironment();
        static int argc = 1;
        static char arg0[] = "qarn_tests";
        static char* argv[] = {arg0, nullptr};
        new QApplication(argc, argv);
        NS_Utilities::installConsoleFonts();
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// Runs the event loop for ms milliseconds without sleeping between turns (a
// timer is served within about 5 ms of its time; QTest::qWait sleeps up to
// 10 ms between turns, too coarse for the tests of the 50 ms repaint limit).
inline void pumpEventsFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}
