// The document base: file types and filters, version headers, a refused load,
// a failed save, and a help document that cannot be opened.
#include "utilities/utl_docu_save_load.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <deque>

#include <sys/stat.h>

using namespace NS_Utilities;

namespace {

// Answers the dialogs from queues and records every box.
class FakeDialogs : public IUserDialogs_qarn3 {
public:
    struct Box {
        Icon icon;
        QString caption;
        QString text;
    };

    QString saveAnswer;
    QString openAnswer;
    QString chosenFilter;
    QString offeredFilter; // the type the last save chooser was opened at
    std::deque<int> buttonAnswers;
    std::deque<QMessageBox::StandardButton> standardAnswers;
    std::vector<Box> boxes;

    QString getSaveFileName(QWidget*, const QString&, const QString&, const QString&, QString* filter) override
    {
        offeredFilter = filter ? *filter : QString();
        if (filter)
            *filter = chosenFilter;
        return saveAnswer;
    }
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&, QString* filter) override
    {
        if (filter)
            *filter = chosenFilter;
        return openAnswer;
    }
    int askButtons(QWidget*, Icon icon, const QString& caption, const QString& text, const QStringList&, int,
                   int escape) override
    {
        boxes.push_back({icon, caption, text});
        if (buttonAnswers.empty())
            return escape;
        const int a = buttonAnswers.front();
        buttonAnswers.pop_front();
        return a;
    }
    QMessageBox::StandardButton askStandard(QWidget*, Icon icon, const QString& caption, const QString& text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton,
                                            QMessageBox::StandardButton escape) override
    {
        boxes.push_back({icon, caption, text});
        if (standardAnswers.empty())
            return escape;
        const auto a = standardAnswers.front();
        standardAnswers.pop_front();
        return a;
    }
    void inform(QWidget*, Icon icon, const QString& caption, const QString& text) override
    {
        boxes.push_back({icon, caption, text});
    }
};

class TestDoc : public TDocuSaveLoad_qarn3 {
public:
    TestDoc()
    {
        DSL_registerExtension(".WSE", "Editor File");
        DSL_registerExtension(".QAR", "Console File");
    }

    QByteArray body = "NEW DOCUMENT BODY";
    long saveResult = 0;
    long testResult = 0;
    int savedIndex = -1;
    int loadedIndex = -1;
    int loadCalls = 0;
    QByteArray loaded;

    QString DSL_applicationName() const override { return "Test Editor"; }
    void DSL_newDocument() override { }
    long DSL_saveDocument(QDataStream& s, int index) override
    {
        savedIndex = index;
        s.writeRawData(body.constData(), int(body.size()));
        return saveResult;
    }
    long DSL_loadDocument(QDataStream& s, int index) override
    {
        ++loadCalls;
        loadedIndex = index;
        loaded = s.device()->readAll();
        return 0;
    }
    long DSL_loadTest(QDataStream&, int) override { return testResult; }
    void DSL_beginLoad(int) override { }
    void DSL_setDocumentName(const QString& path) override
    {
        documentName = path;
        named = true;
        dirty = false;
    }
    const char* DSL_applicationKey() const override { return "test"; }
    QString DSL_documentKind() const override { return "Test File"; }

    void setNamed(const QString& path) { DSL_setDocumentName(path); }
};

class DocuSaveLoadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp(QarnTestSettings::Private);
        previous = setUserDialogs(&dialogs);
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override { setUserDialogs(previous); }

    QString path(const QString& name) const { return dir.path() + "/" + name; }
    static void writeFile(const QString& p, const QByteArray& content)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    static QByteArray readFile(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    FakeDialogs dialogs;
    IUserDialogs_qarn3* previous = nullptr;
    QTemporaryDir dir;
    TestDoc doc;
};

