/*
 * Declares a widget that paints and steers several bound bars that are no widgets themselves. The
 * sub-controls hold the bindings and values; the composite owns them as QObject children, places
 * them, passes them the mouse events and draws them, while its own process(), connectMemAPI() and
 * applyModelValue() do nothing. New images or spacing ask for a layout that runs later, gathered
 * into one. The child count, index start and address mode belong before the address template,
 * which is expanded once when set.
 */
#pragma once
// CCompositeAux_qarn3: a column of send levels of one channel strip in one
// widget. Each send is a bar (a CAuxChild_qarn3 sub-control bound to the
// send's level p, watching its on/off p - 2 and pre/post p - 1), grouped four
// by four into layers that collapse. The composite expands its template
// address ("%1") into the sub-controls' addresses and shows itself when one
// of them is bound. Dragging a bar sets the level; a click left of a bar
// switches the send on or off with undo.

#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QVector>
#include <QWidget>

#include "platform/sdk/console_facts.h"
#include "widgets/controls/wdg_bound_control.h"

class CCompositeAux_qarn3;

// Being no QWidget, it gets no mouse or paint events from Qt: the composite calls those methods
// and hands them positions in its own coordinates. For the same reason TBoundControl_qarn3 is
// given nullptr as the widget.
class CAuxChild_qarn3 : public QObject, public TBoundControl_qarn3 {
    Q_OBJECT
    QARN_BOUND_CONTROL_PROPERTIES
public:
    // The value a fixed sub-control shows and never writes: 0 dB.
    static constexpr int kFixedValue = ConsoleFacts::kFaderNominal;

    explicit CAuxChild_qarn3(CCompositeAux_qarn3* composite);
    ~CAuxChild_qarn3() override;

    CCompositeAux_qarn3* composite() const;
    QRect rect() const { return m_rect; }
    void setRect(const QRect& r) { m_rect = r; }
    int shownValue() const { return m_value; }
    bool isHidden() const { return m_hidden; }
    // Only a flag: a hidden send takes no room in ylayout() and is neither painted nor hit, but
    // stays bound.
    void setHidden(bool hidden) { m_hidden = hidden; }
    bool isFixed() const { return m_fixed; }
    bool isDragging() const { return m_dragging; }

    // Common way in for model values and drags; for a send that is not fixed, the silent counter
    // decides whether the value is written.
    void SetValue(int value);
    void SetFixed(bool fixed);
    // 0 off/post, 1 off/pre, 2 on/post, 3 on/pre; 2 while not bound.
    int getSelectorState() const;
    int ValueFromPosition(int x) const;
    int PositionFromValue(int value) const;
    void paintEventPrimitive(QPainter& painter);
    void mousePressEvent(QMouseEvent* event);
    void mouseMoveEvent(QMouseEvent* event);
    void mouseReleaseEvent(QMouseEvent* event);

    // TMemProxy_qarn3
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    QARN_BOUND_CONTROL_SLOTS

protected:
    void applyModelValue(int value, int type, bool forced) override;

private:
    void unregisterSwitchKeys();
    QRect m_rect;
    int m_value = 0;
    // Last state reported to the composite; -1 matches no state, so the first value taken is
    // reported in any case.
    int m_selector = -1;
    bool m_dragging = false;
    bool m_hidden = false;
    bool m_fixed = false;
    // Keys of the on/off and pre/post observers now registered; the level's own registration is
    // not in it.
    QList<quint32> m_switchKeys;
};

