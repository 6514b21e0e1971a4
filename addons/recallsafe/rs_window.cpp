/*
 * Sets up the editor in two stages and then keeps its grids, captions and buttons in step. The
 * constructor builds what needs no model: the form, the scroll views and the click handlers, which
 * look into the button groups only when clicked. The first bindWidgets makes the rows, fills the
 * groups and creates the model's notifiers before the whole widget tree is bound; later attaches
 * go straight to the binding. Cursor reports and enter and leave events from either grid end in
 * cursorMoved and highlight, which share one Section per grid that remembers the last column and
 * row.
 */
#include "addons/recallsafe/rs_window.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include "addons/common/ac_addon_entry.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_pixmap_switcher.h"

namespace {

// The column names of the two grids, in column order (their set-all and
// clear-all buttons are "<side>_set_all_<name>" and "<side>_clr_all_<name>").
const char* const kInputColumns[] = {"all",      "ha",         "input_patch", "insert_patch", "insert", "direct_out",
                                     "att",      "eq",         "dynamics1",   "dynamics2",    "mixon",  "mixsend",
                                     "matrixon", "matrixsend", "fader",       "chon"};
// A name's position in either array is also the field number handed to setAllChannelsForField, so
// a name added or moved here must match the grid's columns. For the outputs "matrixon" is field 7
// and "withmixsend" field 11.
const char* const kOutputColumns[] = {"all",       "output_patch", "insert_patch", "insert", "att",  "eq",
                                      "dynamics1", "matrixon",     "matrixsend",   "fader",  "chon", "withmixsend"};

const QColor kInputCaption(102, 204, 255), kOutputCaption(255, 153, 0), kCaptionBack(51, 51, 51), kHighlight(0, 204, 0);
// The caption of the cursor's row: white on the green highlight, as on the
// console.
const QColor kHighlightText(Qt::white);

// The element of output row r and its channel there.
struct OutputFamily {
    const char* name;
    const char* safe;
    // The first output row of the family. A row less this gives the channel in the family's
    // elements: row 26 is channel 26 - 24 = 2 of the stereo family.
    int first;
};
const OutputFamily kOutputFamilies[] = {{"kNameMixModule", "kSetupRecallSafeMix", 0},
                                        {"kNameMatrixModule", "kSetupRecallSafeMatrix", 16},
                                        {"kNameStereoOutModule", "kSetupRecallSafeStereo", 24}};
// Tests the highest start first: row 23 fails the test for 24 and passes the one for 16, so it is
// a matrix row. Callers keep the row below kOutputRows, as any higher one would also land in the
// last family.
const OutputFamily& outputFamily(int row)
{
    return row >= 24 ? kOutputFamilies[2] : row >= 16 ? kOutputFamilies[1] : kOutputFamilies[0];
}

void colour(QLabel* label, const QColor& fg, const QColor& bg)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, fg);
    p.setColor(QPalette::Window, bg);
    label->setPalette(p);
    // A label normally lets its parent show through; without this the Window colour set above
    // would not be painted.
    label->setAutoFillBackground(true);
}

// Changes the family only, so size and weight still come from the font the widget already has. The
// window itself uses another family, set in the constructor.
QFont rowFont(const QWidget* w)
{
    QFont f = w->font();
    f.setFamily(QStringLiteral("Vandral Dot Font 3"));
    return f;
}

} // namespace

