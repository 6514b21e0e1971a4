/*
 * Turns a double-click inside a label's hot spot into two signals, one plain and one carrying the
 * modifier keys as a sum of bits, and opens an editor in answer to the second. The opener compares
 * that sum with its own, reaches the client services through the model of its source control, and
 * gives the editor its channel before showing it.
 */
#include "addons/shared/sh_hotspot_label.h"

#include <QMouseEvent>
#include <QVariant>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_proxy.h"
#include "platform/sdk/client_services.h"

namespace {
// The label's modifier state: Shift 256, Control 512, Alt 1024, Meta 2048.
int modifierState(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 256 : 0) | (m & Qt::ControlModifier ? 512 : 0) | (m & Qt::AltModifier ? 1024 : 0) |
           (m & Qt::MetaModifier ? 2048 : 0);
}
} // namespace

CHotspotLabel_qarn3::CHotspotLabel_qarn3(QWidget* parent, const char* name) : CLabelDisplay_qarn3(parent, name) { }

void CHotspotLabel_qarn3::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A default QRect contains no point, so until a hot spot is set each double-click goes on to
    // the base class.
    if (m_hotSpot.contains(event->position().toPoint())) {
        emit hotspotDoubleClicked();
        emit hotspotDoubleClicked_iMod(modifierState(event->modifiers()));
        return;
    }
    CLabelDisplay_qarn3::mouseDoubleClickEvent(event);
}

EditorOpener_qarn3::EditorOpener_qarn3(CHotspotLabel_qarn3* label, TMemProxy_qarn3* channelSource,
                                       const W_GUID_qarn3& classId, int kind, int modifiers, int offset)
    : QObject(label), m_source(channelSource), m_classId(classId), m_kind(kind), m_modifiers(modifiers),
      m_offset(offset)
{
    connect(label, &CHotspotLabel_qarn3::hotspotDoubleClicked_iMod, this, &EditorOpener_qarn3::open);
}

void EditorOpener_qarn3::open(int modifiers)
{
    // The match is exact, not a bit test: Control with Shift arrives as 512 + 256 = 768 and does
    // not satisfy an opener made for 512.
    if (m_modifiers != kAnyModifiers && modifiers != m_modifiers)
        return;
    // The editor opens through the client services of the model the source is bound to.
    IMemAPI* model = m_source && m_source->memAPIReady() ? m_source->memAPI() : nullptr;
    IClientServices* services = model ? model->MAPI_cs() : nullptr;
    if (!services)
        return;
    QWidget* editor = nullptr;
    if (services->OpenEditor(m_classId.toQUuid(), m_kind, &editor, nullptr, 1) < 0 || !editor)
        return;
    editor->setProperty("channel", int(m_source->boundChannel()) + m_offset);
    editor->show();
    editor->setFocus();
}
