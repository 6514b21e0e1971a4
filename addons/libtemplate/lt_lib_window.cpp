/*
 * Runs the window that shows a library file beside the console's own library and moves entries
 * between them. The constructor builds the widgets, goSetupWindow fills the lists and gives them
 * the rules of their library, and connectToModel then binds the target selector and notifiers. The
 * command buttons serve both lists: the one with keyboard focus gets the command, the console list
 * directly and the file list through m_file. For dynamics, GEQ and effect libraries m_selector
 * holds the chosen processor or rack, and the buttons and the console's key-select follow it.
 */
#include "addons/libtemplate/lt_lib_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStackedWidget>

#include "addons/libtemplate/lt_window_parts.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/library/sh_lib_entry.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"

using namespace NSLibraryList;
using namespace NSLibTemplate;

const char CLibTemplate::kChannelLinkNote[] = "Removed from the Channel Link group.";

namespace {

constexpr int kRacks = 8;
constexpr int kTitleColumn = 1;
// A group number outside 1 to 26 counts as no channel link.
constexpr int kFirstLinkGroup = 1;
constexpr int kLastLinkGroup = 26;
// Effect racks are racks 5-8; the console's effect key-select counts them 0-3.
constexpr int kFirstEffectRack = 4;
constexpr int kEffectKeySelects = 4;
constexpr int kEffectTitleParameters = 4;
constexpr int kEffectTitleLength = 16;
const char kInitialTitles[] = "No.;TITLE; R;";
const char kInitialWidths[] = "35.3;119.6;20.6;800.6";
const char kSelChAddress[] = "00kBackupKeySelect/kKeySelectSelCh";
const char kEffAddress[] = "00kBackupKeySelect/kKeySelectEff";
const char kGEQAddress[] = "00kBackupKeySelect/kKeySelectGEQ";

// Gives null when the form has no control of that name or it is of another class.
template <class W> W* control(const NS_Form::TFormResult& form, const QString& name)
{
    return qobject_cast<W*>(form.controls.value(name));
}
template <class W> W* control(const NS_Form::TFormResult& form, const char* name)
{
    return control<W>(form, QString::fromLatin1(name));
}

} // namespace

// buildForm comes first, because languageChange sets texts and columns on the widgets it creates.
CLibTemplate::CLibTemplate(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "CLibTemplate"));
    buildForm();
    languageChange();
    resize(minimumSizeHint());
}

CLibTemplate::~CLibTemplate()
{
    // The rows go before the file document and the filler they point to;
    // the entries they show stay as they are.
    if (m_fileList)
        m_fileList->removeAllRows();
    if (m_consoleList)
        m_consoleList->removeAllRows();
}

