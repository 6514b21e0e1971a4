#pragma once
// The operating-system layer of the utilities, on Linux: plug-in factories
// and their instance counts, the bundle and its folders, the documents
// folder, the system version, opening a document with its application
// (osutil_open_document.cpp) and the keyboard modifier state. Compiled into
// libqarn3_utilities.
//
// The bundle on Linux: <bundle>/bin/<executable>, <bundle>/lib/,
// <bundle>/Resources/ (help and other files), <bundle>/Resources/Plugins/.
// The bundle root is the directory named by the environment variable
// QARN_BUNDLE_DIR when it is set to an existing directory (tests use it),
// else the parent of the running executable's directory.

#include "platform/sdk/com_base.h"

#include <QString>
#include <QUrl>
#include <Qt>

#include <functional>

namespace NS_OsUtil {

// ---- bundle ----
// The bundle root, without a trailing "/"; empty when it cannot be found.
QString bundleRoot();
// The resources folder of the bundle with that identifier. Every deliverable
// of the editor lives in the one bundle, so every identifier (and none)
// names it. Empty when the bundle root cannot be found.
QString bundleResourcesDirectory(const QString* bundleId);
// <bundle>/Resources/Plugins
QString bundlePluginsDirectory();

// ---- folders ----
// The user's documents folder as the platform reports it, only when it
// exists (it is never created); else empty.
QString documentsFolder();

// ---- system ----
// The system version in the Mac notation (0x1030 is 10.3). The checks that
// asked for it were about systems older than 10.3; every Linux system this
// editor runs on offers what they ask for, so the code is always 0x1040.
int systemVersionCode();

// ---- opening documents ----
// Told once when the opener of a document has ended: an empty text when it
// went well, else why the document could not be opened (most often: no
// program for it), as a sentence for the user.
using OpenEnded = std::function<void(const QString& failure)>;
// Hands a local file to the program that opens documents and tells ended how
// that went (at once or later, on the calling thread's event loop).
using DocumentOpener = std::function<void(const QString& localFile, const OpenEnded& ended)>;
// Opens a local file with the application the desktop associates with it.
// False at once when the URL names no existing local file; else true, and
// the opener runs: by default the desktop's opener xdg-open (absent, or
// ending in failure, is a failure told to ended). On a desktop without its
// own launcher xdg-open runs the viewer and ends with it, so ended may come
// only when the user closes the viewer.
bool openWithDefaultApplication(const QUrl& url, const OpenEnded& ended = {});
// Replaces the opener (tests catch the documents so); null restores the
// desktop's opener.
void setDocumentOpener(DocumentOpener opener);
// The keyboard modifiers held now. On the GUI thread the window system is
// asked; on other threads the state of the last input event is used.
Qt::KeyboardModifiers currentKeyboardModifiers();

// ---- plug-in factories and instance counts ----
// A factory creates an instance of the given type, or null.
using FactoryFunction = std::function<IUnknown*(const CFUUIDBytes& typeId)>;
// Registers (or replaces) the factory of that identifier. Any thread.
void registerFactory(const CFUUIDBytes& factoryId, FactoryFunction create);
void unregisterFactory(const CFUUIDBytes& factoryId);
// Asks the factory for an instance of type typeId; null when no such factory
// is registered or it made none. The caller owns one reference.
IUnknown* createInstance(const CFUUIDBytes& factoryId, const CFUUIDBytes& typeId);
// A COM object counts itself for its factory while it lives.
void addInstanceForFactory(const CFUUIDBytes& factoryId);
void removeInstanceForFactory(const CFUUIDBytes& factoryId);
long instanceCountForFactory(const CFUUIDBytes& factoryId);

} // namespace NS_OsUtil
