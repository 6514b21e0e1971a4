#include "utilities/utl_docu_save_load.h"

#include "platform/osutil/osutil.h"
#include "platform/sdk/save_file.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace NS_Utilities {

namespace {

// The dialogs open over the parent only when it is a modal window.
QWidget* dialogParent(QWidget* parent)
{
    if (!parent)
        return nullptr;
    parent->activateWindow();
    if (parent->isWindow() && parent->isModal() && parent->isVisible())
        return parent;
    return nullptr;
}

QString fileErrorText(const QFileDevice& file)
{
    return QCoreApplication::translate("QFile", file.errorString().toUtf8().constData());
}

void prepareStream(QDataStream& stream)
{
    stream.setVersion(QDataStream::Qt_3_3);
    stream.setByteOrder(QDataStream::BigEndian);
}

// The extension rule writes the registered spelling of the extension
// (".WSE"). Names differing in case only were one file on the file system the
// editor came from; here they are two. When the rule changed only the case of
// a name whose file exists, and no file has the new spelling, the existing
// file is meant: "show.wse" is loaded, and saved again, as itself.
QString existingSpelling(const QString& given, const QString& ruled)
{
    if (given == ruled || given.compare(ruled, Qt::CaseInsensitive) != 0)
        return ruled;
    if (QFileInfo::exists(ruled) || !QFileInfo::exists(given))
        return ruled;
    return given;
}

} // namespace

TDocuSaveLoad_qarn3::TDocuSaveLoad_qarn3() = default;
TDocuSaveLoad_qarn3::~TDocuSaveLoad_qarn3() = default;

QWidget* TDocuSaveLoad_qarn3::defaultParent(QWidget* parent)
{
    if (parent)
        return parent;
    return dynamic_cast<QWidget*>(this);
}

QString TDocuSaveLoad_qarn3::messageCaption(QWidget* parent, const QString& fallback) const
{
    const QString base = parent ? parent->window()->windowTitle() : fallback;
    const QString kind = DSL_documentKind();
    if (base.isEmpty())
        return kind;
    if (kind.isEmpty())
        return base;
    return base + QStringLiteral(" - %1").arg(kind);
}

void TDocuSaveLoad_qarn3::critical(QWidget* parent, const QString& text)
{
    userDialogs()->inform(parent, IUserDialogs_qarn3::Critical, messageCaption(parent, DSL_applicationName()), text);
}

// ---- flags and hooks ----

void TDocuSaveLoad_qarn3::DSL_setDocumentDirty(bool d) { dirty = d; }

bool TDocuSaveLoad_qarn3::DSL_documentDirty() const { return dirty; }

bool TDocuSaveLoad_qarn3::DSL_documentNamed() const { return named; }

long TDocuSaveLoad_qarn3::DSL_loadTest(QDataStream&, int) { return 0; }

QString TDocuSaveLoad_qarn3::DSL_loadRefusal(long) const
{
    return QStringLiteral("it is damaged or not a document of this kind");
}

QString TDocuSaveLoad_qarn3::DSL_documentKind() const { return QString(); }

// ---- file types ----

void TDocuSaveLoad_qarn3::DSL_registerExtension(const QString& ext, const QString& description)
{
    extensions.append(ext);
    descriptions.append(description);
}

QString TDocuSaveLoad_qarn3::DSL_defaultExt() { return extensions.isEmpty() ? QString() : extensions.first(); }

int TDocuSaveLoad_qarn3::DSL_appendExt(QString& name, const QString& filter)
{
    const qsizetype slash = name.lastIndexOf('/');
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0 && dot > slash)
        name.truncate(dot);
    if (!filter.isNull()) {
        for (int i = 0; i < extensions.size(); ++i) {
            if (filter.contains(extensions[i], Qt::CaseInsensitive)) {
                name += extensions[i];
                return i;
            }
        }
    }
    name += DSL_defaultExt();
    return 0;
}

void TDocuSaveLoad_qarn3::DSL_replaceExtension(int index, const QString& ext)
{
    if (index >= 0 && index < extensions.size())
        extensions[index] = ext;
}

QString TDocuSaveLoad_qarn3::filterEntry(int index) const
{
    return descriptions.value(index) + QStringLiteral("( *") + extensions.value(index) + QStringLiteral(")");
}