// The controls come from the form table in the resources and are then moved by name into the grids
// and stack pages made here. A control renamed in the table is no longer found.
void CLibTemplate::buildForm()
{
    styleWindow(this);
    setMinimumSize(843, 563);
    const NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/lt_lib_window.tsv"));
    for (const char* n : {"frame_FileSection", "frame_FileSection_2", "frame_FileSection_2_2", "frame14"})
        if (auto* f = control<CFrame_qarn3>(form, n))
            styleFrame(f, int(f->xRnd()), int(f->yRnd()));
    m_label = control<CLabelDisplay_qarn3>(form, "lblDisplay");
    m_fileOpen = control<COnOffButton_qarn3>(form, "onoffFileOpen");
    m_fileClose = control<COnOffButton_qarn3>(form, "onoffFileClose");
    m_fileSave = control<COnOffButton_qarn3>(form, "onoffFileSave");
    m_fileSaveAs = control<COnOffButton_qarn3>(form, "onoffFileSaveAs");
    m_store = control<COnOffButton_qarn3>(form, "onoffStore");
    m_recall = control<COnOffButton_qarn3>(form, "onoffRecall");
    m_clear = control<COnOffButton_qarn3>(form, "onoffClear");
    m_undo = control<COnOffButton_qarn3>(form, "onoffUndo");
    m_dynamics[0] = control<COnOffButton_qarn3>(form, "onoffDynamics1");
    m_dynamics[1] = control<COnOffButton_qarn3>(form, "onoffDynamics2");
    for (int i = 0; i < kRacks; ++i)
        m_racks[i] = control<COnOffButton_qarn3>(form, QStringLiteral("onoffRackNo%1").arg(i + 1));
    m_conflict = control<CPixmapSwitcher_qarn3>(form, "conflictIndicator");

    QGridLayout* top = grid(this, QStringLiteral("CLibTemplateLayout"), 11, 6);
    top->addWidget(form.controls.value(QStringLiteral("frame_FileSection")), 0, 0);
    // Page 0 holds the dynamics buttons and page 1 the rack buttons. connectToModel selects the
    // page by these indexes, so the order of insertion matters.
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("widgetStackTargetSelector"));
    m_stack->setFixedSize(181, 35);
    for (const char* page : {"targetSelector_dynamics", "targetSelector_geqEffect"}) {
        auto* w = new QWidget(m_stack);
        w->setObjectName(QString::fromLatin1(page));
        m_stack->addWidget(w);
    }
    form.controls.value(QStringLiteral("frame_FileSection_2"))->setParent(m_stack->widget(0));
    form.controls.value(QStringLiteral("frame_FileSection_2_2"))->setParent(m_stack->widget(1));
    top->addWidget(m_stack, 0, 1);
    top->addItem(new QSpacerItem(170, 12, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);

    auto* frame20 = new QFrame(this);
    frame20->setObjectName(QStringLiteral("frame20"));
    QGridLayout* middle = grid(frame20, QStringLiteral("frame20Layout"), 0, 6);
    auto* frame15 = new QFrame(frame20);
    frame15->setObjectName(QStringLiteral("frame15"));
    QGridLayout* sides = grid(frame15, QStringLiteral("frame15Layout"), 0, 6);
    m_fileList = new CListWidge_qarn3(nullptr, "cListFile");
    m_consoleList = new CListWidge_qarn3(nullptr, "cListInternal");
    styleList(m_fileList);
    styleList(m_consoleList);
    m_fileList->setLineThick(2);
    m_fileList->setContentsMargins(0, 0, 0, 0);
    const TListSide fileSide =
        makeListSide(frame15, QStringLiteral("frame28"), QStringLiteral("frame13"), QStringLiteral("sbFileListView"),
                     control<QLabel>(form, "pixmapLabel5"), m_fileList);
    const TListSide consoleSide =
        makeListSide(frame15, QStringLiteral("frame29"), QStringLiteral("frame3"),
                     QStringLiteral("sbInternalDataListView"), control<QLabel>(form, "pixmapLabel6"), m_consoleList);
    m_fileBar = fileSide.scrollBar;
    m_consoleBar = consoleSide.scrollBar;
    sides->addWidget(fileSide.outer, 0, 0);
    sides->addWidget(consoleSide.outer, 0, 1);
    // The lists span four rows, with the buttons and the indicator beside them in rows 1 and 2.
    // The expanding spacer in row 3 takes the spare height and keeps them at the top.
    middle->addWidget(frame15, 0, 0, 4, 1);
    middle->addItem(new QSpacerItem(47, 16, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
    QWidget* buttons = form.controls.value(QStringLiteral("frame14"));
    buttons->setParent(frame20);
    middle->addWidget(buttons, 1, 1);
    QWidget* indicatorFrame = form.controls.value(QStringLiteral("conflictIndicatorFrame"));
    indicatorFrame->setParent(frame20);
    middle->addWidget(indicatorFrame, 2, 1);
    middle->addItem(new QSpacerItem(56, 343, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 1);
    top->addWidget(frame20, 1, 0, 1, 3);
    if (m_conflict)
        m_conflict->hide();
    // Stays hidden until connectToModel knows whether the library has a target to choose.
    m_stack->hide();

    connect(m_undo, &QAbstractButton::clicked, this, &CLibTemplate::MainUndoEvent);
    connect(m_store, &QAbstractButton::clicked, this, &CLibTemplate::MainStoreEvent);
    connect(m_clear, &QAbstractButton::clicked, this, &CLibTemplate::MainClearEvent);
    connect(m_recall, &QAbstractButton::clicked, this, &CLibTemplate::MainRecallEvent);
    connect(m_fileSaveAs, &QAbstractButton::clicked, this, &CLibTemplate::FileSaveAsEvent);
    connect(m_fileSave, &QAbstractButton::clicked, this, &CLibTemplate::FileSaveEvent);
    connect(m_fileClose, &QAbstractButton::clicked, this, &CLibTemplate::FileCloseEvent);
    connect(m_fileOpen, &QAbstractButton::clicked, this, &CLibTemplate::FileOpenEvent);
    // A dynamics toggle runs the full update, since both lists are redrawn for it. A rack toggle
    // only makes the console list work out its button states again.
    for (COnOffButton_qarn3* d : m_dynamics)
        connect(d, &QAbstractButton::toggled, this, &CLibTemplate::updateWidgets);
    for (COnOffButton_qarn3* r : m_racks)
        connect(r, &QAbstractButton::toggled, m_consoleList, &CListWidge_qarn3::slotSelectionChanged);
}

void CLibTemplate::languageChange()
{
    setWindowTitle(QStringLiteral("Scene"));
    for (COnOffButton_qarn3* b : {m_dynamics[0], m_dynamics[1], m_fileOpen, m_fileClose, m_fileSave, m_fileSaveAs,
                                  m_store, m_recall, m_clear, m_undo})
        if (b)
            b->setText(QString());
    for (COnOffButton_qarn3* r : m_racks)
        if (r) {
            r->setText(QString());
            r->setNamedAddress(QString());
        }
    for (CListWidge_qarn3* list : {m_fileList, m_consoleList}) {
        list->setColTitles(QString::fromLatin1(kInitialTitles));
        list->setColSizes(QString::fromLatin1(kInitialWidths));
    }
}

QWidget* CLibTemplate::targetStack() const { return m_stack; }
QWidget* CLibTemplate::conflictIndicatorWidget() const { return m_conflict; }

COnOffButton_qarn3* CLibTemplate::rackButton(int i) const { return i >= 0 && i < kRacks ? m_racks[i] : nullptr; }

// Anything but a checked Dynamics 1 reads as 1, including the state with neither button checked.
int CLibTemplate::dynamicsId() const { return m_dynamics[0]->isChecked() ? 0 : 1; }

// Numbers other than 0 and 1 are ignored.
void CLibTemplate::setDynamicsId(int n)
{
    if (n == 0 || n == 1)
        m_dynamics[n]->setOn(true);
}

// The namespace must be written out, otherwise the method would find its own name instead of the
// free function.
int CLibTemplate::selectedChannel() const { return NSLibraryList::selectedChannel(memApi()); }

// For dynamics one enabled button is enough, because the selector holds the choice. A rack must be
// both enabled and checked, so a rack that stays checked after its type changed no longer counts.
bool CLibTemplate::hasTarget() const
{
    switch (library()) {
    case kDynamicsLibrary:
        return m_dynamics[0]->isEnabled() || m_dynamics[1]->isEnabled();
    case kGEQLibrary:
    case kEffectLibrary:
        for (COnOffButton_qarn3* r : m_racks)
            if (r->isEnabled() && r->isChecked())
                return true;
        return false;
    default:
        return false;
    }
}

// Gives -1 as long as no selector exists, which is also the value geqChanged sets for no rack.
int CLibTemplate::targetValue() const { return m_selector ? m_selector->value() : -1; }

// Must run before connectToModel, which chooses its notifiers by the library. The last argument is
// not used by this window.
void CLibTemplate::goSetupWindow(IMemAPI* mem, int library, QString fileTitles, QString fileWidths,
                                 QString consoleTitles, QString consoleWidths, bool fixedWidth, bool)
{
    if (fixedWidth)
        for (CListWidge_qarn3* list : {m_fileList, m_consoleList})
            list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    for (CListWidge_qarn3* list : {m_fileList, m_consoleList})
        list->header()->setEnabled(false);
    m_consoleList->setColTitles(consoleTitles);
    m_consoleList->setColSizes(consoleWidths);
    m_fileList->setColTitles(fileTitles);
    m_fileList->setColSizes(fileWidths);

    // The filler needs its list and model before fill is called.
    m_filler.list = m_consoleList;
    m_consoleList->recallAllowed = true;
    m_filler.model = mem;
    m_filler.fill(library);
    m_consoleList->setStore(m_store);
    m_consoleList->setRecall(m_recall);
    m_consoleList->setClear(m_clear);
    m_consoleList->setUndo(m_undo);

    m_file.setFileList(m_fileList);
    m_file.setMemoryApi(mem);
    m_file.setFileLabel(m_label);
    m_file.setLibrary(library);
    // Both lists receive the same four buttons, so either can switch them on and off according to
    // its own selection.
    m_fileList->setStore(m_store);
    m_fileList->setRecall(m_recall);
    m_fileList->setClear(m_clear);
    m_fileList->setUndo(m_undo);
    // The link goes both ways, so each list can reach the other.
    m_fileList->linkedList = m_consoleList;
    m_consoleList->linkedList = m_fileList;

    // An observer from an earlier set-up is removed first. Only the effect library creates a new
    // one.
    delete m_titleObserver;
    switch (library) {
    case kOutputChannelLibrary:
        m_consoleList->setDropEnablePred(new DropEnablePred_OutChLibrary);
        break;
    case kDynamicsLibrary:
        m_consoleList->setRecallEnablePred(new RecallButtonEnablePred_DynamicsLibrary(this));
        break;
    case kGEQLibrary:
        m_consoleList->setRecallEnablePred(new RecallButtonEnablePred_GEQLibrary(this));
        m_consoleList->setStoreEnablePred(new StoreButtonEnablePred_GEQEffectLibrary(this));
        m_fileList->setStoreEnablePred(new StoreButtonEnablePred_GEQEffectLibrary(this));
        m_consoleList->setDropEnablePred(new DropEnablePred_GEQLibrary);
        break;
    case kEffectLibrary:
        m_consoleList->setStoreEnablePred(new StoreButtonEnablePred_GEQEffectLibrary(this));
        m_fileList->setStoreEnablePred(new StoreButtonEnablePred_GEQEffectLibrary(this));
        m_consoleList->setRecallEnablePred(new RecallButtonEnablePred_EffectLibrary(this));
        m_consoleList->setDropEnablePred(new DropEnablePred_EffectLibrary);
        // The rack's whole title: four parameters of four characters.
        m_titleObserver = new TNameObserver_qarn3(this, QString(), kEffectTitleParameters, kEffectTitleLength);
        // Either list can be the one that stores, so both report the start and the end of a store.
        for (CListWidge_qarn3* list : {m_fileList, m_consoleList}) {
            connect(list, &CListWidge_qarn3::stored, this, &CLibTemplate::stored);
            connect(list, &CListWidge_qarn3::storing, this, &CLibTemplate::storing);
        }
        break;
    default:
        break;
    }
    // Hidden for every library at first. Only the output channel library then hands it to the
    // console list, with a predicate that decides when it shows.
    m_conflict->hide();
    if (library == kOutputChannelLibrary)
        m_consoleList->setConflictIndicator(m_conflict, new ConflictIndicatorVisibilityPred(this));
}

// Creates the single value that all target buttons share, replacing any earlier one. The cast
// relies on Create handing back the proxy it was given.
void CLibTemplate::makeTargetSelector(IMemAPI* model)
{
    delete m_selector;
    auto* proxy = new CValueRangeProxy_qarn3(this);
    // Bound without a receiver first: the first report of the effect
    // key-select is not a rack the user chose and must not be written back.
    m_selector = static_cast<CValueRangeProxy_qarn3*>(
        CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kEffAddress), -1, nullptr, proxy, nullptr));
    m_selector->disableActiveMode();
    connect(m_selector, &CSimpleNotifier_qarn3::valueChanged, this, &CLibTemplate::rackNoChanged);
}

// Does nothing without a model. It is called from Attach, when the model has been stored and
// memApi can return it.
void CLibTemplate::connectToModel()
{
    IMemAPI* model = memApi();
    if (!model)
        return;
    model->MAPI_signalSlot(SIGNAL(synchronized()), this, SLOT(synchronized()), true);
    joinScrollBars(m_fileBar, m_fileList);
    joinScrollBars(m_consoleBar, m_consoleList);
    m_showStack = false;
    switch (library()) {
    case kOutputChannelLibrary:
        CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kSelChAddress), -1, SLOT(updateWidgets()),
                                      nullptr, nullptr);
        break;
    case kDynamicsLibrary:
        m_stack->setCurrentIndex(0);
        makeTargetSelector(model);
        // The tie works in both directions: a button writes its number to the selector, and a
        // changed selector value is passed back to each button.
        for (COnOffButton_qarn3* d : m_dynamics) {
            d->setSelectionObject(m_selector);
            connect(m_selector, &CSimpleNotifier_qarn3::valueChanged, d, &COnOffButton_qarn3::setNonBoolValue);
        }
        // Dynamics 1 is the starting choice, so a store or recall has a valid processor from the
        // beginning.
        m_dynamics[0]->setOn(true);
        CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kSelChAddress), -1, SLOT(updateWidgets()),
                                      nullptr, nullptr);
        m_showStack = true;
        break;
    case kGEQLibrary:
    case kEffectLibrary:
        m_stack->setCurrentIndex(1);
        makeTargetSelector(model);
        // Each rack's type is watched, because mounting another unit changes which buttons may be
        // used. The address starts with the rack index as two hex digits: index 5 gives
        // 05kRackMount/kRackMountType.
        for (int i = 0; i < kRacks; ++i) {
            m_racks[i]->setSelectionObject(m_selector);
            connect(m_selector, &CSimpleNotifier_qarn3::valueChanged, m_racks[i], &COnOffButton_qarn3::setNonBoolValue);
            CSimpleNotifier_qarn3::Create(*model, this,
                                          QStringLiteral("%1kRackMount/kRackMountType").arg(i, 2, 16, QLatin1Char('0')),
                                          i, SLOT(updateWidgets()), nullptr, nullptr);
        }
        // From here on, a key-select changed on the console moves the selector: geqChanged and
        // effectChanged turn its number back into a rack index.
        if (library() == kGEQLibrary)
            CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kGEQAddress), -1, SLOT(geqChanged(int)),
                                          nullptr, nullptr);
        else
            CSimpleNotifier_qarn3::Create(*model, this, QString::fromLatin1(kEffAddress), -1, SLOT(effectChanged(int)),
                                          nullptr, nullptr);
        m_showStack = true;
        break;
    default:
        break;
    }
    // Attach has already bound the tree once, but before the buttons received their selection
    // object.
    model->MAPI_connectWidgetTree(this, 0);
    m_stack->setVisible(m_showStack);
    // Brings the button states up to date at the end, when the target and notifiers are in place.
    m_fileList->slotSelectionChanged();
    updateWidgets();
}

