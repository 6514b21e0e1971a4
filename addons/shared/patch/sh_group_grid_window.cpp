#include "addons/shared/patch/sh_group_grid_window.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "addons/shared/form/sh_background.h"
#include "addons/shared/patch/sh_cursor_label.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_name_editor.h"

namespace {

constexpr int kMargin = 11, kSpacing = 6;
constexpr int kHeaderCell = 13; // channel strip cells: 13 x 13
constexpr int kGroupCellWidth = 56;
constexpr int kChannelStripY = 15; // the strip's place in the channel header
constexpr int kGridY = 32; // the group strip's place in the group header (level with the grid)
constexpr const char* kChannelPitches = "14;15";
constexpr const char* kGroupPitches = "15;15;15;17";
constexpr const char* kStripName = "cursolLabel";
constexpr int kFirstNarrowInput = 33, kLastNarrowInput = 48;
constexpr QSize kPageMaximum {1095, 530};
constexpr int kShortName = 8, kShortNameParameters = 2;

QString numbered(const char* pattern, int n) { return QString::fromLatin1(pattern).arg(n); }

} // namespace

// Reports every change of a grid's parameters to the grid.
class CGroupGridRefresher : public QObject {
    Q_OBJECT
public:
    CGroupGridRefresher(QObject* parent, CGrid_qarn3* grid) : QObject(parent), m_grid(grid) { }
public slots:
    void refresh(int)
    {
        if (m_grid) {
            m_grid->clearBG();
            m_grid->update();
        }
    }

private:
    QPointer<CGrid_qarn3> m_grid;
};

CGroupGridWindow_qarn3::CGroupGridWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TGroupGridForm& form,
                                               QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent), m_name(form.name)
{
    setObjectName(QLatin1String(form.name));
    setWindowTitle(tr(form.caption));
    fillBackground(this, kBackground);
    setMinimumSize(kMinimumSize);
    setMaximumSize(kMaximumSize);

    auto* windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    windowLayout->setSpacing(kSpacing);
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("page"));
    page->setMaximumSize(kPageMaximum);
    fillBackground(page, kBackground);
    windowLayout->addWidget(page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setObjectName(QStringLiteral("pageLayout"));
    pageLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    pageLayout->setSpacing(kSpacing);

    m_form = NS_Form::buildForm(page, QLatin1String(form.form));
    for (const QString& error : m_form.errors)
        qWarning("%s: %s", form.form, qPrintable(error));

    m_grids.resize(form.grids.size());
    for (std::size_t n = 0; n < form.grids.size(); ++n) {
        m_grids[n].table = &form.grids[n];
        buildPanel(m_grids[n], page);
        pageLayout->addWidget(control(QLatin1String(form.grids[n].frame)), 0, Qt::AlignLeft);
    }
    pageLayout->addStretch(1);
    resize(form.size.expandedTo(minimumSizeHint()));
    if (!m_grids.empty() && m_grids.front().grid) {
        setFocusProxy(m_grids.front().grid);
        m_grids.front().grid->setFocus();
    }
}

CGroupGridWindow_qarn3::~CGroupGridWindow_qarn3() = default;

