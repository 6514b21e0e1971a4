#pragma once
// The application object of the tests (offscreen, created once).

#include <QApplication>

inline QApplication* qarnTestApp() {
  if (!QCoreApplication::instance()) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    static int argc = 1;
    static char arg0[] = "qarn_tests";
    static char* argv[] = {arg0, nullptr};
    new QApplication(argc, argv);
  }
  return qobject_cast<QApplication*>(QCoreApplication::instance());
}
