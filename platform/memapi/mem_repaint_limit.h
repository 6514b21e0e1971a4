#pragma once
// NS_RepaintLimit: at most one repaint of a window per 50 ms for the changes
// the model delivers to it.
//
// A scene recall reaches the windows as many deliveries, one per turn of the
// event loop, each with the changes that arrived meanwhile; every delivery
// left the windows it touched to repaint, so a window repainted many times
// while the recall came in, and the painting slowed the delivery itself.
//
// While a delivery runs (a DeliveryScope on the GUI thread), each observer is
// touched before it is alerted: its window (the workspace's sub-window, or a
// window of its own) stops repainting, whatever the observer changes in it;
// what changes is collected (the top-level window's update requests wait)
// and nothing is done for each control. When the window last repainted for
// a delivery 50 ms ago or longer, it repaints right after the delivery (the
// first repaint is not delayed); otherwise it repaints once, 50 ms after
// that last repaint, with everything the deliveries changed meanwhile, so
// that it always ends showing the last values. Each repaint paints the
// regions that changed, and for 50 ms after it the window does not repaint
// again for anything else either. The workspace's windows share the frame's
// painting: a held sub-window holds it, and the frame then repaints at most
// once per 50 ms with all its windows.
//
// A window whose controls the deliveries touch kWholeWindowTouches times or
// more before it repaints (a scene recall changes nearly all of them)
// repaints whole instead, once, when it is due: its controls' updates cost
// nothing meanwhile, and finding what to paint does not go through
// thousands of small regions.
//
// A user's own edit repaints at once: a mouse button, wheel or key event for a
// held window repaints it right away and ends its hold, so that the edit and
// the model's answer to it are shown without delay. A held window that is
// shown repaints at once too, so that its first picture never waits.
//
// While a delivery runs, the toolkit does not look for the control under
// the pointer at each control shown or hidden (on X each look is a round
// trip to the server, and a recall shows and hides hundreds): a control
// shown under the resting pointer is entered when the pointer next moves.
//
// Work that an observer redoes whole on each of many changes (a search over
// all the cells it follows, a layout of its pairs) can run once after the
// delivery instead: onceAfterDelivery.
//
// An observer of the frame that contains the workspace (not of one of its
// windows) holds nothing.
// Outside the GUI thread, and without a widget application, nothing happens.
// The limit goes by TClock and its timers (a test may run it on a clock of
// its own).

class QObject;
class QWidget;

namespace NS_RepaintLimit {

constexpr int kSpacingMs = 50;
constexpr int kWholeWindowTouches = 64;

// Opened around the alerting of a delivery's observers; scopes nest.
class DeliveryScope {
public:
    DeliveryScope();
    ~DeliveryScope();
    DeliveryScope(const DeliveryScope&) = delete;
    DeliveryScope& operator=(const DeliveryScope&) = delete;

private:
    bool m_counted;
};

// True while a delivery scope is open on the GUI thread.
bool delivering();
// The observer (a widget, or an object below one) is about to be alerted:
// its window holds its repaints as described above.
void touch(QObject* observer);
// While delivering: the control lies wholly outside what is seen of its
// workspace sub-window, that is outside the workspace or under sub-windows
// stacked above it. What it shows is painted when it comes into sight (the
// toolkit repaints what a window uncovers), so a change of its look alone
// need not repaint it now. False outside a delivery and for a control that is
// not in a workspace sub-window.
bool outOfSight(const QWidget* control);
// While delivering: the callback runs once with the receiver at the end of
// the delivery (however often it was asked for; not when the receiver is
// gone by then) and true is answered. Otherwise false: the caller does the
// work now.
using Callback = void (*)(QObject* receiver);
bool onceAfterDelivery(QObject* receiver, Callback callback);
// While delivering: the changes of another delivery are queued already (a
// stream still arriving). The windows this delivery changed repaint with
// that delivery's changes, at its end, instead of now and once more 50 ms
// later; never later than kFollowMs after they were first held.
constexpr int kFollowMs = 40;
void anotherDeliveryQueued();
// During the work asked for after a delivery (onceAfterDelivery): this
// delivery ends a stream of them (it followed another that was followed, and
// none is queued after it). Work that waits for a burst to end can run now,
// so that it is shown with the stream's repaint.
bool streamEnding();
// The windows currently held (changed by a delivery, not yet repainted), for tests.
int heldWindows();
// Whether this window (a workspace sub-window or a window of its own) is one
// of them, for tests.
bool isHeld(const QObject* window);

} // namespace NS_RepaintLimit