// Works out again what the present channel or rack types allow. It runs after changes to these and
// at the end of connectToModel.
void CLibTemplate::updateWidgets()
{
    IMemAPI* model = memApi();
    switch (library()) {
    case kOutputChannelLibrary:
        m_consoleList->slotSelectionChanged();
        break;
    case kDynamicsLibrary: {
        const int s = selectedChannel();
        // Channels above the inputs have no second dynamics processor. The choice moves back to
        // Dynamics 1 before that button is disabled, so that a disabled button does not remain the
        // target.
        if (s > kLastInputChannel && m_selector && m_selector->value() == 1)
            m_selector->setValue(0);
        m_dynamics[1]->setEnabled(s <= kLastInputChannel);
        // Only the list with focus recalculates the shared buttons, otherwise the other list's
        // selection would decide their state. Both lists are still redrawn.
        if (m_consoleList->hasFocus())
            m_consoleList->slotSelectionChanged();
        else if (m_fileList->hasFocus())
            m_fileList->slotSelectionChanged();
        m_consoleList->viewport()->update();
        m_fileList->viewport()->update();
        break;
    }
    case kGEQLibrary:
    case kEffectLibrary:
        // Without a model the racks keep their present state. GEQ libraries accept either of two
        // rack types, effect libraries only one.
        for (int i = 0; i < kRacks && model; ++i) {
            const int t = model->MAPI_getValue(kElemRackMount, kParamRackMountType, short(i), 0, nullptr);
            m_racks[i]->setEnabled(library() == kGEQLibrary ? (t == kRack31BandGEQ || t == kRackStrataGEQ)
                                                            : t == kRackEffect);
        }
        break;
    default:
        break;
    }
}

