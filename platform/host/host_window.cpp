#include "platform/host/host_window.h"
#include "platform/host/host_menu_merge.h"
#include "platform/host/host_session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSettings>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The progress dialog keeps one width, so that Cancel stays under the pointer
// while the texts change; longer texts are cut with an ellipsis.
constexpr int kProgressWidth = 520;
constexpr int kProgressTextWidth = kProgressWidth - 40;

QPixmap drawnIcon(bool on)
{
    QPixmap pm(14, 14);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(on ? QColor(60, 200, 80) : QColor(110, 110, 110));
    p.setPen(QColor(30, 30, 30));
    p.drawEllipse(1, 1, 12, 12);
    return pm;
}

QPixmap iconFrom(const QString& url, bool on)
{
    const QPixmap pm(QUrl(url).toLocalFile());
    return pm.isNull() ? drawnIcon(on) : pm.scaledToHeight(14, Qt::SmoothTransformation);
}
} // namespace

HostMainWindow::HostMainWindow(HostSession* session, QWidget* parent)
    : QMainWindow(parent), m_session(session), m_iconOn(drawnIcon(true)), m_iconOff(drawnIcon(false))
{
    setObjectName(QStringLiteral("HostMainWindow"));
    m_container = new QWidget(this);
    m_container->setObjectName(QStringLiteral("PageContainer"));
    m_container->setLayout(new QVBoxLayout);
    m_container->layout()->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_container);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open Session..."), this, &HostMainWindow::openSession);
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(tr("&Save Session"), this, &HostMainWindow::saveSession);
    save->setShortcut(QKeySequence::Save);
    file->addAction(tr("Save Session &As..."), this, &HostMainWindow::saveSessionAs);
    file->addSeparator();
    m_syncDown = file->addAction(tr("Synchronise Console -> PC..."), this, [this] { startSync(false); });
    m_syncUp = file->addAction(tr("Synchronise PC -> Console..."), this, [this] {
        // It replaces the console's whole memory: only when the user says so.
        QMessageBox box(QMessageBox::Warning, tr("Synchronise PC -> Console"),
                        tr("Send the editor's whole session to the console?"), QMessageBox::NoButton, this);
        box.setInformativeText(tr("This replaces everything in the console's memory with what the editor holds."));
        QPushButton* send = box.addButton(tr("Send to Console"), QMessageBox::AcceptRole);
        box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Cancel);
        box.setObjectName(QStringLiteral("ConfirmPcToConsole"));
        box.exec();
        if (box.clickedButton() == send)
            startSync(true);
    });
    m_syncDown->setEnabled(false);
    m_syncUp->setEnabled(false);
    file->addAction(tr("&Rescan MIDI Ports"), this, &HostMainWindow::rescanRequested);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { requestQuit(); });
    quit->setShortcut(QKeySequence::Quit);
    // The editor's menus join the File menu in this window's bar.
    m_menus = new HostMenuMerge(menuBar(), m_container, this);

    m_midiLabel = new QLabel(this);
    m_onlineLabel = new QLabel(this);
    m_onlineLabel->setPixmap(m_iconOff);
    m_onlineLabel->setToolTip(tr("Console offline"));
    m_stateLabel = new QLabel(tr("Offline: starting"), this);
    m_stateLabel->setObjectName(QStringLiteral("OnlineState"));
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("Message"));
    m_midiLabel->setObjectName(QStringLiteral("MidiPorts"));
    statusBar()->addWidget(m_onlineLabel);
    statusBar()->addWidget(m_stateLabel);
    statusBar()->addWidget(m_messageLabel, 1);
    statusBar()->addPermanentWidget(m_midiLabel);
    m_messageLabel->setMinimumWidth(1);
    m_midiLabel->setMinimumWidth(1);

    QSettings settings;
    if (!restoreGeometry(settings.value(QStringLiteral("host/geometry")).toByteArray()))
        resize(1020, 800);

    connect(m_session, &HostSession::started, this, &HostMainWindow::onStarted);
    connect(m_session, &HostSession::connectionChanged, this, &HostMainWindow::onConnection);
    connect(m_session, &HostSession::progress, this, &HostMainWindow::onProgress);
    connect(m_session, &HostSession::synchronised, this, &HostMainWindow::onSynchronised);
    connect(m_session, &HostSession::dirtyChanged, this, [this](bool d) {
        m_dirty = d;
        updateTitle();
    });
    connect(m_session, &HostSession::statusIcons, this, [this](const QString& off, const QString& on) {
        m_iconOff = iconFrom(off, false);
        m_iconOn = iconFrom(on, true);
        m_onlineLabel->setPixmap(m_online ? m_iconOn : m_iconOff);
    });
    connect(m_session, &HostSession::sessionSaved, this, [this](bool ok, const QString& message) {
        m_messageLabel->setText(message);
        const bool quitNext = m_quitAfterSave;
        m_quitAfterSave = false;
        if (!ok) {
            // The changes are not kept: the quit that waited for them stops.
            if (quitNext)
                m_quitting = false;
            QMessageBox::warning(this, tr("Save Session"), message);
            return;
        }
        if (quitNext) {
            m_quitting = false;
            requestQuit(false);
        }
    });
    connect(m_session, &HostSession::sessionLoaded, this, [this](bool ok, const QString& message) {
        m_messageLabel->setText(message);
        if (!ok)
            QMessageBox::warning(this, tr("Open Session"), message);
    });
    updateTitle();
}

