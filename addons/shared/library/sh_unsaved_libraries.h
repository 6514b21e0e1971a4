#pragma once
// The close check of the windows that host library lists (the scene and the
// library windows). The model keeps, per library, whether its library file
// has unsaved changes. While the system closes the windows itself (the
// model ignores intermediate changes: the user interface goes down, a new
// session, a rebuilt model) a window with unsaved library files says so and
// asks whether to save them; it closes either way, since what closes it does
// not stop for it. A window the user closes by hand never asks.

#include <QStringList>

#include <span>

class IMemAPI;
class QWidget;

namespace NSTabCommon {
class CTabDialog;
}

namespace NSLibraryCommon {

// A library, the name the warning gives it and the tab page whose hosted
// library list editor keeps its file.
struct TLibraryName {
    int library;
    const char* name;
    int page;
};

// The names of the libraries whose file has unsaved changes, in the order
// given; empty unless the model ignores intermediate changes.
QStringList unsavedLibraries(IMemAPI* model, std::span<const TLibraryName> libraries);

// With unsaved libraries: the warning "QARN V3" with the text (where "%1"
// stands for the names joined by "/") and the buttons Save and Don't Save.
// Save has the library list editor of each library's page save its file
// (the file dialog asks for a name where the file has none); a library that
// was not saved is asked about again (after a few rounds that saved
// nothing, the user is told which stay unsaved). Don't Save drops the
// unsaved state. Always true: the window closes.
bool confirmCloseWithUnsaved(NSTabCommon::CTabDialog& dialog, std::span<const TLibraryName> libraries,
                             const QString& text);

} // namespace NSLibraryCommon