// Passes a rack chosen in the window on to the console's key-select. An index outside 0 to 7 is
// ignored, which covers the -1 that stands for no rack.
void CLibTemplate::rackNoChanged(int no)
{
    IMemAPI* model = memApi();
    if (!model || no < 0 || no >= kRacks)
        return;
    const int t = model->MAPI_getValue(kElemRackMount, kParamRackMountType, short(no), 0, nullptr);
    // Each write is sent with the mask of all clients.
    auto write = [model](short parameter, int value) {
        model->MAPI_setValue(kElemBackupKeySelect, parameter, 0, value, model->MAPI_allClientsMask(nullptr), 1);
    };
    if (library() == kGEQLibrary) {
        // Each rack owns two key-select numbers, the odd one first: rack index 2 has 5 and 6, and
        // this writes 5.
        if (t == kRack31BandGEQ) {
            write(kParamKeySelectGEQ, 2 * no + 1);
        } else if (t == kRackStrataGEQ) {
            // A key-select already on this rack is left alone, so its second half is not lost. For
            // rack index 2, both 5 and 6 give (g + 1) / 2 = 3, which equals no + 1. A value of 4
            // gives 2, so 5 is written.
            const int g = model->MAPI_getValue(kElemBackupKeySelect, kParamKeySelectGEQ, 0, 0, nullptr);
            if ((g + 1) / 2 != no + 1)
                write(kParamKeySelectGEQ, 2 * no + 1);
        }
    } else if (library() == kEffectLibrary) {
        // Rack index 6 is written as 2. A rack below index 4 has no effect key-select and writes
        // nothing.
        if (t == kRackEffect && no >= kFirstEffectRack)
            write(kParamKeySelectEff, no - kFirstEffectRack);
    }
}

