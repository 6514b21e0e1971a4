#pragma once
// The host's main window: a File menu for the session and the console
// synchronisation, the place where the editor shows its page, and a status
// bar with the online icon and state ("Online: console on ...", "Offline:
// why"), the last message and the MIDI ports. Its geometry, the last session
// file and the size of the page survive a restart.
//
// Like a document window it asks before unsaved changes are lost (at quit),
// and before "PC -> Console" replaces the console's memory.

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

class HostMenuMerge;
class HostSession;
class QLabel;
class QProgressDialog;
class QAction;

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
    // Cancel) unless ask is false (a quit signal cannot be answered).
    void requestQuit(bool ask = true);
    bool quitting() const { return m_quitting; }
    // The file the session is kept in at quit (empty: none).
    void setAutosaveFile(const QString& path) { m_autosaveFile = path; }
    // The file that Save Session writes (empty: the session is untitled and
    // its first save asks for a name).
    void setSessionFile(const QString& path);
    QString sessionFile() const { return m_sessionFile; }
    // The session file of the last run.
    static QString LastSessionFile();
    // The file a run starts with: the last run's when it restores the last
    // session, none (untitled) when it starts a new one.
    static QString StartSessionFile(bool restore) { return restore ? LastSessionFile() : QString(); }
    // The synchronisation's progress text as the dialog shows it: the phase
    // ("Receiving Epilogue...", "Sending Current Scene... 3 of 99") without
    // the request counters that the console link adds for its log.
    static QString ProgressSentence(const QString& text);

signals:
    void rescanRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onStarted(bool ok, const QString& message);
    void onConnection(bool online, const QString& text);
    void onProgress(int done, int total, const QString& text);
    void onSynchronised(int code, const QString& message);
    void openSession();
    void saveSession();
    // false when the user cancelled the file dialog.
    bool saveSessionAs();
    void startSync(bool upload);
    void updateTitle();

    HostSession* m_session;
    QWidget* m_container;
    HostMenuMerge* m_menus = nullptr;
    QLabel* m_midiLabel;
    QLabel* m_onlineLabel;
    QLabel* m_stateLabel;
    QLabel* m_messageLabel;
    QPixmap m_iconOn, m_iconOff;
    QPointer<QProgressDialog> m_progress;
    QAction* m_syncDown = nullptr;
    QAction* m_syncUp = nullptr;
    QString m_sessionFile;
    QString m_autosaveFile;
    bool m_dirty = false;
    bool m_quitting = false;
    bool m_finished = false;
    bool m_online = false;
    bool m_syncUpload = false;
    bool m_quitAfterSave = false;
};
