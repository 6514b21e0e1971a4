/*
 * Builds a window with a panel of input rows and a panel of output rows, and runs the folder
 * import and export of its CSV files. The constructor loads only the form and the two command
 * buttons; the rows wait for a model, because the number of inputs depends on the console.
 * bindWidgets creates them through patchLayout, whose signals append each row to m_inputs or
 * m_outputs, so a list index is the row's ordinal minus 1. postInitialize, called from attached,
 * needs those rows and m_narrow to finish the menus. Import and export each take a folder,
 * remember it, hand the files to NSPatchList and report failures in one message.
 */
#include "addons/patchlist/pl_window.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/patchlist/pl_csv.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "addons/shared/form/sh_panel_frame.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_popup.h"

using namespace NSPatchCommon;

namespace {

constexpr QSize kWindowSize {820, 510};
constexpr const char* kWindowForm = ":/qarn/forms/pl_window.tsv";
constexpr const char* kInputRowForm = ":/qarn/forms/pl_in_row.tsv";
constexpr const char* kOutputRowForm = ":/qarn/forms/pl_out_row.tsv";
constexpr const char* kPairModeAddress = "00kSetupPairMode/kPairMode";
constexpr const char* kFont = "Vandral Dot Font 3";
constexpr int kFontPoints = 8;
constexpr QSize kInputRow {139, 13}, kOutputRow {157, 13};
constexpr QPoint kPanelOrigin {8, 11};
// kGroupGap is added to kRowGap, so groups of four rows stand 4 pixels apart.
constexpr int kRowGap = 2, kGroupGap = 2, kColumnGap = 4;
constexpr int kInputsPerColumn = 24, kOutputsPerColumn = 16;
constexpr int kNarrowMonoInputs = 32, kStereoShift = 15; // 32-channel console: ordinals 33-40 are channels 48-55
// These count from 1, while kBusRows is compared with list indexes from 0. Both must mark the same
// border: ordinal 28 is index 27, the first monitor row. kMonitorGap is the whole distance at that
// border and not an addition to kRowGap.
constexpr int kLastGroupedOutput = 26, kLastBusOutput = 27, kMonitorGap = 17;
// kNamedInputs is only an upper limit: neither 56 nor 40 rows reach it, so the size of m_inputs
// ends the loop in bindWidgets.
constexpr int kWideInputs = 56, kNarrowInputs = 40, kNamedInputs = 64;
constexpr int kFirstOutputChannel = 64;
constexpr int kSearchBase = 56, kSearchOffset = -55; // bus j has value j + 1
constexpr int kConsoleES = 2;
constexpr QSize kConfirmButton {100, 20};

} // namespace

// ---- the overwrite question ----

