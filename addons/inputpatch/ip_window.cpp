/*
 * Shows the input patch as a grid with channels down the rows and sources across the columns, plus
 * buttons that clear or preset everything. The constructor lays out only the frame and the
 * buttons, because the grid's size depends on the console. bindWidgets resolves the patch address,
 * sets m_wide, builds the grid and starts the notifiers; attached then gives each row its channel
 * address, so it has to run after bindWidgets. User changes pass through confirmPatch, while model
 * changes come back through updateGrid as a repaint.
 */
#include "addons/inputpatch/ip_window.h"

#include <QHBoxLayout>
#include <QSpacerItem>

#include "addons/common/ac_patch_elements.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/patch/sh_patch_editor.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/console_facts.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_frames.h"
#include "widgets/controls/wdg_onoff_button.h"

using namespace NSPatchCommon;

namespace {

constexpr QSize kWindowSize {770, 544};
constexpr int kSetupSpace = 21;
constexpr const char* kSetupForm = ":/qarn/forms/ip_setup.tsv";
constexpr const char* kGridAddress = "FEkPatchInInput/kPatchIn";
constexpr const char* kPairModeAddress = "00kSetupPairMode/kPairMode";
constexpr const char* kChannelPatch = "kPatchInInput/kPatchIn";
constexpr int kConsole32 = 0, kConsole48 = 1, kConsoleES = 2;
constexpr int kMonoInputs = 48; // channels 0-47; the stereo inputs follow
constexpr int kNarrowMonoInputs = 32; // the 32-channel console's mono inputs
constexpr int kStereoOffset = 17; // 32-channel console: column 32 is source 49
constexpr int kStereoPresetShift = 65; // stereo input n gets rack output n + 65
const QColor kCursorLine(177, 204, 255);

// The library's one address: the input patch of a channel.
TMemNameTableRec_qarn3 patchAddressTable[] = {{kChannelPatch, -1, -1}, {nullptr, 0, 0}};

// The table is shared by all windows of this kind. An element of -1 marks it as unresolved, so the
// lookup is skipped once it has succeeded, and a null model leaves it for a later call.
void resolveAddresses(IMemAPI* model)
{
    if (model && patchAddressTable[0].element == -1)
        model->MAPI_resolveNameTable(patchAddressTable);
}

// Corner, row header and ball are common to all consoles; only the column header and the cursors
// differ. An unknown model number gets the 48-channel set.
TPatchImages imagesOf(int consoleModel)
{
    TPatchImages i;
    i.corner = QStringLiteral("qarn_ptch_bak_input_corner.png");
    i.rowHeader = QStringLiteral("qarn_ptch_bak_input_row_headings.png");
    i.ball = QStringLiteral("qarn_ptch_bal_blue.png");
    switch (consoleModel) {
    case kConsole32:
        i.columnHeader = QStringLiteral("qarn_input_patch_upperframe_32.png");
        i.cursorOff = QStringLiteral("qarn_input_patch_port_off_32ch.png");
        i.cursorOn = QStringLiteral("qarn_input_patch_port_on_32ch.png");
        break;
    case kConsoleES:
        i.columnHeader = QStringLiteral("qarn_input_patch_upperframe_es.png");
        i.cursorOff = QStringLiteral("qarn_input_patch_port_off_es.png");
        i.cursorOn = QStringLiteral("qarn_input_patch_port_on_es.png");
        break;
    default:
        i.columnHeader = QStringLiteral("qarn_input_patch_upperframe.png");
        i.cursorOff = QStringLiteral("qarn_input_patch_port_off.png");
        i.cursorOn = QStringLiteral("qarn_input_patch_port_on.png");
        break;
    }
    return i;
}

// Falls back to the 48-channel console when there is no model or no extended interface, which
// makes the window use the wide grid.
int consoleModelOf(IMemAPI* model)
{
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    return x ? x->MAPI_consoleModel(nullptr) : kConsole48;
}

} // namespace

