// CListWidge_qarn3: the library operations behind the list's buttons, their
// confirmations, progress and error boxes, and the buttons' enable rules.

#include <QPointer>
#include <QProgressDialog>

#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_list_widget.h"
#include "widgets/controls/wdg_onoff_button.h"

// One operation of the list's buttons. Its progress over the rows is
// modal, and "Stop" ends it after the current row; the dialog is made at the
// first step. Every box the operation shows, question or error, comes up
// with no progress box over it: the progress box is put away first (and made
// again at the next step), since a modal progress box that shows itself
// after its delay would cover the box and leave the user before a frozen
// "0%". A box takes the focus but not the selection: the rows the operation
// acts on stay drawn selected behind it, and when the operation ends the list
// takes its window's activation and the focus back (or, where the display
// gives them later, sets its rows aside until they come).
class CListWidge_qarn3::Operation {
public:
    // Operations nest like a stack: the new one becomes the list's current operation and remembers
    // the one before. They must end in reverse order, which local variables ensure.
    explicit Operation(CListWidge_qarn3* list, int total = 0) : m_list(list), m_outer(list->m_operation), m_total(total)
    {
        list->m_operation = this;
    }
    ~Operation()
    {
        // The dialog is a child of the list and may have gone with it; the guarded pointer is then
        // null and the delete does nothing.
        delete m_dialog.data();
        if (!m_list)
            return;
        m_list->m_operation = m_outer;
        // An inner operation only hands on that a box took the focus, so the focus is taken back
        // once, when the outermost one ends.
        if (m_outer)
            m_outer->m_focusTaken |= m_focusTaken;
        else if (m_focusTaken)
            regainFocus();
    }
    // Read only when a dialog is made, so it has to be set before the first step.
    void setTotal(int total) { m_total = total; }
    // Before the first step there is no dialog and the operation counts as running. Once one was
    // made, a cancelled or vanished dialog means stop.
    bool running() const { return !m_stopped && (!m_made || (m_dialog && !m_dialog->wasCanceled())); }
    void step(int done, const QString& label)
    {
        if (!m_made) {
            m_made = true;
            m_dialog = new QProgressDialog(QString(), QStringLiteral("Stop"), 0, m_total, m_list);
            m_dialog->setWindowModality(Qt::ApplicationModal);
            // Starting from 0 lets the dialog estimate the duration, which decides whether it
            // shows; one made again halfway through the rows needs this too.
            m_dialog->setValue(0);
        }
        if (!m_dialog)
            return;
        // A null label keeps the present text.
        if (!label.isNull())
            m_dialog->setLabelText(label);
        // On a modal dialog setValue() processes events. A press on "Stop" arrives here and is
        // seen by running() before the next row.
        m_dialog->setValue(done);
    }
    void beforeBox()
    {
        // Must be kept before the dialog is deleted: with m_made false again, running() would
        // otherwise forget that "Stop" was pressed.
        m_stopped = !running();
        delete m_dialog.data();
        m_made = false;
    }
    void focusTaken() { m_focusTaken = true; }
    void finish()
    {
        // The callers set the total to the row count plus one, so the maximum is reached only
        // here: three rows step through 0, 1 and 2, and this sets 4. Reaching the maximum makes
        // the dialog reset and hide itself.
        if (m_dialog)
            m_dialog->setValue(m_dialog->maximum());
    }

private:
    void regainFocus()
    {
        QWidget* window = m_list->window();
        if (m_list->isVisible() && !window->isActiveWindow())
            window->activateWindow();
        m_list->setFocus();
        // In a window that is not yet active setFocus() does not give the focus at once, since the
        // activation comes from the window system.
        if (!m_list->hasFocus())
            m_list->setSelectionAside();
    }
    // Guarded, because the list can be destroyed while a box or the progress dialog processes
    // events.
    QPointer<CListWidge_qarn3> m_list;
    Operation* m_outer;
    int m_total;
    // m_made tells "not made yet" from "made and since destroyed", as m_dialog is null in both
    // cases.
    bool m_made = false, m_stopped = false, m_focusTaken = false;
    QPointer<QProgressDialog> m_dialog;
};

