/*
 * Provides the common base of the patch windows: the framed layout, the list of grids with their
 * cursor handling, the row header highlight and the confirmation question. A window makes its
 * layout first, builds an editor in the returned site and registers it with addEditor, which
 * connects the grid's signals and routes its events through eventFilter. From then on cursor
 * movement recolours the row headers collected by onRowHeaderCreate, and keyboard movement scrolls
 * the cell into view. confirmChange asks the user and tells the grid whether to drop the change it
 * is about to make.
 */
#include "addons/shared/patch/sh_patch_window.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QSpacerItem>
#include <QScrollArea>
#include <QVBoxLayout>

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "platform/memapi/imemapi.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "platform/sdk/result_codes.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_frames.h"

namespace {
constexpr int kWindowMargin = 11, kWindowSpacing = 6;
constexpr int kFrameRounding = 2;
constexpr int kFrameMargin = 11;
} // namespace

CPatchWindow_qarn3::CPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const char* formName,
                                       QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent), m_formName(formName)
{
    setObjectName(QLatin1String(formName));
}

CPatchWindow_qarn3::~CPatchWindow_qarn3() = default;

QVBoxLayout* CPatchWindow_qarn3::makeWindowLayout(const char* layoutName)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, kWindowColour);
    setPalette(p);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QLatin1String(layoutName));
    layout->setContentsMargins(kWindowMargin, kWindowMargin, kWindowMargin, kWindowMargin);
    layout->setSpacing(kWindowSpacing);
    return layout;
}

QFrame* CPatchWindow_qarn3::buildGridForm(const char* layoutName, int topSpace,
                                          const std::function<QLayout*(CFrame_qarn3*)>& makeRow)
{
    QVBoxLayout* layout = makeWindowLayout(layoutName);
    CFrame_qarn3* frame = makePatchFrame(this, "patch_frame");
    layout->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setObjectName(QStringLiteral("patch_frameLayout"));
    frameLayout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    frameLayout->setSpacing(0);
    frameLayout->addSpacerItem(new QSpacerItem(20, topSpace, QSizePolicy::Minimum, QSizePolicy::Fixed));
    // The row above the grid is optional: an empty function or a null result adds nothing.
    if (makeRow)
        if (QLayout* row = makeRow(frame))
            frameLayout->addLayout(row);
    // The site gets its layout before it is returned, because CPatchEditor adds its outer frame to
    // the host's layout if there is one. The stretch of 1 hands the site the height left over by
    // the spacer and the row.
    QFrame* site = makePatchSite(frame, "patchSite");
    auto* siteLayout = new QGridLayout(site);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(site, 1);
    return site;
}

CFrame_qarn3* CPatchWindow_qarn3::makePatchFrame(QWidget* parent, const char* name)
{
    auto* frame = new CFrame_qarn3(parent, name);
    frame->setObjectName(QLatin1String(name));
    QPalette p = frame->palette();
    p.setColor(QPalette::WindowText, kSiteColour);
    p.setColor(QPalette::Window, kFrameColour);
    frame->setPalette(p);
    frame->setContentsMargins(1, 1, 1, 1);
    frame->setxRnd(kFrameRounding);
    frame->setyRnd(kFrameRounding);
    frame->setinsideColor(kSiteColour);
    return frame;
}

QFrame* CPatchWindow_qarn3::makePatchSite(QWidget* parent, const char* name)
{
    auto* site = new QFrame(parent);
    site->setObjectName(QLatin1String(name));
    site->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    site->setLineWidth(0);
    QPalette p = site->palette();
    p.setColor(QPalette::Window, kSiteColour);
    site->setPalette(p);
    site->setAutoFillBackground(true);
    return site;
}

void CPatchWindow_qarn3::addEditor(CPatchEditor* editor, const QColor& cursorLineColour)
{
    // An editor made without a host has no grid and is left out of m_editors.
    if (!editor || !editor->grid)
        return;
    m_editors.append(editor);
    CGrid_qarn3* grid = editor->grid;
    grid->setCursorThickness(kCursorThickness);
    grid->setGridLineColor(kGridLineColour);
    grid->setCursorLineColor(cursorLineColour);
    grid->installEventFilter(this);
    connect(grid, &CGrid_qarn3::cursorMoved, this, &CPatchWindow_qarn3::cursorMoved);
    connect(grid, &CGrid_qarn3::kbCursorMoved, this, &CPatchWindow_qarn3::kbCursorMoved);
    connect(grid, &CGrid_qarn3::cursorOff, this, &CPatchWindow_qarn3::clearSelectedHeader);
    // Focus given to the window goes to the grid registered first, so the order of the addEditor
    // calls matters.
    if (m_editors.size() == 1)
        setFocusProxy(grid);
}

void CPatchWindow_qarn3::setRowColours(const TRowColours& normal, const TRowColours& highlighted)
{
    m_normal = normal;
    m_highlight = highlighted;
}

void CPatchWindow_qarn3::setLateRowColours(int firstRow, const TRowColours& normal)
{
    m_lateRow = firstRow;
    m_lateNormal = normal;
}