int TDocuSaveLoad_qarn3::registeredTypeOf(const QString& name) const
{
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty())
        return -1;
    for (int i = 0; i < extensions.size(); ++i)
        if (extensions[i].compare(QLatin1Char('.') + suffix, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TDocuSaveLoad_qarn3::DSL_prompt() const
{
    QStringList entries;
    for (int i = 0; i < extensions.size(); ++i)
        entries.append(filterEntry(i));
    return entries.join(QStringLiteral(";;"));
}

QString TDocuSaveLoad_qarn3::DSL_documentName() const
{
    if (documentName.isEmpty())
        documentName = QStringLiteral("Untitled %1").arg(untitledCounter++);
    return documentName;
}

// ---- working directory ----

void TDocuSaveLoad_qarn3::DSL_setWorkingDirectry(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || info.isRelative()) {
        workingDirectory = QString();
        return;
    }
    QString dir = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QFileInfo(dir).isDir()) {
        workingDirectory = QString();
        return;
    }
    DSL_pathLastCharacterSlash(dir);
    workingDirectory = dir;
}

QString TDocuSaveLoad_qarn3::DSL_getWorkingDirectry()
{
    if (workingDirectory.isEmpty() || QFileInfo(workingDirectory).isRelative() ||
        !QFileInfo(workingDirectory).isDir()) {
        workingDirectory = DSL_defaultWorkingDirectory();
        DSL_pathLastCharacterSlash(workingDirectory);
    }
    return workingDirectory;
}

QString TDocuSaveLoad_qarn3::DSL_defaultWorkingDirectory()
{
    const QString documents = NS_OsUtil::documentsFolder();
    return documents.isEmpty() ? QDir::homePath() : documents;
}

void TDocuSaveLoad_qarn3::DSL_pathLastCharacterSlash(QString& path)
{
    if (!path.endsWith('/'))
        path += '/';
}

int TDocuSaveLoad_qarn3::DSL_getFilenameByteSize(const QString& name)
{
    return name.isEmpty() ? 0 : int(name.toLocal8Bit().size());
}

// ---- version headers ----

namespace {

QStringList headerFields(const QVariant& header) { return header.toString().split(';', Qt::SkipEmptyParts); }

} // namespace

bool TDocuSaveLoad_qarn3::DSL_checkFileFormat(const QString& name, const QVariant& header) const
{
    const QStringList fields = headerFields(header);
    return fields.size() >= 4 && fields[3] == name;
}

bool TDocuSaveLoad_qarn3::DSL_checkFileFormat(const float& version, const QVariant& header) const
{
    const QStringList fields = headerFields(header);
    if (fields.size() < 4)
        return false;
    return std::floor(version) == std::floor(fields[1].toFloat());
}

// ---- the dialogue ----

long TDocuSaveLoad_qarn3::DSL_save(QWidget* parent, int)
{
    parent = defaultParent(parent);
    QString path = DSL_documentName();
    QString filter = selectedFilter;

    if (!named) {
        const QString start = DSL_getWorkingDirectry() + QFileInfo(path).fileName();
        path = userDialogs()->getSaveFileName(dialogParent(parent), QStringLiteral("Choose a filename to save under"),
                                              start, DSL_prompt(), &filter);
        if (path.isEmpty())
            return kResultCancelled;
        // As in Open, a name typed with one of our types' extensions is that
        // file and type, whatever type the chooser was left at ("sessB.QAR"
        // with "Editor File" shown is a console file); other names get the
        // chooser's type by the extension rule.
        const int typedType = registeredTypeOf(path);
        if (typedType >= 0)
            filter = filterEntry(typedType);
        const QString typed = path;
        DSL_appendExt(path, filter);
        path = existingSpelling(typed, path);
        const QFileInfo existing(path);
        if (existing.exists()) {
            const int answer = userDialogs()->askButtons(
                parent, IUserDialogs_qarn3::Question, messageCaption(parent, QStringLiteral("Overwrite File?")),
                QStringLiteral("A file called %1 already exists. Do you want to overwrite it?").arg(path),
                {QStringLiteral("&Yes"), QStringLiteral("&No")}, 0, 1);
            if (answer != 0)
                return kResultCancelled;
            // The old file is not deleted first: the new one replaces it once
            // it is complete. It must be replaceable, though.
            if (existing.isDir() || !QFileInfo(existing.absolutePath()).isWritable()) {
                critical(parent, QStringLiteral("Document \"%1\" not saved.").arg(path));
                return kResultFail;
            }
        }
    }

    const QString chosen = path;
    const int index = DSL_appendExt(path, filter);
    path = existingSpelling(chosen, path);
    TSaveFile_qarn3 file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        critical(parent, QStringLiteral("Could not open '%1' for writing: %2").arg(path, fileErrorText(file)));
        return kResultFail;
    }
    long result;
    bool streamFailed = false;
    {
        QDataStream stream(&file);
        prepareStream(stream);
        result = DSL_saveDocument(stream, index);
        streamFailed = stream.status() != QDataStream::Ok;
    }
    if (result != 0) {
        // The hook reports its own failure; the old file stays as it was.
        file.cancelWriting();
        DSL_setDocumentDirty(true);
        named = false;
        return result;
    }
    // A write error of the body, or replacing the old file failing, loses
    // nothing: the old file stays as it was.
    if (streamFailed || !file.commit()) {
        file.cancelWriting();
        critical(parent, QStringLiteral("Document \"%1\" not saved.").arg(path));
        DSL_setDocumentDirty(true);
        named = false;
        return kResultFail;
    }
    DSL_setDocumentName(path);
    selectedFilter = filter;
    DSL_setWorkingDirectry(path);
    return 0;
}

