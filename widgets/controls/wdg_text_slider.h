/*
 * Joins a widget, an integer range and a model binding in one control. The range base holds the
 * number and reports changes through valueChange and rangeChange; the binding base delivers model
 * values and ranges through the apply overrides. From these the class derives a text and a cached
 * picture, which painting only copies. The setters for labels, format, divisor, table and match
 * value just store: their effect appears when the text is next rebuilt, for example by a value
 * change, by showing the widget or by forceUpdate on a bound control.
 */
#pragma once
// CTextSlider_qarn3: a bound value shown as centred text and changed by
// dragging up and down, by the wheel, the keys or a typed number after a
// double click. The text is computed (value / divisor with a format and a
// unit) or taken from the model's value tables. When bound, page steps are
// taken in tenths of a millisecond at the console's sampling rate.
//
// With rangeDiv below 1 the divisor is the sampling rate: the text shows the
// value in seconds and a typed number is read in seconds too (one unit both
// ways).

#include <QPixmap>
#include <QWidget>

#include "widgets/controls/wdg_bound_control.h"
#include "widgets/controls/wdg_range_control.h"

namespace NS_Utilities {
// The header keeps only a pointer to the editor, so the full type is needed just in the source
// file.
class CNumEdit_qarn3;
}

// QWidget has to stay the first base: moc expects the QObject branch of a multiple inheritance in
// front.
class CTextSlider_qarn3 : public QWidget, public CRangeControl_qarn3, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(bool tracking READ tracking WRITE setTracking)
    Q_PROPERTY(int minValue READ minValue WRITE setMinValue)
    Q_PROPERTY(int maxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(int lineStep READ lineStep WRITE setLineStep)
    Q_PROPERTY(int pageStep READ pageStep WRITE setPageStep)
    Q_PROPERTY(int value READ value WRITE setValue)
    Q_PROPERTY(QString valueLabel READ valueLabel WRITE setValueLabel)
    Q_PROPERTY(int rangeDiv READ rangeDiv WRITE setRangeDiv)
    Q_PROPERTY(QString formatLabel READ formatLabel WRITE setFormatLabel)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(bool useTableId READ useTableId WRITE setUseTableId)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool clickStepping READ clickStepping WRITE setClickStepping)
    Q_PROPERTY(int matchValue READ matchValue WRITE setMatchValue)
    Q_PROPERTY(QString matchLabel READ matchLabel WRITE setMatchLabel)
    Q_PROPERTY(bool enableFocusRect READ enableFocusRect WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
    QARN_BOUND_CONTROL_PROPERTIES
public:
    using LookupFunc = bool (*)(QString& text, int value);
    // Vertical mouse travel for one step: 6 pixels make 3 steps, before the factor for wide
    // ranges.
    static constexpr int kPixelsPerStep = 2;

    explicit CTextSlider_qarn3(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    CTextSlider_qarn3(int minValue, int maxValue, int pageStep, int value, QWidget* parent, const char* name = nullptr);
    ~CTextSlider_qarn3() override;

    bool tracking() const { return m_tracking; }
    QString valueLabel() const { return m_valueLabel; }
    QString formatLabel() const { return m_formatLabel; }
    QString matchLabel() const { return m_matchLabel; }
    int rangeDiv() const { return m_rangeDiv; }
    int tableId() const { return m_tableId; }
    int matchValue() const { return m_matchValue; }
    bool useTableId() const { return m_useTableId; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool clickStepping() const { return m_clickStepping; }
    bool enableFocusRect() const { return m_focusRect; }
    bool greyOnDisable() const { return m_greyOnDisable; }
    // The range base takes both steps together, so each setter passes the other one on unchanged.
    void setLineStep(int step) { setSteps(step, pageStep()); }
    void setPageStep(int step) { setSteps(lineStep(), step); }
    // Returns the text as last built or set; it does not compute it anew.
    QString text() const { return m_text; }

    void forceUpdate();
    // A plain function pointer, so it cannot carry state of its own. Its bool result is ignored,
    // and null brings back the model-based text.
    void setLookupFunc(LookupFunc func) { m_lookup = func; }
    bool valueLookup(QString& text, int value) const;
    void stringForValue(int value, QString& out) const;
    // Only meaningful after setValueBase, as it measures from the stored press value and offset.
    int valueFromPoint(const QPoint& p) const;
    void setValueBase(int value, int x, int y);
    void repaintScreen(const QRect* rect);
    void repaintScreenPrimitive(QPainter& painter);
    // A null pointer renders the current state; otherwise the given picture is copied and shown as
    // it is while its size matches the widget.
    void updateErasePixmap(QPixmap* pixmap);
    // Also clears the lookup function, so a later call would drop one that was set.
    void initWidget();
    QSize sizeHint() const override { return {33, 14}; }
    QSize minimumSizeHint() const override { return {33, 14}; }

    // TMemProxy_qarn3
    void connectMemAPI() override;

public slots:
    QARN_BOUND_CONTROL_SLOTS
    void setTableId(int id) { m_tableId = id; }
    // Switches both directions: the shown text and the conversion of a typed number then use the
    // table instead of the divisor.
    void setUseTableId(bool on) { m_useTableId = on; }
    void setEditable(bool on) { m_editable = on; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    // Has no effect while the match label is empty.
    void setMatchValue(int value) { m_matchValue = value; }
    void setGreyOnDisable(bool on) { m_greyOnDisable = on; }
    void setValue(int value) { CRangeControl_qarn3::setValue(value); }
    void addLine() { CRangeControl_qarn3::addLine(); }
    void subtractLine() { CRangeControl_qarn3::subtractLine(); }
    // On a bound control pageStep counts tenths of a millisecond; without a model the page step of
    // the range base applies.
    void addPage();
    void subtractPage();
    // The text lasts until the next rebuild from the value, and the call itself does not redraw.
    void setValueText(QString text) { m_text = text; }
    // With tracking off, moves during a drag are skipped and the value is set on release.
    void setTracking(bool on) { m_tracking = on; }
    void setValueLabel(const QString& text) { m_valueLabel = text; }
    void setFormatLabel(const QString& text) { m_formatLabel = text; }
    void setMatchLabel(const QString& text) { m_matchLabel = text; }
    void setRangeDiv(int divisor) { m_rangeDiv = divisor; }
    void acceptNum(double number);
    void setEnableFocusRect(bool on) { m_focusRect = on; }
    void setClickStepping(bool on);

signals:
    // Comes after the text and picture are renewed. On a forced model update it is sent even if
    // the number is the same.
    void valueChanged(int value);
    void dialPressed();
    // Follows each tracked move of a drag, also when the value did not change.
    void dialMoved(int value);
    void dialReleased();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

    // CRangeControl_qarn3
    void valueChange() override;
    void rangeChange() override;
    // TBoundControl_qarn3
    void applyModelValue(int value, int type, bool forced) override;
    bool hasModelRange() const override { return true; }
    // A range from the model replaces the one set through the constructor or the properties.
    void applyModelRange(int minimum, int maximum) override { setRange(minimum, maximum); }
    AltDefault altDefaultRule() const override { return AltDefault::Ignored; }

private:
    // Takes 1 for a page up and -1 for a page down, and multiplies pageStep by it.
    void pageBy(int direction);
    void updateText();

    QString m_valueLabel;
    QString m_formatLabel = QStringLiteral("%0.1f");
    QString m_matchLabel;
    // The value 125 shows as 12.5 with this default.
    int m_rangeDiv = 10;
    int m_tableId = 5;
    int m_matchValue = 0;
    bool m_useTableId = false;
    bool m_editable = false;
    // Empty selects "%.1f" for the number editor.
    QString m_editFormat;
    bool m_focusRect = false;
    bool m_greyOnDisable = false;
    // Null until the first double click on an editable slider.
    NS_Utilities::CNumEdit_qarn3* m_numEdit = nullptr;
    // The mouse height at the last press or drag move, used for the cursor direction; release sets
    // it back to zero.
    int m_lastY = 0;
    bool m_clickStepping = false;
    bool m_tracking = true;
    bool m_dragging = false;
    // Taken once at the press, so pressing or letting go of Shift during a drag does not change
    // the step size.
    Qt::KeyboardModifiers m_pressModifiers;
    int m_pressValue = 0;
    // Half the height minus the press position: negative for a press in the lower half.
    int m_pressOffset = 0;
    QString m_text;
    LookupFunc m_lookup = nullptr;
    // Holds the finished picture with text and focus frame, not just a background.
    QPixmap m_background;
};