export_confirm::export_confirm(QWidget* parent, const QString& text) : QDialog(parent)
{
    setObjectName(QStringLiteral("export_confirm"));
    setWindowTitle(tr("File already exists"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(11, 11, 11, 11);
    layout->setSpacing(6);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("pixmapLabel"));
    picture->setFixedSize(40, 39);
    picture->setPixmap(NS_Utilities::loadPixmap(QStringLiteral("qarn_ptch_warn.png")));
    layout->addWidget(picture, 0, 0);
    auto* warning = new QLabel(text, this);
    warning->setObjectName(QStringLiteral("warning_text"));
    warning->setMinimumSize(440, 20);
    layout->addWidget(warning, 0, 1);
    auto* buttons = new QButtonGroup(this);
    buttons->setObjectName(QStringLiteral("buttonGroup"));
    auto* row = new QHBoxLayout;
    const struct {
        const char* name;
        const char* text;
        Answer id;
    } kButtons[] = {{"y_button", "Yes", Yes},
                    {"y2a_button", "Yes to All", YesToAll},
                    {"n_button", "No", No},
                    {"c_button", "Cancel", Cancel}};
    for (const auto& b : kButtons) {
        auto* button = new QPushButton(tr(b.text), this);
        button->setObjectName(QLatin1String(b.name));
        button->setFixedSize(kConfirmButton);
        buttons->addButton(button, b.id);
        row->addWidget(button);
    }
    layout->addLayout(row, 1, 0, 1, 2);
    // The clicked button's id goes straight to done(), so exec() returns the Answer value itself.
    // Escape or the close box rejects the dialog, which gives 0, the value of Closed.
    connect(buttons, &QButtonGroup::idClicked, this, &QDialog::done);
    // The dialog keeps the size its layout asks for, so it grows with a long folder path and
    // cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// ---- the rows ----

patchLayout::patchLayout(QObject* parent, bool outputs, bool narrowConsole, int count)
    : CGridLayout_qarn3(parent, QPoint(0, 0), 0, count, 1, 0, kRowGap, true, kPanelOrigin), m_outputs(outputs),
      m_narrow(narrowConsole)
{
}

// Finds the column first, then adds up the heights and gaps of the rows above in that column.
// Output 28 is in column 1, which starts at row 17: x is 8 + 161 = 169; y is 11 + 11 rows of 15, +
// 2 after each of rows 20 and 24, + 15 after row 27, which gives 195.
QPoint patchLayout::rowPosition(int ordinal) const
{
    const QSize row = m_outputs ? kOutputRow : kInputRow;
    const int perColumn = m_outputs ? kOutputsPerColumn : kInputsPerColumn;
    int column = (ordinal - 1) / perColumn;
    // The first ordinal of the column, where the walk down starts. Each column starts just after a
    // multiple of four, so the n % 4 test below closes groups at the same heights in all columns.
    int first = column * perColumn + 1;
    // The 32-channel console's stereo inputs start a column of their own.
    if (!m_outputs && m_narrow && ordinal > kNarrowMonoInputs) {
        // By division alone, input 33 would be the ninth row of column 1; here it becomes the top
        // row of column 2, at x = 8 + 2 * 143 = 294.
        column = 2;
        first = kNarrowMonoInputs + 1;
    }
    int y = kPanelOrigin.y();
    for (int n = first; n < ordinal; ++n) {
        y += row.height() + kRowGap;
        // The row gap was already added above, so it is taken off again to leave exactly
        // kMonitorGap between rows 27 and 28. Rows 28 to 30 get no group gaps.
        if (m_outputs && n == kLastBusOutput)
            y += kMonitorGap - kRowGap;
        else if (n % 4 == 0 && (!m_outputs || n <= kLastGroupedOutput))
            y += kGroupGap;
    }
    return QPoint(kPanelOrigin.x() + column * (row.width() + kColumnGap), y);
}

// Makes one row from its form and announces it by signal. The position passed in is ignored, since
// an even grid cannot express the group and monitor gaps; rowPosition decides instead. Output
// captions are fixed and set here, while input captions depend on the pair mode and come from
// handle_VerticalChange.
QWidget* patchLayout::createWidget(QWidget* frame, const QPoint&, int number, int)
{
    auto* row = new CPanelFrame_qarn3(frame);
    row->setBackgroundImage(QLatin1String(m_outputs ? "qarn_ptch_out_base.png" : "qarn_ptch_in_base.png"));
    row->setGeometry(QRect(rowPosition(number), m_outputs ? kOutputRow : kInputRow));
    QFont font = row->font();
    font.setFamily(QLatin1String(kFont));
    // The rows' cells are as narrow as the console's own list: the font is
    // kept at its size, and a caption or entry too wide for its cell
    // ("STIN1L", "MONITOR L", "RACK5R(B)") is drawn condensed by its control.
    font.setPointSize(kFontPoints);
    row->setFont(font);
    NS_Form::buildForm(row, QLatin1String(m_outputs ? kOutputRowForm : kInputRowForm));
    if (m_outputs) {
        if (auto* caption = row->findChild<CLabelDisplay_qarn3*>(QStringLiteral("chDisplayOut"))) {
            caption->setText(NSGridCommon::channelCaption(nullptr, false, static_cast<signed char>(number), 0));
            // The monitor rows get white captions. The palette is copied, changed and set on this
            // one label, so other controls keep their colours.
            if (number > kLastBusOutput) {
                QPalette p = caption->palette();
                p.setColor(QPalette::WindowText, Qt::white);
                caption->setPalette(p);
            }
        }
        emit outPatchCreated(row);
    } else {
        // Two hex digits of the channel: the row ordinal - 1, the 32-channel
        // console's stereo rows at channels 48-55.
        const int channel = (m_narrow && number > kNarrowMonoInputs) ? number + kStereoShift : number - 1;
        if (auto* popup = row->findChild<CPopup_qarn3*>(QStringLiteral("busPopup"))) {
            popup->setGroupOverride(m_narrow ? QStringLiteral("1;32;8;48;16") : QStringLiteral("1;48;8;48;16"));
            // The channel prefix makes each popup address its own input: row 1 gives
            // "00kPatchInInput/kPatchIn", and row 33 of the 32-channel console is channel 48,
            // which gives "30kPatchInInput/kPatchIn".
            popup->setNamedAddress(QString::asprintf("%02X", channel) + QLatin1String("kPatchInInput/kPatchIn"));
        }
        emit inPatchCreated(row);
    }
    return row;
}

// ---- the window ----

PatchListIEditorExtensions::PatchListIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent)
{
    setObjectName(QStringLiteral("PatchList"));
    setWindowTitle(tr("PatchList"));
    QFont f = font();
    f.setFamily(QLatin1String(kFont));
    setFont(f);
    const NS_Form::TFormResult form = NS_Form::buildForm(this, QLatin1String(kWindowForm));
    // A frame the form does not have leaves a null pointer here. buildRows then skips that panel,
    // its row list stays empty and the loops over that list do nothing.
    m_inputFrame = qobject_cast<QFrame*>(form.controls.value(QStringLiteral("inputFrame")));
    m_outputFrame = qobject_cast<QFrame*>(form.controls.value(QStringLiteral("outputFrame")));
    if (QWidget* base = form.controls.value(QStringLiteral("Base"))) {
        base->setAutoFillBackground(true);
        // The commands of the CSV files, under the panels.
        const struct {
            const char* name;
            const char* text;
            int x;
            void (PatchListIEditorExtensions::*slot)();
        } kCommands[] = {{"importButton", "Import...", 13, &PatchListIEditorExtensions::importEvent},
                         {"exportButton", "Export...", 121, &PatchListIEditorExtensions::exportEvent}};
        for (const auto& c : kCommands) {
            auto* button = new QPushButton(tr(c.text), base);
            button->setObjectName(QLatin1String(c.name));
            button->setGeometry(c.x, 466, 100, 22);
            // Click focus keeps the two buttons out of the Tab order.
            button->setFocusPolicy(Qt::ClickFocus);
            connect(button, &QPushButton::clicked, this, c.slot);
        }
    }
    for (QFrame* panel : {m_inputFrame, m_outputFrame})
        if (panel)
            panel->setAutoFillBackground(true);
    setMinimumSize(kWindowSize);
    resize(kWindowSize.expandedTo(sizeHint()));
}

// Creates the rows of both panels. m_narrow has to be settled first, since it chooses the
// background, the number of inputs, their columns and their channels. Without the extended
// interface the console is treated as the wide one.
void PatchListIEditorExtensions::buildRows(IMemAPI* model)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    m_narrow = x && !x->MAPI_isModel48orES(nullptr);
    if (auto* panel = qobject_cast<CPanelFrame_qarn3*>(m_inputFrame))
        panel->setBackgroundImage(m_narrow ? QStringLiteral("qarn_pach_bak_input_list_32.png")
                                           : QStringLiteral("qarn_ptch_bak_input.png"));
    auto* inputs = new patchLayout(this, false, m_narrow, m_narrow ? kNarrowInputs : kWideInputs);
    // Connected before createGroup makes the rows: these signals are how a row enters the window's
    // lists, so a row created earlier would be missing from them.
    connect(inputs, &patchLayout::inPatchCreated, this, &PatchListIEditorExtensions::inWidgetCreated);
    auto* outputs = new patchLayout(this, true, m_narrow, kOutputRows);
    connect(outputs, &patchLayout::outPatchCreated, this, &PatchListIEditorExtensions::outWidgetCreated);
    for (auto [layout, panel] : {std::pair {inputs, m_inputFrame}, std::pair {outputs, m_outputFrame}}) {
        if (!panel)
            continue;
        QFrame* group = layout->createGroup(panel);
        // The group covers the whole panel, because rowPosition already includes the panel's
        // margin in its coordinates.
        group->setGeometry(panel->rect());
    }
}

