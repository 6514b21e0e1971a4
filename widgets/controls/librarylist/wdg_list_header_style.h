#pragma once
// CPellorStyle: the style of the library list's header. It fills the header
// sections with the title colour, draws their border lines and writes the two
// title lines: the upper line per column, the lower line per sub-column (or
// an image of the image collection for a lower title "@name").

#include <QColor>
#include <QProxyStyle>

class CListWidge_qarn3;

class CPellorStyle : public QProxyStyle {
    Q_OBJECT
public:
    CPellorStyle(CListWidge_qarn3* list, const QColor& title, const QColor& border, const QColor& text);

    void setTitleColour(const QColor& colour) { m_title = colour; }
    void setBorderColour(const QColor& colour) { m_border = colour; }
    void setTextColour(const QColor& colour) { m_text = colour; }
    QColor titleColour() const { return m_title; }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;

    // The image named by a lower title "@name" (from the resources).
    static QPixmap titleImage(const QString& name);

private:
    void drawSection(const QStyleOption* option, QPainter* painter) const;
    void drawLabel(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;

    QColor m_title, m_text, m_border;
    int m_borderWidth = 1;
    CListWidge_qarn3* m_list;
};