// The reverse of the numbering in rackNoChanged: 1 and 2 give rack index 0, 5 and 6 give 2. Zero
// means no GEQ is selected; it is handled apart, because (0 - 1) / 2 rounds to 0 and would name
// the first rack.
void CLibTemplate::geqChanged(int no)
{
    if (m_selector)
        m_selector->setValue(no == 0 ? -1 : (no - 1) / 2);
}

// Key-select 3, for example, selects rack index 7.
void CLibTemplate::effectChanged(int no)
{
    // Only the four effect racks; other values name no rack.
    if (m_selector && no >= 0 && no < kEffectKeySelects)
        m_selector->setValue(no + kFirstEffectRack);
}

void CLibTemplate::synchronized() { m_consoleList->slotSelectionChanged(); }

// Null means neither list has focus, and the store, recall, clear and protect commands then do
// nothing.
CListWidge_qarn3* CLibTemplate::focusedList() const
{
    if (m_consoleList->hasFocus())
        return m_consoleList;
    if (m_fileList->hasFocus())
        return m_fileList;
    return nullptr;
}

// Copies the chosen processor into the lists before a command reads it. False cancels the command;
// libraries without this choice pass straight through. The file list needs the source only for a
// store.
bool CLibTemplate::takeDynamicsSource(bool bothLists)
{
    if (library() != kDynamicsLibrary || !m_selector)
        return true;
    // Dynamics 1 (0) or Dynamics 2 (1); any other value names no processor.
    const int processor = m_selector->value();
    if (processor != 0 && processor != 1)
        return false;
    m_consoleList->storeSource = processor;
    if (bothLists)
        m_fileList->storeSource = processor;
    return true;
}