void PatchListIEditorExtensions::bindWidgets(IMemAPI* model)
{
    buildRows(model);
    // Needs the rows buildRows has just made; the list index serves as the channel number for the
    // name editor.
    for (int i = 0; i < kNamedInputs && i < m_inputs.size(); ++i) {
        auto* editor = m_inputs[i]->findChild<CNameEditor_qarn3*>(QStringLiteral("nameEditor"));
        NSGridCommon::connectChannelShortName(editor, i, model);
        if (CPopup_qarn3* popup = inputPopup(i))
            popup->setUserConfirmAction(new InPatchIConfirmUserAction(model, this, popup));
    }
    for (int j = 0; j < m_outputs.size(); ++j) {
        auto* editor = m_outputs[j]->findChild<CNameEditor_qarn3*>(QStringLiteral("chNameOut"));
        // Output names follow the input channels: row 0 is channel 64 and row 29 is channel 93.
        NSGridCommon::connectChannelShortName(editor, kFirstOutputChannel + j, model);
    }
    // SLOT() holds the handler's name and signature as text, so the compiler does not notice when
    // handle_VerticalChange is renamed or its parameter changes.
    CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(kPairModeAddress), 0, SLOT(handle_VerticalChange(int)),
                                  nullptr, nullptr);
    CEditorWindow_qarn3::bindWidgets(model);
}