RecallSafe::RecallSafe(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent) : CEditorWindow_qarn3(addOn, parent)
{
    setObjectName(QStringLiteral("RecallSafe"));
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    auto* layout = new QGridLayout(this);
    layout->setObjectName(QStringLiteral("RecallSafeLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Problems in the form are only logged. A control that is missing or of another class comes
    // back from control() as null, which is why the grids, frames and column buttons are tested
    // before use.
    m_form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/rs_window.tsv"));
    for (const QString& e : m_form.errors)
        qWarning("RecallSafe: %s", qPrintable(e));
    if (QWidget* background = control(QStringLiteral("background")))
        layout->addWidget(background, 0, 0);
    m_inputGrid = control<CGrid_qarn3>(QStringLiteral("input_safe_cGrid"));
    m_outputGrid = control<CGrid_qarn3>(QStringLiteral("output_safe_cGrid"));
    // Each Section points at the caption list member itself, which is still empty here; the
    // captions made at the first attach are then reached through the same pointer.
    m_input = {m_inputGrid, control<CPixmapSwitcher_qarn3>(QStringLiteral("pswInputParams")), &m_inputCaptions,
               kInputCaption};
    m_output = {m_outputGrid, control<CPixmapSwitcher_qarn3>(QStringLiteral("pswOutputParams")), &m_outputCaptions,
                kOutputCaption};
    // Has to follow buildForm, since it walks the form's controls.
    languageChange();
    // Takes the larger value for width and height separately: a hint of 1000 x 500 would give 1000
    // x 584.
    resize(minimumSizeHint().expandedTo(kSize));
    connectSetClear();
    makeScrollView("input_frame", "input_frame_2", &m_inputView);
    makeScrollView("output_frame", "output_frame_2", &m_outputView);
    for (CGrid_qarn3* grid : {m_inputGrid, m_outputGrid})
        if (grid)
            grid->installEventFilter(this);
}

RecallSafe::~RecallSafe() = default;

// Rows count from 0 and caption numbers from 1, hence the + 1. No model is passed, so the method
// can be static.
QString RecallSafe::outputCaption(int row) { return NSGridCommon::channelCaption(nullptr, false, char(row + 1), 0); }

void RecallSafe::languageChange()
{
    setWindowTitle(tr("Recall Safe Editor"));
    // Reaches the form's buttons only; the channel safe buttons from makeRows are not in
    // m_form.controls.
    for (QWidget* w : std::as_const(m_form.controls))
        if (auto* b = qobject_cast<COnOffButton_qarn3*>(w))
            b->setText(QString());
}

// Puts the contents widget into a scroll area that fills the frame. When either widget is missing,
// *view keeps its null and ensureCellVisible does nothing for that section.
void RecallSafe::makeScrollView(const char* frame, const char* contents, QScrollArea** view)
{
    QWidget* outer = control(QLatin1String(frame));
    QWidget* inner = control(QLatin1String(contents));
    if (!outer || !inner)
        return;
    auto* area = new QScrollArea(outer);
    area->setObjectName(QLatin1String(frame) + QStringLiteral("_view"));
    area->setFrameShape(QFrame::NoFrame);
    area->setLineWidth(0);
    area->resize(outer->size());
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Keeps the contents at the size they already have, so that the part reaching below the frame
    // can be scrolled to.
    area->setWidgetResizable(false);
    // setWidget reparents the contents into the area, which owns them from here on. control()
    // still finds them, as it looks in the form's map and not in the widget tree.
    area->setWidget(inner);
    inner->move(0, 0);
    *view = area;
}

void RecallSafe::connectSetClear()
{
    // Column set-all and clear-all: the grid's own, one undo step each.
    const auto columns = [this](const char* side, CGrid_qarn3* grid, auto& names) {
        // The column index, copied into each handler. For "input_set_all_ha" the handler holds
        // field 1 and on = true, for "input_clr_all_ha" field 1 and false.
        int field = 0;
        for (const char* name : names) {
            for (bool on : {true, false}) {
                const QString button =
                    QStringLiteral("%1_%2_all_%3")
                        .arg(QLatin1String(side), QLatin1String(on ? "set" : "clr"), QLatin1String(name));
                if (auto* b = control<COnOffButton_qarn3>(button))
                    connect(b, &QAbstractButton::clicked, this, [grid, field, on] {
                        if (grid)
                            grid->setAllChannelsForField(field, on);
                    });
            }
            // Counts on even if the form has no button for the name, so that the later names keep
            // their column numbers.
            ++field;
        }
    };
    columns("input", m_inputGrid, kInputColumns);
    columns("output", m_outputGrid, kOutputColumns);
    // Channel safes: the section's buttons as one undo step.
    const auto safes = [this](const char* side, const NSButtonUndo::ButtonGroup* group) {
        for (bool on : {true, false})
            if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("%1_%2_all_ch_safe_onoff")
                                                          .arg(QLatin1String(side), QLatin1String(on ? "set" : "clr"))))
                connect(b, &QAbstractButton::clicked, this,
                        [this, group, on] { NSButtonUndo::switchButtons(attachedModel(), {group}, on, true); });
    };
    safes("input", &m_inputSafes);
    safes("output", &m_outputSafes);
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("other_set_all")))
        connect(b, &QAbstractButton::clicked, this, &RecallSafe::other_set_all_clicked);
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("other_clr_all")))
        connect(b, &QAbstractButton::clicked, this, &RecallSafe::other_clr_all_clicked);
}

