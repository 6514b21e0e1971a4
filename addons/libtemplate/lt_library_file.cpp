/*
 * Keeps one console library's entries in step between a list widget and a file on disk, on top of
 * the load and save machinery of TDocuSaveLoad_qarn3. The rows of the list are the document
 * itself: saving collects records from them, and loading writes blocks back into them. A list has
 * to be attached before the library number is set, because the rows are built at that point. File
 * path and dirty flag are also stored in the model per library number, so that a newly made object
 * can pick them up again. Commands on the list end by marking the document dirty.
 */
#include "addons/libtemplate/lt_library_file.h"

#include <QFile>

#include "addons/libtemplate/lt_library_file_format.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_label_display.h"

const char CLibTemplateFile::kVersionErrorText[] = "Version error.";
const char CLibTemplateFile::kWrongKindText[] = "Different Kinds of Data!";
const char CLibTemplateFile::kNoDataText[] = "There is currently no data to save";

namespace {

// Null for a row of another class as well as for a missing row, so callers test the result before
// using it.
CBaseListItem* libraryRow(CListWidge_qarn3* list, int i) { return dynamic_cast<CBaseListItem*>(list->row(i)); }

void showCritical(QWidget* parent, const QString& caption, const char* text)
{
    NS_Utilities::userDialogs()->inform(parent, NS_Utilities::IUserDialogs_qarn3::Critical, caption,
                                        QString::fromLatin1(text));
}

} // namespace

CLibTemplateFile::CLibTemplateFile() { DSL_registerExtension(QStringLiteral(".QAR"), QStringLiteral("Console File.")); }

QString CLibTemplateFile::DSL_applicationName() const { return QStringLiteral("Scene Memory"); }

QString CLibTemplateFile::DSL_documentKind() const
{
    using namespace NSLibraryList;
    switch (m_library) {
    case kSceneLibrary:
        return QStringLiteral("Scene Library");
    case kInputChannelLibrary:
        return QStringLiteral("Input Channel Library");
    case kOutputChannelLibrary:
        return QStringLiteral("Output Channel Library");
    case kInputEQLibrary:
        return QStringLiteral("Input EQ Library");
    case kOutputEQLibrary:
        return QStringLiteral("Output EQ Library");
    case kDynamicsLibrary:
        return QStringLiteral("Dynamics Library");
    case kGEQLibrary:
        return QStringLiteral("GEQ Library");
    case kEffectLibrary:
        return QStringLiteral("Effect Library");
    default:
        return QStringLiteral("??? Library");
    }
}

// Null without a model, so callers test the result and skip the model's settings when there is
// none.
IMemAPIxtnd* CLibTemplateFile::extended() const { return m_model ? m_model->MAPI_xtnd(nullptr) : nullptr; }

// Rehearses the load before a row is touched: the whole file is parsed with apply false, and that
// result decides whether the load may go on.
long CLibTemplateFile::DSL_okToLoad(QWidget* parent, int kind, QFile& file)
{
    const long opened = TDocuSaveLoad_qarn3::DSL_okToLoad(parent, kind, file);
    // The second test catches 32-bit error codes held in a 64-bit long: 0x80000001 is there the
    // positive 2147483649, but as int32_t it is negative.
    if (opened < 0 || int32_t(opened) < 0)
        return kResultFail;
    QDataStream stream(&file);
    const long dry = loadFileStream(stream, false);
    // The dry run has read to the end of the file; without the rewind the real load would find no
    // bytes.
    file.seek(0);
    return dry;
}

// The flag goes to the model too, under the library number, where setLibrary() reads it back.
void CLibTemplateFile::DSL_setDocumentDirty(bool on)
{
    if (IMemAPIxtnd* x = extended())
        x->MAPI_setIntSetting(m_library, on ? 1 : 0);
    TDocuSaveLoad_qarn3::DSL_setDocumentDirty(on);
}

long CLibTemplateFile::DSL_saveDocument(QDataStream& stream, int)
{
    if (!m_list)
        return 0;
    QList<NSLibraryFile::TEntryRecord> records;
    for (int i = 0; i < m_list->rowCount(); ++i) {
        CBaseListItem* row = libraryRow(m_list, i);
        // Hidden rows leave no record in the file.
        if (!row || row->isHidden())
            continue;
        QByteArray data;
        // A row with data is saved with its entry number. A row without data still gets an empty
        // record, unless it is a spacer, which is left out.
        if (row->readLibBuffer(data))
            records.append({row->entryNumber(), data});
        else if (!row->isSpacer())
            records.append({row->entryNumber(), QByteArray()});
    }
    const QByteArray image = NSLibraryFile::writeLibraryFile(m_library, records);
    // Raw bytes without the length prefix that operator<< would add, since loadFileStream() hands
    // the bytes from the device to the parser as they are.
    if (!image.isEmpty())
        stream.writeRawData(image.constData(), int(image.size()));
    return 0;
}

