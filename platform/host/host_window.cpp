#include "platform/host/host_window.h"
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
#include <QSettings>
#include <QStatusBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {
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
}  // namespace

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
    m_syncUp = file->addAction(tr("Synchronise PC -> Console..."), this, [this] { startSync(true); });
    m_syncDown->setEnabled(false);
    m_syncUp->setEnabled(false);
    file->addAction(tr("&Rescan MIDI Ports"), this, &HostMainWindow::rescanRequested);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &HostMainWindow::requestQuit);
    quit->setShortcut(QKeySequence::Quit);

    m_midiLabel = new QLabel(this);
    m_onlineLabel = new QLabel(this);
    m_onlineLabel->setPixmap(m_iconOff);
    m_onlineLabel->setToolTip(tr("Console offline"));
    m_messageLabel = new QLabel(this);
    statusBar()->addWidget(m_onlineLabel);
    statusBar()->addWidget(m_midiLabel);
    statusBar()->addWidget(m_messageLabel, 1);

    QSettings settings;
    m_sessionFile = settings.value(QStringLiteral("host/sessionFile")).toString();
    if (!restoreGeometry(settings.value(QStringLiteral("host/geometry")).toByteArray()))
        resize(1020, 800);

    connect(m_session, &HostSession::started, this, &HostMainWindow::onStarted);
    connect(m_session, &HostSession::onlineChanged, this, &HostMainWindow::onOnline);
    connect(m_session, &HostSession::progress, this, &HostMainWindow::onProgress);
    connect(m_session, &HostSession::synchronised, this, &HostMainWindow::onSynchronised);
    connect(m_session, &HostSession::dirtyChanged, this, [this](bool d) {
        m_dirty = d;
        updateTitle();
    });
    connect(m_session, &HostSession::statusIcons, this, [this](const QString& off, const QString& on) {
        m_iconOff = iconFrom(off, false);
        m_iconOn = iconFrom(on, true);
        onOnline(m_online);
    });
    connect(m_session, &HostSession::sessionSaved, this, [this](bool ok, const QString& message) {
        m_messageLabel->setText(message);
        if (!ok)
            QMessageBox::warning(this, tr("Save Session"), message);
    });
    connect(m_session, &HostSession::sessionLoaded, this, [this](bool ok, const QString& message) {
        m_messageLabel->setText(message);
        if (!ok)
            QMessageBox::warning(this, tr("Open Session"), message);
    });
    updateTitle();
}

HostMainWindow::~HostMainWindow() = default;

int HostMainWindow::PageHandle()
{
    return int(m_container->winId());
}

QRect HostMainWindow::PageRect() const
{
    return QRect(QPoint(0, 0), m_container->size().isEmpty() ? QSize(996, 716) : m_container->size());
}

void HostMainWindow::setMidiStatus(const QString& text)
{
    m_midiLabel->setText(text);
}

void HostMainWindow::updateTitle()
{
    const QString name = m_sessionFile.isEmpty() ? tr("Untitled session") : QFileInfo(m_sessionFile).fileName();
    setWindowTitle(QStringLiteral("%1%2 - qarn editor").arg(name, m_dirty ? QStringLiteral(" *") : QString()));
}

void HostMainWindow::onStarted(bool ok, const QString& message)
{
    if (!message.isEmpty())
        m_messageLabel->setText(message);
    if (!ok)
        QMessageBox::critical(this, tr("qarn editor"), message);
}

void HostMainWindow::onOnline(bool online)
{
    m_online = online;
    m_onlineLabel->setPixmap(online ? m_iconOn : m_iconOff);
    m_onlineLabel->setToolTip(online ? tr("Console online") : tr("Console offline"));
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
    QSettings().setValue(QStringLiteral("host/sessionFile"), path);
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

void HostMainWindow::saveSessionAs()
{
    QString path = QFileDialog::getSaveFileName(this, tr("Save Session"), m_sessionFile,
                                                tr("Sessions (*.qarnsession);;All files (*)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".qarnsession");
    m_sessionFile = path;
    QSettings().setValue(QStringLiteral("host/sessionFile"), path);
    updateTitle();
    QMetaObject::invokeMethod(m_session, "saveSession", Qt::QueuedConnection, Q_ARG(QString, path));
}

void HostMainWindow::startSync(bool upload)
{
    if (m_progress)
        return;
    m_progress = new QProgressDialog(upload ? tr("PC -> Console") : tr("Console -> PC"), tr("Cancel"), 0, 100, this);
    m_progress->setWindowTitle(tr("Synchronisation"));
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->setMinimumDuration(0);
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
    if (!text.isEmpty())
        m_progress->setLabelText(text);
}

void HostMainWindow::onSynchronised(int code, const QString& message)
{
    if (m_progress)
        m_progress->close();
    m_messageLabel->setText(message);
    Q_UNUSED(code);
}

void HostMainWindow::requestQuit()
{
    if (m_quitting)
        return;
    m_quitting = true;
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
    QMetaObject::invokeMethod(m_session, "shutdown", Qt::QueuedConnection,
                              Q_ARG(QString, m_autosaveFile));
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