TEST_F(DocuSaveLoadTest, FilterStringAndExtensionRule)
{
    EXPECT_EQ(doc.DSL_prompt(), "Editor File( *.WSE);;Console File( *.QAR)");
    EXPECT_EQ(doc.DSL_defaultExt(), ".WSE");

    struct Case {
        QString name;
        QString filter;
        QString expected;
        int index;
    };
    const Case cases[] = {
        {"a.txt", "Console File( *.QAR)", "a.QAR", 1},
        {"a.txt", QString(), "a.WSE", 0},
        {"/x/show", "console file( *.qar)", "/x/show.QAR", 1}, // the filter ignores case
        {"/x.y/show", "Editor File( *.WSE)", "/x.y/show.WSE", 0}, // a dot before the slash stays
        {"/x/show.QAR", "Other( *.XYZ)", "/x/show.WSE", 0}, // no registered type: the default
        {"/x/show.backup.wse", QString(), "/x/show.backup.WSE", 0}, // only the last extension goes
    };
    for (const Case& c : cases) {
        QString name = c.name;
        EXPECT_EQ(doc.DSL_appendExt(name, c.filter), c.index) << c.name.toStdString();
        EXPECT_EQ(name, c.expected) << c.name.toStdString();
        // Applying it again changes nothing.
        EXPECT_EQ(doc.DSL_appendExt(name, c.filter), c.index);
        EXPECT_EQ(name, c.expected);
    }

    doc.DSL_replaceExtension(1, ".QRX");
    doc.DSL_replaceExtension(5, ".BAD");
    EXPECT_EQ(doc.DSL_prompt(), "Editor File( *.WSE);;Console File( *.QRX)");
}

TEST_F(DocuSaveLoadTest, VersionHeaderOfALoadedDocument)
{
    const QVariant header("Version;5.00;Name;Editor Document");
    EXPECT_TRUE(doc.DSL_checkFileFormat(5.3f, header));
    EXPECT_TRUE(doc.DSL_checkFileFormat(5.0f, header));
    EXPECT_FALSE(doc.DSL_checkFileFormat(4.9f, header));
    EXPECT_FALSE(doc.DSL_checkFileFormat(6.0f, header));
    EXPECT_FALSE(doc.DSL_checkFileFormat(5.3f, QVariant("Version;4.90;Name;Editor Document")));
    EXPECT_TRUE(doc.DSL_checkFileFormat(5.3f, QVariant("Version;;5.90;;Name;X"))); // empty fields are dropped
    EXPECT_FALSE(doc.DSL_checkFileFormat(5.3f, QVariant("Version;5.00;Name"))); // too few fields

    EXPECT_TRUE(doc.DSL_checkFileFormat(QString("Editor Document"), header));
    EXPECT_FALSE(doc.DSL_checkFileFormat(QString("editor document"), header));
    EXPECT_FALSE(doc.DSL_checkFileFormat(QString("Name"), QVariant("Version;5.00;Name")));
}

