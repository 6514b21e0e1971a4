#pragma once
// NS_Utilities::TDocuSaveLoad_qarn3: the base of everything the user saves to
// and loads from a file through file dialogs. It owns the dialogue around a
// document (modified flag, Untitled N names, file types and the dialog
// filter, working directory, save-changes and overwrite questions, error
// boxes); a subclass writes and reads the document body.
//
// Dialogs and boxes go through NS_Utilities::userDialogs()
// (utilities/utl_user_dialogs.h), so tests can answer them.
//
// Saving writes through TSaveFile_qarn3 (platform/sdk/save_file.h): the old
// file is replaced only once the whole new document has been written, so a
// failed save keeps it, and a save removes only its own left-overs.
// Open takes a name with one of the registered extensions as that file and
// type, whatever type the chooser shows, and so does a name typed in Save As;
// other names get the chooser's type.
// The extension rule writes the registered spelling (".WSE"); when that only
// changed the case of an existing file's name ("show.wse") and no file has
// the new spelling, the existing file is loaded and saved as itself.
// The QDataStream handed to the hooks is big-endian with version Qt_3_3 (the
// stream format of the editor's files); a hook may set another version.
//
// Result codes: 0 success; kResultCancelled: cancelled by the user (no
// message); kResultFail: failure (a message has been shown); other values are a hook's
// own result passed through.

#include "platform/sdk/result_codes.h"

#include <QDataStream>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>

class QWidget;

namespace NS_Utilities {

class TDocuSaveLoad_qarn3 {
public:
    TDocuSaveLoad_qarn3();
    virtual ~TDocuSaveLoad_qarn3();

    virtual QString DSL_applicationName() const = 0;
    virtual void DSL_newDocument() = 0;
    virtual long DSL_save(QWidget* parent, int kind);
    virtual long DSL_okToLoad(QWidget* parent, int kind, QFile& file);
    virtual long DSL_load(QWidget* parent, int kind);
    virtual long DSL_saveAs(QWidget* parent, int kind);
    virtual void DSL_setDocumentDirty(bool dirty);
    virtual bool DSL_documentDirty() const;
    virtual bool DSL_documentNamed() const;
    virtual long DSL_saveDocument(QDataStream& stream, int index) = 0;
    virtual long DSL_loadDocument(QDataStream& stream, int index) = 0;
    // Accepts every file; a subclass may inspect it and return non-zero to
    // refuse it.
    virtual long DSL_loadTest(QDataStream& stream, int index);
    // Why a load was refused with code (the test's or the load's), in words
    // that follow "... not loaded: "; the load tells the user once.
    virtual QString DSL_loadRefusal(long code) const;
    virtual void DSL_beginLoad(int index) = 0;
    // Records path as the document name, sets named and clears dirty.
    virtual void DSL_setDocumentName(const QString& path) = 0;
    virtual const char* DSL_applicationKey() const = 0;
    // Null; a subclass names its kind of document ("UserKey File").
    virtual QString DSL_documentKind() const;

    // ---- file types ----
    // The first registration is the default type (index 0). ext with its dot.
    void DSL_registerExtension(const QString& ext, const QString& description);
    QString DSL_defaultExt();
    // Replaces the extension of name by the first registered one that filter
    // contains (ignoring case), else by the default; returns its index.
    int DSL_appendExt(QString& name, const QString& filter);
    void DSL_replaceExtension(int index, const QString& ext);
    // "Editor File( *.WSE);;Console File( *.QAR)"
    QString DSL_prompt() const;

    // The document's path, or its Untitled N name (fixed at the first call).
    QString DSL_documentName() const;
    // Asks whether to save a modified document.
    long DSL_discardCurrentDocument(QWidget* parent, int kind);

    // ---- working directory (the names are spelled this way) ----
    void DSL_setWorkingDirectry(const QString& path);
    QString DSL_getWorkingDirectry();
    // The user's documents folder, else the home directory.
    static QString DSL_defaultWorkingDirectory();
    static void DSL_pathLastCharacterSlash(QString& path);
    static int DSL_getFilenameByteSize(const QString& name);

    // ---- version headers "Version;5.00;Name;..." ----
    bool DSL_checkFileFormat(const QString& name, const QVariant& header) const;
    bool DSL_checkFileFormat(const float& version, const QVariant& header) const;

protected:
    // Set under the model's lock and read by the host under its own: atomic.
    std::atomic<bool> dirty {false};
    bool named = false;
    mutable QString documentName;
    QString selectedFilter;
    QStringList extensions;
    QStringList descriptions;
    mutable int untitledCounter = 1;
    QString workingDirectory;

private:
    // The filter text of type index ("Console File( *.QAR)").
    QString filterEntry(int index) const;
    // The type whose extension name ends with (ignoring case), else -1.
    int registeredTypeOf(const QString& name) const;
    QWidget* defaultParent(QWidget* parent);
    QString messageCaption(QWidget* parent, const QString& fallback) const;
    void critical(QWidget* parent, const QString& text);
};

} // namespace NS_Utilities