namespace {
// The form must hold a %s for the library name and then an integer for the slot; "#%03d" turns
// slot 7 into "#007".
QString slotQuestion(const char* form, const CListWidgeItem_qarn3* row)
{
    return QString::asprintf(form, row->libraryName().toLocal8Bit().constData(), row->entryNumber());
}
} // namespace

void CListWidge_qarn3::beforeBox()
{
    if (m_operation)
        m_operation->beforeBox();
}

bool CListWidge_qarn3::keepsSelectionThroughBox()
{
    // Besides answering, this notes in the running operation that a box takes the focus, which
    // makes its end bring the focus back. Outside an operation nothing is noted.
    if (!m_operation)
        return false;
    m_operation->focusTaken();
    return true;
}

bool CListWidge_qarn3::askYesNo(const QString& text)
{
    // Only index 0, the "Yes" button, counts as consent; any other result is a no.
    beforeBox();
    return NS_Utilities::userDialogs()->askButtons(this, NS_Utilities::IUserDialogs_qarn3::Question,
                                                   QStringLiteral("Confirmation"), text,
                                                   {QStringLiteral("Yes"), QStringLiteral("No")}, 1, 1) == 0;
}

void CListWidge_qarn3::showError(const QString& caption, const QString& text)
{
    beforeBox();
    NS_Utilities::userDialogs()->inform(this, NS_Utilities::IUserDialogs_qarn3::Critical, caption, text);
}

// ---- buttons ----

void CListWidge_qarn3::setStore(COnOffButton_qarn3* button)
{
    // As in the four setters below, null is accepted, and a button starts disabled until
    // slotSelectionChanged() works out its state.
    m_storeButton = button;
    if (button)
        button->setEnabled(false);
}
void CListWidge_qarn3::setRecall(COnOffButton_qarn3* button)
{
    m_recallButton = button;
    if (button)
        button->setEnabled(false);
}
void CListWidge_qarn3::setClear(COnOffButton_qarn3* button)
{
    m_clearButton = button;
    if (button)
        button->setEnabled(false);
}
void CListWidge_qarn3::setUndo(COnOffButton_qarn3* button)
{
    m_undoButton = button;
    if (button)
        button->setEnabled(false);
}
void CListWidge_qarn3::setProtect(COnOffButton_qarn3* button)
{
    m_protectButton = button;
    if (button)
        button->setEnabled(false);
}

void CListWidge_qarn3::disableAllButtons()
{
    for (COnOffButton_qarn3* b : {m_storeButton.data(), m_recallButton.data(), m_clearButton.data(),
                                  m_undoButton.data(), m_protectButton.data()})
        if (b)
            b->setEnabled(false);
}

// Computes nothing itself: whatever is connected to the selection signal runs, even though the
// selection may be the same.
void CListWidge_qarn3::updateButtons() { emit itemSelectionChanged(); }