TEST_F(DocuSaveLoadTest, RefusedLoadKeepsNameAndDirtyFlag)
{
    const QString own = path("own.WSE");
    const QString other = path("other.WSE");
    writeFile(own, "OWN");
    writeFile(other, "OTHER");
    dialogs.openAnswer = other;
    doc.testResult = 7;

    // Clean and named: no question; the refusal changes nothing.
    doc.setNamed(own);
    EXPECT_EQ(doc.DSL_load(nullptr, 0), 7);
    EXPECT_EQ(doc.DSL_documentName(), own);
    EXPECT_TRUE(doc.DSL_documentNamed());
    EXPECT_FALSE(doc.DSL_documentDirty());

    // Modified, the user declines to save: the refusal restores the flag.
    doc.DSL_setDocumentDirty(true);
    dialogs.standardAnswers = {QMessageBox::No};
    EXPECT_EQ(doc.DSL_load(nullptr, 0), 7);
    EXPECT_EQ(doc.DSL_documentName(), own);
    EXPECT_TRUE(doc.DSL_documentDirty());
    EXPECT_EQ(doc.loadCalls, 0);
    EXPECT_EQ(readFile(own), "OWN");
    // Each refusal told the user once which file and why; between them the save-changes question.
    ASSERT_EQ(dialogs.boxes.size(), 3u);
    const QString refusal = "Document \"" + other + "\" not loaded: it is damaged or not a document of this kind.";
    EXPECT_EQ(dialogs.boxes[0].text, refusal);
    EXPECT_EQ(dialogs.boxes[1].text, "Save changes to " + own + "?");
    EXPECT_EQ(dialogs.boxes[1].caption, "Save Changes... - Test File");
    EXPECT_EQ(dialogs.boxes[2].text, refusal);

    // A file that cannot be opened is reported and refused likewise.
    dialogs.standardAnswers = {QMessageBox::No};
    dialogs.openAnswer = path("missing.WSE");
    EXPECT_EQ(doc.DSL_load(nullptr, 0), kResultFail);
    EXPECT_TRUE(doc.DSL_documentDirty());
    EXPECT_TRUE(dialogs.boxes.back().text.startsWith("Could not open '" + path("missing.WSE") + "' for reading: "));

    // Accepted, the file loads and becomes the document.
    doc.testResult = 0;
    dialogs.standardAnswers = {QMessageBox::No};
    dialogs.openAnswer = other;
    EXPECT_EQ(doc.DSL_load(nullptr, 0), 0);
    EXPECT_EQ(doc.loaded, "OTHER");
    EXPECT_EQ(doc.DSL_documentName(), other);
    EXPECT_FALSE(doc.DSL_documentDirty());
}

TEST_F(DocuSaveLoadTest, FailedSaveKeepsTheOldFile)
{
    const QString file = path("show.QAR");
    writeFile(file, "OLD CONTENT");

    // Named document, the body fails half-way: the old file stays whole.
    doc.setNamed(file);
    doc.saveResult = 42;
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 42);
    EXPECT_EQ(readFile(file), "OLD CONTENT");
    EXPECT_TRUE(doc.DSL_documentDirty());
    EXPECT_FALSE(doc.DSL_documentNamed());
    EXPECT_TRUE(dialogs.boxes.empty()); // the hook reports its own failure

    // Unnamed, the user agrees to overwrite and the body fails: still kept.
    dialogs.saveAnswer = path("show.txt");
    dialogs.chosenFilter = "Console File( *.QAR)";
    dialogs.buttonAnswers = {0};
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 42);
    EXPECT_EQ(doc.savedIndex, 1);
    EXPECT_EQ(readFile(file), "OLD CONTENT");
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "A file called " + file + " already exists. Do you want to overwrite it?");
    EXPECT_EQ(dialogs.boxes[0].caption, "Overwrite File? - Test File");

    // "&No" leaves the file alone and cancels silently.
    dialogs.buttonAnswers = {1};
    doc.saveResult = 0;
    EXPECT_EQ(doc.DSL_save(nullptr, 0), kResultCancelled);
    EXPECT_EQ(readFile(file), "OLD CONTENT");

    // A save that succeeds replaces it and names the document.
    dialogs.buttonAnswers = {0};
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(readFile(file), "NEW DOCUMENT BODY");
    EXPECT_TRUE(doc.DSL_documentNamed());
    EXPECT_FALSE(doc.DSL_documentDirty());
    EXPECT_EQ(doc.DSL_documentName(), file);
    EXPECT_EQ(doc.DSL_getWorkingDirectry(), dir.path() + "/");
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files) == QStringList {"show.QAR"}); // no temporary left

    // A file that cannot be written is reported, and nothing is lost.
    doc.setNamed(path("no-such-dir/show.QAR"));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), kResultFail);
    EXPECT_TRUE(
        dialogs.boxes.back().text.startsWith("Could not open '" + path("no-such-dir/show.QAR") + "' for writing: "));
}