class CCompositeAux_qarn3 : public QWidget, public TBoundControl_qarn3 {
    Q_OBJECT
public:
    // Only eMatrix changes the address expansion, by inserting an instancePrefix() counted one
    // lower; eMix and eInputs both insert the plain number.
    enum EAddressingMode { eMix = 0, eInputs = 1, eMatrix = 2 };
    Q_ENUM(EAddressingMode)

private:
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(QPixmap offPreFader READ offPreFader WRITE setOffPreFader)
    Q_PROPERTY(QPixmap onPreFader READ onPreFader WRITE setOnPreFader)
    Q_PROPERTY(QPixmap offPostFader READ offPostFader WRITE setOffPostFader)
    Q_PROPERTY(QPixmap thumbNailPostImage READ thumbNailPostImage WRITE setThumbNailPostImage)
    Q_PROPERTY(QPixmap thumbNailPreImage READ thumbNailPreImage WRITE setThumbNailPreImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int numChildren READ numChildren WRITE setNumChildren)
    Q_PROPERTY(QString headerList READ headerList WRITE setHeaderList)
    Q_PROPERTY(int separation READ separation WRITE setSeparation)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(int childIndexStart READ childIndexStart WRITE setChildIndexStart)
    Q_PROPERTY(QString layerList READ layerList WRITE setLayerList)
    Q_PROPERTY(int headerHeight READ headerHeight WRITE setHeaderHeight)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(EAddressingMode addrMode READ addrMode WRITE setAddrMode)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QPixmap selectedNumberImage READ selectedNumberImage WRITE setSelectedNumberImage)
    Q_PROPERTY(int selectedNumberWidth READ selectedNumberWidth WRITE setSelectedNumberWidth)

public:
    static constexpr int kLayoutDelayMs = 250;
    // An update requested during a model delivery does not use this delay, but is shown at the
    // delivery's end.
    static constexpr int kUpdateDelayMs = 10;
    static constexpr int kSendsPerLayer = 4;

    explicit CCompositeAux_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompositeAux_qarn3() override;

    // The state image of a selector state (0 offPostFader, 1 offPreFader, 2 thumbImage, 3 onPreFader).
    const QPixmap& stateImage(int state) const { return m_images[state < 0 || state > 3 ? 2 : state]; }
    QPixmap thumbImage() const { return m_images[2]; }
    QPixmap offPreFader() const { return m_images[1]; }
    QPixmap onPreFader() const { return m_images[3]; }
    QPixmap offPostFader() const { return m_images[0]; }
    QPixmap thumbNailPostImage() const { return m_endPost; }
    QPixmap thumbNailPreImage() const { return m_endPre; }
    int tableId() const { return m_tableId; }
    int numChildren() const { return m_numChildren; }
    QString headerList() const { return m_headerText; }
    int separation() const { return m_separation; }
    int margin() const { return m_margin; }
    int childIndexStart() const { return m_childIndexStart; }
    QString layerList() const { return m_layerText; }
    int headerHeight() const { return m_headerHeight; }
    QPixmap pixmap() const { return m_pixmap; }
    EAddressingMode addrMode() const { return m_addrMode; }
    QPixmap selectedNumberImage() const { return m_numberImage; }
    int selectedNumberWidth() const { return m_numberWidth; }
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    quint8 layerMask() const { return m_layerMask; }
    // A set bit means shown: with mask 0x05 layers 0 and 2 are shown and layer 1 is collapsed.
    bool layerCollapsed(int layer) const { return !(m_layerMask & (1u << layer)); }
    // True once ylayout() has placed at least one shown bar; setNumChildren() takes it back.
    bool getSetPos() const { return m_layoutDone; }
    int available() const { return width(); }
    int calcHeight() const;
    QList<CAuxChild_qarn3*> sendChildren() const;
    void requestLayout();
    void requestUpdate();
    void repaintScreen();
    void repaintScreenPrimitive(QPainter& painter);
    // With a pixmap: the control shows that pixmap. Without: it paints its
    // layers and bars directly again (it keeps no picture of itself).
    void updateErasePixmap(QPixmap* pixmap);
    void parseSymbolicAddress();
    // The dragged sub-control, while a bar is dragged.
    CAuxChild_qarn3* draggedChild() const { return m_pressedOnBar ? m_pressed : nullptr; }

    // TMemProxy_qarn3
    TMemProxy_qarn3* realMemoryProxy(QMouseEvent* event) override;
    // Only the sub-controls register observers, so a model change reaches the composite through
    // valueChange().
    void connectMemAPI() override { }

