/*
 * Builds the time-code event list and keeps it in step with the model. goSetupWindow hands the
 * list and the model to the filler object, which inserts the lower filler rows and the events,
 * then finishes from a timer with the upper filler rows and two notifiers. One notifier selects
 * and centres the current event, the other shows the rows below the valid count. Each event row
 * watches its own trigger time and scene number, and a reported scene picks the title it displays.
 */
#include "addons/libtemplate/lt_event_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QTimer>

#include "addons/libtemplate/lt_window_parts.h"
#include "addons/shared/library/sh_lib_cells.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"

namespace {

enum EventColumn { kNumberColumn = 0, kTriggerColumn = 1, kSceneColumn = 2, kTitleColumn = 3 };
const char kTimeAddress[] = "FEkSetupTCEvent/kTCEventTime";
const char kSceneAddress[] = "FEkSetupTCEvent/kTCEventSceneNumber";
const char kNowAddress[] = "00kSetupTCEventSetting/kTCEventNow";
const char kValidAddress[] = "00kSetupTCEventSetting/kTCEventNumValid";
constexpr int kEventElement = 256;
constexpr int kViewDelayMs = 5;

} // namespace

// ---- CEventListListItem ----

CEventListListItem::CEventListListItem(int number, CListWidge_qarn3* list, IMemAPI* model)
    : CBaseListItem(number, list, model)
{
}

// A missing or hidden cell gives empty text, so a row that is not active draws blank there without
// being removed from the list.
QString CEventListListItem::cellText(int column, int sub) const
{
    CBaseListItemElem* c = cell(column);
    if (!c || !c->isShown())
        return QString();
    return CBaseListItem::cellText(column, sub);
}

// The row is its own event number but shows the title of a scene. The event number is therefore
// kept in m_event, while the entry is set later by sceneNumberChanged.
void CEventListListItem::setupEntry(int entry)
{
    m_event = entry;
    auto* number = new CItemElemId(kNumberColumn, this, QStringLiteral("%03d"));
    number->setNumber(entry);
    setCell(kNumberColumn, number);
    auto* trigger = new CItemElemNonLibTrigger(kTriggerColumn, this);
    auto* scene = new CItemElemNonLibId(kSceneColumn, this);
    auto* title = new CItemElemSring(kTitleColumn, QStringLiteral("lib_title"), this, 0);
    setCell(kTriggerColumn, trigger);
    setCell(kSceneColumn, scene);
    setCell(kTitleColumn, title);
    // Trigger, scene and title stay hidden until setActive shows the row.
    for (CBaseListItemElem* c : {static_cast<CBaseListItemElem*>(trigger), static_cast<CBaseListItemElem*>(scene),
                                 static_cast<CBaseListItemElem*>(title)})
        c->setVisible(false);
    // The watchers report at once: every cell must exist by then.
    trigger->watch(QString::fromLatin1(kTimeAddress), kEventElement, 0, 0);
    scene->watch(QString::fromLatin1(kSceneAddress), kEventElement, 1, 0);
}

// The scene is stored even while the row is inactive, but its cells stay hidden until setActive
// shows them. Scene -1 means the event recalls none, and hides the scene and title cells.
void CEventListListItem::sceneNumberChanged(int scene)
{
    if (isSpacer())
        return;
    setLibrary(0);
    setEntry(scene);
    if (m_shown && scene != -1) {
        cell(kSceneColumn)->setVisible(true);
        cell(kTitleColumn)->setVisible(true);
    } else if (scene == -1) {
        cell(kSceneColumn)->setVisible(false);
        cell(kTitleColumn)->setVisible(false);
    }
    if (list())
        list()->repaintRow(this);
}

// Returns early when nothing changes, so a new valid count repaints only the rows that cross the
// limit from here. Columns without a cell are skipped, as in filler rows, which never run
// setupEntry.
void CEventListListItem::setActive(bool active)
{
    if (active == m_shown)
        return;
    m_shown = active;
    for (int column = kNumberColumn; column <= kTitleColumn; ++column)
        if (CBaseListItemElem* c = cell(column))
            c->setVisible(active);
    if (list())
        list()->repaintRow(this);
}

// ---- CEventListMemMemApi ----

void CEventListMemMemApi::fillEventList(int)
{
    if (!m_model || !m_list)
        return;
    {
        // A temporary row serves only to ask for the range, 0 to 999. It is gone before the real
        // rows are inserted.
        CEventListListItem probe(0, m_list, m_model);
        m_first = probe.firstEntry(0);
        m_last = probe.lastEntry(0);
    }
    // Rows are handed over from the bottom up: these fillers, then the events from last to first,
    // and the upper fillers in bringTopItemIntoView.
    for (int i = 0; i < kFillerRows; ++i) {
        auto* filler = new CEventListListItem(kBelowNumber, m_list, m_model);
        filler->setSpacer(true);
        m_list->insertItem(filler);
    }
    // Every event gets its row while the scene library answers: events name
    // scenes, they are not scenes themselves (1000 events, 301 scenes).
    if (m_model->MAPI_getLibInfo(0, 0, nullptr, nullptr, false) != 0)
        return;
    for (int i = m_last; i >= m_first; --i) {
        auto* row = new CEventListListItem(i, m_list, m_model);
        row->setLibrary(0);
        row->setupEntry(i);
        m_list->insertItem(row);
    }
    // The remaining step measures the row and viewport heights, so it runs from the event loop
    // after this call has returned. If the scene library did not answer, it is not started and no
    // notifiers are made.
    QTimer::singleShot(kViewDelayMs, this, SLOT(bringTopItemIntoView()));
}