void RecallSafe::bindWidgets(IMemAPI* model)
{
    // The flag lets the rows, groups, signal connections and notifiers be made once; a second run
    // would add every safe button to its group again.
    if (!m_initialised) {
        m_initialised = true;
        postInitialize(-1);
    }
    // Comes after postInitialize so that the new row widgets, which already carry their addresses,
    // are bound together with the form's. It runs on every attach, as the model may be a different
    // one.
    model->MAPI_connectWidgetTree(this, 0);
}

void RecallSafe::postInitialize(int)
{
    IMemAPI* model = attachedModel();
    if (!model)
        return;
    // Must be loaded before makeRows, which gives this strip to each channel safe button.
    m_safeStrip = NS_Utilities::loadPixmap(QStringLiteral("qarn_recl_btn_on.png"));
    makeRows(model);
    // The global groups, in their undo order.
    const auto button = [this](const QString& name) { return control<COnOffButton_qarn3>(name); };
    // Twenty buttons in all: four for patch and name, eight DCA "all" and eight racks. The eight
    // DCA level buttons go into a group of their own because SET ALL must not touch them.
    for (const char* n : {"input_patch", "input_name", "output_patch", "output_name"})
        m_globalGroup << button(QLatin1String(n));
    for (int n = 1; n <= 8; ++n)
        m_globalGroup << button(QStringLiteral("dca_%1_all").arg(n));
    for (int n = 1; n <= 8; ++n)
        m_globalGroup << button(QStringLiteral("rack_%1").arg(n));
    for (int n = 1; n <= 8; ++n)
        m_dcaLevelGroup << button(QStringLiteral("dca_%1_level_on").arg(n));

    if (m_inputGrid && m_outputGrid) {
        connect(m_inputGrid, &CGrid_qarn3::cursorMoved, this, &RecallSafe::inputCursorMoved);
        connect(m_outputGrid, &CGrid_qarn3::cursorMoved, this, &RecallSafe::outputCursorMoved);
        connect(m_inputGrid, &CGrid_qarn3::kbCursorMoved, this, &RecallSafe::inputGridKbCursorMoved);
        connect(m_outputGrid, &CGrid_qarn3::kbCursorMoved, this, &RecallSafe::outputGridKbCursorMoved);
        // Adds to the rectangles the grid already has instead of replacing them. The text becomes
        // ";(0, 32, 12, 16)": from column 0 and row 32, twelve columns by sixteen rows, which
        // leaves "matrixon" (column 12) and those after it usable.
        if (!NSGridCommon::isWideConsole(model))
            m_inputGrid->setDisabledRects(
                m_inputGrid->disabledRects() +
                QStringLiteral(";(0, %1, %2, %3)").arg(kNarrowFirst).arg(kNarrowColumns).arg(kNarrowCount));
    }

    // The empty record ends the table. The lookup has to come before the input captions are made,
    // because inputCaption asks pairMode, which answers false while m_pairElement is -1.
    TMemNameTableRec_qarn3 names[] = {{"kSetupPairMode/kPairMode", -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    m_pairElement = names[0].element;
    m_pairParameter = names[0].parameter;
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupPairMode/kPairMode"), 0,
                                  SLOT(slotPairModeChange()), nullptr, nullptr);
    qDeleteAll(m_inputCaptions);
    m_inputCaptions.clear();
    QWidget* inputLabels = control(QStringLiteral("input_labels_frame"));
    // All 56 captions are made, also on the narrow console, so that a caption's index in the list
    // equals its grid row. cursorMoved and slotPairModeChange rely on that.
    for (int r = 0; r < kInputRows && inputLabels; ++r) {
        auto* caption = new QLabel(inputCaption(r), inputLabels);
        caption->setObjectName(QStringLiteral("input_ch_%1").arg(r + 1));
        caption->setGeometry(0, rowY(r), 56, 13);
        caption->setIndent(2);
        caption->setFont(rowFont(caption));
        colour(caption, kInputCaption, kCaptionBack);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly; the widgets of makeRows need the same.
        caption->show();
        m_inputCaptions << caption;
    }
    for (int r = 0; r < kInputRows; ++r)
        CSimpleNotifier_qarn3::Create(
            *model, this,
            QStringLiteral("%1kSetupRecallSafeIn/kRecallSafeMode").arg(r, 2, 16, QLatin1Char('0')).toUpper(), 0,
            SLOT(updateInputGrid(int)), nullptr, nullptr);
    for (int r = 0; r < kOutputRows; ++r) {
        // The address starts with the channel as two hex digits, counted within the family: row 17
        // is 17 - 16 = 1 and gives "01kSetupRecallSafeMatrix/kRecallSafeMode".
        const OutputFamily& family = outputFamily(r);
        CSimpleNotifier_qarn3::Create(*model, this,
                                      QStringLiteral("%1%2/kRecallSafeMode")
                                          .arg(QString::asprintf("%02X", r - family.first), QLatin1String(family.safe)),
                                      0, SLOT(updateOutputGrid(int)), nullptr, nullptr);
    }
    for (CGrid_qarn3* grid : {m_inputGrid, m_outputGrid})
        if (grid)
            grid->setAutoUpdates(true);
}

// Makes the name editors, channel safe buttons and output captions. If either labels frame is
// missing it makes none of them, for both sections.
void RecallSafe::makeRows(IMemAPI* model)
{
    const bool wide = NSGridCommon::isWideConsole(model);
    // On the narrow console rows 32 to 47 are left out. The others keep their own row number and
    // position, so "chsafe_onoff_49" follows "chsafe_onoff_32" and leaves a gap on screen.
    const auto hasRow = [wide](int r) { return wide || r < kNarrowFirst || r >= kNarrowFirst + kNarrowCount; };
    const auto nameEditor = [this](QWidget* parent, int r, const QString& address, bool dropFocus) {
        auto* editor = new CNameEditor_qarn3(parent);
        editor->setObjectName(QStringLiteral("name_edit_%1").arg(r + 1));
        editor->setGeometry(57, rowY(r), 64, 13);
        editor->setFont(rowFont(editor));
        QPalette p = editor->palette();
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Base, Qt::black);
        editor->setPalette(p);
        editor->setMaxLength(8);
        editor->setFrame(false);
        editor->setFocusPolicy(Qt::ClickFocus);
        TNameObserver_qarn3::CreateAndConnect(editor, address, true, 4, false);
        // Asked for on the output editors only: eventFilter then gives such an editor the focus
        // when something is dropped on it.
        if (dropFocus)
            editor->installEventFilter(this);
        editor->show();
    };
    const auto safeButton = [this](QWidget* parent, int r, const QString& address) {
        auto* b = new COnOffButton_qarn3(parent);
        b->setObjectName(QStringLiteral("chsafe_onoff_%1").arg(r + 1));
        b->setCombinedImage(m_safeStrip);
        b->setnSubImages(3);
        b->setFocusPolicy(Qt::NoFocus);
        // Only stored here; the binding at the end of bindWidgets comes later.
        b->setNamedAddress(address);
        b->setGeometry(132, rowY(r), 20, 13);
        b->setFixedSize(20, 13);
        b->show();
        return b;
    };
    const auto hex = [](int n) { return QString::asprintf("%02X", n); };
    QWidget* inputLabels = control(QStringLiteral("input_labels_frame"));
    QWidget* outputLabels = control(QStringLiteral("output_labels_frame"));
    if (!inputLabels || !outputLabels)
        return;
    // With rows left out, an index in m_inputSafes is not a row: on the narrow console entry 32 is
    // row 48. Use the object name to find the button of a given row.
    for (int r = 0; r < kInputRows; ++r)
        if (hasRow(r))
            m_inputSafes << safeButton(inputLabels, r, hex(r) + QStringLiteral("kSetupRecallSafeIn/kRecallSafeOn"));
    for (int r = 0; r < kInputRows; ++r)
        if (hasRow(r))
            nameEditor(inputLabels, r, hex(r) + QStringLiteral("kNameInputChannel/kNameShort1"), false);
    for (int r = 0; r < kOutputRows; ++r) {
        const OutputFamily& family = outputFamily(r);
        nameEditor(outputLabels, r, hex(r - family.first) + QLatin1String(family.name) + QStringLiteral("/kNameShort1"),
                   true);
    }
    for (int r = 0; r < kOutputRows; ++r) {
        const OutputFamily& family = outputFamily(r);
        m_outputSafes << safeButton(
            outputLabels, r, hex(r - family.first) + QLatin1String(family.safe) + QStringLiteral("/kRecallSafeOn"));
    }
    qDeleteAll(m_outputCaptions);
    m_outputCaptions.clear();
    for (int r = 0; r < kOutputRows; ++r) {
        auto* caption = new QLabel(outputCaption(r), outputLabels);
        caption->setObjectName(QStringLiteral("output_ch_%1").arg(r + 1));
        caption->setGeometry(0, rowY(r), 56, 13);
        caption->setIndent(2);
        caption->setFont(rowFont(caption));
        colour(caption, kOutputCaption, kCaptionBack);
        caption->show();
        m_outputCaptions << caption;
    }
}