// A file opened by a name with a file type of its own is that file, whatever
// type the chooser shows: it loads as its type, the document takes its name,
// and the next save writes it again as that type.
// A name typed in the chooser with the type it shows, and the file and the
// type index that they stand for.
struct TypedName {
    const char* typed;
    const char* filter;
    const char* file;
    int index;
};

TEST_F(DocuSaveLoadTest, OpenByNameLoadsThatFileAsItsType)
{
    const TypedName cases[] = {
        {"mix.QAR", "Editor File( *.WSE)", "mix.QAR", 1}, // beside an editor file of the same name
        {"solo.QAR", "Editor File( *.WSE)", "solo.QAR", 1}, // no editor file of that name
        {"show.WSE", "Console File( *.QAR)", "show.WSE", 0},
        {"live.qar", "Editor File( *.WSE)", "live.qar", 1}, // the type's extension in another case
        {"notes", "Console File( *.QAR)", "notes.QAR", 1}, // no extension: the chooser's type
        {"notes.txt", "Editor File( *.WSE)", "notes.WSE", 0}, // no type of ours: the chooser's type
    };
    for (const char* name : {"show.WSE", "mix.WSE", "mix.QAR", "solo.QAR", "live.qar", "notes.QAR", "notes.WSE"})
        writeFile(path(name), QByteArray("FILE ") + name);
    for (const TypedName& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList before = QDir(dir.path()).entryList(QDir::Files);
        doc.setNamed(path("show.WSE"));
        dialogs.openAnswer = path(c.typed);
        dialogs.chosenFilter = c.filter;
        ASSERT_EQ(doc.DSL_load(nullptr, 0), 0) << (dialogs.boxes.empty() ? "" : qPrintable(dialogs.boxes.back().text));
        EXPECT_EQ(doc.loaded, QByteArray("FILE ") + c.file);
        EXPECT_EQ(doc.loadedIndex, c.index);
        EXPECT_EQ(doc.DSL_documentName(), path(c.file));

        doc.body = QByteArray("SAVED ") + c.file;
        ASSERT_EQ(doc.DSL_save(nullptr, 0), 0);
        EXPECT_EQ(doc.savedIndex, c.index);
        EXPECT_EQ(readFile(path(c.file)), doc.body);
        EXPECT_EQ(doc.DSL_documentName(), path(c.file));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), before); // no other file written
        writeFile(path(c.file), QByteArray("FILE ") + c.file);
    }
    EXPECT_TRUE(dialogs.boxes.empty());
    EXPECT_EQ(readFile(path("mix.WSE")), "FILE mix.WSE");
    EXPECT_EQ(readFile(path("show.WSE")), "FILE show.WSE");
}