void CEventListMemMemApi::bringTopItemIntoView()
{
    if (!m_list || m_list->rowCount() == 0 || !m_model)
        return;
    // The lower bound of 1 prevents a division by zero when the row has no height yet.
    const int rowHeight = qMax(1, m_list->visualItemRect(m_list->row(0)).height());
    // Half the number of rows that fit in the view. With a viewport of 480 and rows of 20 that is
    // 12, so of the upper fillers rows 38 to 49 stay and rows 0 to 37 are hidden.
    const int h = (m_list->viewport()->height() / rowHeight) / 2;
    for (int i = 0; i < kFillerRows; ++i) {
        auto* filler = new CEventListListItem(kAboveNumber, m_list, m_model);
        filler->setSpacer(true);
        m_list->insertItem(filler);
    }
    // Counted from the top: the filler rows nearest the events stay.
    for (int i = 0; i < kFillerRows; ++i)
        m_list->row(kFillerRows - 1 - i)->setHidden(i >= h);
    // Notifiers from an earlier run are removed first, otherwise each change would be reported
    // twice. The new ones come after the upper fillers, because centring an early event needs the
    // room above it.
    delete m_now;
    delete m_valid;
    m_now = CSimpleNotifier_qarn3::Create(*m_model, this, QString::fromLatin1(kNowAddress), 0, SLOT(slotCurrItem(int)),
                                          nullptr, nullptr);
    m_valid = CSimpleNotifier_qarn3::Create(*m_model, this, QString::fromLatin1(kValidAddress), 0,
                                            SLOT(slotValidStartItem(int)), nullptr, nullptr);
}

// The old selection is cleared before the search, so a number without a visible row leaves nothing
// selected. Fillers are passed over.
void CEventListMemMemApi::slotCurrItem(int iItem)
{
    if (!m_list)
        return;
    for (CListWidgeItem_qarn3* row : m_list->selectedRows())
        row->setSelected(false);
    for (int i = 0; i < m_list->rowCount(); ++i) {
        CListWidgeItem_qarn3* row = m_list->row(i);
        if (row && !row->isHidden() && !row->isSpacer() && row->entryNumber() == iItem) {
            row->setSelected(true);
            m_list->scrollToItem(row, QAbstractItemView::PositionAtCenter);
            return;
        }
    }
}

// The value is a count, not an index: 3 activates events 0, 1 and 2, while 0 or a negative value
// deactivates all of them.
void CEventListMemMemApi::slotValidStartItem(int iItem)
{
    if (!m_list)
        return;
    for (int i = 0; i < m_list->rowCount(); ++i) {
        auto* row = dynamic_cast<CEventListListItem*>(m_list->row(i));
        if (!row || row->isHidden())
            continue;
        row->setActive(iItem >= 0 && row->entryNumber() < iItem);
        m_list->repaintRow(row);
    }
}

// ---- CEventTemplate ----

CEventTemplate::CEventTemplate(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    setObjectName(QString::fromLatin1(name ? name : "CEventTemplate"));
    setMinimumSize(700, 530);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(67, 68, 78));
    setPalette(p);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Big Font"));
    setFont(f);
    QGridLayout* g = NSLibTemplate::grid(this, QStringLiteral("CEventTemplateLayout"), 11, 6);
    m_list = new CListWidge_qarn3(this, "cListEvent");
    m_list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_list->setFocusPolicy(Qt::ClickFocus);
    m_list->setMinimumWidth(59);
    QPalette lp = m_list->palette();
    lp.setColor(QPalette::Base, QColor(19, 21, 72));
    lp.setColor(QPalette::Window, QColor(19, 21, 72));
    m_list->setPalette(lp);
    m_list->setColTitle(QColor(206, 203, 204));
    m_list->setColNormText(QColor(145, 204, 238));
    m_list->setColSelectBack(QColor(145, 204, 238));
    m_list->setColSelectText(QColor(17, 21, 79));
    m_list->setDoCentreSel(true);
    g->addWidget(m_list, 0, 0);
    languageChange();
    resize(minimumSizeHint());
}

// Removes the rows while the list is still whole. The list itself is a child widget and is
// destroyed later, by the QWidget base.
CEventTemplate::~CEventTemplate() { m_list->removeAllRows(); }

void CEventTemplate::languageChange()
{
    setWindowTitle(QStringLiteral("Form1"));
    m_list->setColTitles(QStringLiteral("No.;EVENT TRIGGER;SCENE TITLE"));
    // The third heading has two widths joined by a colon, 67.3 and 300.3.
    m_list->setColSizes(QStringLiteral("67.3;135.2;67.3:300.3"));
    // A list of fixed width shows all its columns.
    m_list->setMinimumWidth(qMax(59, m_list->header()->length() + 2 * m_list->frameWidth() +
                                         m_list->verticalScrollBar()->sizeHint().width()));
}

// List and model must be set before the fill, which returns at once if either is null. The library
// number has no effect, since the events always use the scene library, 0.
void CEventTemplate::goSetupWindow(IMemAPI* pMemApi, const int iLib)
{
    m_events.setList(m_list);
    m_events.setMemApi(pMemApi);
    m_events.fillEventList(iLib);
}
