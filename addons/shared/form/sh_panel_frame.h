#pragma once
// CPanelFrame_qarn3: a window's panel, a frame that paints its background
// image (by file name) under its children.

#include <QFrame>
#include <QPixmap>

class CPanelFrame_qarn3 : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString backgroundImage READ backgroundImage WRITE setBackgroundImage)
public:
    explicit CPanelFrame_qarn3(QWidget* parent = nullptr);
    QString backgroundImage() const { return m_name; }
    void setBackgroundImage(const QString& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QPixmap m_image;
};
