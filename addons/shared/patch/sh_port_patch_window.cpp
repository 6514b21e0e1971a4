/*
 * Builds a grid window that patches sources, one per row, to output ports, one per column, from a
 * constant table describing the kind. The constructor needs no model and makes only the frame, the
 * site and the colours. Binding to a model then picks the row count and port set of the console,
 * and builds the row header and grid editor to match. Attaching gives that grid its addresses, so
 * it relies on the editor and console choice made while binding. When the grid is about to change
 * a patch, the window works out whether the user must be asked first.
 */
#include "addons/shared/patch/sh_port_patch_window.h"

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "addons/shared/patch/sh_patch_ports.h"

#include <QFrame>
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

using NSPatchPorts::TPortColumns;

namespace {
constexpr QSize kWindowSize {685, 521};
constexpr int kTopSpace = 41;
constexpr const char* kGridAddress = "FEkPatchInInput/kPatchIn";
constexpr const char* kPairModeAddress = "00kSetupPairMode/kPairMode";
constexpr int kConsoleES = 2;
} // namespace

// The kind is kept by reference, so the table must outlive the window.
CPortPatchWindow_qarn3::CPortPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TPortPatchKind& kind,
                                               QWidget* parent)
    : CPatchWindow_qarn3(addOn, kind.formName, parent), m_kind(kind)
{
    setWindowTitle(tr(kind.caption));
    m_patchSite = buildGridForm(kind.layoutName, kTopSpace);
    setRowColours(kind.normal, kind.highlight);
    if (kind.lateRow >= 0)
        setLateRowColours(kind.lateRow, kind.lateNormal);
    resize(kWindowSize.expandedTo(minimumSizeHint()));
}

const TPortColumns& CPortPatchWindow_qarn3::ports() const { return m_kind.ports(m_es); }

void CPortPatchWindow_qarn3::bindWidgets(IMemAPI* model)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    const int consoleModel = x ? x->MAPI_consoleModel(nullptr) : 1;
    m_es = consoleModel == kConsoleES;
    // A console number outside 0-2 takes the first row count. Without the extended interface the
    // number is 1, which gives rows[1] and the narrow port set.
    m_rows = m_kind.rows[consoleModel >= 0 && consoleModel <= kConsoleES ? consoleModel : 0];
    NS_Utilities::CGridLayout_qarn3* header = nullptr;
    if (m_kind.outputRows)
        header = new outputPatchRowHeader(nullptr, m_patchSite, QPoint(0, 0), 0, m_rows, 1, 2, 2, true, QPoint(0, 0));
    else
        header = new inputPatchRowHeader(model, m_patchSite, QPoint(0, 0), 0, m_rows, 1, 2, 2, true, QPoint(0, 0));
    // Connected before the editor is built, so that cells created from then on reach
    // onRowHeaderCreate.
    connect(header, &NS_Utilities::CGridLayout_qarn3::widgetCreated, this, &CPortPatchWindow_qarn3::onRowHeaderCreate);

    TPatchImages images = m_kind.images;
    if (m_es) {
        images.columnHeader = QLatin1String(m_kind.columnHeaderEs);
        images.cursorOff = QLatin1String(m_kind.cursorOffEs);
        images.cursorOn = QLatin1String(m_kind.cursorOnEs);
    }
    const int columns = ports().columnCount();
    auto* editor = new CPatchEditor(m_patchSite, m_kind.outputRows ? m_kind.formName : nullptr,
                                    QLatin1String(kGridAddress), quint16(m_rows), quint16(columns), images,
                                    QLatin1String(kRowGaps), QString(), header, nullptr);
    if (editor->grid) {
        if (const char* rects = m_es ? m_kind.disabledRectsEs : m_kind.disabledRects)
            editor->grid->setDisabledRects(QLatin1String(rects));
    }
    addEditor(editor, m_kind.cursorLine);
    connect(editor, &CPatchEditor::aboutToPatch, this, &CPortPatchWindow_qarn3::confirmPatch);
    NS_Utilities::changeFontPointSize(m_patchSite);

    // Goes through the kind's function because ports() gives only a const reference.
    m_kind.ports(m_es).resolve(*model);
    editor->connectHeaderNames(model, !m_kind.outputRows);
    if (m_kind.followsPairMode)
        CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kPairModeAddress), 0,
                                      SLOT(onVerticalPairModeChange(int)), nullptr, nullptr);
    CPatchWindow_qarn3::bindWidgets(model);
}

void CPortPatchWindow_qarn3::attached(IMemAPI*)
{
    // Addresses across the columns, source values (row + offset) down the rows.
    if (CPatchEditor* editor = patchEditor(); editor && editor->grid)
        ports().appendAddresses(editor->grid, m_kind.valueOffset);
}

void CPortPatchWindow_qarn3::confirmPatch(CGrid_qarn3* grid, int row, int column, int proposedValue)
{
    const TConfirmPrefs prefs = confirmPrefs();
    IMemAPI* model = memAPI();
    if (!grid || !model || !prefs.any())
        return;
    bool none = false;
    const int raw = ports().source(*model, column, &none);
    // The row now feeding the port; negative for a source of another kind.
    const int current = none ? -1 : grid->getValue(column, m_kind.ignoreAlternative);
    const QString proposed = proposedValue == 0 ? QStringLiteral("NONE") : m_kind.rowText(*this, row);
    // With only the steal preference set, a question is due when another row replaces a patched
    // one, or when a source outside the rows would be lost, even to NONE. Taking a ball away
    // (current 3, proposed 0) or patching a free port (current -1, raw 0) asks nothing.
    const bool ask = prefs.always || (current >= 0 && proposedValue != 0) || (current < 0 && raw != 0);
    // Called even when ask is false, so that the grid still hears that its change stands. The old
    // source is named from raw, which also covers sources that have no row.
    confirmChange(grid, ask,
                  tr("Change patch?\n[%1] : %2 -> %3")
                      .arg(ports().name(*model, column), valueText(NSPatchCommon::kTableOutputSources, raw), proposed));
}
