/*
 * Moves a main window between two states, child of a host widget or parentless window.
 * mySetParent() runs detach() before attach() when the handle changes, then place(), which acts
 * only when no container was found. m_container tells the two states apart, while m_hostWindow
 * holds the handle asked for, whether or not a widget was found.
 */
#include "platform/appserver/foreign_window_wrapper.h"

#include <QEvent>
#include <QLayout>

CForeignWindowWrapper_qarn3::CForeignWindowWrapper_qarn3(int window, const QPoint* position, const QSize* size)
    : QMainWindow(nullptr)
{
    attach(window);
    place(position, size);
}

CForeignWindowWrapper_qarn3::~CForeignWindowWrapper_qarn3()
{
    if (m_container)
        m_container->removeEventFilter(this);
}

void CForeignWindowWrapper_qarn3::mySetParent(int window, const QPoint* position, const QSize* size, bool show)
{
    // Handle 0 is detached even when it is already current; a repeated nonzero handle keeps its
    // parent.
    if (window != m_hostWindow || !window) {
        detach();
        attach(window);
    }
    place(position, size);
    if (show)
        QMainWindow::show();
}

void CForeignWindowWrapper_qarn3::attach(int window)
{
    m_hostWindow = window;
    if (!window)
        return;
    QWidget* host = QWidget::find(WId(window));
    // Taking itself or a descendant as parent would close a loop in the widget tree.
    if (!host || host == this || isAncestorOf(host))
        return;
    m_container = host;
    setParent(host, Qt::Widget);
    if (QLayout* layout = host->layout()) {
        layout->addWidget(this);
    } else {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
}

void CForeignWindowWrapper_qarn3::detach()
{
    if (m_container) {
        m_container->removeEventFilter(this);
        if (QLayout* layout = m_container->layout())
            layout->removeWidget(this);
        hide();
        setParent(nullptr, Qt::Window);
    }
    m_container = nullptr;
    m_hostWindow = 0;
}

void CForeignWindowWrapper_qarn3::place(const QPoint* position, const QSize* size)
{
    if (m_container)
        return;
    if (position)
        move(*position);
    if (size && size->isValid())
        resize(*size);
}

bool CForeignWindowWrapper_qarn3::eventFilter(QObject* watched, QEvent* e)
{
    // rect() already has the new size when Resize arrives.
    if (watched == m_container && e->type() == QEvent::Resize && !m_container->layout())
        setGeometry(m_container->rect());
    return QMainWindow::eventFilter(watched, e);
}