void CListWidge_qarn3::slotSelectionChanged()
{
    if (m_editing) {
        disableAllButtons();
        return;
    }
    // The buttons keep their present state here, unlike during editing, which disables them.
    if (m_centreSel)
        return;
    const Rows rows = selectedRows();
    // Counts the selected rows (n) and those read-only (r), protected (p) and valid (v). With n 3,
    // r 0, p 1 and v 2, Store and Clear are off because of the protected row, Recall is off
    // because v is not 1, and Protect is enabled but unchecked. With nothing selected only Undo
    // can be enabled, since it does not depend on the selection.
    int n = 0, r = 0, p = 0, v = 0;
    for (CListWidgeItem_qarn3* row : rows) {
        ++n;
        r += row->isReadOnly() ? 1 : 0;
        p += row->isProtected() ? 1 : 0;
        v += row->isEntryValid() ? 1 : 0;
    }
    auto set = [](COnOffButton_qarn3* b, bool enabled, bool on) {
        if (!b)
            return;
        b->setEnabled(enabled);
        b->setChecked(on);
    };
    set(m_storeButton, n > 0 && r == 0 && p == 0 && (!m_storeEnablePred || m_storeEnablePred->isEnabled(rows)), false);
    set(m_recallButton, v == 1 && (!m_recallEnablePred || m_recallEnablePred->isEnabled(rows)) && recallAllowed, true);
    set(m_clearButton, r == 0 && p == 0 && v > 0, false);
    set(m_undoButton, isUndoAvailable(true), false);
    set(m_protectButton, r < v, v == n && n == p && r < v);
    // Without a predicate the indicator stays hidden, whereas Store and Recall take a missing
    // predicate as permission.
    if (conflictIndicator)
        conflictIndicator->setVisible(m_conflictPred && m_conflictPred->isEnabled(rows));
}

// ---- operations ----

void CListWidge_qarn3::Store()
{
    const Rows rows = selectedRows();
    // Drops the undo of this list and the linked one, so that older changes are not undone
    // together with those made below.
    goClearAllUndo(true);
    QPointer<CListWidge_qarn3> self(this);
    Operation operation(this, int(rows.size()) + 1);
    // Repainting is held back for a run without questions. The first question turns it on again
    // for the rest of the run, so that the list is drawn behind the box.
    setUpdatesEnabled(false);
    bool asked = false;
    for (int i = 0; i < rows.size(); ++i) {
        if (!self || !operation.running())
            break;
        CListWidgeItem_qarn3* row = rows[i];
        if (row->preference(kPrefConfirmStore)) {
            if (!asked)
                setUpdatesEnabled(true);
            asked = true;
            // A "No" skips this row only; the next one is asked about again.
            if (!askYesNo(slotQuestion("Store to %s #%03d?", row)))
                continue;
        }
        if (!self)
            break;
        operation.step(i, (!asked && rows.size() > 1)
                              ? QStringLiteral("Storing library slot #%1").arg(row->entryNumber())
                              : QString());
        emit storing(row);
        const QString error = row->storeEntry();
        if (!error.isEmpty()) {
            showError(QStringLiteral("Error"), error);
            // A failed row is neither repainted nor reported as stored, and the run goes on with
            // the next.
            continue;
        }
        repaintRow(row);
        updateButtons();
        emit stored(row);
    }
    operation.finish();
    if (!self)
        return;
    // If a question was asked, updates are already on. This is also reached after "Stop", so the
    // list does not stay frozen.
    if (!asked) {
        setUpdatesEnabled(true);
        viewport()->update();
    }
    setFocus();
}

bool CListWidge_qarn3::Recall()
{
    goClearAllUndo(true);
    const Rows rows = selectedRows();
    if (rows.isEmpty())
        return false;
    CListWidgeItem_qarn3* row = rows.first();
    // No step is ever made, so no progress box appears; the operation is there for the focus and
    // selection handling around the boxes.
    Operation operation(this);
    if (row->preference(kPrefConfirmRecall) && !askYesNo(slotQuestion("Recall from %s #%03d?", row)))
        return false;
    const QString error = row->recallEntry();
    if (!error.isEmpty()) {
        showError(QStringLiteral("QARN V3"), error);
        return false;
    }
    repaintRow(row);
    updateButtons();
    // True means that an entry was recalled; an empty selection, a "No" and an error all give
    // false.
    return true;
}