bool RecallSafe::pairMode() const
{
    IMemAPI* model = attachedModel();
    // False without a model or with an unresolved parameter; otherwise only the value 1 counts as
    // paired.
    return model && m_pairElement >= 0 && model->MAPI_getValue(m_pairElement, m_pairParameter, 0, 0, nullptr) == 1;
}

QString RecallSafe::inputCaption(int row) const
{
    IMemAPI* model = attachedModel();
    QString text;
    // Without a model the caption stays empty. The pair state is passed along, so the same row can
    // get another text when the pair mode changes.
    if (model)
        model->MAPI_valueToText(0, 23, &text, nullptr, row, pairMode() ? 1 : 0, 0, 0);
    return text;
}

void RecallSafe::slotPairModeChange()
{
    // Only the texts are replaced; the labels stay, and with them the highlight on the cursor's
    // row.
    for (int i = 0; i < m_inputCaptions.size(); ++i)
        m_inputCaptions[i]->setText(inputCaption(i));
}

void RecallSafe::updateInputGrid(int)
{
    if (m_inputGrid)
        m_inputGrid->update();
}

// The argument is not used: whichever output row changed, the whole grid is asked to repaint.
void RecallSafe::updateOutputGrid(int)
{
    if (m_outputGrid)
        m_outputGrid->update();
}

