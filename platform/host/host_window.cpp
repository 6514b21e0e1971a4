#include "platform/host/host_window.h"
#include "platform/host/host_menu_merge.h"
#include "platform/host/host_session.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDynamicPropertyChangeEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// How often a quit that waits for the editor's save looks whether it has
// ended, and how long it gives the save to start (the editor runs its file
// commands a little after the choice).
constexpr int kSaveWatchMs = 100;
// How long a quit waits for the session to say whether there are unsaved
// changes; a host thread busy with a synchronisation answers late, and the
// last look at them (once a second) decides then.
constexpr int kDirtyWaitMs = 500;
constexpr int kSaveSettleMs = 300;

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

    // The host's own File items; the editor's session items come first.
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Rescan MIDI Ports"), this, &HostMainWindow::rescanRequested);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, [this] { requestQuit(); });
    quit->setShortcut(QKeySequence::Quit);
    // The editor's menus join this window's bar, its File items the host's File menu.
    m_menus = new HostMenuMerge(menuBar(), m_container, this);
    m_saveWatch = new QTimer(this);
    m_saveWatch->setInterval(kSaveWatchMs);
    connect(m_saveWatch, &QTimer::timeout, this, [this] {
        // The editor's save runs on this thread, its dialogs modal: it has
        // ended once no dialog is open and its deferral is over.
        if (QApplication::activeModalWidget() || m_saveStarted.elapsed() < kSaveSettleMs)
            return;
        m_saveWatch->stop();
        QMetaObject::invokeMethod(m_session, "reportDirty", Qt::QueuedConnection);
    });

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
    connect(m_session, &HostSession::dirtyChanged, this, [this](bool d) {
        m_dirty = d;
        updateTitle();
    });
    connect(m_session, &HostSession::dirtyReported, this, [this](bool d) {
        m_dirty = d;
        updateTitle();
        if (!m_quitAfterSave)
            return;
        m_quitAfterSave = false;
        if (d) {
            // Cancelled or failed (the editor has said why): nothing is lost.
            m_quitting = false;
            m_messageLabel->setText(tr("The session was not saved; the editor keeps running."));
            return;
        }
        quitNow();
    });
    connect(m_session, &HostSession::dirtyBeforeQuit, this, [this](bool d) {
        m_dirty = d;
        updateTitle();
        askBeforeQuit(d);
    });
    m_dirtyWait = new QTimer(this);
    m_dirtyWait->setSingleShot(true);
    m_dirtyWait->setInterval(kDirtyWaitMs);
    connect(m_dirtyWait, &QTimer::timeout, this, [this] { askBeforeQuit(m_dirty); });
    connect(m_session, &HostSession::statusIcons, this, [this](const QString& off, const QString& on) {
        m_iconOff = iconFrom(off, false);
        m_iconOn = iconFrom(on, true);
        m_onlineLabel->setPixmap(m_online ? m_iconOn : m_iconOff);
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

void HostMainWindow::updateTitle()
{
    // The program's name is the application's display name, which the window
    // system adds once after the title, also after the name of a maximised
    // window that the workspace puts into it. The session's file name once it
    // has one (the editor names it), the mark while it has unsaved changes.
    const QString file = QFileInfo(property(kHostSessionFileProperty).toString()).fileName();
    setWindowTitle((file.isEmpty() ? tr("Session") : file) + (m_dirty ? QStringLiteral(" *") : QString()));
}

bool HostMainWindow::event(QEvent* event)
{
    if (event->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        if (name == kHostSessionFileProperty) {
            updateTitle();
        } else if (name == kHostSyncEndProperty) {
            // Taken at once, so that the next run's same words come again.
            const QString ended = property(kHostSyncEndProperty).toString();
            if (!ended.isEmpty()) {
                showMessage(ended);
                setProperty(kHostSyncEndProperty, QVariant());
            }
        }
    }
    return QMainWindow::event(event);
}

QAction* HostMainWindow::editorItem(const QString& text) const
{
    const auto plain = [](QString t) { return t.remove(QLatin1Char('&')); };
    for (QAction* menu : menuBar()->actions())
        if (menu->menu())
            for (QAction* a : menu->menu()->actions())
                if (!a->isSeparator() && plain(a->text()) == plain(text))
                    return a;
    return nullptr;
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
}

void HostMainWindow::requestQuit(bool ask)
{
    if (m_quitting) {
        // A quit signal cannot wait for an answer: a quit that asks, or is
        // about to ask, goes on without saving, as a quit signal does at any
        // other time.
        if (!ask && m_question) {
            m_question->done(QMessageBox::No);
        } else if (!ask && m_quitAwaitsDirty) {
            m_quitAwaitsDirty = false;
            m_dirtyWait->stop();
            quitNow();
        }
        return;
    }
    m_quitting = true;
    if (!ask) {
        quitNow();
        return;
    }
    // The question follows the editor's changes as they are now: the title's
    // mark follows the session's look once a second, which an edit made just
    // before the quit has not had yet.
    m_quitAwaitsDirty = true;
    m_dirtyWait->start();
    QMetaObject::invokeMethod(m_session, "reportDirtyBeforeQuit", Qt::QueuedConnection);
}

void HostMainWindow::askBeforeQuit(bool dirty)
{
    // A late answer after the wait, or one nobody asked for, changes nothing.
    if (!m_quitAwaitsDirty)
        return;
    m_quitAwaitsDirty = false;
    m_dirtyWait->stop();
    if (dirty) {
        QMessageBox question(QMessageBox::Question, tr("Save Changes..."), tr("Save changes to the session?"),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        question.setDefaultButton(QMessageBox::Yes);
        m_question = &question;
        const auto answer = QMessageBox::StandardButton(question.exec());
        m_question = nullptr;
        if (answer == QMessageBox::Cancel || answer == QMessageBox::NoButton) {
            m_quitting = false;
            return;
        }
        if (answer == QMessageBox::Yes) {
            saveBeforeQuit();
            return;
        }
    }
    quitNow();
}

void HostMainWindow::saveBeforeQuit()
{
    QAction* save = editorItem(QStringLiteral("Save Session..."));
    if (!save || !save->isEnabled()) {
        m_quitting = false;
        m_messageLabel->setText(tr("The editor offers no save; the editor keeps running."));
        return;
    }
    // The quit goes on once the save has left no unsaved changes (see dirtyReported).
    m_quitAfterSave = true;
    m_saveStarted.start();
    m_saveWatch->start();
    save->trigger();
}

void HostMainWindow::quitNow()
{
    QSettings settings;
    settings.setValue(QStringLiteral("host/geometry"), saveGeometry());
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
