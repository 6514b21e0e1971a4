/*
 * Keeps at most one request for meter data per widget, with m_requesting telling whether it
 * stands. Stopping and releasing both go by that flag, so a repeated call does nothing.
 */
#include "widgets/displays/meters/wdg_meter_display.h"

#include "platform/memapi/std_imemapi.h"
#include "utilities/utl_helpers.h"

CMeterDisplay_qarn3::CMeterDisplay_qarn3(QWidget* parent) : CBoundDisplayWidget_qarn3(parent) { takeNoEdits(); }

CMeterDisplay_qarn3::~CMeterDisplay_qarn3() { releaseMeterData(); }

void CMeterDisplay_qarn3::onlineChange(bool online)
{
    if (online == m_online)
        return;
    // Stored first, as applyOnline() may read it.
    m_online = online;
    applyOnline(online);
}

void CMeterDisplay_qarn3::disconnecting()
{
    if (!m_requesting)
        return;
    stopMeterData();
    followOnline(false);
}

void CMeterDisplay_qarn3::startMeterData()
{
    stopMeterData();
    m_memAPI->MAPI_reqMeterData(true, this, m_element, m_parameter, m_channel);
    // Kept for the stop, since the bound address may differ by then. The channel precedes the
    // parameter here, unlike in the request.
    m_requested = {m_element, m_channel, m_parameter, 0};
    m_requesting = true;
}

void CMeterDisplay_qarn3::stopMeterData()
{
    if (!m_requesting)
        return;
    m_memAPI->MAPI_reqMeterData(false, this, m_requested.element, m_requested.parameter, m_requested.channel);
    m_requesting = false;
}

void CMeterDisplay_qarn3::releaseMeterData()
{
    // The model may be gone by now, so its pointer is checked before use.
    if (m_requesting && m_memAPI && StdIMemAPI_qarn3::isLiveInterface(m_memAPI))
        m_memAPI->MAPI_reqMeterData(false, this, m_requested.element, m_requested.parameter, m_requested.channel);
    m_requesting = false;
}

void CMeterDisplay_qarn3::followOnline(bool on)
{
    m_memAPI->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(onlineChange(bool)), on);
}

bool CMeterDisplay_qarn3::onGuiThreadOrRepostReading()
{
    if (NS_Utilities::mainThreadRunning())
        return true;
    // The event carries no bytes: the caller must have stored the reading already.
    if (m_memAPI)
        MAPI_postObserverEvent(m_memAPI, this);
    return false;
}