InputPatchIEditorExtensions::InputPatchIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CPatchWindow_qarn3(addOn, "I_Patch", parent)
{
    setWindowTitle(tr("Input Patch"));
    m_patchSite = buildGridForm("I_PatchLayout", kSetupSpace, [this](CFrame_qarn3* frame) {
        auto* setupRow = new QHBoxLayout;
        setupRow->setObjectName(QStringLiteral("layout5"));
        setupRow->addSpacerItem(new QSpacerItem(500, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        const NS_Form::TFormResult form = NS_Form::buildForm(frame, QLatin1String(kSetupForm));
        if (QWidget* group = form.controls.value(QStringLiteral("setupGroup"))) {
            // Freezing the group at the size the form gave it keeps the row layout from stretching
            // or squeezing it.
            group->setFixedSize(group->size());
            setupRow->addWidget(group);
        }
        // A control missing from the form gives null here, and qobject_cast passes null on, which
        // is why setupGrid tests both buttons before connecting them.
        m_presetButton = qobject_cast<COnOffButton_qarn3*>(form.controls.value(QStringLiteral("presetButton")));
        m_clearAllButton = qobject_cast<COnOffButton_qarn3*>(form.controls.value(QStringLiteral("clearAllButton")));
        return setupRow;
    });
    setRowColours(kInputRows, kInputRowHighlight);
    // Opens at the preferred size, but never below what the layout needs.
    resize(kWindowSize.expandedTo(minimumSizeHint()));
}

// Maps a grid row to its model channel. The 32-channel console has no channels 32-47, so its
// stereo rows jump over them: row 31 is channel 31, but row 32 is 32 + 16 = channel 48. On wide
// consoles row and channel are equal. The result depends on m_wide, which must be set first.
int InputPatchIEditorExtensions::channelOfRow(int row) const
{
    return (!m_wide && row >= kNarrowMonoInputs) ? row + (kMonoInputs - kNarrowMonoInputs) : row;
}

// Lists channels in row order. The notifiers and the grid addresses both use this list, so they
// cover the same channels.
QList<int> InputPatchIEditorExtensions::shownChannels() const
{
    QList<int> channels;
    const int rows = m_wide ? kWideRows : kNarrowRows;
    for (int row = 0; row < rows; ++row)
        channels << channelOfRow(row);
    return channels;
}

// Sources count from 1, so mono channel 0 gets source 1 and channel 47 gets source 48. Stereo
// channels continue in another range: channel 48 gets 48 + 65 = 113.
int InputPatchIEditorExtensions::presetSource(int channel)
{
    return channel < kMonoInputs ? channel + 1 : channel + kStereoPresetShift;
}

// Meant to run once per window: a second call would add another grid and connect the buttons
// again, so that one click ran its handler twice. The header is made before the editor because the
// editor's constructor takes it.
void InputPatchIEditorExtensions::setupGrid(int consoleModel)
{
    const int rows = m_wide ? kWideRows : kNarrowRows;
    const int columns = m_wide ? kWideColumns : kNarrowColumns;
    auto* header = new inputPatchRowHeader(memAPI(), m_patchSite, QPoint(0, 0), 0, rows, 1, 2, 2, true, QPoint(0, 0));
    connect(header, &inputPatchRowHeader::widgetCreated, this, &InputPatchIEditorExtensions::onRowHeaderCreate);
    auto* editor = new CPatchEditor(m_patchSite, nullptr, QLatin1String(kGridAddress), quint16(rows), quint16(columns),
                                    imagesOf(consoleModel), QLatin1String(kRowGaps), QString(), header, nullptr);
    addEditor(editor, kCursorLine);
    connect(editor, &CPatchEditor::aboutToPatch, this, &InputPatchIEditorExtensions::confirmPatch);
    if (m_clearAllButton)
        connect(m_clearAllButton, &QAbstractButton::clicked, this, &InputPatchIEditorExtensions::doClearAll);
    if (m_presetButton)
        connect(m_presetButton, &QAbstractButton::clicked, this, &InputPatchIEditorExtensions::doPreset);
    NS_Utilities::changeFontPointSize(m_patchSite);
}

// The order matters: m_wide must be known before setupGrid picks the grid size and before
// shownChannels is used. Each shown channel gets a notifier whose address starts with the channel
// as two hex digits, so channel 48 is watched at "30kPatchInInput/kPatchIn".
void InputPatchIEditorExtensions::bindWidgets(IMemAPI* model)
{
    resolveAddresses(model);
    const int consoleModel = consoleModelOf(model);
    m_wide = consoleModel != kConsole32;
    setupGrid(consoleModel);
    if (CPatchEditor* editor = patchEditor())
        editor->connectHeaderNames(model, true);
    CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kPairModeAddress), 0, SLOT(onVerticalPairModeChange(int)),
                                  nullptr, nullptr);
    // The rows the window shows, the 32-channel console's stereo rows included.
    for (int channel : shownChannels())
        CSimpleNotifier_qarn3::Create(*model, this, QString::asprintf("%02X", channel) + QLatin1String(kChannelPatch),
                                      channel, SLOT(updateGrid(int)), nullptr, nullptr);
    CPatchWindow_qarn3::bindWidgets(model);
}

