/*
 * Builds and runs a window with a file side and a console side, each made of two lists that act as
 * one: a narrow left list and a wide, sideways scrolling right list. The constructor creates the
 * widgets, goSetupWindow attaches model, documents, buttons and pairs, and connectToModel couples
 * the scroll bars. Edit buttons act on the list with the keyboard focus, through its document if
 * it is a file list. File commands run on the left list's document, and the modified state is
 * passed between both documents around each command.
 */
#include "addons/libtemplate/lt_scene_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>

#include "addons/libtemplate/lt_window_parts.h"
#include "addons/shared/form/sh_form_builder.h"
#include "platform/memapi/imemapi.h"
#include "widgets/controls/librarylist/wdg_paired_list.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"

using namespace NSLibTemplate;

namespace {

const char kLeftTitles[] = "No.;TITLE";
// One width per title, parted by semicolons. Together they take 35.3 + 115.0 = 150.3, which fits
// the fixed list width of 154 below.
const char kLeftWidths[] = "35.3;115.0";
const char kRightTitles[] = "@qarn_scen_bak_rock.png;COMMENT;FOCUS,: : : : : : : : : : : ;TIME STAMP;FADE TIME";
// The colons inside the third field part twelve widths of 33.6, 403.2 in all, for the twelve parts
// of the FOCUS group in the titles.
const char kRightWidths[] = "20.6;231.0;33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6:33.6;130.6;57.6;130.6";
constexpr int kLeftListWidth = 154;

// Gives null when the form has no control of that name or it is of another class. buildForm and
// languageChange use the results untested, so the names here and in the form file have to change
// together.
COnOffButton_qarn3* button(const NS_Form::TFormResult& form, const char* name)
{
    return qobject_cast<COnOffButton_qarn3*>(form.controls.value(QString::fromLatin1(name)));
}

// A pair of lists in its grey frame: the left list, the spacer under it that
// lines it up with the right list above the right list's scroll bar.
QFrame* makePair(QWidget* parent, const QString& name, CPairedListWidge_qarn3* left, CPairedListWidge_qarn3* right,
                 QSpacerItem** spacer)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    // A child widget does not paint its palette's window colour by itself; without this the grey
    // set below would not show.
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(102, 102, 102));
    frame->setPalette(p);
    QGridLayout* g = grid(frame, name + QStringLiteral("Layout"), 0, 0);
    left->setParent(frame);
    right->setParent(frame);
    left->setFixedWidth(kLeftListWidth);
    g->addWidget(left, 0, 0);
    *spacer = new QSpacerItem(16, 18, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The layout owns the spacer from here on. The caller keeps the pointer only to change its
    // height later, in connectToModel.
    g->addItem(*spacer, 1, 0);
    // Spans both rows, so the bottom of the right list lies beside the spacer and not beside the
    // left list.
    g->addWidget(right, 0, 1, 2, 1);
    return frame;
}

} // namespace

// The order matters: languageChange writes to buttons and lists that buildForm creates, and the
// minimum size hint depends on the finished layout.
CLibTemplate2::CLibTemplate2(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "CLibTemplate2"));
    buildForm();
    languageChange();
    resize(minimumSizeHint());
}

// The lists are child widgets, which QWidget's destructor deletes only after this class's own
// members are gone. Emptying them here removes the rows while the documents and fillers still
// exist.
CLibTemplate2::~CLibTemplate2()
{
    for (CListWidge_qarn3* list :
         {static_cast<CListWidge_qarn3*>(m_fileA), static_cast<CListWidge_qarn3*>(m_fileB),
          static_cast<CListWidge_qarn3*>(m_console1), static_cast<CListWidge_qarn3*>(m_console2)})
        list->removeAllRows();
}

