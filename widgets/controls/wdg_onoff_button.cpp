/*
 * Cuts a film strip into state pictures and keeps a toggle button in step with a parameter or a
 * selection object. A click runs from the mouse handlers through Qt's toggled signal to
 * stateChanged and handleStateChanged, which writes the value. A value from the model comes back
 * through process, which sets the check state. Pictures, flags and triggers live in the record
 * m_pd, which equally named buttons may share after polishing, while m_bits and m_category belong
 * to the single button. Changes to the strip or its counts only mark the button dirty, and the
 * next reloadImage does the cutting.
 */
#include "widgets/controls/wdg_onoff_button.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/wdg_helpers.h"

namespace {
// In milliseconds.
constexpr int kPressedImageMs = 100; // the pressed image stays this long after a release
constexpr int kStateOff = 0;
constexpr int kStateOn = 2;
} // namespace

// The record starts out private to this button. Sharing is decided in doPolish, when the
// properties have been set.
COnOffButton_qarn3::COnOffButton_qarn3(QWidget* parent, const char* name)
    : QPushButton(parent), TBoundControl_qarn3(this), m_pd(new COnOffButton_PD)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // This copy of the name is the cache key in doPolish. It is taken once, so a later
    // setObjectName does not change it.
    m_pd->m_name = objectName();
    setCheckable(true);
    TMemProxy_qarn3::setNumDefaultKind(0);
    connect(this, &QAbstractButton::toggled, this, [this](bool on) { emit stateChanged(on ? kStateOn : kStateOff); });
    // The connection is kept so that disconnectAutomaticObserver can cut the writing alone;
    // stateChanged is still emitted after that.
    m_automatic = connect(this, &COnOffButton_qarn3::stateChanged, this, &COnOffButton_qarn3::handleStateChanged);
}

COnOffButton_qarn3::~COnOffButton_qarn3()
{
    // A shared record may still be in use by other buttons, so only a private one is deleted here.
    if (!(m_bits & kShared))
        delete m_pd;
}

void COnOffButton_qarn3::disconnectAutomaticObserver() { disconnect(m_automatic); }

bool COnOffButton_qarn3::setClicked(bool pressed)
{
    const bool before = m_bits & kPressed;
    if (pressed)
        m_bits |= kPressed;
    else
        m_bits &= ~kPressed;
    markDirty();
    return before;
}

// The flags sit in the record, so on a shared record a change is seen by each button that uses it.
// The dirty bit is set on this button only.
void COnOffButton_qarn3::setFlag(quint8 f, bool on, bool dirties)
{
    if (on)
        m_pd->flags |= f;
    else
        m_pd->flags &= ~f;
    if (dirties)
        markDirty();
}

void COnOffButton_qarn3::setCombinedImage(const QPixmap& strip)
{
    m_pd->combined = strip;
    m_pd->opaqueCells = false; // until the new strip is cut
    followPictureOpacity();
    markDirty();
    if (isVisible())
        update();
}

void COnOffButton_qarn3::setnSubImages(int n)
{
    // The count is stored in eight bits; without the clamp 256 would wrap to 0.
    m_pd->subImages = quint8(std::clamp(n, 0, 255));
    markDirty();
}

void COnOffButton_qarn3::setnImageCategories(int n)
{
    m_pd->categories = quint8(std::clamp(n, 0, 255));
    markDirty();
}

void COnOffButton_qarn3::setDisabledUI(bool disabled)
{
    TMemProxy_qarn3::setDisabledUI(disabled);
    updateErasePixmap(nullptr);
}

void COnOffButton_qarn3::setCurrentImage(int n)
{
    // An index outside the strip's columns is ignored and the old column stays.
    if (n < 0 || n >= m_pd->categories)
        return;
    m_category = quint16(n);
    // Forced, because a record with m_refCount of 2 or more would otherwise keep the cells of the
    // old column.
    reloadImage(true);
    updateErasePixmap(nullptr);
}

void COnOffButton_qarn3::setSelectionObject(CSimpleNotifier_qarn3* notifier)
{
    m_notifier = notifier;
    // The button takes over the notifier's value at once. Passing null leaves the shown state as
    // it is.
    if (notifier)
        process(nullptr, kProcessValueChanged, kProcessRefresh);
}

// ---- images ----