HostMainWindow::~HostMainWindow() = default;

int HostMainWindow::PageHandle() { return int(m_container->winId()); }

QRect HostMainWindow::PageRect() const
{
    return QRect(QPoint(0, 0), m_container->size().isEmpty() ? QSize(996, 716) : m_container->size());
}

void HostMainWindow::setMidiStatus(const QString& text)
{
    // The labels beside the online state may be cut; the tooltips hold all.
    m_midiLabel->setText(text);
    m_midiLabel->setToolTip(text);
}

void HostMainWindow::showMessage(const QString& text)
{
    m_messageLabel->setText(text);
    m_messageLabel->setToolTip(text);
}

QString HostMainWindow::message() const { return m_messageLabel->text(); }

QString HostMainWindow::LastSessionFile() { return QSettings().value(QStringLiteral("host/sessionFile")).toString(); }

void HostMainWindow::setSessionFile(const QString& path)
{
    m_sessionFile = path;
    updateTitle();
}

void HostMainWindow::updateTitle()
{
    const QString name = m_sessionFile.isEmpty() ? tr("Untitled session") : QFileInfo(m_sessionFile).fileName();
    // The program's name is the application's display name: the window
    // system adds it once after the title, also when a maximised window's
    // name is put into it.
    setWindowTitle(name + (m_dirty ? QStringLiteral(" *") : QString()));
}

void HostMainWindow::onStarted(bool ok, const QString& message)
{
    if (!message.isEmpty())
        m_messageLabel->setText(message);
    if (!ok)
        QMessageBox::critical(this, tr("qarn editor"), message);
}

void HostMainWindow::onConnection(bool online, const QString& text)
{
    // The icon and the text change together.
    m_online = online;
    m_onlineLabel->setPixmap(online ? m_iconOn : m_iconOff);
    m_onlineLabel->setToolTip(text);
    m_stateLabel->setText(text);
    // The state is never cut; the message and the port list give way.
    m_stateLabel->setMinimumWidth(m_stateLabel->sizeHint().width());
    m_syncDown->setEnabled(online);
    m_syncUp->setEnabled(online);
}

void HostMainWindow::openSession()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open Session"), m_sessionFile,
                                                      tr("Sessions (*.qarnsession);;All files (*)"));
    if (path.isEmpty())
        return;
    m_sessionFile = path;
    updateTitle();
    QMetaObject::invokeMethod(m_session, "loadSession", Qt::QueuedConnection, Q_ARG(QString, path));
}

void HostMainWindow::saveSession()
{
    if (m_sessionFile.isEmpty()) {
        saveSessionAs();
        return;
    }
    QMetaObject::invokeMethod(m_session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, m_sessionFile));
}

bool HostMainWindow::saveSessionAs()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save Session"), m_sessionFile,
                                                tr("Sessions (*.qarnsession);;All files (*)"));
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".qarnsession");
    m_sessionFile = path;
    updateTitle();
    QMetaObject::invokeMethod(m_session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, path));
    return true;
}

void HostMainWindow::startSync(bool upload)
{
    if (m_progress)
        return;
    m_progress = new QProgressDialog(upload ? tr("PC -> Console") : tr("Console -> PC"), tr("Cancel"), 0, 100, this);
    m_progress->setWindowTitle(tr("Synchronisation"));
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setMinimumDuration(0);
    m_progress->setFixedWidth(kProgressWidth);
    m_syncUpload = upload;
    connect(m_progress, &QProgressDialog::canceled, this, [this] { m_session->cancelSynchronisation(); });
    m_progress->show();
    QMetaObject::invokeMethod(m_session, "synchronise", Qt::QueuedConnection, Q_ARG(bool, upload));
}