// The source must be set first, since the store that follows works from it. A store into the file
// list goes through m_file, which holds the file's data.
void CLibTemplate::MainStoreEvent()
{
    if (!takeDynamicsSource(true))
        return;
    CListWidge_qarn3* list = focusedList();
    if (list == m_consoleList)
        m_consoleList->Store();
    else if (list == m_fileList)
        m_file.fileListStore();
}

void CLibTemplate::MainRecallEvent()
{
    if (!takeDynamicsSource(false))
        return;
    // Decided before the recall, because the recall takes the channel out of its group and the old
    // membership could no longer be read afterwards.
    bool note = false;
    if (library() == kInputChannelLibrary && memApi()) {
        const int s = selectedChannel();
        // The group is looked up by input channel, so any other selected channel gets no note.
        if (s >= 0 && s <= kLastInputChannel) {
            const int group = memApi()->MAPI_getValue(kElemGroupIDInput, kParamGroupID, short(s), 0, nullptr);
            note = group >= kFirstLinkGroup && group <= kLastLinkGroup;
        }
    }
    CListWidge_qarn3* list = focusedList();
    bool recalled = false;
    if (list == m_consoleList) {
        recalled = m_consoleList->Recall();
    } else if (list == m_fileList) {
        // The file list never recalls (its Recall button stays off).
        m_file.fileListRecall();
    }
    // Only a recall that happened takes the channel out of its group.
    if (note && recalled)
        NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Information,
                                            QStringLiteral("QARN V3"), QString::fromLatin1(kChannelLinkNote));
}

