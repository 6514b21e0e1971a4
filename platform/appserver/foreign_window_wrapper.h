#pragma once
// The main window in which the editor shows itself inside the host.
//
// The handle names the host's window: the native id (winId) of a widget of
// the host program. When a widget of this process has that id, the wrapper
// becomes its child and fills it, following its size (through the widget's
// layout when it has one); the position and size given are then ignored.
// Otherwise the wrapper is an ordinary top-level main window placed at the
// position and size given. It counts as attached while the handle is not 0.
// Used as a QMainWindow (menu bar, central widget, show, hide, resize).

#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QSize>

class CForeignWindowWrapper_qarn3 : public QMainWindow {
    Q_OBJECT
public:
    CForeignWindowWrapper_qarn3(int window, const QPoint* position, const QSize* size);
    ~CForeignWindowWrapper_qarn3() override;

    // Attaches to another host window; 0 detaches (the wrapper becomes a
    // hidden parentless window). A given position and size apply to a
    // top-level wrapper. show: show it afterwards.
    void mySetParent(int window, const QPoint* position, const QSize* size, bool show);

    bool isAttached() const { return m_hostWindow != 0; }
    int hostWindow() const { return m_hostWindow; }
    // The host widget the wrapper sits in; null when it is a top-level window.
    QWidget* container() const { return m_container.data(); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void attach(int window);
    void detach();
    void place(const QPoint* position, const QSize* size);

    int m_hostWindow = 0;
    QPointer<QWidget> m_container;
};