void COnOffButton_qarn3::reloadImage(bool force)
{
    COnOffButton_PD& pd = *m_pd;
    if (pd.subImages == 0 || pd.combined.isNull() || pd.categories < 1)
        return;
    // The cells in such a record serve several users and are kept unless the caller forces a new
    // cut. The dirty bit stays set on this path.
    if (pd.m_refCount >= 2 && !force)
        return;
    const int frames = pd.subImages;
    // Columns are categories and rows are frames: a strip of 80 x 120 with 2 categories and 4
    // frames gives cells of 40 x 30.
    const int w = pd.combined.width() / pd.categories;
    const int h = pd.combined.height() / frames;
    if (w <= 0 || h <= 0)
        return;
    setFixedSize(w, h);
    // Keeps the column inside the strip if the category count was lowered after setCurrentImage.
    const int column = std::min<int>(m_category, pd.categories - 1);
    // The cells are shared with every button of the same strip (they were
    // copies of the strip's cells, painted onto blanks of the same size).
    auto cell = [&](int row) { return NS_Utilities::sharedStripCell(pd.combined, column, row, pd.categories, frames); };
    pd.on = cell(0);
    // A strip with a single frame shows the same picture for on and off.
    pd.off = cell(frames > 1 ? 1 : 0);
    // With fewer than three frames there is no pressed picture, so the one that stands for "on" is
    // used, which is the off cell when the images are swapped.
    if (frames >= 3)
        pd.pressed = cell(2);
    else
        pd.pressed = (pd.flags & COnOffButton_PD::kImagesSwapped) ? pd.off : pd.on;
    // The on picture stands in unless the strip has a disabled frame: the last of four, or the
    // last of any number when kHasDisableImage is set.
    pd.disabled = pd.on;
    if (frames == 4 || (pd.flags & COnOffButton_PD::kHasDisableImage))
        pd.disabled = cell(frames - 1);
    const QPixmap* cells[] = {&pd.on, &pd.off, &pd.pressed, &pd.disabled};
    pd.opaqueCells = std::all_of(std::begin(cells), std::end(cells),
                                 [](const QPixmap* c) { return !c->isNull() && !c->hasAlphaChannel(); });
    // The strip stays: a later change of the frame count cuts it again.
    m_bits &= ~kDirty;
    followPictureOpacity();
}

