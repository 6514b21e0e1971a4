#pragma once
// CPullDownMenu_qarn3: a bound parameter with a small set of values, shown as
// one row of a film strip (or as centred text) and chosen from a pop-up menu
// below the control. Entry i of the ";"-separated list stands for the value
// minimum + i; in sorted mode the entries are numbers listed in ascending
// order (each still standing for its position in the list as set).

#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include "widgets/controls/wdg_bound_control.h"

// The pop-up of the pull-down menu: a release outside it neither activates
// nor closes it; closing releases the owner's press.
class CMenuObject : public QMenu {
    Q_OBJECT
public:
    explicit CMenuObject(QWidget* parent, const char* name = nullptr);
    void setOwner(QWidget* owner) { m_owner = owner; }
    QWidget* owner() const { return m_owner; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QPointer<QWidget> m_owner;
};

class CPullDownMenu_qarn3 : public QLabel, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    QARN_BOUND_CONTROL_PROPERTIES
public:
    explicit CPullDownMenu_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPullDownMenu_qarn3() override;

    QPixmap combinedImage() const { return m_image; }
    QString menuItemList() const { return m_entries.join(QLatin1Char(';')); }
    int nSubImages() const { return m_subImages; }
    bool enableFocusRect() const { return m_focusRect; }
    bool sorted() const { return m_sorted; }
    bool wantCheck() const { return m_wantCheck; }
    int selectedItem() const { return m_selected; }
    int currentIndex() const { return m_current; }
    int items() const { return int(m_entries.size()); }
    CMenuObject* menu() const { return m_menu; }
    // The menu's entry texts in menu order.
    QStringList menuTexts() const;
    void popup();
    void updateCheck(int id);
    void updateDimensions();
    void adjustParams() { setCurrentImage(0); }
    int memapiToMenu(int index) const;
    int menuToMemapi(int id) const;
    static QString padWithZeros(const QString& text);

public slots:
    QARN_BOUND_CONTROL_SLOTS
    void setCombinedImage(const QPixmap& image);
    void setMenuItemList(const QString& text);
    void setnSubImages(int count);
    void setEnableFocusRect(bool on);
    void setCurrentImage(int id);
    void toggleImage();
    void indexChanged(int index);
    void setSorted(bool on) { m_sorted = on; }
    void setWantCheck(bool on);
    void incMenu();
    void decMenu();

protected slots:
    void changedTheMenu(int id);

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void applyModelValue(int value, int type, bool forced) override;
    AltDefault altDefaultRule() const override { return AltDefault::Ignored; }

private:
    void writeChoice(int id);

    QPixmap m_image;
    QStringList m_entries;
    QStringList m_sortedList;
    int m_current = 0;
    int m_selected = -1;
    CMenuObject* m_menu;
    int m_subImages = 1;
    bool m_focusRect = false;
    int m_valueOffset = 0;
    bool m_sorted = false;
    bool m_wantCheck = true;
    QMap<int, int> m_menuToValue, m_valueToMenu;
};