void CGroupGridWindow_qarn3::buildPanel(TGridParts& parts, QWidget* page)
{
    const TGroupGrid& t = *parts.table;
    auto* frame = control(QLatin1String(t.frame));
    QWidget* title = control(QLatin1String(t.title));
    QWidget* group = control(QLatin1String(t.group));
    QWidget* area = control(QLatin1String(t.area));
    QWidget* right = control(QLatin1String(t.right));
    QWidget* header = control(QLatin1String(t.header));
    parts.grid = qobject_cast<CGrid_qarn3*>(control(QLatin1String(t.grid)));
    if (!frame || !title || !group || !area || !right || !header || !parts.grid) {
        qWarning("%s: the form lacks a part of grid %s", m_name.constData(), t.grid);
        parts.grid = nullptr;
        return;
    }
    const int panelHeight = frame->height();

    // Title over the row of group header, grid area and clear buttons.
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QLatin1String(t.frame) + QStringLiteral("Layout"));
    frameLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    frameLayout->setSpacing(0);
    frameLayout->addWidget(title, 0, Qt::AlignLeft);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    frameLayout->addLayout(row);
    frameLayout->addStretch(1);
    group->setFixedSize(group->size());
    right->setFixedSize(right->size());
    title->setFixedSize(title->size());
    row->addWidget(group, 0, Qt::AlignTop);
    if (t.scrollTrim >= 0) {
        // The area scrolls sideways under a scroll bar that is always shown.
        parts.scrollView = new QScrollArea(frame);
        parts.scrollView->setObjectName(QLatin1String(t.area) + QStringLiteral("Scroll"));
        parts.scrollView->setFrameShape(QFrame::NoFrame);
        parts.scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        parts.scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        fillBackground(parts.scrollView->viewport(), area->palette().color(QPalette::Window));
        const int areaHeight = area->height();
        const int areaMinimum = area->minimumWidth();
        area->setFixedSize(header->width(), areaHeight - t.scrollTrim);
        parts.scrollView->setWidget(area);
        parts.scrollView->setFixedHeight(areaHeight);
        parts.scrollView->setMinimumWidth(areaMinimum > 0 ? qMin(areaMinimum, header->width()) : header->width() / 2);
        parts.scrollView->setMaximumWidth(header->width());
        row->addWidget(parts.scrollView, 1, Qt::AlignTop);
    } else {
        area->setFixedSize(area->size());
        row->addWidget(area, 0, Qt::AlignTop);
    }
    row->addWidget(right, 0, Qt::AlignTop);
    frame->setFixedHeight(panelHeight);
    frame->setMaximumWidth(frame->maximumWidth());

    // The header strips, drawn relative to themselves.
    parts.channelStrip = new CCursorLabel(header, kStripName, QLatin1String(t.channelsOff), QLatin1String(t.channelsOn),
                                          t.channels, kHeaderCell, kHeaderCell, tr(kChannelPitches), true, 0, 0);
    parts.channelStrip->setGeometry(0, kChannelStripY, header->width(), kHeaderCell);
    parts.groupStrip = new CCursorLabel(group, kStripName, QLatin1String(t.groupsOff), QLatin1String(t.groupsOn),
                                        kGroups, kGroupCellWidth, kHeaderCell, tr(kGroupPitches), false, 0, 0);
    parts.groupStrip->setGeometry(0, kGridY, kGroupCellWidth, parts.grid->height());
    for (CCursorLabel* strip : {parts.channelStrip, parts.groupStrip}) {
        strip->setAttribute(Qt::WA_TransparentForMouseEvents);
        strip->show();
    }

    if (t.rowHead && t.rowHeadName)
        for (int g = 1; g <= kGroups; ++g)
            if (auto* head = qobject_cast<CNameEditor_qarn3*>(control(numbered(t.rowHead, g))))
                parts.rowHeads << head;

    // Clear button n clears group n - 1.
    auto* clears = new QButtonGroup(right);
    clears->setObjectName(QLatin1String(t.right) + QStringLiteral("Clear"));
    for (int g = 1; g <= kGroups; ++g)
        if (auto* button = qobject_cast<QAbstractButton*>(control(numbered(t.clearButton, g))))
            clears->addButton(button, g - 1);
    const int n = int(&parts - m_grids.data());
    connect(clears, &QButtonGroup::idClicked, this, [this, n](int g) { clearGroup(n, g); });

    CGrid_qarn3* grid = parts.grid;
    connect(grid, &CGrid_qarn3::cursorMoved, this, [this, n](int c, int r) { cursorMoved(n, c, r); });
    connect(grid, &CGrid_qarn3::cursorOff, this, [this, n] { cursorOff(n); });
    connect(grid, &CGrid_qarn3::kbCursorMoved, this, [this, n](int c, int r) { kbCursorMoved(n, c, r); });
}

CGrid_qarn3* CGroupGridWindow_qarn3::grid(int n) const { return n >= 0 && n < gridCount() ? m_grids[n].grid : nullptr; }
CCursorLabel* CGroupGridWindow_qarn3::channelStrip(int n) const
{
    return n >= 0 && n < gridCount() ? m_grids[n].channelStrip : nullptr;
}
CCursorLabel* CGroupGridWindow_qarn3::groupStrip(int n) const
{
    return n >= 0 && n < gridCount() ? m_grids[n].groupStrip : nullptr;
}
QScrollArea* CGroupGridWindow_qarn3::scrollView(int n) const
{
    return n >= 0 && n < gridCount() ? m_grids[n].scrollView : nullptr;
}
const QList<CNameEditor_qarn3*>& CGroupGridWindow_qarn3::rowHeads(int n) const
{
    static const QList<CNameEditor_qarn3*> none;
    return n >= 0 && n < gridCount() ? m_grids[n].rowHeads : none;
}
int CGroupGridWindow_qarn3::highlightedRow(int n) const
{
    return n >= 0 && n < gridCount() ? m_grids[n].highlighted : -1;
}

int CGroupGridWindow_qarn3::gridOf(const QObject* grid) const
{
    for (int n = 0; n < gridCount(); ++n)
        if (grid && m_grids[n].grid == grid)
            return n;
    return -1;
}