void COnOffButton_qarn3::followPictureOpacity()
{
    // A button whose picture covers it with no transparent pixel paints
    // alone: what lies behind it in its window is not painted again at each
    // of its changes (a blinking select button, a recall that switches many
    // buttons). A greyed picture is drawn over what lies behind.
    const COnOffButton_PD& pd = *m_pd;
    // Qt does not clear the area behind a widget with this attribute, so each condition must hold:
    // current cells without transparency, no greyed drawing, and a picture of exactly the widget's
    // size. Otherwise old pixels could remain visible.
    const bool opaque = pd.opaqueCells && !(m_bits & kDirty) &&
                        (pd.flags & COnOffButton_PD::kHasDisableImage || isEnabled()) &&
                        pd.on.deviceIndependentSize().toSize() == size();
    if (opaque != testAttribute(Qt::WA_OpaquePaintEvent))
        setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

QPixmap COnOffButton_qarn3::staticPixmap()
{
    const COnOffButton_PD& pd = *m_pd;
    const bool swapped = pd.flags & COnOffButton_PD::kImagesSwapped;
    const QPixmap& onImage = swapped ? pd.off : pd.on;
    const QPixmap& offImage = swapped ? pd.on : pd.off;
    // The order of the tests is the priority: blinking, then disabled, then pressed, then the
    // check state. Holding the button suspends the blinking, so the press can be seen.
    if (!(m_bits & kPressed) && blinkingMode() && m_memAPI) {
        bool phase = false;
        m_memAPI->MAPI_blinkingTimer(&phase, nullptr);
        return phase ? onImage : offImage;
    }
    if (!isEnabled() && !pd.disabled.isNull())
        return pd.disabled;
    if ((m_bits & kPressed) && (pd.flags & COnOffButton_PD::kUseTrackingImage))
        return pd.pressed;
    return isChecked() ? onImage : offImage;
}

void COnOffButton_qarn3::drawButtonImage(QPainter& painter)
{
    if (m_bits & kDirty)
        reloadImage(false);
    const COnOffButton_PD& pd = *m_pd;
    if (pd.flags & COnOffButton_PD::kHasDisableImage || isEnabled()) {
        painter.drawPixmap(0, 0, staticPixmap());
        return;
    }
    const bool swapped = pd.flags & COnOffButton_PD::kImagesSwapped;
    // Checked and swapped cancel each other out: a checked button with swapped images takes the
    // off cell.
    const QPixmap& state = isChecked() != swapped ? pd.on : pd.off;
    if (!state.isNull())
        painter.drawImage(0, 0, NS_Utilities::applyGreyTransformation(state));
}

void COnOffButton_qarn3::updateErasePixmap(QPixmap* pm)
{
    // The button paints its cut images straight from the record (see
    // paintEvent), so no picture of it is rendered here: a value change
    // during a scene recall costs an update, not a drawing.
    m_background = pm ? *pm : QPixmap();
    if (!pm && !m_pd->combined.isNull() && (m_bits & kDirty))
        reloadImage(false);
    followPictureOpacity();
    update();
}

void COnOffButton_qarn3::paintEvent(QPaintEvent* e)
{
    // With neither a strip nor a background the button looks like an ordinary push button.
    if (m_pd->combined.isNull() && m_background.isNull()) {
        QPushButton::paintEvent(e);
        return;
    }
    QPainter p(this);
    drawButtonImage(p);
    if (!text().isEmpty()) {
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(rect(), Qt::AlignCenter, text());
    }
}

void COnOffButton_qarn3::doPolish()
{
    COnOffButton_PD* pd = m_pd;
    // Only records with one category are shared. The cells are cut for one column, and the column
    // is chosen per button, so two buttons on different columns could not use the same cells.
    if (!(m_bits & kShared) && pd->m_refCount == 0 && !pd->m_name.isEmpty() && pd->categories == 1) {
        if (TCacheServer* server = TCacheServer::find(this)) {
            m_bits |= kShared;
            // The server may hand back a record that another button put in, so a pointer to m_pd
            // taken before this must not be used afterwards.
            m_pd = static_cast<COnOffButton_PD*>(server->getOrInsert(pd->m_name, pd));
        } else {
            pd->m_name.clear();
        }
    }
    reloadImage(false);
    updateErasePixmap(nullptr);
}

bool COnOffButton_qarn3::event(QEvent* e)
{
    // The base class goes first, so polishing and resizing are complete before the pictures are
    // cut or the size is compared.
    const bool result = QPushButton::event(e);
    if (e->type() == QEvent::Polish)
        doPolish();
    else if (e->type() == QEvent::Resize)
        followPictureOpacity();
    return result;
}

void COnOffButton_qarn3::changeEvent(QEvent* e)
{
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && m_pd->pressRemembered && autoRepeat()) {
        // The window went away while an auto-repeat button was held: end the press.
        QMouseEvent release(QEvent::MouseButtonRelease, m_pd->pressPos, mapToGlobal(m_pd->pressPos), Qt::LeftButton,
                            Qt::NoButton, m_pd->pressModifiers);
        // sendEvent delivers at once, so the event may live on the stack. The release also clears
        // pressRemembered, which keeps this from running twice for one press.
        QApplication::sendEvent(this, &release);
    }
    QPushButton::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        markDirty();
        updateErasePixmap(nullptr);
    }
}

// ---- mouse ----

bool COnOffButton_qarn3::hitButton(const QPoint& pos) const
{
    if (!QPushButton::hitButton(pos))
        return false;
    if (m_pd->boolClipValue != 0 && !hasOffState()) {
        // A selected value button cannot be clicked off.
        auto* self = const_cast<COnOffButton_qarn3*>(this);
        // With clip value 3 the on value is 2: while the followed value is 2 the click is refused,
        // unless the button has an off state.
        if ((m_notifier || memAPIReady()) && self->followedValue() == onValue())
            return false;
    }
    return true;
}

void COnOffButton_qarn3::mousePressEvent(QMouseEvent* e)
{
    markDirty();
    if (disabledUI()) {
        // Accepted, so that the press does not travel on to the parent widget.
        e->accept();
        return;
    }
    if (e->button() != Qt::LeftButton || (m_bits & kPressed)) {
        QPushButton::mousePressEvent(e);
        return;
    }
    m_bits |= kPressed;
    if (autoRepeat()) {
        m_pd->pressPos = e->position().toPoint();
        m_pd->pressModifiers = e->modifiers();
        m_pd->pressRemembered = true;
    }
    // A push trigger toggles on the press itself: the pressed bit is dropped and a release is fed
    // to the base class straight away. When the real release arrives the button is already up in
    // Qt, so it does not toggle again.
    if (triggerForCurrentState() == buttonPush) {
        clickDelayDone();
        QPushButton::mousePressEvent(e);
        QMouseEvent release(QEvent::MouseButtonRelease, e->position(), e->globalPosition(), Qt::LeftButton,
                            Qt::NoButton, e->modifiers());
        QPushButton::mouseReleaseEvent(&release);
        return;
    }
    QPushButton::mousePressEvent(e);
    updateErasePixmap(nullptr);
}

