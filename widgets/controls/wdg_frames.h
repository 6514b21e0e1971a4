#pragma once
// Two decoration frames. CAnimMenu_qarn3 shows a closed or an open image and
// slides a third image down (opening) or up (closing) in 2-pixel steps every
// 20 ms, telling its owner when the menu behind it should show. CFrame_qarn3
// is a rounded rectangle with a fill colour.

#include <QColor>
#include <QFrame>
#include <QPixmap>

class QTimer;

class CAnimMenu_qarn3 : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QPixmap closeImage READ closeImage WRITE setCloseImage)
    Q_PROPERTY(QPixmap moveImage READ moveImage WRITE setMoveImage)
    Q_PROPERTY(QPixmap openImage READ openImage WRITE setOpenImage)
public:
    enum AnimWindowStatus { eClosed = 0, eOpening = 1, eOpen = 2, eClosing = 3 };
    Q_ENUM(AnimWindowStatus)
    static constexpr int kTickMs = 20;
    static constexpr int kStepPixels = 2;

    explicit CAnimMenu_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

    QPixmap closeImage() const { return m_close; }
    QPixmap moveImage() const { return m_move; }
    QPixmap openImage() const { return m_open; }
    AnimWindowStatus status() const { return m_status; }
    int offset() const { return m_offset; }
    bool animating() const;
    void setAnimStatus(AnimWindowStatus status);

public slots:
    void setCloseImage(const QPixmap& image);
    void setMoveImage(const QPixmap& image);
    void setOpenImage(const QPixmap& image);
    void startAnimation();
    void setOpen(bool open);
    void animProc();

signals:
    void stateChanged(CAnimMenu_qarn3::AnimWindowStatus status);
    void showMenu(bool show);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void fitTo(const QPixmap& image);
    QPixmap m_close, m_move, m_open;
    QTimer* m_timer = nullptr;
    int m_offset = 0;
    AnimWindowStatus m_status = eClosed;
};

class CFrame_qarn3 : public QFrame {
    Q_OBJECT
    Q_PROPERTY(uint xRnd READ xRnd WRITE setxRnd)
    Q_PROPERTY(uint yRnd READ yRnd WRITE setyRnd)
    Q_PROPERTY(QColor insideColor READ insideColor WRITE setinsideColor)
public:
    explicit CFrame_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    uint xRnd() const { return m_xRnd; }
    uint yRnd() const { return m_yRnd; }
    QColor insideColor() const { return m_inside; }

public slots:
    void setxRnd(uint v);
    void setyRnd(uint v);
    void setinsideColor(const QColor& c);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    uint m_xRnd = 25, m_yRnd = 25;
    QColor m_inside;
};
