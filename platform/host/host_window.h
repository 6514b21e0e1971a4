#pragma once
// The host's main window: the place where the editor shows its page, one
// menu bar for the host and the editor, and a status bar with the online icon
// and state ("Online: console on ...", "Offline: why"), the last message (how
// the last synchronisation ended: "Console -> PC finished", "PC -> Console
// failed: why") and the MIDI ports. Its geometry and the size of the page
// survive a restart.
//
// The session commands (new, open, save, save as), undo and redo, help and
// the synchronisation are the editor's own items, which join the host's
// menus; the host's File menu adds what only the host does: rescanning the
// MIDI ports and quitting. Like a document window its title names the
// session's file once the session has one ("Session" until then) and marks
// unsaved changes (" *"), and it asks before unsaved changes are lost at
// quit; Yes runs the editor's own save.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

class HostMenuMerge;
class HostSession;
class QLabel;
class QAction;
class QMessageBox;
class QTimer;

class HostMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HostMainWindow(HostSession* session, QWidget* parent = nullptr);
    ~HostMainWindow() override;

    // The widget that the editor's page fills; its native handle goes to the page.
    QWidget* PageContainer() const { return m_container; }
    int PageHandle();
    QRect PageRect() const;

    void setMidiStatus(const QString& text);
    // A message of the host (start, ports) in the status bar.
    void showMessage(const QString& text);
    QString message() const;
    // Quits through the session's shutdown (also used by the close button).
    // With unsaved changes it first asks whether to save them (Yes, No,
    // Cancel) unless ask is false (a quit signal cannot be answered; one that
    // comes while the question is up answers it No); after Yes the quit goes
    // on once the editor's save has left the session without unsaved
    // changes, and stops when the save was cancelled or failed.
    void requestQuit(bool ask = true);
    bool quitting() const { return m_quitting; }
    // The file the session is kept in at quit (empty: none).
    void setAutosaveFile(const QString& path) { m_autosaveFile = path; }
    // The editor's item of the host's menus with that text (mnemonic marks
    // ignored), or null.
    QAction* editorItem(const QString& text) const;

signals:
    void rescanRequested();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onStarted(bool ok, const QString& message);
    void onConnection(bool online, const QString& text);
    // The quit's question, asked once the session said whether the editor
    // has unsaved changes (or the wait for that answer is over).
    void askBeforeQuit(bool dirty);
    // Runs the editor's save for a quit that waits for it.
    void saveBeforeQuit();
    void quitNow();
    void updateTitle();

    HostSession* m_session;
    QWidget* m_container;
    HostMenuMerge* m_menus = nullptr;
    QLabel* m_midiLabel;
    QLabel* m_onlineLabel;
    QLabel* m_stateLabel;
    QLabel* m_messageLabel;
    QPixmap m_iconOn, m_iconOff;
    QTimer* m_saveWatch = nullptr;
    QTimer* m_dirtyWait = nullptr; // a quit's wait for the session's answer
    QPointer<QMessageBox> m_question; // the quit's question while it is asked
    QElapsedTimer m_saveStarted;
    QString m_autosaveFile;
    bool m_dirty = false;
    bool m_quitting = false;
    bool m_finished = false;
    bool m_online = false;
    bool m_quitAfterSave = false;
    bool m_quitAwaitsDirty = false;
};
