#include "addons/shared/patch/sh_insert_patch_window.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/patch/sh_patch_ports.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_frames.h"

using namespace NSPatchCommon;
using NSPatchPorts::TPortColumns;

namespace {

constexpr int kConsoleES = 2;
constexpr int kFrameMargin = 11;
constexpr int kSideGap = 40;
constexpr QSize kTitle {70, 15};
constexpr const char* kOutGridAddress = "FEkPatchInInput/kPatchIn";
constexpr const char* kPairModeAddress = "00kSetupPairMode/kPairMode";
constexpr const char* kRackMountKey = "kRackMount/kRackMountType";
constexpr int kRacks = 8, kRackInputs = 2;
constexpr int kFirstRackSource = 105; // the input sources "RACK1A" ...
// The INSERT IN grid's columns start at these insert return sources (the
// first omni input on the ES-network console, the first slot input on the others).
constexpr int kFirstReturnEs = 49, kFirstReturn = 57;

bool holdsGEQ(int mountType) { return mountType == 1 || mountType == 2; }

// The ports of both grids, resolved once per process: the ES-network
// console's omni outputs 1-8 (instances 24-31; a stored source above the
// cascade outputs counts as none), the slot outputs, the rack inputs.
TPortColumns& insertPorts(bool es)
{
    static TPortColumns narrow(
        {{"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0}, {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0}});
    static TPortColumns wide({{"kPatchOutOmniOutSrc/kOmniOut", 24, 8, 1, 25, 153},
                              {"kPatchOutSlotOutSrc/kSlotOut1", 0, 3, 16, 33, 0},
                              {"kPatchOutRackSrc/kRackIn1", 0, 8, 2, 81, 0}});
    return es ? wide : narrow;
}

} // namespace

CInsertPatchWindow_qarn3::CInsertPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn,
                                                   const TInsertPatchKind& kind, QWidget* parent)
    : CPatchWindow_qarn3(addOn, kind.formName, parent), m_kind(kind)
{
    setWindowTitle(tr(kind.caption));
    QVBoxLayout* layout = makeWindowLayout(kind.layoutName);
    auto* sides = new QHBoxLayout;
    sides->setObjectName(QLatin1String(kind.rowLayoutName));
    layout->addLayout(sides);
    m_sites[0] = buildSide(sides, 0, "patch_l_frame", "qarn_inputinsert_txt_insertout.png");
    sides->addSpacerItem(new QSpacerItem(kSideGap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_sites[1] = buildSide(sides, 1, "patch_r_frame", "qarn_inputinsert_txt_insertin.png");
    setRowColours(kind.normal, kind.highlight);
    resize(kind.minimumWindow.expandedTo(minimumSizeHint()));
}

QFrame* CInsertPatchWindow_qarn3::buildSide(QLayout* row, int side, const char* frameName, const char* titleImage)
{
    CFrame_qarn3* frame = makePatchFrame(this, frameName);
    row->addWidget(frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(kFrameMargin, kFrameMargin, kFrameMargin, kFrameMargin);
    frameLayout->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    auto* titleColumn = new QVBoxLayout;
    titleColumn->addSpacerItem(new QSpacerItem(20, 26, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* title = new QLabel(frame);
    title->setObjectName(QLatin1String(side == 0 ? "out_label" : "in_label"));
    title->setFixedSize(kTitle);
    title->setPixmap(NS_Utilities::loadPixmap(QLatin1String(titleImage)));
    titleColumn->addWidget(title);
    titleRow->addLayout(titleColumn);
    titleRow->addSpacerItem(
        new QSpacerItem(m_kind.titleSpacers[side], 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    frameLayout->addLayout(titleRow);
    QFrame* site = makePatchSite(frame, m_kind.siteNames[side]);
    if (!m_kind.siteMinimum.isEmpty())
        site->setMinimumSize(m_kind.siteMinimum);
    auto* siteLayout = new QHBoxLayout(site);
    siteLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(site, 1);
    return site;
}

const TPortColumns& CInsertPatchWindow_qarn3::ports() const { return insertPorts(m_es); }

void CInsertPatchWindow_qarn3::bindWidgets(IMemAPI* model)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    const int consoleModel = x ? x->MAPI_consoleModel(nullptr) : 1;
    m_es = consoleModel == kConsoleES;
    m_rows = m_kind.rows[consoleModel >= 0 && consoleModel <= kConsoleES ? consoleModel : 0];
    m_columns = insertPorts(m_es).columnCount();

    NS_Utilities::CGridLayout_qarn3* header = nullptr;
    if (m_kind.outputRows)
        header = new outputPatchRowHeader(nullptr, m_sites[0], QPoint(0, 0), 0, m_rows, 1, 2, 2, true, QPoint(0, 0));
    else
        header = new inputPatchRowHeader(model, m_sites[0], QPoint(0, 0), 0, m_rows, 1, 2, 2, true, QPoint(0, 0));
    connect(header, &NS_Utilities::CGridLayout_qarn3::widgetCreated, this,
            &CInsertPatchWindow_qarn3::onRowHeaderCreate);

    TPatchImages out = m_kind.images;
    TPatchImages in;
    in.ball = out.ball;
    in.columnHeader = QLatin1String(m_es ? m_kind.insertInHeaderEs : m_kind.insertInHeader);
    if (m_es) {
        out.columnHeader = QLatin1String(m_kind.columnHeaderEs);
        out.cursorOff = QLatin1String(m_kind.cursorOffEs);
        out.cursorOn = QLatin1String(m_kind.cursorOnEs);
    }
    in.cursorOff = out.cursorOff;
    in.cursorOn = out.cursorOn;
    auto* outEditor = new CPatchEditor(m_sites[0], nullptr, QLatin1String(kOutGridAddress), quint16(m_rows),
                                       quint16(m_columns), out, QLatin1String(kRowGaps), QString(), header, nullptr);
    auto* inEditor = new CPatchEditor(m_sites[1], nullptr, QLatin1String(m_kind.insertInAddress), quint16(m_rows),
                                      quint16(m_columns), in, QLatin1String(kRowGaps), QString(), nullptr, nullptr);
    addEditor(outEditor, m_kind.cursorLine);
    addEditor(inEditor, m_kind.cursorLine);
    if (!outEditor->grid || !inEditor->grid)
        return;
    connect(outEditor, &CPatchEditor::aboutToPatch, this, &CInsertPatchWindow_qarn3::confirmPatchInsertOutput);
    connect(inEditor, &CPatchEditor::aboutToPatch, this, &CInsertPatchWindow_qarn3::confirmPatchInsertInput);
    // The grids scroll together; only the INSERT IN grid shows the vertical bar.
    outEditor->scrollView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(outEditor->scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { couple(0); });
    connect(inEditor->scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { couple(1); });
    for (QFrame* site : m_sites)
        NS_Utilities::changeFontPointSize(site);

    insertPorts(m_es).resolve(*model);
    outEditor->connectHeaderNames(model, !m_kind.outputRows);
    if (m_kind.followsPairMode)
        CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kPairModeAddress), 0,
                                      SLOT(onVerticalPairModeChange(int)), nullptr, nullptr);
    CPatchWindow_qarn3::bindWidgets(model);
}

void CInsertPatchWindow_qarn3::attached(IMemAPI* model)
{
    CPatchEditor* out = outEditor();
    CPatchEditor* in = inEditor();
    if (!out || !out->grid || !in || !in->grid)
        return;
    ports().appendAddresses(out->grid, m_kind.insertOutOffset);
    for (const TInsertRowWatch& watch : m_kind.insertInRows) {
        if (!watch.key)
            continue;
        const int count = watch.count > 0 ? watch.count : m_rows;
        for (int channel = 0; channel < count; ++channel)
            CSimpleNotifier_qarn3::Create(*model, this, QString::asprintf("%02X", channel) + QLatin1String(watch.key),
                                          channel, SLOT(updateInsertIn(int)), nullptr, nullptr);
    }
    // Column c of INSERT IN is the return source c + 49 (ES-network) or c + 57.
    const int firstReturn = m_es ? kFirstReturnEs : kFirstReturn;
    in->grid->removeFieldRange(0, quint16(firstReturn - 2));
    in->grid->update();
}

void CInsertPatchWindow_qarn3::updateInsertIn(int)
{
    if (CPatchEditor* in = inEditor(); in && in->grid)
        in->grid->update();
}

void CInsertPatchWindow_qarn3::couple(int side)
{
    CPatchEditor* from = editors().value(side);
    CPatchEditor* to = editors().value(1 - side);
    if (!from || !to || !from->scrollView || !to->scrollView)
        return;
    const int y = from->scrollView->verticalScrollBar()->value();
    QScrollBar* bar = to->scrollView->verticalScrollBar();
    if (bar->value() != y) {
        const QSignalBlocker blocker(bar);
        bar->setValue(y);
    }
    // The blocked bar did not move the INSERT OUT headers.
    to->scroll(to->scrollView->horizontalScrollBar()->value(), bar->value());
}

int CInsertPatchWindow_qarn3::rackInputFedBy(int source) const
{
    IMemAPI* model = memAPI();
    TMemNameTableRec_qarn3 mount[] = {{kRackMountKey, -1, -1}, {nullptr, 0, 0}};
    model->MAPI_resolveNameTable(mount);
    for (int rack = 0; rack < kRacks; ++rack) {
        if (!holdsGEQ(model->MAPI_getValue(mount[0].element, mount[0].parameter, short(rack), 0, nullptr)))
            continue;
        for (int input = 0; input < kRackInputs; ++input)
            if (model->MAPI_getValue(kPatchOutRackSrc, short(input), short(rack), 0, nullptr) == source)
                return rack * kRackInputs + input;
    }
    return -1;
}

void CInsertPatchWindow_qarn3::confirmPatchInsertOutput(CGrid_qarn3* grid, int row, int column, int newValue)
{
    const TConfirmPrefs prefs = confirmPrefs();
    IMemAPI* model = memAPI();
    if (!grid || !model || !prefs.any())
        return;
    NSPatchPorts::TPort port;
    if (!ports().port(column, &port))
        return;
    bool none = false;
    const int raw = ports().source(*model, column, &none);
    // The row whose insert send feeds the port; negative for another source.
    const int current = none ? -1 : grid->getValue(column, true);
    bool conflict = false;
    QString fedRack;
    if (port.element == kPatchOutRackSrc) {
        TMemNameTableRec_qarn3 mount[] = {{kRackMountKey, -1, -1}, {nullptr, 0, 0}};
        model->MAPI_resolveNameTable(mount);
        if (holdsGEQ(model->MAPI_getValue(mount[0].element, mount[0].parameter, port.instance, 0, nullptr))) {
            const int position = rackInputFedBy(newValue);
            if (position >= 0) {
                conflict = true;
                fedRack = valueText(kTableInputSources, kFirstRackSource + position);
            }
        }
    }
    const QString destination = newValue != 0 ? m_kind.rowText(*this, row) : QStringLiteral("NONE");
    QString sendName = destination;
    sendName.insert(4, QLatin1String("OUT "));
    const bool ask = prefs.always || (current >= 0 && newValue != 0) || (current < 0 && raw != 0) || conflict;
    const QString portName = ports().name(*model, column);
    const QString message =
        conflict ? tr("Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5")
                       .arg(portName, valueText(kTableOutputSources, raw), destination, fedRack, sendName)
                 : tr("Change patch?\n[%1] : %2 -> %3").arg(portName, valueText(kTableOutputSources, raw), destination);
    confirmChange(grid, ask, message);
}

void CInsertPatchWindow_qarn3::confirmPatchInsertInput(CGrid_qarn3* grid, int row, int, int newValue)
{
    const TConfirmPrefs prefs = confirmPrefs();
    if (!grid || !memAPI() || !prefs.any())
        return;
    const int current = grid->getValue(row, true);
    const bool ask = prefs.always || (current > 0 && newValue != 0);
    confirmChange(grid, ask,
                  tr("Change patch?\n[%1] : %2 -> %3")
                      .arg(m_kind.rowText(*this, row), valueText(kTableInputSources, current),
                           valueText(kTableInputSources, newValue)));
}