void HostMainWindow::onProgress(int done, int total, const QString& text)
{
    if (!m_progress)
        return;
    if (total > 0) {
        m_progress->setMaximum(total);
        m_progress->setValue(qMin(done, total));
    }
    if (!text.isEmpty()) {
        const QString sentence = ProgressSentence(text);
        m_progress->setLabelText(m_progress->fontMetrics().elidedText(sentence, Qt::ElideMiddle, kProgressTextWidth));
        m_progress->setToolTip(sentence);
    }
}

QString HostMainWindow::ProgressSentence(const QString& text)
{
    // The link's counters: "[element:parameter:channel]" of a parameter
    // list (the console information, the prologues, the epilogue), which
    // are named alone; "[entry:block:blocks]" of a library's entry, which
    // is named with its entry number; "[entry]" of a skipped entry.
    static const QRegularExpression counters(QStringLiteral("\\.\\.\\.\\s*\\[(\\d+):\\d+:\\d+\\]"));
    static const QRegularExpression skipped(QStringLiteral("\\.\\.\\.\\s*\\[(\\d+)\\]"));
    static const QRegularExpression parameterList(QStringLiteral("logue$|Console Information$"));
    QString sentence = text;
    if (const QRegularExpressionMatch m = counters.match(sentence); m.hasMatch()) {
        const QString phase = sentence.left(m.capturedStart());
        const QString named = parameterList.match(phase).hasMatch() ? phase : phase + QLatin1Char(' ') + m.captured(1);
        sentence = named + QStringLiteral("...") + sentence.mid(m.capturedEnd());
    }
    return sentence.replace(skipped, QStringLiteral(" \\1..."));
}

void HostMainWindow::onSynchronised(int code, const QString& message)
{
    if (m_progress)
        m_progress->close();
    // Says which synchronisation ended and when, so that a second one does
    // not leave the text of the first.
    const QString direction = m_syncUpload ? tr("PC -> Console") : tr("Console -> PC");
    const QString when = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    m_messageLabel->setText(code == 0 ? tr("%1 finished at %2.").arg(direction, when)
                                      : tr("%1 ended at %2: %3").arg(direction, when, message));
}

void HostMainWindow::requestQuit(bool ask)
{
    if (m_quitting)
        return;
    m_quitting = true;
    if (ask && m_dirty) {
        const QString name = m_sessionFile.isEmpty() ? tr("Untitled session") : QFileInfo(m_sessionFile).fileName();
        const QMessageBox::StandardButton answer =
            QMessageBox::question(this, tr("Save Changes..."), tr("Save changes to %1?").arg(name),
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton) {
            m_quitting = false;
            return;
        }
        if (answer == QMessageBox::Yes) {
            // The quit goes on once the session is saved (see sessionSaved).
            m_quitAfterSave = true;
            if (m_sessionFile.isEmpty()) {
                if (!saveSessionAs()) {
                    m_quitAfterSave = false;
                    m_quitting = false;
                }
            } else {
                saveSession();
            }
            return;
        }
    }
    QSettings settings;
    settings.setValue(QStringLiteral("host/geometry"), saveGeometry());
    // The name goes with the session that is kept for the next start; a run
    // that keeps none leaves the last one's name alone.
    if (!m_autosaveFile.isEmpty())
        settings.setValue(QStringLiteral("host/sessionFile"), m_sessionFile);
    m_messageLabel->setText(tr("Closing..."));
    // A synchronisation in progress would hold the quit until it ends.
    m_session->cancelSynchronisation();
    centralWidget()->setEnabled(false);
    menuBar()->setEnabled(false);
    connect(
        m_session, &HostSession::finished, this,
        [this] {
            m_finished = true;
            QApplication::quit();
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(m_session, "shutdown", Qt::QueuedConnection, Q_ARG(QString, m_autosaveFile));
}

void HostMainWindow::closeEvent(QCloseEvent* event)
{
    // The editor closes through the session; once it has finished, the
    // window closes with the application.
    if (m_finished) {
        event->accept();
        return;
    }
    event->ignore();
    requestQuit();
}

void HostMainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (m_session && m_session->Started())
        QMetaObject::invokeMethod(m_session, "resizePage", Qt::QueuedConnection, Q_ARG(QRect, PageRect()));
}