// The file counts as changed exactly when it has data, whatever the command did.
void CLibTemplate::afterFileListCommand() { m_file.DSL_setDocumentDirty(m_file.hasFileData()); }

void CLibTemplate::MainClearEvent()
{
    CListWidge_qarn3* list = focusedList();
    if (list == m_consoleList) {
        m_consoleList->Clear();
    } else if (list == m_fileList) {
        m_file.fileListClear();
        afterFileListCommand();
    }
}

// Unlike the other commands, undo goes to the console list when neither list has focus. The file
// list gets it only when it has focus itself.
void CLibTemplate::MainUndoEvent()
{
    if (!m_consoleList->hasFocus() && m_fileList->hasFocus())
        m_file.fileListUndo();
    else
        m_consoleList->Undo(true);
    // Runs after an undo on either side, so an undo in the console list also renews the file's
    // changed mark.
    afterFileListCommand();
}

void CLibTemplate::MainProtectEvent()
{
    CListWidge_qarn3* list = focusedList();
    if (list == m_consoleList)
        m_consoleList->Protect();
    else if (list == m_fileList)
        m_file.fileListProtect();
}

// First of three steps that keep an effect rack's title through a store. The present title is
// remembered here, effectNameChanged writes it back when the store alters it, and stored puts it
// in the row.
void CLibTemplate::storing(CListWidgeItem_qarn3*)
{
    IMemAPI* model = memApi();
    if (!m_titleObserver || !model || !m_selector)
        return;
    // Effects are addressed from 0: rack index 6 gives 2, and so 02kEffect/kTitle1.
    const int rack = m_selector->value() - kFirstEffectRack;
    m_titleObserver->setNamedAddress(QStringLiteral("%1kEffect/kTitle1").arg(rack, 2, 16, QLatin1Char('0')));
    // Bound before it is connected: binding reports the present title, which
    // is the one to keep, not a change made by the store.
    model->MAPI_connectProxy(m_titleObserver, rack);
    m_effectTitle = m_titleObserver->text();
    // A second store before any title change would otherwise add another connection, and
    // effectNameChanged would run twice.
    connect(m_titleObserver, &TNameObserver_qarn3::nameChange, this, &CLibTemplate::effectNameChanged,
            Qt::UniqueConnection);
}

