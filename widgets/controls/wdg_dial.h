#pragma once
// CDial_qarn3: the bound rotary knob. It shows the frame of its film strip
// (frames stacked vertically, image categories side by side) that its value
// selects, follows the mouse around its centre (or up and down in the global
// vertical mode), steps by keys and wheel, reports its value as text and
// writes it to the model.

#include <QAtomicInteger>
#include <QDial>
#include <QLabel>
#include <QPixmap>
#include <QPointF>
#include <QPointer>

#include "widgets/controls/wdg_bound_control.h"

// The floating value tip of a knob.
class CDialTip : public QLabel {
    Q_OBJECT
public:
    explicit CDialTip(QWidget* parent);
};

class CDial_qarn3 : public QDial, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(bool numberToolTip READ numberToolTip WRITE setNumberToolTip)
    Q_PROPERTY(int disabledImageIndex READ disabledImageIndex WRITE setdisabledImageIndex)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool inverted READ inverted WRITE setInverted)
    QARN_BOUND_CONTROL_PROPERTIES
public:
    // The range of an unbound knob, replaced by the model's at the first read.
    static constexpr int kSentinelMinimum = int(0xDEADBEAFu);
    static constexpr int kSentinelMaximum = int(0x7EADBEEFu);
    // Table ids with a meaning of their own.
    static constexpr int kTableTimeInSamples = -7; // keys step by 100 ms of samples
    static constexpr int kTableFiveStep = -3; // value texts of the five-step special case

    explicit CDial_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CDial_qarn3() override;

    QPixmap combinedImage() const { return m_strip; }
    int tableId() const { return m_tableId; }
    int nSubImages() const { return m_subImages; }
    int nImageCategories() const { return m_categories; }
    QColor focusColor() const { return QColor(); }
    bool numberToolTip() const { return m_tip != nullptr; }
    int disabledImageIndex() const { return m_disabledIndex; }
    bool transparent() const { return m_transparent; }
    bool inverted() const { return m_inverted; }
    int currentImage() const { return m_currentImage; }

    // The strip frame of the current value (see the source for the rule).
    int currentIndex() const;
    // The frame of a 31-frame attenuation strip for a value.
    int getAttKnobIndex(int value) const;

    // Writes the value (when asked and not silent), then emits the value signals.
    void emitValueChanges(bool write);
    // emitValueChanges on the GUI thread only.
    void triggerEmitValueChanged(bool write);
    // Renders the background (or takes pm as it).
    void updateErasePixmap(QPixmap* pm = nullptr);
    // The picture as it is shown, rendered first when a value changed since.
    QPixmap background() const;

    // The process-wide vertical drag mode.
    static void setVerticalMode(bool on);
    static bool verticalMode();

    // Degrees of the current trace angle.
    double GetAngle() const;

    // TMemProxy_qarn3
    bool disableAutoHide() const override { return TMemProxy_qarn3::disableAutoHide(); }

public slots:
    void setInverted(bool on) { m_inverted = on; }
    void addLine() { stepBy(singleStep()); }
    void subtractLine() { stepBy(-singleStep()); }
    void addPage() { stepBy(pageStep()); }
    void subtractPage() { stepBy(-pageStep()); }
    QARN_BOUND_CONTROL_SLOTS
    void handle_changeAltNamedValue(int);
    void setCombinedImage(const QPixmap& strip);
    void setTableId(int id) { m_tableId = id; }
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor&) { }
    void setNumberToolTip(bool on);
    void changeAltAddressMode(bool on);
    void setDisableAutoHide(bool on) { setDisableAutoHideFlag(on); }
    void setdisabledImageIndex(int index) { m_disabledIndex = index; }
    void setTransparent(bool on);
    void acceptNum(double number);
    void setfxValueTransform(bool on) { m_fxTransform = on; }
    void setCurrentImage(int n);
    void setMinValue(int v) { setMinimum(v); }
    void setMaxValue(int v) { setMaximum(v); }

signals:
    void altAddressMode(bool);
    void memoryAPIValueChange(int);
    void textualValueChange(const QString&);
    void pixmapValueChange(const QPixmap&);
    void dialPressed();
    void dialMoved(int);
    void dialReleased();

protected:
    // TBoundControl_qarn3
    void applyModelValue(int value, int type, bool forced) override;
    bool hasModelRange() const override { return true; }
    void applyModelRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    bool readsOnConnect() const override { return true; }
    void processOffThread(int type, quint32 flags) override;

    // Writes the knob's value and returns the value read back.
    virtual int changeMemApiValue();
    virtual void repaintScreen(const QRect* rect = nullptr);
    void repaintScreenPrimitive(QPainter& painter);

    bool event(QEvent* e) override;
    void sliderChange(SliderChange change) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

    void mousePressMoveStart(double minDegrees, double maxDegrees, bool fromHandle, const QPointF& pointer);
    void mousePressMoveTrace(const QPointF& pointer);
    // Angle (radians, clockwise from twelve o'clock) of a point around the centre.
    static double CalcAngle(const QPointF& centre, const QPointF& point);
    // Unsigned angle (0 .. pi) between two directions from the centre.
    static double CalcVectorAngle(const QPointF& centre, const QPointF& a, const QPointF& b);
    // Intersection of segments a1-a2 and b1-b2; false when they do not cross.
    static bool CalcIntersection(const QPointF& a1, const QPointF& a2, const QPointF& b1, const QPointF& b2,
                                 QPointF* at);

private:
    void doPolish();
    void updateMask();
    void stepBy(int step);
    int valueFromAngle(double degrees) const;
    double angleOfValue(int value) const;
    void setHandleFromAngle();
    static void emitLater(QObject* receiver);

    enum Flag : quint32 {
        kAltAddressMode = 1u << 0,
        kModeChanged = 1u << 1,
        kPressPending = 1u << 3,
        kTracking = 1u << 8,
    };
    int m_currentImage = -1;
    int m_tableId = 0;
    quint32 m_flags = 0;
    int m_subImages = 1;
    int m_categories = 1;
    int m_disabledIndex = -1;
    bool m_fxTransform = false;
    bool m_inverted = false;
    bool m_transparent = false;
    QPointF m_centre;
    double m_minAngle = 0, m_maxAngle = 0, m_startAngle = 0, m_angle = 0;
    QPointF m_last;
    QPointF m_handle;
    QPointF m_trace;
    bool m_traceFromHandle = false;
    bool m_verticalStarted = false;
    QPointer<CDialTip> m_tip; // a child of the knob's parent: it may go first
    QPixmap m_strip;
    QPixmap m_background;
    // A new value only marks the picture stale; it is rendered when next
    // painted (or asked for). Binding a window's knobs sets most values more
    // than once before its first paint, and each was rendered.
    bool m_backgroundStale = false;
    // Renders the picture of the current frame; false before the knob is polished.
    bool renderBackground();
    QAtomicInteger<int> m_pendingRefresh {0};
};
