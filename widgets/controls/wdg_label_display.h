#pragma once
// CLabelDisplay_qarn3: the text readout of the editor windows. Not bound:
// windows connect a control's textualValueChange to setText and a slider's
// alternativeDisplayBegin/End to the alternative-display slots, so that a
// label that shows a name shows the value while its slider is touched. It
// can blink, grey itself when disabled, draw a film-strip background and
// open a numeric entry on double click.

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <memory>

class QTimer;
namespace NS_Utilities {
class CNumEdit_qarn3;
}

class CLabelDisplay_qarn3 : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setcombinedImage)
    Q_PROPERTY(bool inverseColorOnFocus READ inverseColorOnFocus WRITE setInverseColorOnFocus)
    Q_PROPERTY(bool editable READ editable WRITE setEditable)
    Q_PROPERTY(QString editFormat READ editFormat WRITE setEditFormat)
    Q_PROPERTY(bool greyOnDisable READ greyOnDisable WRITE setGreyOnDisable)
public:
    // Rewrites the text and the format before the numeric entry opens.
    class CEditTextPreprocessor {
    public:
        virtual ~CEditTextPreprocessor() = default;
        virtual void preprocess(QString& text, QString& format) = 0;
    };

    // How long the value stays after the slider was let go.
    static constexpr int kAltDisplayHoldMs = 700;

    explicit CLabelDisplay_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CLabelDisplay_qarn3() override;

    // The colour is not kept: a label given one takes the keyboard focus.
    QColor focusColor() const { return QColor(); }
    bool hasFocusColor() const { return m_hasFocusColor; }
    int nSubImages() const { return m_subImages; }
    QPixmap combinedImage() const { return m_strip; }
    bool inverseColorOnFocus() const { return m_inverse; }
    bool editable() const { return m_editable; }
    QString editFormat() const { return m_editFormat; }
    bool greyOnDisable() const { return m_greyOnDisable; }
    QString normalText() const { return m_normal; }
    int altDisplayCount() const { return m_altCount; }

    void setUpdateInterval(int ms) { m_interval = ms; }
    bool isBlinking() const { return m_blinking; }
    // Takes ownership.
    void setEditTextPreprocessor(CEditTextPreprocessor* preprocessor) { m_preprocessor.reset(preprocessor); }
    // Draws the picture now (or takes the given one).
    void updateErasePixmap(QPixmap* pm = nullptr);
    // The picture as it is shown, drawn first when something changed since.
    QPixmap background() const;
    NS_Utilities::CNumEdit_qarn3* numericEntry() const { return m_numEdit; }

public slots:
    void setEditable(bool on) { m_editable = on; }
    void setEditFormat(const QString& format) { m_editFormat = format; }
    void timerStart();
    void timerStop();
    void timerUpdate();
    void setnSubImages(int n);
    void altDisplayBegin();
    void altDisplayEnd();
    void handle_altDisplayEnd();
    void setText(const QString& text);
    void setTextNoUnit(const QString& text);
    void setFocusColor(const QColor& color);
    void setcombinedImage(const QPixmap& strip);
    void setInverseColorOnFocus(bool on) { m_inverse = on; }
    void setGreyOnDisable(bool on);
    void acceptNum(double number);

signals:
    void valueChanged(double);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void repaintScreenPrimitive(QPainter& painter);
    bool event(QEvent* e) override;

private:
    int m_altCount = 0;
    bool m_hasFocusColor = false;
    QString m_normal;
    QString m_alternative;
    bool m_textSet = false;
    QPixmap m_strip;
    int m_subImages = 1;
    bool m_inverse = false;
    bool m_editable = false;
    NS_Utilities::CNumEdit_qarn3* m_numEdit = nullptr;
    QString m_editFormat;
    bool m_greyOnDisable = false;
    int m_interval = 0;
    bool m_blinking = false;
    QTimer* m_blinkTimer = nullptr;
    std::unique_ptr<CEditTextPreprocessor> m_preprocessor;
    // A change of text, image, font, size or state only marks the picture
    // stale; it is drawn when next painted (or asked for). A window binding
    // its controls sets most texts more than once before its first paint,
    // and each was drawn in full, text fitting included.
    void invalidateBackground();
    // Runs f (a call into the label's toolkit class) so that it builds no
    // text document of the toolkit's.
    template <class F> void withoutTextDocument(F&& f);
    void drawBackground();
    QPixmap m_background;
    bool m_backgroundStale = true;
};
