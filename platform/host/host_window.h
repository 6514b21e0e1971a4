#pragma once
// The host's main window: a File menu for the session and the console
// synchronisation, the place where the editor shows its page, and a status
// bar with the MIDI state and the editor's online icon. Its geometry, the
// last session file and the size of the page survive a restart.

#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

class HostSession;
class QLabel;
class QProgressDialog;
class QAction;

class HostMainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit HostMainWindow(HostSession* session, QWidget* parent = nullptr);
    ~HostMainWindow() override;

    // The widget that the editor's page fills; its native handle goes to the page.
    QWidget* PageContainer() const { return m_container; }
    int PageHandle();
    QRect PageRect() const;

    void setMidiStatus(const QString& text);
    // Quits through the session's shutdown (also used by the close button).
    void requestQuit();
    bool quitting() const { return m_quitting; }
    // The file the session is kept in at quit (empty: none).
    void setAutosaveFile(const QString& path) { m_autosaveFile = path; }

signals:
    void rescanRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onStarted(bool ok, const QString& message);
    void onOnline(bool online);
    void onProgress(int done, int total, const QString& text);
    void onSynchronised(int code, const QString& message);
    void openSession();
    void saveSession();
    void saveSessionAs();
    void startSync(bool upload);
    void updateTitle();

    HostSession* m_session;
    QWidget* m_container;
    QLabel* m_midiLabel;
    QLabel* m_onlineLabel;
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
};
