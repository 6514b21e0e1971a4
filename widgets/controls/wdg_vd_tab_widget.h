/*
 * Pairs a plain widget with a tab bar that paints itself. The widget keeps the chosen index, the
 * colours and the margins; the bar keeps the titles and the tab width, and looks up the colours
 * through its owner pointer. Dialogs follow aboutToShow and tabChanged to switch their pages, and
 * calls to changeTab send the same signals as clicks.
 */
#pragma once
// CVDTabWidget_qarn3: the tab header of the tabbed editor windows: a row of
// flat tabs drawn by its own bar (CVDTabBar) over a rounded panel. It owns no
// pages: the dialog keeps a widget stack and raises pages on tabChanged. It
// can keep itself and its dialog's widget stack fitted to the parent's edges.

#include <QColor>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

class CVDTabWidget_qarn3;

// Has no Q_OBJECT because it adds no signals, slots or properties of its own.
class CVDTabBar : public QTabBar {
public:
    static constexpr int kDefaultTabWidth = 130;
    static constexpr int kHeight = 20;

    explicit CVDTabBar(CVDTabWidget_qarn3* owner);
    // Runs parallel to the bar's tabs, so change it through setTitleString, which keeps the
    // indexes in step.
    QStringList titles;
    int tabWidth = kDefaultTabWidth;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Uses the same width as the painting, so the click areas match the drawn tabs.
    QSize tabSizeHint(int index) const override { return {tabWidth, kHeight}; }

private:
    // The owner is also the bar's parent and deletes it; this pointer is only for reading colours.
    CVDTabWidget_qarn3* m_owner;
};

class CVDTabWidget_qarn3 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString titleString READ titleString WRITE setTitleString)
    Q_PROPERTY(int tabWidth READ tabWidth WRITE setTabWidth)
    Q_PROPERTY(QColor enblFontColor READ enblFontColor WRITE setEnblFontColor)
    Q_PROPERTY(QColor disablFontColor READ disablFontColor WRITE setDisablFontColor)
    Q_PROPERTY(bool anchor READ anchor WRITE setAnchor)
    Q_PROPERTY(int anchorMarginRight READ anchorMarginRight WRITE setAnchorMarginRight)
    Q_PROPERTY(int anchorMarginBottom READ anchorMarginBottom WRITE setAnchorMarginBottom)
    Q_PROPERTY(bool widgetStackAnchor READ widgetStackAnchor WRITE setWidgetStackAnchor)
    Q_PROPERTY(int widgetStackMarginRight READ widgetStackMarginRight WRITE setWidgetStackMarginRight)
    Q_PROPERTY(int widgetStackMarginBottom READ widgetStackMarginBottom WRITE setWidgetStackMarginBottom)
    Q_PROPERTY(QColor tabBGColour READ tabBGColour WRITE setTabBGColour)
    Q_PROPERTY(QColor disablTabColor READ disablTabColor WRITE setDisablTabColor)
public:
    explicit CVDTabWidget_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVDTabWidget_qarn3() override;

    // Returns -1 as long as no tab has been chosen.
    int tabId() const { return m_current; }
    QString titleString() const { return m_titles; }
    int tabWidth() const { return m_bar->tabWidth; }
    QColor enblFontColor() const { return m_enabledFont; }
    QColor disablFontColor() const { return m_disabledFont; }
    bool anchor() const { return m_anchor; }
    int anchorMarginRight() const { return m_anchorRight; }
    int anchorMarginBottom() const { return m_anchorBottom; }
    bool widgetStackAnchor() const { return m_stackAnchor; }
    int widgetStackMarginRight() const { return m_stackRight; }
    int widgetStackMarginBottom() const { return m_stackBottom; }
    QColor tabBGColour() const { return m_background; }
    QColor disablTabColor() const { return m_inactiveTab; }
    // The bar remains the property of this widget.
    CVDTabBar* bar() const { return m_bar; }

    // Takes the titles separated by semicolons and rebuilds all tabs.
    virtual void setTitleString(QString titles);
    virtual void setTabWidth(int width);
    virtual void setEnblFontColor(QColor colour);
    virtual void setDisablFontColor(QColor colour);
    virtual void setAnchor(bool on);
    virtual void setAnchorMarginRight(int margin);
    virtual void setAnchorMarginBottom(int margin);
    virtual void setWidgetStackAnchor(bool on);
    virtual void setWidgetStackMarginRight(int margin);
    virtual void setWidgetStackMarginBottom(int margin);
    virtual void setDisablTabColor(QColor colour);
    void setTabBGColour(QColor colour);

public slots:
    // Does nothing for the index already chosen, so a listener may call it again with that index
    // without a loop.
    void changeTab(int index);
    // Ids and positions are the same here.
    void changeTabWithInternalId(int id);

signals:
    // Sent before the index changes, so a listener can still ask for the old page.
    void aboutToShow(int index);
    void tabChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitToParent();
    // Gives the child stack the space from its own position to the right and bottom margins.
    void fitWidgetStack();

    int m_current = -1;
    // Created in the constructor's initializer list, so the accessors can use it without a null
    // check.
    CVDTabBar* m_bar;
    bool m_stackAnchor = false;
    int m_stackRight = 10, m_stackBottom = 10;
    QColor m_background {67, 68, 78};
    QColor m_inactiveTab {49, 48, 49};
    QString m_titles;
    // Both start from the palette in the constructor: window text for the current tab, window
    // colour for the others.
    QColor m_enabledFont, m_disabledFont;
    bool m_anchor = false;
    int m_anchorRight = 10, m_anchorBottom = 10;
};