void CLibTemplate2::buildForm()
{
    styleWindow(this);
    setMinimumSize(843, 563);
    const NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/lt_scene_window.tsv"));
    for (const char* n : {"frame12", "frame14"})
        if (auto* f = qobject_cast<CFrame_qarn3*>(form.controls.value(QString::fromLatin1(n))))
            styleFrame(f, int(f->xRnd()), int(f->yRnd()));
    m_label = qobject_cast<CLabelDisplay_qarn3*>(form.controls.value(QStringLiteral("lblDisplay")));
    m_fileOpen = button(form, "onoffFileOpen");
    m_fileClose = button(form, "onoffFileClose");
    m_fileSave = button(form, "onoffFileSave");
    m_fileSaveAs = button(form, "onoffFileSaveAs");
    m_store = button(form, "onoffStore");
    m_recall = button(form, "onoffRecall");
    m_clear = button(form, "onoffClear");
    m_undo = button(form, "onoffUndo");
    m_protect = button(form, "onoffProtect");

    // Created without a parent; makePair puts each list into the frame of its side.
    m_fileA = new CPairedListWidge_qarn3(nullptr, "cListFile");
    m_fileB = new CPairedListWidge_qarn3(nullptr, "cListFile2");
    m_console1 = new CPairedListWidge_qarn3(nullptr, "cListInternal");
    m_console2 = new CPairedListWidge_qarn3(nullptr, "cListInternal2");
    for (CPairedListWidge_qarn3* list : {m_fileA, m_fileB, m_console1, m_console2})
        styleList(list);
    for (CPairedListWidge_qarn3* list : {m_fileA, m_console1})
        list->setLineThick(2);
    // The right lists show their horizontal bar at all times, so the height it takes is constant
    // and a fixed spacer under the left list can match it.
    for (CPairedListWidge_qarn3* list : {m_fileB, m_console2}) {
        list->setLineThick(1);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    for (CPairedListWidge_qarn3* list : {m_fileA, m_fileB})
        list->setFrameShape(QFrame::NoFrame);

    QGridLayout* top = grid(this, QStringLiteral("CLibTemplate2Layout"), 11, 6);
    top->addWidget(form.controls.value(QStringLiteral("frame12")), 0, 0);
    auto* frame17 = new QFrame(this);
    frame17->setObjectName(QStringLiteral("frame17"));
    QGridLayout* middle = grid(frame17, QStringLiteral("frame17Layout"), 0, 6);
    auto* frame15 = new QFrame(frame17);
    frame15->setObjectName(QStringLiteral("frame15"));
    QGridLayout* sides = grid(frame15, QStringLiteral("frame15Layout"), 0, 6);
    QFrame* filePair = makePair(frame15, QStringLiteral("frame9"), m_fileA, m_fileB, &m_fileSpacer);
    QFrame* consolePair = makePair(frame15, QStringLiteral("frame9_2"), m_console1, m_console2, &m_consoleSpacer);
    const TListSide fileSide =
        makeListSide(frame15, QStringLiteral("frame22"), QStringLiteral("frame13"), QStringLiteral("sbFileListView"),
                     qobject_cast<QLabel*>(form.controls.value(QStringLiteral("pixmapLabel2"))), filePair);
    const TListSide consoleSide = makeListSide(
        frame15, QStringLiteral("frame23"), QStringLiteral("frame3"), QStringLiteral("sbInternalDataListView"),
        qobject_cast<QLabel*>(form.controls.value(QStringLiteral("pixmapLabel2_2"))), consolePair);
    consoleSide.frame->setMidLineWidth(1);
    m_fileBar = fileSide.scrollBar;
    m_consoleBar = consoleSide.scrollBar;
    sides->addWidget(fileSide.outer, 0, 0);
    sides->addWidget(consoleSide.outer, 0, 1);
    // The lists span all three rows, while the buttons sit in the middle row between a fixed
    // spacer and an expanding one. Extra window height therefore goes below the buttons, which
    // stay near the top.
    middle->addWidget(frame15, 0, 0, 3, 1);
    middle->addItem(new QSpacerItem(47, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    QWidget* buttons = form.controls.value(QStringLiteral("frame14"));
    buttons->setParent(frame17);
    middle->addWidget(buttons, 1, 1);
    middle->addItem(new QSpacerItem(30, 352, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);
    top->addWidget(frame17, 1, 0);

    connect(m_fileOpen, &QAbstractButton::clicked, this, &CLibTemplate2::FileOpenEvent);
    connect(m_fileClose, &QAbstractButton::clicked, this, &CLibTemplate2::FileCloseEvent);
    connect(m_fileSave, &QAbstractButton::clicked, this, &CLibTemplate2::FileSaveEvent);
    connect(m_fileSaveAs, &QAbstractButton::clicked, this, &CLibTemplate2::FileSaveAsEvent);
    connect(m_store, &QAbstractButton::clicked, this, &CLibTemplate2::MainStoreEvent);
    connect(m_recall, &QAbstractButton::clicked, this, &CLibTemplate2::MainRecallEvent);
    connect(m_clear, &QAbstractButton::clicked, this, &CLibTemplate2::MainClearEvent);
    connect(m_undo, &QAbstractButton::clicked, this, &CLibTemplate2::MainUndoEvent);
    connect(m_protect, &QAbstractButton::clicked, this, &CLibTemplate2::MainProtectEvent);
}

void CLibTemplate2::languageChange()
{
    setWindowTitle(QStringLiteral("Scene"));
    for (COnOffButton_qarn3* b :
         {m_fileOpen, m_fileClose, m_fileSave, m_fileSaveAs, m_store, m_recall, m_clear, m_undo, m_protect})
        b->setText(QString());
    // These titles and widths hold only until goSetupWindow replaces them with the caller's.
    for (CPairedListWidge_qarn3* list : {m_fileA, m_console1}) {
        list->setColTitles(QString::fromLatin1(kLeftTitles));
        list->setColSizes(QString::fromLatin1(kLeftWidths));
    }
    for (CPairedListWidge_qarn3* list : {m_fileB, m_console2}) {
        list->setColTitles(QString::fromLatin1(kRightTitles));
        list->setColSizes(QString::fromLatin1(kRightWidths));
    }
}

// Attaches the lists to one library of the model. The steps build on each other: the lists are
// filled first and paired afterwards, because a pair is made for the rows that exist at that time.
void CLibTemplate2::goSetupWindow(IMemAPI* pMemApi, const int iLib, QString strTitle, QString strTitle2,
                                  QString strColWidths, QString strColWidths2, bool, bool bShowProtectButton)
{
    for (CPairedListWidge_qarn3* list : {m_fileA, m_fileB, m_console1, m_console2})
        list->header()->setEnabled(false);
    for (CPairedListWidge_qarn3* list : {m_console1, m_fileA}) {
        list->setColTitles(strTitle);
        list->setColSizes(strColWidths);
    }
    for (CPairedListWidge_qarn3* list : {m_console2, m_fileB}) {
        list->setColTitles(strTitle2);
        list->setColSizes(strColWidths2);
    }
    // Both lists of the console pair are filled from the same library, each by its own filler, so
    // that their rows can be read across as one.
    LibraryListFiller* fillers[] = {&m_filler1, &m_filler2};
    CPairedListWidge_qarn3* consoles[] = {m_console1, m_console2};
    for (int i = 0; i < 2; ++i) {
        fillers[i]->list = consoles[i];
        consoles[i]->recallAllowed = true;
        fillers[i]->model = pMemApi;
        fillers[i]->fill(iLib);
        consoles[i]->setStore(m_store);
        consoles[i]->setRecall(m_recall);
        consoles[i]->setClear(m_clear);
        consoles[i]->setUndo(m_undo);
        if (bShowProtectButton)
            consoles[i]->setProtect(m_protect);
    }
    // Without protection the lists were not given the button either, so hiding it leaves no list
    // that would control it.
    if (!bShowProtectButton)
        m_protect->hide();
    CLibTemplateFile* docs[] = {&m_docA, &m_docB};
    CPairedListWidge_qarn3* files[] = {m_fileA, m_fileB};
    // List, model and label have to be in place before setLibrary, which fills the list and takes
    // over the path that the model remembers.
    for (int i = 0; i < 2; ++i) {
        docs[i]->setFileList(files[i]);
        docs[i]->setMemoryApi(pMemApi);
        docs[i]->setFileLabel(m_label);
        docs[i]->setLibrary(iLib);
        files[i]->setStore(m_store);
        files[i]->setRecall(m_recall);
        files[i]->setClear(m_clear);
        files[i]->setUndo(m_undo);
        if (bShowProtectButton)
            files[i]->setProtect(m_protect);
    }
    // Links lead to the left list of the opposite side, from the right lists as well; the partner
    // on the same side is set by setPair further down.
    m_fileA->linkedList = m_console1;
    m_fileB->linkedList = m_console1;
    m_console1->linkedList = m_fileA;
    m_console2->linkedList = m_fileA;
    // The right lists keep their first two columns but do not show them, so column 2 is the first
    // one visible. Code that addresses columns by number has to count the hidden ones.
    for (CPairedListWidge_qarn3* list : {m_fileB, m_console2})
        for (int column : {0, 1}) {
            list->header()->setSectionResizeMode(column, QHeaderView::Fixed);
            list->setColumnHidden(column, true);
        }
    m_fileA->setPair(m_fileB);
    m_fileB->setPair(m_fileA);
    m_console1->setPair(m_console2);
    m_console2->setPair(m_console1);
    // Only the left lists are watched, matching the two objects that eventFilter tests for.
    m_fileA->installEventFilter(this);
    m_console1->installEventFilter(this);
    if (pMemApi) {
        // SIGNAL and SLOT turn the signatures into text, so the compiler does not notice a
        // mismatch. Renaming the slot or changing its parameters means changing this text too.
        pMemApi->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(libAttrChanged(int, int, int)),
                                 true);
        pMemApi->MAPI_signalSlot(SIGNAL(libRecalled(int, int, int)), this, SLOT(libRecalled(int, int, int)), true);
    }
}

void CLibTemplate2::connectToModel()
{
    if (IMemAPI* model = memApi())
        model->MAPI_signalSlot(SIGNAL(synchronized()), this, SLOT(synchronized()), true);
    if (m_fileA->verticalScrollBar()) {
        joinScrollBars(m_fileBar, m_fileA);
        // The bars of a pair drive each other in both directions. This does not run in circles,
        // because a scroll bar sends valueChanged only when its value really changes.
        // UniqueConnection keeps a second call of this method from doubling the links.
        connect(m_fileA->verticalScrollBar(), &QScrollBar::valueChanged, m_fileB->verticalScrollBar(),
                &QScrollBar::setValue, Qt::UniqueConnection);
        connect(m_fileB->verticalScrollBar(), &QScrollBar::valueChanged, m_fileA->verticalScrollBar(),
                &QScrollBar::setValue, Qt::UniqueConnection);
    }
    // The spacers under the left lists take the height of the right lists'
    // horizontal bars, so that the last rows of a pair line up.
    if (QScrollBar* h = m_fileB->horizontalScrollBar()) {
        // The bar's real height replaces the 18 pixels assumed in makePair. The file side's bar is
        // measured for both spacers, since both right lists have the same class and scroll bar
        // policy.
        const int height = h->sizeHint().height();
        for (QSpacerItem* s : {m_fileSpacer, m_consoleSpacer})
            s->changeSize(16, height, QSizePolicy::Minimum, QSizePolicy::Minimum);
    }
    if (m_console1->verticalScrollBar()) {
        joinScrollBars(m_consoleBar, m_console1);
        connect(m_console1->verticalScrollBar(), &QScrollBar::valueChanged, m_console2->verticalScrollBar(),
                &QScrollBar::setValue, Qt::UniqueConnection);
        connect(m_console2->verticalScrollBar(), &QScrollBar::valueChanged, m_console1->verticalScrollBar(),
                &QScrollBar::setValue, Qt::UniqueConnection);
    }
    // A layout does not notice by itself that a spacer item has changed size; it has to be told to
    // compute its sizes again.
    if (layout())
        layout()->invalidate();
    m_fileA->slotSelectionChanged();
}

bool CLibTemplate2::eventFilter(QObject* object, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (object == m_fileA || object == m_console1)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Sideways keys are handed to the right list of the pair, the one with the horizontal bar.
        // Returning true keeps the left list from handling them too, and since no filter is
        // installed on the right lists here, the event does not come back to this method.
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            QCoreApplication::sendEvent(object == m_fileA ? m_fileB : m_console2, event);
            return true;
        }
    }
    return QWidget::eventFilter(object, event);
}

// Finds the target of the edit buttons. It works only as long as clicking a button leaves the
// focus on the list; with no list focused it gives null, and store, recall, protect and clear then
// do nothing.
CListWidge_qarn3* CLibTemplate2::focusedList() const
{
    for (CPairedListWidge_qarn3* list : {m_console1, m_console2, m_fileA, m_fileB})
        if (list->hasFocus())
            return list;
    return nullptr;
}

// Null stands for a console list or no list at all, so callers have to test the list itself before
// using it directly.
CLibTemplateFile* CLibTemplate2::fileOf(CListWidge_qarn3* list)
{
    if (list == m_fileA)
        return &m_docA;
    if (list == m_fileB)
        return &m_docB;
    return nullptr;
}

// The left document counts as modified exactly when a row of its list holds data, whatever the
// last command changed. A list emptied completely is therefore unmodified.
void CLibTemplate2::markAFromData() { m_docA.DSL_setDocumentDirty(m_docA.hasFileData()); }

void CLibTemplate2::MainStoreEvent()
{
    CListWidge_qarn3* list = focusedList();
    if (CLibTemplateFile* doc = fileOf(list))
        doc->fileListStore();
    else if (list)
        list->Store();
}

void CLibTemplate2::MainRecallEvent()
{
    CListWidge_qarn3* list = focusedList();
    if (CLibTemplateFile* doc = fileOf(list))
        doc->fileListRecall();
    else if (list)
        list->Recall();
}

void CLibTemplate2::MainProtectEvent()
{
    CListWidge_qarn3* list = focusedList();
    if (CLibTemplateFile* doc = fileOf(list))
        doc->fileListProtect();
    else if (list)
        list->Protect();
}

void CLibTemplate2::MainClearEvent()
{
    CListWidge_qarn3* list = focusedList();
    // Only the file branch can change what the file rows hold, so only there is the modified state
    // worked out again.
    if (CLibTemplateFile* doc = fileOf(list)) {
        doc->fileListClear();
        markAFromData();
    } else if (list) {
        list->Clear();
    }
}

void CLibTemplate2::MainUndoEvent()
{
    // Unlike the other edit commands, undo has a fallback: with no list focused it acts on the
    // left console list.
    CListWidge_qarn3* list = focusedList();
    if (CLibTemplateFile* doc = fileOf(list))
        doc->fileListUndo();
    else if (list)
        list->Undo(true);
    else
        m_console1->Undo(true);
    // Done after each undo, whichever list it went to, because the state depends only on the data
    // now in the file rows.
    markAFromData();
}

// Runs one file command on the left document for the whole pair. Suppose only the right document
// is modified: the left one is marked first, so the command sees the change, and if saving then
// clears the mark, the last line clears it on the right as well.
void CLibTemplate2::fileCommand(void (CLibTemplateFile::*command)(), COnOffButton_qarn3* button)
{
    if (m_docB.DSL_documentDirty())
        m_docA.DSL_setDocumentDirty(true);
    (m_docA.*command)();
    // On a checkable button the click has already flipped the state; this flips it back, so the
    // button does not stay down.
    button->toggle();
    // The command worked through the left document, so the right list is told to redraw its rows.
    m_fileB->viewport()->update();
    m_docB.DSL_setDocumentDirty(m_docA.DSL_documentDirty());
}

void CLibTemplate2::FileOpenEvent() { fileCommand(&CLibTemplateFile::openLibraryFile, m_fileOpen); }

// Follows the same steps as fileCommand, but goes through closeFileA, which takes the pairs apart
// around the closing. The right document takes whatever state the left one ends with.
void CLibTemplate2::FileCloseEvent()
{
    if (m_docB.DSL_documentDirty())
        m_docA.DSL_setDocumentDirty(true);
    closeFileA(true);
    m_fileClose->toggle();
    m_fileB->viewport()->update();
    m_docB.DSL_setDocumentDirty(m_docA.DSL_documentDirty());
}

void CLibTemplate2::FileSaveEvent() { fileCommand(&CLibTemplateFile::saveLibraryFile, m_fileSave); }

void CLibTemplate2::FileSaveAsEvent() { fileCommand(&CLibTemplateFile::saveLibraryFileAs, m_fileSaveAs); }

void CLibTemplate2::repaintConsole()
{
    m_console1->viewport()->update();
    m_console2->viewport()->update();
}

// Signals arrive for every library kind the model reports; those other than 0 are ignored. A
// repaint of both viewports is enough, as the set of rows does not change.
void CLibTemplate2::libAttrChanged(int libKind, int, int)
{
    if (libKind == 0)
        repaintConsole();
}

void CLibTemplate2::libRecalled(int libKind, int, int)
{
    if (libKind != 0)
        return;
    repaintConsole();
    // A recall can change more than the look of the rows, so the selection handling is run again
    // even though the selection is the same.
    m_console1->slotSelectionChanged();
}

void CLibTemplate2::synchronized() { m_console1->slotSelectionChanged(); }

// One name is a request and not a stored value: it tries to close the file, with the value telling
// whether to empty the list too. The return value is then the answer whether the window may go on,
// and no property is set.
bool CLibTemplate2::setProperty(const char* name, const QVariant& value)
{
    if (qstrcmp(name, "W_READY_FOR_CLOSE") == 0)
        return closeFileA(value.toBool());
    return QObject::setProperty(name, value);
}

bool CLibTemplate2::closeFileA(bool clear)
{
    // A closed file gives file A new rows: the pairs are made again with them.
    m_fileA->setPair(nullptr);
    m_fileB->setPair(nullptr);
    const bool closed = m_docA.closeLibraryFile(clear);
    m_fileA->setPair(m_fileB);
    return closed;
}

// Accepts without a question; modified files are dealt with earlier, through the W_READY_FOR_CLOSE
// request.
void CLibTemplate2::closeEvent(QCloseEvent* e) { e->accept(); }

// The separate bars take their range from the left lists only, since the right lists follow those
// through the connections made in connectToModel.
void CLibTemplate2::copyScrollRanges()
{
    copyScrollRange(m_fileBar, m_fileA);
    copyScrollRange(m_consoleBar, m_console1);
}

void CLibTemplate2::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // A new height changes how many rows fit, and with it the range, so the copy is made again
    // after each resize.
    copyScrollRanges();
}

void CLibTemplate2::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Showing the window can settle the lists' ranges without a further resize, so they are copied
    // here as well.
    copyScrollRanges();
}