void RecallSafe::other_set_all_clicked() { NSButtonUndo::switchButtons(attachedModel(), {&m_globalGroup}, true, true); }

void RecallSafe::other_clr_all_clicked()
{
    // The global group as one undo step; the DCA level-on safes after it,
    // outside the step (an undo gives back the global group only).
    NSButtonUndo::switchButtons(attachedModel(), {&m_globalGroup}, false, true);
    NSButtonUndo::switchButtons(attachedModel(), {&m_dcaLevelGroup}, false, false);
}

void RecallSafe::inputCursorMoved(int column, int row) { cursorMoved(m_input, column, row); }
void RecallSafe::outputCursorMoved(int column, int row) { cursorMoved(m_output, column, row); }

void RecallSafe::cursorMoved(Section& s, int column, int row)
{
    // Image 0 of the heading is the one without a highlighted column, so column 2 shows image 3.
    if (column != s.column) {
        if (s.heading)
            s.heading->setCurrentImage(column + 1);
        s.column = column;
    }
    // Moving along a row changes the heading alone; the captions are recoloured only when the row
    // changes.
    if (row == s.row)
        return;
    if (s.row >= 0 && s.row < s.captions->size())
        colour(s.captions->at(s.row), s.foreground, kCaptionBack);
    if (row >= 0 && row < s.captions->size()) {
        colour(s.captions->at(row), kHighlightText, kHighlight);
        s.row = row;
    }
}