// Save As under a name typed with a file type of its own writes that file as
// that type, whatever type the chooser shows; the document takes its name and
// type, so the next Save writes it again and the next Save As offers its type.
TEST_F(DocuSaveLoadTest, SaveAsByNameWritesThatFileAsItsType)
{
    const TypedName cases[] = {
        {"sessB.QAR", "Editor File( *.WSE)", "sessB.QAR", 1},
        {"mix.QAR", "Editor File( *.WSE)", "mix.QAR", 1}, // beside an editor file of the same name, over its own
        {"live.qar", "Editor File( *.WSE)", "live.QAR", 1}, // any case; the registered spelling
        {"show.WSE", "Console File( *.QAR)", "show.WSE", 0},
        {"notes", "Console File( *.QAR)", "notes.QAR", 1}, // no extension: the chooser's type
        {"notes.txt", "Editor File( *.WSE)", "notes.WSE", 0}, // no type of ours: the chooser's type
    };
    writeFile(path("mix.WSE"), "EDITOR FILE");
    writeFile(path("mix.QAR"), "OLD CONSOLE FILE");
    for (const TypedName& c : cases) {
        SCOPED_TRACE(c.typed);
        const bool asked = QFileInfo::exists(path(c.file)); // the overwrite question, about that file
        dialogs.boxes.clear();
        dialogs.saveAnswer = path(c.typed);
        dialogs.chosenFilter = c.filter;
        dialogs.buttonAnswers = {0};
        doc.body = QByteArray("SAVED AS ") + c.typed;
        ASSERT_EQ(doc.DSL_saveAs(nullptr, 0), 0);
        EXPECT_EQ(doc.savedIndex, c.index);
        EXPECT_EQ(readFile(path(c.file)), doc.body);
        EXPECT_EQ(doc.DSL_documentName(), path(c.file));
        if (asked) {
            ASSERT_EQ(dialogs.boxes.size(), 1u);
            EXPECT_EQ(dialogs.boxes[0].text,
                      "A file called " + path(c.file) + " already exists. Do you want to overwrite it?");
        } else {
            EXPECT_TRUE(dialogs.boxes.empty());
        }

        // Save writes the same file as the same type; Save As offers that type.
        const QStringList files = QDir(dir.path()).entryList(QDir::Files);
        doc.body = QByteArray("SAVED ") + c.typed;
        ASSERT_EQ(doc.DSL_save(nullptr, 0), 0);
        EXPECT_EQ(doc.savedIndex, c.index);
        EXPECT_EQ(readFile(path(c.file)), doc.body);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), files);
        dialogs.saveAnswer.clear();
        EXPECT_EQ(doc.DSL_saveAs(nullptr, 0), kResultCancelled);
        EXPECT_EQ(dialogs.offeredFilter, c.index == 1 ? "Console File( *.QAR)" : "Editor File( *.WSE)");
        EXPECT_EQ(doc.DSL_documentName(), path(c.file));
    }
    EXPECT_EQ(readFile(path("mix.WSE")), "EDITOR FILE");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"live.QAR", "mix.QAR", "mix.WSE", "notes.QAR", "notes.WSE", "sessB.QAR", "show.WSE"}));
}

// The extension rule writes ".WSE"; a file spelt "show.wse" is still the one
// the user chose, loaded and saved as itself (no second file beside it).
TEST_F(DocuSaveLoadTest, ExtensionInOtherCaseMeansTheExistingFile)
{
    const QString lower = path("show.wse");
    writeFile(lower, "LOWER CASE FILE");
    dialogs.openAnswer = lower;
    dialogs.chosenFilter = "Editor File( *.WSE)";
    ASSERT_EQ(doc.DSL_load(nullptr, 0), 0);
    EXPECT_EQ(doc.loaded, "LOWER CASE FILE");
    EXPECT_EQ(doc.DSL_documentName(), lower);

    ASSERT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(readFile(lower), "NEW DOCUMENT BODY");

    // Save as under an existing lower-case name asks about that file.
    const QString console = path("mix.qar");
    writeFile(console, "OLD");
    dialogs.saveAnswer = console;
    dialogs.chosenFilter = "Console File( *.QAR)";
    dialogs.buttonAnswers = {0};
    ASSERT_EQ(doc.DSL_saveAs(nullptr, 0), 0);
    EXPECT_EQ(doc.savedIndex, 1);
    EXPECT_EQ(dialogs.boxes.back().text, "A file called " + console + " already exists. Do you want to overwrite it?");
    EXPECT_EQ(readFile(console), "NEW DOCUMENT BODY");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"mix.qar", "show.wse"}));

    // Without a file of either spelling the registered one is written.
    dialogs.saveAnswer = path("new.wse");
    dialogs.chosenFilter = "Editor File( *.WSE)";
    ASSERT_EQ(doc.DSL_saveAs(nullptr, 0), 0);
    EXPECT_EQ(doc.DSL_documentName(), path("new.WSE"));
    EXPECT_EQ(readFile(path("new.WSE")), "NEW DOCUMENT BODY");
}

