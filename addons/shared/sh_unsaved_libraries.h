#pragma once
// The close check of the windows that host library lists (the scene and the
// library windows). The model keeps, per library, whether its library file
// has unsaved changes. While the system closes the windows itself (the
// model ignores intermediate changes: the user interface goes down, a new
// session, a rebuilt model) a window with unsaved library files says so and
// lets the user keep it; a window the user closes by hand never asks.

#include <QStringList>

#include <span>

class IMemAPI;
class QWidget;

namespace NSLibraryCommon {

// A library number and the name the warning gives it.
struct TLibraryName {
    int library;
    const char* name;
};

// The names of the libraries whose file has unsaved changes, in the order
// given; empty unless the model ignores intermediate changes.
QStringList unsavedLibraries(IMemAPI* model, std::span<const TLibraryName> libraries);

// With unsaved libraries: the warning "QARN V3" with the text (where "%1"
// stands for the names joined by "/") and the buttons Close and Keep
// Window. True when the window may close.
bool confirmCloseWithUnsaved(QWidget* parent, IMemAPI* model, std::span<const TLibraryName> libraries,
                             const QString& text);

} // namespace NSLibraryCommon