void CListWidge_qarn3::Clear()
{
    QPointer<CListWidge_qarn3> self(this);
    {
        // The inner block ends the operation, and with it the focus handling, before the focus is
        // set below.
        Operation operation(this);
        if (!askYesNo(QStringLiteral("Are you sure you want to clear selection?")))
            return;
        // Read after the question, because the selection can change while the box is open. The
        // undo is likewise dropped only after a "Yes".
        const Rows rows = selectedRows();
        goClearAllUndo(true);
        operation.setTotal(int(rows.size()) + 1);
        for (int i = 0; i < rows.size(); ++i) {
            if (!self || !operation.running())
                break;
            CListWidgeItem_qarn3* row = rows[i];
            // Clear is disabled when a protected row is selected, but the method checks each row
            // itself and so does not rely on the button.
            if (!row->isEntryValid() || row->isProtected())
                continue;
            operation.step(i, rows.size() > 1 ? QStringLiteral("Clearing library slot #%1").arg(row->entryNumber())
                                              : QString());
            const QString error = row->clearEntry();
            if (!error.isEmpty()) {
                showError(QStringLiteral("Error"), error);
                continue;
            }
            repaintRow(row);
            updateButtons();
        }
        operation.finish();
    }
    if (self)
        setFocus();
}

void CListWidge_qarn3::ClearAll()
{
    // Works on the visible rows whatever the selection, with no question or progress box. The
    // buttons are not updated here.
    for (int i = 0; i < topLevelItemCount(); ++i) {
        CListWidgeItem_qarn3* row = this->row(i);
        if (row && !row->isHidden() && !row->isSpacer() && row->isEntryValid() && !row->isProtected()) {
            row->clearEntry();
            repaintRow(row);
        }
    }
}

void CListWidge_qarn3::Protect()
{
    Rows valid;
    // Counted before the loop, since toggling changes isProtected(). With three valid rows and one
    // protected the count is 1, so only that row is toggled and all three end unprotected; with a
    // count of 0 all three are toggled.
    int protectedCount = 0;
    for (CListWidgeItem_qarn3* row : selectedRows())
        if (row->isEntryValid()) {
            valid.append(row);
            protectedCount += row->isProtected() ? 1 : 0;
        }
    goClearAllUndo(true);
    QPointer<CListWidge_qarn3> self(this);
    {
        Operation operation(this, int(valid.size()) + 1);
        for (int i = 0; i < valid.size(); ++i) {
            if (!self || !operation.running())
                break;
            CListWidgeItem_qarn3* row = valid[i];
            operation.step(i, valid.size() > 1 ? QStringLiteral("Protecting library slot #%1").arg(row->entryNumber())
                                               : QString());
            // With any protected row among them, all become unprotected; else all protected.
            if (protectedCount == 0 || row->isProtected()) {
                const QString error = row->toggleProtect();
                if (!error.isEmpty())
                    showError(QStringLiteral("Error"), error);
            }
            repaintRow(row);
        }
        operation.finish();
    }
    if (self) {
        // Once after the last row is enough, as the rule needs the final state of the selection.
        updateButtons();
        setFocus();
    }
}

void CListWidge_qarn3::Undo(bool both)
{
    // The linked list is called with false, so it does not call back when the two lists are linked
    // to each other, and only the outer call updates the buttons.
    if (both && linkedList)
        linkedList->Undo(false);
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* row = this->row(i); row && !row->isHidden() && !row->isSpacer()) {
            row->undoEntry();
            repaintRow(row);
        }
    if (both)
        updateButtons();
}

void CListWidge_qarn3::goClearAllUndo(bool both)
{
    if (both && linkedList)
        linkedList->goClearAllUndo(false);
    // Hidden rows are included, so they hold no old undo when they are shown again.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* row = this->row(i))
            row->clearEntryUndo();
}

bool CListWidge_qarn3::isUndoAvailable(bool both) const
{
    if (both && linkedList && linkedList->isUndoAvailable(false))
        return true;
    // Hidden rows do not count, because Undo() passes them over.
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (CListWidgeItem_qarn3* row = this->row(i); row && !row->isHidden() && row->hasEntryUndo())
            return true;
    return false;
}