void COnOffButton_qarn3::mouseReleaseEvent(QMouseEvent* e)
{
    markDirty();
    m_pd->pressRemembered = false;
    if (disabledUI() || m_pd->pressed.isNull()) {
        // Without a pressed picture there is nothing to keep on show, so the bit is cleared
        // without a delay.
        m_bits &= ~kPressed;
    } else if (triggerForCurrentState() == buttonPush) {
        clickDelayDone();
    } else {
        // With this button as context object, Qt drops the call if the button is destroyed before
        // the time is up.
        QTimer::singleShot(kPressedImageMs, this, &COnOffButton_qarn3::clickDelayDone);
    }
    QPushButton::mouseReleaseEvent(e);
}

void COnOffButton_qarn3::clickDelayDone()
{
    m_bits &= ~kPressed;
    markDirty();
    updateErasePixmap(nullptr);
}

// ---- model ----

int COnOffButton_qarn3::followedValue()
{
    if (m_notifier)
        return m_notifier->value();
    return currentValue();
}

void COnOffButton_qarn3::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || (!m_memAPI && !m_notifier))
        return;
    // Clip value 0 gives an on value of 1, clip value 3 gives 2. Inverted logic then exchanges
    // that value and 0.
    const int c = onValue();
    const bool on = state == kStateOn;
    int d = on ? c : 0;
    if (invertedLogic())
        d = d != 0 ? 0 : c;
    // Switching off a value button writes nothing unless it has an off state. With clip value 3,
    // on writes 2, and off writes 0 only with hasOffState. Nothing is written while m_silent is
    // not 0.
    if (m_silent == 0 && (on || d != 0 || m_pd->boolClipValue == 0 || (hasOffState() && d == 0))) {
        if (memAPIReady())
            writeValue(d);
        else if (m_notifier)
            m_notifier->setValue(d);
    }
    updateErasePixmap(nullptr);
}

void COnOffButton_qarn3::process(const quint8* stream, int type, quint32 flags)
{
    // Widgets may be touched only in the GUI thread, so here the update is only posted as an event
    // and the function returns.
    if (!NS_Utilities::mainThreadRunning()) {
        if (memAPIReady() || m_notifier)
            MAPI_postObserverEvent(m_memAPI, this);
        return;
    }
    if (!m_notifier && type != kProcessGivenValue && !memAPIReady())
        return;
    // A button driven by a selection object or given its value has no
    // address of its own to be shown or hidden by.
    if (!m_notifier && type != kProcessGivenValue)
        setWidgetShowState(this);
    int value = 0;
    if (type == kProcessGivenValue) {
        // For a given value the flags argument carries the value itself. It is cleared so that the
        // value is not taken for a refresh request below.
        value = int(flags);
        flags = 0;
    } else {
        TMemProxy_qarn3& source = m_notifier ? static_cast<TMemProxy_qarn3&>(*m_notifier) : *this;
        const int current = m_notifier ? m_notifier->value() : currentValue();
        const std::optional<int> taken = valueForType(source, stream, type, current, AltDefault::Ignored);
        if (!taken)
            return;
        value = *taken;
    }
    // With clip value 3, a value of 2 checks the button and any other value unchecks it; inverted
    // logic turns this round.
    const bool on = (value == onValue()) != invertedLogic();
    applyForType(type, [&] {
        // The cut images do not depend on the state: they are not cut again.
        if (on != isChecked())
            setChecked(on);
        if (flags != 0 || m_background.isNull())
            updateErasePixmap(nullptr);
    });
}

void COnOffButton_qarn3::disconnectMemAPI()
{
    // The observer is removed under the key it was registered with. This has to come before
    // m_ready is cleared, since the test needs it.
    if (m_memAPI && m_ready && memAPIReady() && m_registered) {
        m_memAPI->MAPI_unregisterObserver(this, m_registeredKey);
        m_registered = false;
    }
    m_ready = 0;
}
