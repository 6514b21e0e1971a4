#pragma once
// Small helpers that the user-interface server's sources share.

#include "utilities/utl_helpers.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

// The workspace frame of an editor window; null for a window without one.
inline QMdiSubWindow* subWindowOf(QWidget* w) { return w ? qobject_cast<QMdiSubWindow*>(w->parentWidget()) : nullptr; }

// Runs the events that are pending (not the user's input) on the GUI thread.
inline void processPendingEvents()
{
    if (QCoreApplication::instance() && NS_Utilities::mainThreadRunning())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