TEST_F(DocuSaveLoadTest, HelpThatCannotBeOpenedReportsFailure)
{
    EXPECT_FALSE(LaunchHelpSystem(QUrl::fromLocalFile(path("missing.pdf")).toString(), nullptr));
    EXPECT_FALSE(LaunchHelpSystem(QString(), nullptr));

    ShowHelpDocumentation("QARN V3", nullptr, "NoSuchTopic.pdf", nullptr);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].icon, IUserDialogs_qarn3::Warning);
    EXPECT_EQ(dialogs.boxes[0].caption, "QARN V3");
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Failed to load \"file://"));
    EXPECT_TRUE(dialogs.boxes[0].text.endsWith("/Resources/NoSuchTopic.pdf\" help document.\n\n"
                                               "Please try re-installing the package.\n"));
}

} // namespace

// A save killed before renaming its temporary file left that file beside
// the document; the next save removes it, and only such left-overs of ours:
// the user's own files beside the document stay, whatever their names and
// age.
TEST_F(DocuSaveLoadTest, SaveRemovesItsOwnLeftOversAndNoFileOfTheUser)
{
    const QString file = path("show.WSE");
    writeFile(file, "OLD CONTENT");
    const QString stale = path("show.WSE.qarn-save-Ab3xYz9Q");
    const QStringList kept = {
        path("show.WSE.qarn-save-Cd4eFg5H"), // fresh: another save may be renaming it right now
        path("show.WSE.backup"),
        path("show.WSE.2024v1"),
        path("show.WSE.Ab3xYz"),
        path("show.WSE.old"),
        path("show.WSE.qarn-save-Ab3xYz"),
        path("show.WSE.qarn-save-Ab3xYz9Q.txt"),
        path("other.WSE.qarn-save-Ab3xYz9Q"),
    };
    const QStringList all = QStringList(kept) << stale;
    for (const QString& p : all)
        writeFile(p, "USER FILE");
    const QStringList old = QStringList(kept.mid(1)) << stale;
    for (const QString& p : old) {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }
    doc.setNamed(file);
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(readFile(file), "NEW DOCUMENT BODY");
    EXPECT_FALSE(QFileInfo::exists(stale));
    for (const QString& p : kept)
        EXPECT_EQ(readFile(p), "USER FILE") << qPrintable(p);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), kept.size() + 1); // no temporary left
}

// A save replaces the file that a link names, not the link, and the file
// keeps its permissions.
TEST_F(DocuSaveLoadTest, SaveKeepsTheLinkAndThePermissions)
{
    const QString file = path("shows/show.WSE");
    ASSERT_TRUE(QDir(dir.path()).mkdir("shows"));
    writeFile(file, "OLD CONTENT");
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(file, mode));
    ASSERT_TRUE(QFile::link(file, path("show.WSE")));
    doc.setNamed(path("show.WSE"));
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_TRUE(QFileInfo(path("show.WSE")).isSymLink());
    EXPECT_EQ(readFile(file), "NEW DOCUMENT BODY");
    EXPECT_EQ(QFileInfo(file).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), mode);
}

// A new document is created for its owner alone; one saved over keeps its
// mode, however open it is.
TEST_F(DocuSaveLoadTest, ANewDocumentIsItsOwnersAlone)
{
    const auto owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto everyone = owner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto userBits = ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    const QString fresh = path("new.WSE");
    doc.setNamed(fresh);
    const mode_t umaskWas = ::umask(022); // the usual mask, which lets others read new files
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    ::umask(umaskWas);
    EXPECT_EQ(QFileInfo(fresh).permissions() & userBits, owner);

    const QString old = path("old.WSE");
    writeFile(old, "OLD CONTENT");
    ASSERT_TRUE(QFile::setPermissions(old, everyone));
    doc.setNamed(old);
    EXPECT_EQ(doc.DSL_save(nullptr, 0), 0);
    EXPECT_EQ(readFile(old), "NEW DOCUMENT BODY");
    EXPECT_EQ(QFileInfo(old).permissions() & userBits, everyone);
}