long TDocuSaveLoad_qarn3::DSL_saveAs(QWidget* parent, int kind)
{
    const bool wasNamed = named;
    named = false;
    const long result = DSL_save(parent, kind);
    if (result < 0 || int32_t(result) < 0)
        named = wasNamed;
    return result;
}

long TDocuSaveLoad_qarn3::DSL_discardCurrentDocument(QWidget* parent, int)
{
    cancelPopupWidgets();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activePopupWidget())
        return kResultCancelled;
    parent = defaultParent(parent);
    if (!DSL_documentDirty())
        return 0;
    const QMessageBox::StandardButton answer = userDialogs()->askStandard(
        parent, IUserDialogs_qarn3::Question, messageCaption(parent, QStringLiteral("Save Changes...")),
        QStringLiteral("Save changes to ") + DSL_documentName() + QStringLiteral("?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        return DSL_save(parent, 0);
    case QMessageBox::No:
        named = false;
        DSL_setDocumentDirty(false);
        return 0;
    case QMessageBox::Cancel:
        return kResultCancelled;
    default:
        return 0;
    }
}

long TDocuSaveLoad_qarn3::DSL_okToLoad(QWidget* parent, int, QFile& file)
{
    if (file.open(QIODevice::ReadOnly))
        return 0;
    critical(parent, QStringLiteral("Could not open '%1' for reading: %2").arg(file.fileName(), fileErrorText(file)));
    return kResultFail;
}

long TDocuSaveLoad_qarn3::DSL_load(QWidget* parent, int kind)
{
    parent = defaultParent(parent);
    const bool wasDirty = DSL_documentDirty();
    const long discarded = DSL_discardCurrentDocument(parent, kind);
    if (discarded != 0)
        return discarded;

    QString filter;
    QString path = userDialogs()->getOpenFileName(dialogParent(parent), QStringLiteral("Choose a document to load"),
                                                  DSL_getWorkingDirectry(), DSL_prompt(), &filter);
    if (path.isEmpty()) {
        DSL_setDocumentDirty(wasDirty && !DSL_documentNamed());
        return kResultCancelled;
    }
    // A name that carries one of our types' extensions names the file to
    // load and its type, whatever type the chooser was left at ("mix.QAR"
    // with "Editor File" shown is the console file); the document then takes
    // that file's name and type, so the next save writes it again. Other
    // names get the chooser's type by the extension rule.
    int index = registeredTypeOf(path);
    if (index >= 0) {
        filter = filterEntry(index);
    } else {
        const QString answer = path;
        index = DSL_appendExt(path, filter);
        path = existingSpelling(answer, path);
    }
    QFile file(path);
    const long opened = DSL_okToLoad(parent, kind, file);
    if (opened < 0 || int32_t(opened) < 0) {
        DSL_setDocumentDirty(wasDirty);
        return opened;
    }
    long tested;
    {
        QDataStream stream(&file);
        prepareStream(stream);
        tested = DSL_loadTest(stream, index);
    }
    file.seek(0);
    auto refused = [&](long code) {
        critical(parent, QStringLiteral("Document \"%1\" not loaded: %2.").arg(path, DSL_loadRefusal(code)));
    };
    if (tested != 0) {
        // Refused before anything changed: the document held stays as it was.
        refused(tested);
        DSL_setDocumentDirty(wasDirty);
        return tested;
    }
    DSL_beginLoad(index);
    if (QCoreApplication::instance() && QAbstractEventDispatcher::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    long loaded;
    {
        QDataStream stream(&file);
        prepareStream(stream);
        loaded = DSL_loadDocument(stream, index);
    }
    file.close();
    if (loaded != 0) {
        refused(loaded);
        named = false;
        DSL_setDocumentDirty(true);
        return loaded;
    }
    DSL_setDocumentName(path);
    selectedFilter = filter;
    DSL_setWorkingDirectry(path);
    return 0;
}

} // namespace NS_Utilities