void CGroupGridWindow_qarn3::bindWidgets(IMemAPI* model)
{
    // The row heads show and edit their names; a new model gets new
    // observers, bound with the widget tree.
    for (const QPointer<QObject>& observer : std::as_const(m_nameObservers))
        delete observer.data();
    m_nameObservers.clear();
    for (TGridParts& parts : m_grids)
        for (int row = 0; row < parts.rowHeads.size(); ++row) {
            parts.rowHeads[row]->setMaxLength(kShortName);
            m_nameObservers << TNameObserver_qarn3::CreateAndConnect(
                parts.rowHeads[row], namedAddress(row, QLatin1String(parts.table->rowHeadName)), true,
                kShortNameParameters, false);
        }
    CEditorWindow_qarn3::bindWidgets(model);
}

void CGroupGridWindow_qarn3::attached(IMemAPI* model)
{
    const bool wide = NSGridCommon::isWideConsole(model);
    for (TGridParts& parts : m_grids) {
        if (!parts.grid)
            continue;
        // One set of notifiers per model: those of the last one go.
        delete parts.refresher;
        parts.refresher = new CGroupGridRefresher(this, parts.grid);
        NS_Form::bindNotifiers(m_form.form, *model, parts.refresher, QLatin1String(parts.table->grid));
        if (parts.table->inputs) {
            // The 32-channel console has no inputs 33-48.
            parts.grid->setDisabledRects(wide ? QString() : QLatin1String(kDisabledInputs));
            if (parts.table->inputButton)
                for (int c = kFirstNarrowInput; c <= kLastNarrowInput; ++c)
                    if (QWidget* button = control(numbered(parts.table->inputButton, c)))
                        button->setEnabled(wide);
        }
        parts.grid->removeEventFilter(this);
        parts.grid->installEventFilter(this);
    }
}

bool CGroupGridWindow_qarn3::setHeaderSelected(int n, int row, bool select)
{
    if (n < 0 || n >= gridCount() || row < 0 || row >= kGroups || row >= m_grids[n].rowHeads.size())
        return false;
    CNameEditor_qarn3* head = m_grids[n].rowHeads[row];
    if (select)
        NSGridCommon::colourLabelsAndNameEditors(head, kHeadHighlightText, kHeadHighlight, kHeadHighlightText,
                                                 kHeadHighlight, false);
    else
        NSGridCommon::colourLabelsAndNameEditors(head, kHeadLabelText, kHeadLabelBackground, kHeadNameText,
                                                 kHeadNameBackground, false);
    return true;
}

void CGroupGridWindow_qarn3::clearGroup(int n, int group)
{
    if (n < 0 || n >= gridCount() || !m_grids[n].grid || group < 0 || group >= kGroups)
        return;
    const QMessageBox::StandardButton answer =
        NS_Utilities::userDialogs()->askStandard(this, NS_Utilities::IUserDialogs_qarn3::Question, tr("CONFIRMATION"),
                                                 tr(m_grids[n].table->question).arg(group + 1),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    if (answer == QMessageBox::Yes)
        m_grids[n].grid->clearRow(group);
}

void CGroupGridWindow_qarn3::cursorMoved(int n, int column, int row)
{
    TGridParts& parts = m_grids[n];
    parts.channelStrip->setCursorIndex(column);
    parts.groupStrip->setCursorIndex(row);
    if (parts.rowHeads.isEmpty() || row == parts.highlighted)
        return;
    setHeaderSelected(n, parts.highlighted, false);
    if (setHeaderSelected(n, row, true))
        parts.highlighted = row;
}

void CGroupGridWindow_qarn3::cursorOff(int n)
{
    TGridParts& parts = m_grids[n];
    parts.channelStrip->hideCursor();
    parts.groupStrip->hideCursor();
    setHeaderSelected(n, parts.highlighted, false);
    parts.highlighted = -1;
}

void CGroupGridWindow_qarn3::kbCursorMoved(int n, int column, int row)
{
    TGridParts& parts = m_grids[n];
    if (!parts.scrollView)
        return;
    QRect cell;
    parts.grid->index2PixelRect(QPoint(column, row), cell);
    const QPoint centre = parts.grid->mapTo(parts.scrollView->widget(), cell.center());
    parts.scrollView->ensureVisible(centre.x(), centre.y(), 2 * cell.width(), 2 * cell.height());
}

bool CGroupGridWindow_qarn3::eventFilter(QObject* watched, QEvent* event)
{
    const int n = gridOf(watched);
    if (n >= 0)
        NSGridCommon::handOverGridFocus(this, m_name, m_grids[n].grid, event);
    return false;
}

#include "sh_group_grid_window.moc"
