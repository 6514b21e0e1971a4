#pragma once
// COnOffButton_qarn3: the bound toggle button. It shows one of the images cut
// from its film strip (frame 0 on, 1 off, 2 pressed, the last disabled) and
// writes on or off to its parameter; with a clip value n > 0 it stands for
// the value n - 1 of a multi-valued parameter. Equally named buttons of one
// window share their cut images through the window's cache (TCacheServer).

#include <QPixmap>
#include <QPointer>
#include <QPushButton>

#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_bound_control.h"
#include "widgets/controls/wdg_cache_server.h"

class COnOffButton_qarn3 : public QPushButton, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(bool invertedLogic READ invertedLogic WRITE setInvertedLogic)
    Q_PROPERTY(int boolClipValue READ boolClipValue WRITE setBoolClipValue)
    Q_PROPERTY(bool hasOffState READ hasOffState WRITE setHasOffState)
    Q_PROPERTY(bool disabledUI READ disabledUI WRITE setDisabledUI)
    Q_PROPERTY(bool disableAutoHide READ disableAutoHide WRITE setDisableAutoHide)
    Q_PROPERTY(bool hasDisableImage READ hasDisableImage WRITE setHasDisableImage)
    Q_PROPERTY(bool useTrackingImage READ useTrackingImage WRITE setUseTrackingImage)
    Q_PROPERTY(TOnOffStateTrigger offStateTrigger READ offStateTrigger WRITE setOffStateTrigger)
    Q_PROPERTY(TOnOffStateTrigger onStateTrigger READ onStateTrigger WRITE setOnStateTrigger)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(QPixmap pixmap READ staticPixmap)
    Q_PROPERTY(bool imagesSwapped READ imagesSwapped WRITE setimagesSwapped)