// Switching off leaves column and row in the Section, so that entering the grid again lights the
// last position before the grid reports a new one.
void RecallSafe::highlight(Section& s, bool on)
{
    if (s.heading)
        s.heading->setCurrentImage(on ? s.column + 1 : 0);
    if (!on) {
        // Resets every caption and not just the remembered one, so none can stay lit after the
        // pointer has left.
        for (QLabel* caption : std::as_const(*s.captions))
            colour(caption, s.foreground, kCaptionBack);
    } else if (s.row >= 0 && s.row < s.captions->size()) {
        colour(s.captions->at(s.row), kHighlightText, kHighlight);
    }
}

void RecallSafe::inputGridKbCursorMoved(int column, int row)
{
    ensureCellVisible(m_inputGrid, m_inputView, column, row);
}
void RecallSafe::outputGridKbCursorMoved(int column, int row)
{
    ensureCellVisible(m_outputGrid, m_outputView, column, row);
}

void RecallSafe::ensureCellVisible(CGrid_qarn3* grid, QScrollArea* view, int column, int row)
{
    if (!grid || !view)
        return;
    QRect cell;
    grid->index2PixelRect(QPoint(column, row), cell);
    // The cell is in the grid's coordinates but the view scrolls its contents widget. mapTo needs
    // that widget to be a parent, direct or not, of the grid.
    const QPoint at = grid->mapTo(view->widget(), cell.topLeft());
    // The last two arguments are margins around the point. With the cell's own size as margin the
    // whole cell comes into view and about one more on each side: a cell 15 high at y = 150 asks
    // for 135 to 165.
    view->ensureVisible(at.x(), at.y(), cell.width(), cell.height());
}

// Serves the two grids and the output name editors. It consumes nothing: each event goes on to the
// base class and can still reach its widget.
bool RecallSafe::eventFilter(QObject* watched, QEvent* event)
{
    Section* s = watched == m_inputGrid ? &m_input : watched == m_outputGrid ? &m_output : nullptr;
    if (s && event->type() == QEvent::Leave) {
        highlight(*s, false);
    } else if (s && event->type() == QEvent::Enter) {
        highlight(*s, true);
        // The grid takes the keys when this window is the active editor.
        auto* entry = dynamic_cast<CAddOnEntry_qarn3*>(addOn());
        QWidget* active = nullptr;
        // Focus moves only if the application already has a focus widget and the add-on's client
        // services name an active editor, so merely passing over the window does not take the keys
        // from another one.
        if (QApplication::focusWidget() && entry && entry->clientServices() &&
            entry->clientServices()->GetActiveEditor(&active) == S_OK && active) {
            // The active editor may be this window or one that contains it as a page; in the
            // second case the first RecallSafe found inside counts.
            RecallSafe* first = qobject_cast<RecallSafe*>(active);
            if (!first)
                first = active->findChild<RecallSafe*>();
            if (first == this)
                s->grid->setFocus(Qt::MouseFocusReason);
        }
    } else if (event->type() == QEvent::Drop && qobject_cast<CNameEditor_qarn3*>(watched)) {
        // The filter runs before the editor handles the drop, so the editor already has the focus
        // when the dropped text arrives.
        static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
    }
    return CEditorWindow_qarn3::eventFilter(watched, event);
}
