#pragma once
// CTransLabel_qarn3: a label that looks transparent on a parent with a
// background image: it paints the part of the parent's picture behind it,
// then its own contents.

#include <QLabel>

class CTransLabel_qarn3 : public QLabel {
    Q_OBJECT
public:
    explicit CTransLabel_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

public slots:
    void hideLabel() { hide(); }
    void showLabel() { show(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