public slots:
    void process(const quint8*, int, quint32) override { }
    void setNamedAddress(const QString& address) override;
    void applyConnection(int channelIndex) override;
    void setUndoEnable(bool on) override { TBoundControl_qarn3::setUndoEnable(on); }
    void setNumDefaultKind(int kinds) override { TBoundControl_qarn3::setNumDefaultKind(kinds); }
    void setThumbImage(const QPixmap& image) { setImage(2, image); }
    void setOffPreFader(const QPixmap& image) { setImage(1, image); }
    void setOnPreFader(const QPixmap& image) { setImage(3, image); }
    void setOffPostFader(const QPixmap& image) { setImage(0, image); }
    void setThumbNailPostImage(const QPixmap& image);
    void setThumbNailPreImage(const QPixmap& image);
    void setSelectedNumberImage(const QPixmap& image);
    void setTableId(int id) { m_tableId = id; }
    void setNumChildren(int count);
    void setHeaderList(const QString& text);
    void setSeparation(int separation);
    void setMargin(int margin);
    void setChildIndexStart(int start);
    void setLayerList(const QString& text);
    bool hasLayering() const { return m_layerHeights.size() > 1; }
    void setHeaderHeight(int height);
    void setPixmap(const QPixmap& pixmap);
    // Has no effect on addresses already expanded, so it must come before setNamedAddress().
    void setAddrMode(EAddressingMode mode) { m_addrMode = mode; }
    void forceAnUpdate();
    static void forceAnUpdateOf(QObject* aux);
    void ylayout();
    void setLayerCollapsed(quint8 mask);
    void setLayerMoved(int y);
    void setFixed(bool fixed, int childIndex) { setFixed(fixed, childIndex, 1); }
    void setFixed(bool fixed, int childIndex, int count);
    void valueChange(int value, CAuxChild_qarn3* child);
    void setSelectedNumberWidth(int width);

signals:
    // Begin and end frame a press on a bar, and textualValueChange() comes in between, so a
    // display can switch to the value and back.
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();
    void textualValueChange(const QString& text);
    void layerChanged(quint8 mask);
    void layerMoved(int y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void applyModelValue(int, int, bool) override { }

private:
    void setImage(int index, const QPixmap& image);
    // The sub-control under a point: hit on its bar, or on the switch area left of it.
    CAuxChild_qarn3* hitTest(const QPoint& p, bool* onBar) const;
    static QVector<int> parseHeights(const QString& text);

    // The index is the state from getSelectorState(); entry 2 also gives the size of the bars and
    // the scale between pixels and values.
    QPixmap m_images[4];
    QPixmap m_endPost, m_endPre, m_pixmap, m_numberImage;
    QPixmap m_background; // set by updateErasePixmap(pixmap) only
    QString m_template;
    int m_tableId = 5;
    // Left edge of the bars and also the width of the switch area; with 0 no send could be
    // switched by a click.
    int m_margin = 10;
    QString m_headerText, m_layerText;
    QVector<int> m_headerHeights, m_layerHeights;
    int m_separation = 8;
    // Not owned, and set from press to release only; setNumChildren() clears it before making new
    // sub-controls.
    CAuxChild_qarn3* m_pressed = nullptr;
    bool m_pressedOnBar = false;
    // Held in 8 bits, so counts and index starts have to stay within 127.
    qint8 m_numChildren = 0;
    qint8 m_childIndexStart = 1;
    EAddressingMode m_addrMode = eMix;
    // Requests since the last pass; only the step from 0 starts a timer or a delivery callback.
    quint16 m_layoutRequests = 0;
    quint16 m_updateRequests = 0;
    quint8 m_headerHeight = 0;
    // One bit for each layer, all shown at the start. Eight bits reach eight layers; sends from
    // index 32 on would be hidden by any mask change.
    quint8 m_layerMask = 0xFF;
    bool m_layoutDone = false;
    int m_numberWidth = 0;
    // Send whose number picture is drawn, counted from 0; -1 draws none.
    int m_selectedIndex = -1;
};