void PatchListIEditorExtensions::attached(IMemAPI*) { postInitialize(); }

// Null for an index outside the list and for a row whose form has no "busPopup", so callers must
// test the result.
CPopup_qarn3* PatchListIEditorExtensions::inputPopup(int row) const
{
    return row >= 0 && row < m_inputs.size() ? m_inputs[row]->findChild<CPopup_qarn3*>(QStringLiteral("busPopup"))
                                             : nullptr;
}

// Rows must arrive in ordinal order, because captions, names and popups are later found by list
// index.
void PatchListIEditorExtensions::inWidgetCreated(QWidget* row)
{
    if (row)
        m_inputs.append(row);
}

void PatchListIEditorExtensions::outWidgetCreated(QWidget* row)
{
    if (row)
        m_outputs.append(row);
}

// Fits the menus to the console and gives the output popups their searches. A second call returns
// at the non-empty m_searches; without that test each popup would get another search and confirm
// action. A call before the rows exist adds no searches, so a later one can still do the work.
void PatchListIEditorExtensions::postInitialize()
{
    IMemAPI* model = memAPI();
    if (!model || !m_searches.isEmpty())
        return;
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    const bool es = x && x->MAPI_consoleModel(nullptr) == kConsoleES;
    // The 32-channel console has no inputs 33-48.
    if (m_narrow)
        for (int i = 0; i < m_inputs.size(); ++i)
            if (CPopup_qarn3* popup = inputPopup(i))
                popup->removeMenuRange(33, 48);
    for (int j = 0; j < m_outputs.size(); ++j) {
        auto* popup = m_outputs[j]->findChild<CPopup_qarn3*>(QStringLiteral("busPopupOut"));
        if (!popup)
            continue;
        auto* search = new CSearchablePopup(this);
        m_searches.append(search);
        search->setPopup(popup, false);
        // The row's own bus is the value searched for among the output ports. With kSearchOffset,
        // row 0 has 56 - 55 = 1 and row 29 has 85 - 55 = 30.
        search->setSearchValue(kSearchBase + j);
        // The sections cover 16 or 32 omni outputs, 3 slots of 16, 8 racks of 2 and the 2 digital
        // 2-track outputs.
        search->addSection(kPatchOutOmniOutSrc, 0, 1, es ? 32 : 16, QStringLiteral("kPatchOutOmniOutSrc/kOmniOut"),
                           kSearchOffset);
        search->addSection(kPatchOutSlotOutSrc, 0, 16, 3, QStringLiteral("kPatchOutSlotOutSrc/kSlotOut%1"),
                           kSearchOffset);
        // The monitors cannot feed the rack inputs.
        if (j < kBusRows)
            search->addSection(kPatchOutRackSrc, 0, 2, 8, QStringLiteral("kPatchOutRackSrc/kRackIn%1"), kSearchOffset);
        search->addSection(kPatchOutD2trSrc, 0, 1, 2, QStringLiteral("kPatchOutD2trSrc/kD2trOut"), kSearchOffset);
        // The menu has to match the sections: monitor rows got no rack section, so the 16 rack
        // entries (8 racks of 2) are removed as well. The same holds below for omni outputs 17 to
        // 32, which are searched on the ES model alone.
        if (j >= kBusRows)
            popup->removeMenuRange(81, 96);
        if (!es)
            popup->removeMenuRange(17, 32);
        popup->setUserConfirmAction(new OutPatchIConfirmUserAction(model, this, search));
        search->setMemAPI(model);
        search->selectValue(kSearchBase + j);
    }
}

