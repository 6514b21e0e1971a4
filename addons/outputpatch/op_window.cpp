/*
 * Builds the window that patches bus sources to output ports and asks before a patch is changed.
 * The constructor lays out the form; bindWidgets then reads the console model, picks one of two
 * port tables and creates the row header and grid to match; attached gives that grid its
 * addresses. The editor's aboutToPatch signal leads to confirmPatch, which compares the port's
 * stored source with the proposed one. The console flag set in bindWidgets steers ports(), so
 * column count, images, addresses and port names must all be taken after it.
 */
#include "addons/outputpatch/op_window.h"

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/shared/sh_patch_editor.h"
#include "addons/shared/sh_patch_ports.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

using namespace NSPatchCommon;
using NSPatchPorts::TPortColumns;

namespace {

constexpr QSize kWindowSize {685, 521};
constexpr int kTopSpace = 41;
constexpr const char* kGridAddress = "FEkPatchInInput/kPatchIn";
constexpr int kConsoleES = 2;
constexpr int kBusNameShift = 56; // list 23 names the buses from entry 56 on
const QColor kCursorLine(255, 214, 135);

// The ports: omni outputs 1-16 (ES-network: ES 1-24 and omni 1-8), slot
// outputs, rack inputs and the two-track outputs. A bus value is 1-30; a
// stored value above the direct outputs (78; ES-network: above the insert
// outputs, 153) counts as no source here.
TPortColumns& portsOf(bool es)
{
    // Both tables are static, so windows share them, and the resolve() call in bindWidgets works
    // on the same object that ports() hands out later. The columns add up to 16 + 3 * 16 + 8 * 2 +
    // 2 = 82 here, and to 98 in the wide table with its 32 omni ports.
    static TPortColumns narrow({{"kPatchOutOmniOutSrc/kOmniOut", 0, 16, 1, 1, 78},
                                {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0},
                                {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0},
                                {"kPatchOutD2trSrc/kD2trOut", 0, 2, 1, 97, 0}});
    static TPortColumns wide({{"kPatchOutOmniOutSrc/kOmniOut", 0, 32, 1, 1, 153},
                              {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0},
                              {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0},
                              {"kPatchOutD2trSrc/kD2trOut", 0, 2, 1, 97, 0}});
    return es ? wide : narrow;
}

} // namespace

OutputPatchIEditorExtensions::OutputPatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CPatchWindow_qarn3(addOn, "O_Patch", parent)
{
    setWindowTitle(tr("Output Patch"));
    m_patchSite = buildGridForm("O_PatchLayout", kTopSpace);
    setRowColours(kOutputRows, kOutputRowHighlight);
    // From row 27 on the monitor colours replace the bus colours set just before.
    setLateRowColours(kBusRows, kMonitorRows);
    resize(kWindowSize.expandedTo(minimumSizeHint()));
}

// Until bindWidgets has run, m_es is false and this gives the narrow table.
const TPortColumns& OutputPatchIEditorExtensions::ports() const { return portsOf(m_es); }

void OutputPatchIEditorExtensions::bindWidgets(IMemAPI* model)
{
    // The header has to exist before the editor, which takes it as a constructor argument.
    auto* header = new outputPatchRowHeader(nullptr, m_patchSite, QPoint(0, 0), 0, kRows, 1, 2, 2, true, QPoint(0, 0));
    connect(header, &outputPatchRowHeader::widgetCreated, this, &OutputPatchIEditorExtensions::onRowHeaderCreate);
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    // Without the extended interface the flag stays false and the window uses the 82-column
    // layout.
    m_es = x && x->MAPI_consoleModel(nullptr) == kConsoleES;
    TPatchImages images;
    images.corner = QStringLiteral("qarn_ptch_bak_output_corner.png");
    images.columnHeader = m_es ? QStringLiteral("qarn_ptch_bak_output_l_upperframe_es.png")
                               : QStringLiteral("qarn_ptch_bak_output_l_upperframe.png");
    images.rowHeader = QStringLiteral("qarn_ptch_bak_output_row_headings.png");
    images.ball = QStringLiteral("qarn_ptch_bal_orange.png");
    images.cursorOff =
        m_es ? QStringLiteral("qarn_output_patch_port_off_es.png") : QStringLiteral("qarn_output_patch_port_off.png");
    images.cursorOn =
        m_es ? QStringLiteral("qarn_output_patch_port_on_es.png") : QStringLiteral("qarn_output_patch_port_on.png");
    const int columns = ports().columnCount();
    auto* editor = new CPatchEditor(m_patchSite, "O_Patch", QLatin1String(kGridAddress), kRows, quint16(columns),
                                    images, QLatin1String(kRowGaps), QString(), header, nullptr);
    // The rack inputs are the 16 columns before the last two: 82 - 16 - 2 = 64, or 98 - 16 - 2 =
    // 80 on the ES-network console. The rectangle reads column, row, width, height, so it covers
    // rows 27 to 29.
    if (editor->grid) {
        // The monitor rows cannot feed the rack inputs.
        const int firstRack = columns - 16 - 2;
        editor->grid->setDisabledRects(QStringLiteral("(%1, %2, 16, 3)").arg(firstRack).arg(kBusRows));
    }
    addEditor(editor, kCursorLine);
    connect(editor, &CPatchEditor::aboutToPatch, this, &OutputPatchIEditorExtensions::confirmPatch);
    NS_Utilities::changeFontPointSize(m_patchSite);

    // This goes through portsOf because ports() gives only a const reference.
    portsOf(m_es).resolve(*model);
    editor->connectHeaderNames(model, false);
    CPatchWindow_qarn3::bindWidgets(model);
}

void OutputPatchIEditorExtensions::attached(IMemAPI*)
{
    // Addresses across the columns, bus values (row + 1) down the rows.
    if (CPatchEditor* editor = patchEditor(); editor && editor->grid)
        ports().appendAddresses(editor->grid, 1);
}

// Row 0 reads caption entry 56 and row 26 entry 82; rows 27 to 29 become monitor names 0 to 2.
QString OutputPatchIEditorExtensions::rowText(int row) const
{
    if (row >= kBusRows)
        return monitorName(row - kBusRows);
    return valueText(kTableChannelCaption, row + kBusNameShift);
}

void OutputPatchIEditorExtensions::confirmPatch(CGrid_qarn3* grid, int row, int column, int proposedValue)
{
    const TConfirmPrefs prefs = confirmPrefs();
    IMemAPI* model = memAPI();
    if (!grid || !model || !prefs.any())
        return;
    bool none = false;
    const int raw = ports().source(*model, column, &none);
    // A source flagged as none is treated as -1, whatever the grid would report.
    const int current = none ? -1 : grid->getValue(column, true);
    const QString proposed = proposedValue == 0 ? QStringLiteral("NONE") : rowText(row);
    // Besides the "always" preference, two cases ask: a port with a current bus gets another
    // source, or a port without one still holds a nonzero raw source, such as a direct output.
    // Clearing a port that shows a bus therefore asks only under "always".
    const bool ask = prefs.always || (current >= 0 && proposedValue != 0) || (current < 0 && raw != 0);
    confirmChange(grid, ask,
                  tr("Change patch?\n[%1] : %2 -> %3")
                      .arg(ports().name(*model, column), valueText(kTableOutputSources, raw), proposed));
}