void CLibTemplate::effectNameChanged(const QString&)
{
    if (!m_titleObserver)
        return;
    // Disconnected before the title is written, because that write is itself a name change and
    // could lead back here.
    disconnect(m_titleObserver, nullptr, this, nullptr);
    m_titleObserver->setLongName(m_effectTitle);
}

// The row shows the remembered title rather than one that appeared during the store. Without an
// observer, as in libraries other than effects, the row is left as it is.
void CLibTemplate::stored(CListWidgeItem_qarn3* item)
{
    if (item && m_titleObserver)
        item->setCellText(kTitleColumn, m_effectTitle);
}

// The toggle afterwards reverses the state the click gave the button, so it does not stay pressed
// once the command is done.
void CLibTemplate::fileCommand(void (CLibTemplateFile::*command)(), COnOffButton_qarn3* button)
{
    (m_file.*command)();
    button->toggle();
}

void CLibTemplate::FileOpenEvent() { fileCommand(&CLibTemplateFile::openLibraryFile, m_fileOpen); }

// Written out because closeLibraryFile takes an argument and so does not fit the pointer type of
// fileCommand.
void CLibTemplate::FileCloseEvent()
{
    m_file.closeLibraryFile(true);
    m_fileClose->toggle();
}

void CLibTemplate::FileSaveEvent() { fileCommand(&CLibTemplateFile::saveLibraryFile, m_fileSave); }

void CLibTemplate::FileSaveAsEvent() { fileCommand(&CLibTemplateFile::saveLibraryFileAs, m_fileSaveAs); }

// The W_READY_FOR_CLOSE name is a request, not a stored property: it closes the file, and the
// result tells the caller whether that succeeded. Other names are set as usual.
bool CLibTemplate::setProperty(const char* name, const QVariant& value)
{
    if (qstrcmp(name, "W_READY_FOR_CLOSE") == 0)
        return m_file.closeLibraryFile(value.toBool());
    return QObject::setProperty(name, value);
}

// Accepts without touching the file. Closing the file belongs to the W_READY_FOR_CLOSE request,
// which has to come before the close.
void CLibTemplate::closeEvent(QCloseEvent* e) { e->accept(); }

// The scroll bars beside the lists are separate widgets, so their ranges must be copied whenever
// the lists' own ranges may have changed.
void CLibTemplate::copyScrollRanges()
{
    copyScrollRange(m_fileBar, m_fileList);
    copyScrollRange(m_consoleBar, m_consoleList);
}

void CLibTemplate::resizeEvent(QResizeEvent* e)
{
    // The base class goes first, so the copy follows its handling of the new size.
    QWidget::resizeEvent(e);
    copyScrollRanges();
}

void CLibTemplate::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Copied again on showing, since the ranges may have changed while the window was hidden.
    copyScrollRanges();
}