// Shared by the dry run and the real load; they differ only in apply, which is passed on to the
// parser. Reading starts at the device's current position.
long CLibTemplateFile::loadFileStream(QDataStream& stream, bool apply)
{
    QIODevice* device = stream.device();
    if (!device)
        return kResultFail;
    const QByteArray image = device->readAll();
    return NSLibraryFile::readLibraryFile(image, m_library, extended(), apply,
                                          [this](int index, const QByteArray& block) {
                                              if (!m_list)
                                                  return;
                                              for (int i = 0; i < m_list->rowCount(); ++i) {
                                                  CBaseListItem* row = libraryRow(m_list, i);
                                                  // Blocks find their row by entry number, not by
                                                  // position, as the first user entry need not be
                                                  // number 0. A block whose number has no row is
                                                  // dropped.
                                                  if (row && !row->isSpacer() && row->entryNumber() == index) {
                                                      row->writeLibBuffer(block);
                                                      m_list->repaintRow(row);
                                                      return;
                                                  }
                                              }
                                          });
}

long CLibTemplateFile::DSL_loadDocument(QDataStream& stream, int) { return loadFileStream(stream, true); }

// Empties the rows but keeps them in the list, so that the blocks of a load have rows to land in.
// The remembered path is erased as well, which closeLibraryFile() relies on.
void CLibTemplateFile::DSL_beginLoad(int)
{
    if (m_list)
        for (int i = 0; i < m_list->rowCount(); ++i)
            if (CBaseListItem* row = libraryRow(m_list, i)) {
                row->writeLibBuffer(QByteArray());
                m_list->repaintRow(row);
            }
    DSL_setDocumentDirty(false);
    if (IMemAPIxtnd* x = extended())
        x->MAPI_setTextSetting(m_library, QString());
}

// Taking a name also means the content matches the file, so the dirty flag is cleared and the path
// is remembered in the model.
void CLibTemplateFile::DSL_setDocumentName(const QString& path)
{
    m_path = path;
    documentName = path;
    named = true;
    DSL_setDocumentDirty(false);
    updateFileLabel();
    if (IMemAPIxtnd* x = extended())
        x->MAPI_setTextSetting(m_library, path);
}

void CLibTemplateFile::setFileList(CListWidge_qarn3* list)
{
    m_list = list;
    if (m_list)
        m_list->recallAllowed = false;
}

void CLibTemplateFile::setFileLabel(CLabelDisplay_qarn3* label)
{
    m_label = label;
    updateFileLabel();
}

void CLibTemplateFile::updateFileLabel()
{
    if (!m_label)
        return;
    if (m_path.isEmpty()) {
        m_label->setText(QStringLiteral("NO FILE"));
        return;
    }
    // Shows the part after the last slash: for "/data/eq/hall.QAR" the slash is at 8 and mid(9)
    // gives "hall.QAR". A path without a slash is shown whole.
    const int slash = int(m_path.lastIndexOf(QLatin1Char('/')));
    m_label->setText(slash < 0 ? m_path : m_path.mid(slash + 1));
}

// Builds one row per user entry and then restores path and dirty flag from the model. It adds
// rows, so closeLibraryFile() removes the old ones before calling it again.
void CLibTemplateFile::setLibrary(int library)
{
    m_library = library;
    if (m_list) {
        m_list->setContentType(library);
        int presets = 0, last = 0, first = 0;
        {
            // A temporary row, never inserted, that is asked for the entry limits of this library
            // and is gone before the real rows are made.
            CLibTemplateFileListItem probe(0, m_list, m_model, false);
            probe.setLibrary(library);
            presets = probe.lastPresetEntry(0);
            last = probe.lastEntry(0);
            first = probe.firstEntry(0);
        }
        // The user entries: the presets are never in a file.
        const int firstUser = presets == 0 ? first + 1 : first + presets;
        const bool drag = !m_list->bDoCentreSel();
        for (int n = last; n >= firstUser; --n) {
            auto* row = new CLibTemplateFileListItem(n, m_list, m_model, drag);
            row->setFileSide(true);
            row->setLibrary(library);
            row->setupEntry(n);
            row->setLibraryFile(this);
            m_list->insertItem(row);
        }
    }
    if (IMemAPIxtnd* x = extended()) {
        const QString remembered = x->MAPI_textSetting(library, nullptr);
        if (!remembered.isEmpty()) {
            named = true;
            m_path = remembered;
            documentName = remembered;
            updateFileLabel();
        }
        // The base version is called directly because the value has just come from the model and
        // need not be written back.
        TDocuSaveLoad_qarn3::DSL_setDocumentDirty(x->MAPI_intSetting(library, nullptr) != 0);
    }
}