CPatchEditor* CPatchWindow_qarn3::editorOfGrid(const QObject* grid) const
{
    for (CPatchEditor* e : m_editors)
        if (e->grid == grid)
            return e;
    return nullptr;
}

CPatchWindow_qarn3::TConfirmPrefs CPatchWindow_qarn3::confirmPrefs() const
{
    TConfirmPrefs prefs;
    IPrefsQuery* query = memAPI() ? memAPI()->MAPI_prefs() : nullptr;
    // Without a model or a preferences query the struct's own defaults are returned.
    if (!query)
        return prefs;
    prefs.always = query->GetPref(NSPatchCommon::kPrefPatchConfirmation).toBool();
    prefs.steal = query->GetPref(NSPatchCommon::kPrefStealConfirmation).toBool();
    return prefs;
}

QString CPatchWindow_qarn3::valueText(int table, int value, int channel) const
{
    QString text;
    if (memAPI())
        memAPI()->MAPI_valueToText(short(channel), table, &text, nullptr, value, 0, 0, 0);
    return text;
}

void CPatchWindow_qarn3::onRowHeaderCreate(QWidget* cell)
{
    if (cell)
        m_rowHeaders.append(cell);
}

bool CPatchWindow_qarn3::selectRowHeader(int row, bool on)
{
    // Row -1, which stands for no highlighted row, ends here, so callers need not test for it.
    if (row < 0 || row >= m_rowHeaders.size() || !m_rowHeaders[row])
        return false;
    // Highlighting wins over the late colours. With a late row of 27, rows 0 to 26 return to the
    // normal colours and rows from 27 on to the late ones; a negative late row turns this off.
    const TRowColours& c = on ? m_highlight : (m_lateRow >= 0 && row >= m_lateRow ? m_lateNormal : m_normal);
    NSGridCommon::colourLabelsAndNameEditors(m_rowHeaders[row], c.label, c.labelBackground, c.name, c.nameBackground,
                                             true);
    return true;
}

void CPatchWindow_qarn3::cursorMoved(int, int row)
{
    if (row == m_highlighted)
        return;
    selectRowHeader(m_highlighted, false);
    if (selectRowHeader(row, true))
        m_highlighted = row;
}

void CPatchWindow_qarn3::clearSelectedHeader()
{
    selectRowHeader(m_highlighted, false);
    m_highlighted = -1;
}

void CPatchWindow_qarn3::kbCursorMoved(int column, int row)
{
    // sender() names the grid only when a signal made the call; otherwise the window's
    // patchEditor() is used.
    CPatchEditor* editor = editorOfGrid(sender());
    if (!editor)
        editor = patchEditor();
    if (!editor || !editor->grid || !editor->scrollView)
        return;
    QRect cell;
    editor->grid->index2PixelRect(QPoint(column, row), cell);
    // The margins are measured from the cell's centre: for a cell 14 pixels wide, 28 pixels either
    // side are kept in view where possible, so the neighbouring cells show before the cursor
    // reaches the edge.
    editor->scrollView->ensureVisible(cell.center().x(), cell.center().y(), 2 * cell.width(), 2 * cell.height());
}

void CPatchWindow_qarn3::onVerticalPairModeChange(int mode)
{
    // The row index doubles as the channel number and passes through an unsigned char, so it must
    // stay below 256. Only mode 1 counts as paired.
    for (int i = 0; i < m_rowHeaders.size(); ++i)
        NSGridCommon::setChannelCaptions(memAPI(), m_rowHeaders[i], static_cast<unsigned char>(i), mode == 1);
}

void CPatchWindow_qarn3::confirmChange(CGrid_qarn3* grid, bool ask, const QString& message)
{
    if (!ask || !grid)
        return;
    QPointer<CPatchWindow_qarn3> self(this);
    QPointer<CGrid_qarn3> guarded(grid);
    const QMessageBox::StandardButton answer = NS_Utilities::userDialogs()->askStandard(
        parentWidget(), NS_Utilities::IUserDialogs_qarn3::Question, tr("Confirmation"), message,
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    // The window may have been closed while the question was open.
    if (!self || !guarded)
        return;
    // The flag is written for both outcomes, so a Yes also clears a cancel set by an earlier No.
    // Anything but Yes cancels.
    guarded->setChangeOperationCancelled(answer != QMessageBox::Yes);
    guarded->setFocus();
}

bool CPatchWindow_qarn3::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false lets the grid go on to handle the event itself; this filter only adds the
    // focus handling.
    auto* grid = qobject_cast<CGrid_qarn3*>(watched);
    if (grid && editorOfGrid(grid))
        NSGridCommon::handOverGridFocus(this, m_formName, grid, event);
    return false;
}

QWidget* TPatchAddOn::CreateEditor(unsigned kind, int* hr)
{
    // A null window is reported as E_FAIL whatever code the base class stored; with a window, the
    // base class's code stands.
    QWidget* window = CAddOnEntry_qarn3::CreateEditor(kind, hr);
    if (!window && hr)
        *hr = E_FAIL;
    return window;
}