public:
    // When the off -> on (or on -> off) change happens.
    enum TOnOffStateTrigger { buttonRelease = 0, buttonPush = 1 };
    Q_ENUM(TOnOffStateTrigger)

    // The cut images and set-up of a button, shareable under its name.
    class COnOffButton_PD : public TCachedData {
    public:
        enum Flag : quint8 {
            kInvertedLogic = 1 << 0,
            kDisableAutoHide = 1 << 1,
            kHasDisableImage = 1 << 2,
            kUseTrackingImage = 1 << 3,
            kImagesSwapped = 1 << 4,
            kHasOffState = 1 << 5,
        };
        TOnOffStateTrigger onTrigger = buttonRelease;
        TOnOffStateTrigger offTrigger = buttonRelease;
        int boolClipValue = 0;
        QPixmap combined, on, off, pressed, disabled;
        quint8 flags = kUseTrackingImage;
        quint8 subImages = 0;
        quint8 categories = 1;
        // Every cut image is there and has no transparent pixel.
        bool opaqueCells = false;
        QPoint pressPos;
        Qt::KeyboardModifiers pressModifiers;
        bool pressRemembered = false;
    };

    explicit COnOffButton_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~COnOffButton_qarn3() override;

    bool invertedLogic() const { return flag(COnOffButton_PD::kInvertedLogic); }
    int boolClipValue() const { return m_pd->boolClipValue; }
    bool hasOffState() const { return flag(COnOffButton_PD::kHasOffState); }
    bool hasDisableImage() const { return flag(COnOffButton_PD::kHasDisableImage); }
    bool useTrackingImage() const { return flag(COnOffButton_PD::kUseTrackingImage); }
    bool imagesSwapped() const { return flag(COnOffButton_PD::kImagesSwapped); }
    virtual TOnOffStateTrigger onStateTrigger() const { return m_pd->onTrigger; }
    virtual TOnOffStateTrigger offStateTrigger() const { return m_pd->offTrigger; }
    QPixmap combinedImage() const { return m_pd->combined; }
    int nSubImages() const { return m_pd->subImages; }
    int nImageCategories() const { return m_pd->categories; }
    QColor focusColor() const { return QColor(); }
    int currentImage() const { return m_category; }
    bool isOn() const { return isChecked(); }
    // The image that shows the button's state now.
    virtual QPixmap staticPixmap();
    // True makes the button blink with the model's shared phase (subclasses).
    virtual bool blinkingMode() const { return false; }
    // The image record (shared with equally named buttons once polished).
    const COnOffButton_PD* imageRecord() const { return m_pd; }
    bool imageRecordShared() const { return m_bits & kShared; }

    // Stops the button's own state changes from writing.
    void disconnectAutomaticObserver();
    // Sets the pressed bit; returns the previous one.
    bool setClicked(bool pressed);
    void updateErasePixmap(QPixmap* pm = nullptr);

    // TMemProxy_qarn3
    bool disabledUI() const override { return TMemProxy_qarn3::disabledUI(); }
    bool disableAutoHide() const override { return flag(COnOffButton_PD::kDisableAutoHide); }
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* stream, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    virtual void handleStateChanged(int state);
    void setInvertedLogic(bool on) { setFlag(COnOffButton_PD::kInvertedLogic, on, false); }
    void setBoolClipValue(int value) { m_pd->boolClipValue = value; }
    void setHasOffState(bool on) { setFlag(COnOffButton_PD::kHasOffState, on, false); }
    void setDisabledUI(bool disabled) override;
    void updateErasePixmapSlot() { updateErasePixmap(nullptr); }
    void setDisableAutoHide(bool on) { setFlag(COnOffButton_PD::kDisableAutoHide, on, false); }
    void setOnStateTrigger(const COnOffButton_qarn3::TOnOffStateTrigger t) { m_pd->onTrigger = t; }
    void setOffStateTrigger(const COnOffButton_qarn3::TOnOffStateTrigger t) { m_pd->offTrigger = t; }
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setFocusColor(const QColor&) { }
    void setHasDisableImage(bool on) { setFlag(COnOffButton_PD::kHasDisableImage, on, true); }
    void setUseTrackingImage(bool on) { setFlag(COnOffButton_PD::kUseTrackingImage, on, true); }
    void setimagesSwapped(bool on) { setFlag(COnOffButton_PD::kImagesSwapped, on, true); }
    void reloadImage() { reloadImage(false); }
    void reloadImage(bool force);
    // Shows a value as the state (process with the given value).
    void setNonBoolValue(int value) { process(nullptr, kProcessGivenValue, quint32(value)); }
    void setSelectionObject(CSimpleNotifier_qarn3* notifier);
    void setCurrentImage(int n);
    // The toolkit names of the old button calls that the forms use.
    void setOn(bool on) { setChecked(on); }
    void setToggleButton(bool on) { setCheckable(on); }

signals:
    void valueChanged(int);
    // 0 off, 2 on, after every change of the toggle state.
    void stateChanged(int);

protected slots:
    void clickDelayDone();

protected:
    void applyModelValue(int, int, bool) override { }
    // The value this button stands for when on.
    int onValue() const { return m_pd->boolClipValue != 0 ? m_pd->boolClipValue - 1 : 1; }
    // The value the button follows: the selection notifier's or the model's.
    int followedValue();

    bool event(QEvent* e) override;
    bool hitButton(const QPoint& pos) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Draws the button's picture (the background of the subclasses' own drawing).
    virtual void drawButtonImage(QPainter& painter);

    void markDirty() { m_bits |= kDirty; }
    QPointer<CSimpleNotifier_qarn3> m_notifier;

private:
    void doPolish();
    void followPictureOpacity();
    bool flag(quint8 f) const { return m_pd->flags & f; }
    void setFlag(quint8 f, bool on, bool dirties);
    TOnOffStateTrigger triggerForCurrentState() const { return isChecked() ? offStateTrigger() : onStateTrigger(); }

    enum Bit : quint8 { kShared = 1 << 0, kPressed = 1 << 1, kDirty = 1 << 2 };
    quint8 m_bits = 0;
    quint16 m_category = 0;
    COnOffButton_PD* m_pd;
    QPixmap m_background;
    QMetaObject::Connection m_automatic;
};