void CLibTemplateFile::takeWorkingDirectory()
{
    if (IPrefsQuery* prefs = m_model ? m_model->MAPI_prefs() : nullptr) {
        const QString dir = prefs->GetPref(kPrefWorkingDirectory).toString();
        if (!dir.isEmpty())
            DSL_setWorkingDirectry(dir);
    }
}

void CLibTemplateFile::keepWorkingDirectory()
{
    if (IPrefsQuery* prefs = m_model ? m_model->MAPI_prefs() : nullptr)
        prefs->SetPref(kPrefWorkingDirectory, DSL_getWorkingDirectry());
}

void CLibTemplateFile::openLibraryFile()
{
    takeWorkingDirectory();
    const long r = DSL_load(m_list, 0);
    // A cancelled load stays silent. Of the other nonzero results only kVersionError has its own
    // text; the rest share kWrongKindText.
    if (r != 0 && !NS_Utilities::aborted(r))
        showCritical(m_list, QStringLiteral("Error"),
                     r == NSLibraryFile::kVersionError ? kVersionErrorText : kWrongKindText);
    if (r >= 0 && m_list) {
        // Undo steps taken before the load belong to the entries that it replaced.
        m_list->goClearAllUndo(true);
        m_list->slotSelectionChanged();
    }
    keepWorkingDirectory();
}

// Without a valid entry no file dialog is reached and the working directory preference is left
// alone.
void CLibTemplateFile::save(bool as)
{
    if (!hasFileData()) {
        showCritical(m_list, QStringLiteral("Message"), kNoDataText);
        return;
    }
    takeWorkingDirectory();
    const long r = as ? DSL_saveAs(m_list, 0) : DSL_save(m_list, 0);
    if (r >= 0)
        updateFileLabel();
    keepWorkingDirectory();
}

// False means that the user backed out and the caller must not go on closing. With clear false it
// only answers that question and leaves list and name as they are.
bool CLibTemplateFile::closeLibraryFile(bool clear)
{
    if (!hasFileData())
        return true;
    if (m_model && m_model->MAPI_ignoreIntermediateChanges() &&
        NS_Utilities::aborted(DSL_discardCurrentDocument(m_list, 0)))
        return false;
    if (!clear)
        return true;
    // Must come before setLibrary() below: it erases the path held in the model, which
    // setLibrary() would otherwise take up again as the current file.
    DSL_beginLoad(0);
    m_path.clear();
    documentName = QString();
    updateFileLabel();
    if (m_list) {
        // The file's entries are emptied and the list gets its empty rows
        // again (one per slot): a closed file list still takes new entries.
        m_list->ClearAll();
        m_list->removeAllRows();
        setLibrary(m_library);
    }
    named = false;
    if (m_list) {
        m_list->goClearAllUndo(true);
        m_list->slotSelectionChanged();
    }
    return true;
}

// One valid entry is enough. Both save() and closeLibraryFile() use this to decide whether there
// is anything to write or to ask about.
bool CLibTemplateFile::hasFileData() const
{
    if (!m_list)
        return false;
    for (int i = 0; i < m_list->rowCount(); ++i)
        if (CListWidgeItem_qarn3* row = m_list->row(i); row && row->isEntryValid())
            return true;
    return false;
}

// Sets the flag without checking whether the command changed an entry.
void CLibTemplateFile::afterListCommand() { DSL_setDocumentDirty(true); }

// This and the following list commands take no arguments and return nothing, which is the member
// pointer type that the window's fileCommand() accepts.
void CLibTemplateFile::fileListClear()
{
    if (m_list)
        m_list->Clear();
    afterListCommand();
}

void CLibTemplateFile::fileListUndo()
{
    if (m_list)
        m_list->Undo(true);
    afterListCommand();
}

void CLibTemplateFile::fileListProtect()
{
    if (m_list)
        m_list->Protect();
    afterListCommand();
}

void CLibTemplateFile::fileListStore()
{
    if (m_list)
        m_list->Store();
    afterListCommand();
}

void CLibTemplateFile::fileListRecall()
{
    if (m_list)
        m_list->Recall();
    afterListCommand();
}
