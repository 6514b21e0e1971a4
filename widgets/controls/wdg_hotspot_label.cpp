/*
 * Turns presses, double clicks and activating keys on a label into signals, and lets an opener
 * object answer a double click by bringing up another editor window. The double click goes out as
 * three signals, of which the opener takes the one carrying the modifiers as an int. It compares
 * them with the state it requires and reaches the client services through the proxy's model;
 * without a proxy, model or services it does nothing.
 */
#include "widgets/controls/wdg_hotspot_label.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/sdk/client_services.h"
#include "utilities/utl_helpers.h"

namespace {
// The property through which an editor window learns the channel to show.
constexpr const char kChannelProperty[] = "channel";
} // namespace

CHotspotLabel_qarn3::CHotspotLabel_qarn3(QWidget* parent, const char*) : CLabelDisplay_qarn3(parent) { }

void CHotspotLabel_qarn3::mousePressEvent(QMouseEvent* e)
{
    // The rectangle's own edge does not count: a 10 by 10 hotspot at 0,0 reacts from pixel 1 to 8
    // each way.
    if ((m_hotButtons & e->button()) && inHotSpot(e->position()))
        emit hotspotClicked();
}

void CHotspotLabel_qarn3::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton || !inHotSpot(e->position()))
        return;
    emit hotspotDoubleClicked();
    emit hotspotDoubleClicked(e->modifiers());
    emit hotspotDoubleClicked_iMod(NS_Utilities::modifierStateOf(e->modifiers()));
}

void CHotspotLabel_qarn3::keyPressEvent(QKeyEvent* e)
{
    const bool activates = e->key() == Qt::Key_Space || e->key() == Qt::Key_Return;
    // Focus alone is not enough, since a click can give it to a plain label too; a valid focus
    // colour must have been set.
    if (activates && hasFocusColor() && hasFocus())
        emit hotspotClicked();
}

EditorOpener_qarn3::EditorOpener_qarn3(CHotspotLabel_qarn3* label, TMemProxy_qarn3* proxy, const W_GUID_qarn3& classId,
                                       int instance, int requiredModifiers, int channelOffset)
    : QObject(label), m_classId(classId), m_instance(instance), m_requiredModifiers(requiredModifiers), m_proxy(proxy),
      m_channelOffset(channelOffset)
{
    if (label && proxy)
        connect(label, &CHotspotLabel_qarn3::hotspotDoubleClicked_iMod, this,
                qOverload<int>(&EditorOpener_qarn3::openAnEditor));
}

void EditorOpener_qarn3::openAnEditor(Qt::KeyboardModifiers modifiers)
{
    openAnEditor(NS_Utilities::modifierStateOf(modifiers));
}

void EditorOpener_qarn3::openAnEditor() { openAnEditor(NS_Utilities::modifierState()); }

void EditorOpener_qarn3::openAnEditor(int i_modifiers)
{
    // The states must be equal, not merely overlap: with 0 required, any other state opens
    // nothing.
    if (m_requiredModifiers != kAnyModifiers && m_requiredModifiers != i_modifiers)
        return;
    IMemAPI* model = m_proxy ? m_proxy->memAPI() : nullptr;
    IClientServices* services = model ? model->MAPI_cs() : nullptr;
    if (!services)
        return;
    QWidget* editor = nullptr;
    // Opened hidden: the editor learns its channel before it shows.
    if (services->OpenEditor(m_classId.toQUuid(), m_instance, &editor, nullptr, 0) != S_OK || !editor)
        return;
    editor->setProperty(kChannelProperty, int(m_proxy->boundChannel()) + m_channelOffset);
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
}