// Rewrites all input captions for the given pair mode. The caption helper takes ordinals from 1,
// hence n + 1.
void PatchListIEditorExtensions::handle_VerticalChange(int mode)
{
    for (int n = 0; n < m_inputs.size(); ++n)
        if (auto* caption = m_inputs[n]->findChild<CLabelDisplay_qarn3*>(QStringLiteral("chDisplay")))
            caption->setText(NSGridCommon::channelCaption(memAPI(), true, static_cast<signed char>(n + 1), mode));
}

namespace {

QString chooseFolder(QWidget* parent, const QString& caption, const QString& text, const QString& start)
{
    QFileDialog dialog(parent, caption, start);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setLabelText(QFileDialog::LookIn, text);
    // Cancelling gives an empty string, which both callers take as "do nothing".
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

// The command's own last folder comes first, then the other command's, then the current directory,
// so an import after an export opens where the files were just written.
QString firstOf(const QString& a, const QString& b)
{
    return !a.isEmpty() ? a : !b.isEmpty() ? b : QDir::currentPath();
}

} // namespace

void PatchListIEditorExtensions::importEvent()
{
    const QString folder =
        chooseFolder(this, tr("Import CSV Files"), tr("Choose a folder where CSV files are located."),
                     firstOf(m_importFolder, m_exportFolder));
    if (folder.isEmpty())
        return;
    // Remembered before the import runs, so a folder whose files were refused is offered again
    // next time.
    m_importFolder = folder;
    importFolder(folder);
}

void PatchListIEditorExtensions::exportEvent()
{
    const QString folder = chooseFolder(this, tr("Export CSV Files"), tr("Choose a folder where CSV files are saved."),
                                        firstOf(m_exportFolder, m_importFolder));
    if (folder.isEmpty())
        return;
    m_exportFolder = folder;
    exportFolder(folder);
}

// Silent when all went well, and also when no model is attached.
void PatchListIEditorExtensions::importFolder(const QString& folder)
{
    IMemAPI* model = memAPI();
    QString report;
    // One message for every file refused, row skipped or pass ended early.
    if (model && !NSPatchList::importFolder(folder, *model, &report))
        NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("Import CSV Files"),
                                            report);
}

int PatchListIEditorExtensions::askOverwrite(const QString& folder, int index)
{
    // Both texts go in with one arg() call, so a "%1" inside the folder name is not taken for a
    // marker. The markers are filled in ascending order, so the file name lands in %3 although
    // there is no %2.
    export_confirm dialog(this, tr("The file %1/%3 already exists.\nDo you want to overwrite it?")
                                    .arg(folder, QLatin1String(NSPatchList::kCsvFiles[index].name)));
    return dialog.exec();
}

// Writes the files in kCsvFiles order. A failed file does not stop the ones after it; its reason
// is collected for the single message at the end.
void PatchListIEditorExtensions::exportFolder(const QString& folder)
{
    IMemAPI* model = memAPI();
    if (!model)
        return;
    // Once set by Yes to All, it short-circuits the test below, so no further question is asked in
    // this export. It starts as false again with the next one.
    bool all = false;
    QStringList failed;
    for (int index = 0; index < NSPatchList::kCsvFileCount; ++index) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(NSPatchList::kCsvFiles[index].name);
        if (QFileInfo::exists(path) && !all) {
            const int answer = askOverwrite(folder, index);
            // No skips this one file and the next existing file is asked about again. Cancel ends
            // the loop, but files already written stay, and earlier failures are still reported.
            if (answer == export_confirm::No)
                continue;
            if (answer != export_confirm::Yes && answer != export_confirm::YesToAll)
                break; // Cancel, or the question was closed: no later file either
            all = answer == export_confirm::YesToAll;
        }
        QString error;
        if (!NSPatchList::exportFile(folder, index, *model, &error))
            failed << error;
    }
    if (!failed.isEmpty())
        NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Warning, tr("Export CSV Files"),
                                            tr("Not every file was written.\n%1").arg(failed.join(QLatin1Char('\n'))));
}