void InputPatchIEditorExtensions::attached(IMemAPI*)
{
    CPatchEditor* editor = patchEditor();
    if (!editor || !editor->grid)
        return;
    CGrid_qarn3* grid = editor->grid;
    // Addresses down the rows, sources across the columns.
    grid->setOrientation(CGrid_qarn3::ChannelsAcross);
    const TMemNameTableRec_qarn3& patch = patchAddressTable[0];
    // Addresses are appended in row order, so the nth one belongs to row n, the same mapping
    // channelOfRow gives.
    for (int channel : shownChannels()) {
        // Only the stereo rows of the 32-channel console need the source offset; all other rows
        // pass 0.
        const bool stereoOfNarrow = !m_wide && channel >= kMonoInputs;
        grid->appendAddress(patch.element, patch.parameter, short(channel), 1, stereoOfNarrow ? kStereoOffset : 0);
    }
    if (!m_wide)
        grid->setAltChannelThreshold(kNarrowMonoInputs);
    grid->update();
}

// Runs before a patch is changed and returns at once if no confirmation preference is on. The row
// is turned into a channel for the caption, so row 32 of the 32-channel console is named as
// channel index 48.
void InputPatchIEditorExtensions::confirmPatch(CGrid_qarn3* grid, int row, int, int proposedValue)
{
    const TConfirmPrefs prefs = confirmPrefs();
    if (!grid || !prefs.any())
        return;
    const QString channel = valueText(kTableChannelCaption, channelOfRow(row));
    // The grid's value is one lower than the source number, so an unpatched row's -1 becomes 0,
    // the entry for no source.
    const int current = grid->getValue(row, true) + 1;
    // Without the always preference, only replacing one source by another asks: 5 to 9 does, while
    // 0 to 9 (a free channel) and 5 to 0 (a removal) do not.
    const bool ask = prefs.always || (current > 0 && proposedValue != 0);
    const QString message =
        tr("Change patch?\n[%1] : %2 -> %3")
            .arg(channel, valueText(kTableInputSources, current), valueText(kTableInputSources, proposedValue));
    confirmChange(grid, ask, message);
}

void InputPatchIEditorExtensions::doClearAll()
{
    const QMessageBox::StandardButton answer = NS_Utilities::userDialogs()->askStandard(
        this, NS_Utilities::IUserDialogs_qarn3::Question, tr("Confirmation"), tr("Clear All Input Patches?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    CPatchEditor* editor = patchEditor();
    // Any answer but Yes leaves the patches alone, and the null checks cover a window whose grid
    // has not been built.
    if (answer == QMessageBox::Yes && editor && editor->grid)
        editor->grid->clearAll();
}

// Writes the presets straight to the model instead of through the grid, so confirmPatch plays no
// part and this one question covers all channels.
void InputPatchIEditorExtensions::doPreset()
{
    const QMessageBox::StandardButton answer =
        NS_Utilities::userDialogs()->askStandard(this, NS_Utilities::IUserDialogs_qarn3::Question, tr("Confirmation"),
                                                 tr("Load Factory Presets to All Input Patches?"),
                                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    IMemAPI* model = memAPI();
    if (answer != QMessageBox::Yes || !model)
        return;
    const TMemNameTableRec_qarn3& patch = patchAddressTable[0];
    const unsigned mask = model->MAPI_allClientsMask(nullptr);
    // Every input channel of the patch, whatever the console model: the
    // 32-channel console's channels 32-47 too.
    for (int channel = 0; channel < ConsoleFacts::kInputChannels; ++channel)
        model->MAPI_setValue(patch.element, patch.parameter, short(channel), presetSource(channel), mask, 1);
    // The argument is ignored; the call just repaints the grid after the last write.
    updateGrid(0);
}

// One slot serves the notifiers of all shown channels. It repaints the whole grid whichever
// channel changed, and does nothing before the grid exists.
void InputPatchIEditorExtensions::updateGrid(int)
{
    if (CPatchEditor* editor = patchEditor(); editor && editor->grid)
        editor->grid->update();
}
