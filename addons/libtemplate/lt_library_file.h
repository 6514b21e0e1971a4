#pragma once
// CLibTemplateFile: the library file behind the file list of a scene memory
// or library list window. The file's entries live in the model's file
// buffer of the library (the file side of the entry property objects); this
// document fills the file list with a row per user entry, keeps the file's
// path and modified state (also in the model, so that a window opened again
// finds them), shows the file name in a label and reads and writes the file
// (lt_library_file_format.h) through the document base's dialogs.

#include <QString>

#include "platform/sdk/prefs_query.h"
#include "utilities/utl_docu_save_load.h"

class CLabelDisplay_qarn3;
class CListWidge_qarn3;
class IMemAPI;
class IMemAPIxtnd;

class CLibTemplateFile : public NS_Utilities::TDocuSaveLoad_qarn3 {
public:
    CLibTemplateFile();

    // ---- the document ----
    QString DSL_applicationName() const override;
    void DSL_newDocument() override { }
    // The base's check, then a dry run of the reader: a file that would not
    // load is refused before anything is emptied.
    long DSL_okToLoad(QWidget* parent, int kind, QFile& file) override;
    void DSL_setDocumentDirty(bool dirty) override;
    bool DSL_documentNamed() const override { return named; }
    long DSL_saveDocument(QDataStream& stream, int kind) override;
    long DSL_loadDocument(QDataStream& stream, int kind) override;
    // Empties every entry of the file list.
    void DSL_beginLoad(int kind) override;
    void DSL_setDocumentName(const QString& path) override;
    const char* DSL_applicationKey() const override { return "QARN V3 Editor"; }
    QString DSL_documentKind() const override;

    // ---- what the windows call ----
    void setMemoryApi(IMemAPI* model) { m_model = model; }
    // The list never enables its own Recall button.
    void setFileList(CListWidge_qarn3* list);
    void setFileLabel(CLabelDisplay_qarn3* label);
    // Fills the file list with the library's user entries and takes over the
    // path the model remembers for the library.
    void setLibrary(int library);
    int library() const { return m_library; }
    CListWidge_qarn3* fileList() const { return m_list; }
    void openLibraryFile();
    void saveLibraryFile() { save(false); }
    void saveLibraryFileAs() { save(true); }
    // True when the window may go on (clear: also empties the list).
    bool closeLibraryFile(bool clear);
    void fileListClear();
    void fileListUndo();
    void fileListProtect();
    void fileListStore();
    void fileListRecall();
    // Whether a row of the file list holds data.
    bool hasFileData() const;
    QString path() const { return m_path; }
    void updateFileLabel();

    // Reads a file on the stream's device: 0, -9 for a newer container, else
    // E_FAIL; only with apply are the rows given the entries.
    long loadFileStream(QDataStream& stream, bool apply);

    // The messages of a refused file.
    static const char kVersionErrorText[];
    static const char kWrongKindText[];
    static const char kNoDataText[];
    // The preference holding the working directory of the file dialogs.
    static constexpr int kPrefWorkingDirectory = kPrefDocumentDirectory;

private:
    IMemAPIxtnd* extended() const;
    void takeWorkingDirectory();
    void keepWorkingDirectory();
    void save(bool as);
    void afterListCommand();

    CListWidge_qarn3* m_list = nullptr;
    IMemAPI* m_model = nullptr;
    CLabelDisplay_qarn3* m_label = nullptr;
    int m_library = 0;
    QString m_path;
};
