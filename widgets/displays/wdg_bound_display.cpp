/*
 * Gives a display that follows several console parameters its registrations, value access and
 * cached picture. connectMemAPI registers the keys from observedKeys and then calls connected(),
 * where a derived display can read its ranges. Painting goes through m_picture: invalidatePicture
 * marks it stale, and paintPicture calls repaintScreenPrimitive only when it is stale or its size
 * no longer fits.
 */
#include "widgets/displays/wdg_bound_display.h"

#include <QPainter>
#include <QWidget>

#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_shared_pixmaps.h"

TBoundDisplay_qarn3::TBoundDisplay_qarn3(QWidget* widget) : TBoundControl_qarn3(widget) { }

TBoundDisplay_qarn3::~TBoundDisplay_qarn3()
{
    // The model may be gone already: its pointer is only followed when it is known alive.
    if (m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI))
        unregisterAll();
    m_keys.clear();
}

QList<quint32> TBoundDisplay_qarn3::observedKeys() const { return {observerKey()}; }

void TBoundDisplay_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    // Holds the control silent until the end of this function, including the connected() call.
    TMemSilentHelper_qarn3 silent(m_silent);
    // Earlier registrations go first, so connecting again does not leave old keys behind.
    unregisterAll();
    // The keys are stored because observedKeys() is virtual: from the destructor it would resolve
    // to the base version, and its answer may differ after rebinding.
    m_keys = observedKeys();
    for (quint32 key : m_keys)
        m_memAPI->MAPI_registerObserver(this, key, nullptr);
    connected();
}

void TBoundDisplay_qarn3::disconnectMemAPI()
{
    if (memAPIReady()) {
        // Runs while the observers are still registered.
        disconnecting();
        unregisterAll();
    }
    m_ready = 0;
}

void TBoundDisplay_qarn3::unregisterAll()
{
    if (m_memAPI)
        for (quint32 key : m_keys)
            m_memAPI->MAPI_unregisterObserver(this, key);
    // Emptying the list and clearing the flag below make a second call harmless.
    m_keys.clear();
    // The core's own registration (a binding made before this display's).
    if (m_registered && m_memAPI)
        m_memAPI->MAPI_unregisterObserver(this, m_registeredKey);
    m_registered = false;
}

int TBoundDisplay_qarn3::paramValue(int parameter) const { return valueAt(m_element, short(parameter), m_channel); }

int TBoundDisplay_qarn3::paramMinimum(int parameter) const
{
    return memAPIReady() ? m_memAPI->MAPI_getMinimum(m_element, short(parameter), m_channel, nullptr) : 0;
}

int TBoundDisplay_qarn3::paramMaximum(int parameter) const
{
    return memAPIReady() ? m_memAPI->MAPI_getMaximum(m_element, short(parameter), m_channel, nullptr) : 0;
}

int TBoundDisplay_qarn3::paramDefault(int parameter) const
{
    return memAPIReady() ? m_memAPI->MAPI_getDefault(m_element, short(parameter), m_channel, 0, nullptr) : 0;
}

int TBoundDisplay_qarn3::valueAt(short element, short parameter, short channel) const
{
    // An unbound display reads 0, which a caller cannot tell from a real value of 0.
    return memAPIReady() ? m_memAPI->MAPI_getValue(element, parameter, channel, 0, nullptr) : 0;
}

void TBoundDisplay_qarn3::setParam(int parameter, int value) const
{
    setValueAt(m_element, short(parameter), m_channel, value);
}

void TBoundDisplay_qarn3::setValueAt(short element, short parameter, short channel, int value) const
{
    if (memAPIReady())
        m_memAPI->MAPI_setValue(element, parameter, channel, value, m_memAPI->MAPI_allClientsMask(nullptr), 1);
}

void TBoundDisplay_qarn3::updateErasePixmap(const QPixmap* pixmap)
{
    QWidget* w = boundWidget();
    // A supplied pixmap replaces rendering, but paintPicture discards it if its size differs from
    // the widget's.
    if (pixmap) {
        m_picture = *pixmap;
    } else if (w) {
        // At least one pixel each way, since an empty pixmap cannot be painted on.
        QPixmap pm(w->size().expandedTo(QSize(1, 1)));
        pm.fill(w->palette().color(w->backgroundRole()));
        QPainter p(&pm);
        p.setFont(w->font());
        p.setPen(w->palette().color(w->foregroundRole()));
        p.setBackground(w->palette().brush(w->backgroundRole()));
        repaintScreenPrimitive(p);
        // Painting must end before the pixmap is handed on.
        p.end();
        // The displays of a window mostly show alike pictures (flat curves,
        // meters at rest): one copy of each.
        m_picture = NS_Utilities::sharedPicture(pm);
        ++m_renders;
    }
    m_stale = false;
}

void TBoundDisplay_qarn3::invalidatePicture()
{
    // Only marks and schedules, so several changes before the next paint cost one rendering.
    m_stale = true;
    if (QWidget* w = boundWidget())
        w->update();
}

void TBoundDisplay_qarn3::paintPicture()
{
    QWidget* w = boundWidget();
    if (!w)
        return;
    // The size test also catches a resize, which sets no stale flag here.
    if (m_stale || m_picture.size() != w->size().expandedTo(QSize(1, 1)))
        updateErasePixmap(nullptr);
    QPainter p(w);
    p.drawPixmap(0, 0, m_picture);
}

QPixmap TBoundDisplay_qarn3::paletteBackground() const
{
    QWidget* w = boundWidget();
    // The texture is a null pixmap when the background brush is a plain colour.
    return w ? w->palette().brush(w->backgroundRole()).texture() : QPixmap();
}

void setPaletteBackgroundPixmap(QWidget* widget, const QPixmap& pixmap)
{
    QPalette pal = widget->palette();
    pal.setBrush(widget->backgroundRole(), QBrush(pixmap));
    widget->setPalette(pal);
}
