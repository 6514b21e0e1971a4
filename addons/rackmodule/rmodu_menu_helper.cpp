/*
 * Reads each rack's mount type from the model and writes its name into the matching menu item. The
 * slot walks the racks and asks rackName for each text. Nothing is cached, so a new mount shows
 * when the slot next runs.
 */
#include "addons/rackmodule/rmodu_menu_helper.h"

#include <QAction>
#include <QMenu>

#include "addons/shared/effect/sh_rack_elements.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"

using namespace NSRackElements;

RackModuleMenuHelper::RackModuleMenuHelper(IMemAPI* model, QMenu* menu, IClientServices* services)
    : m_model(model), m_menu(menu), m_services(services)
{
}

QString RackModuleMenuHelper::rackName(IMemAPI* model, int r)
{
    if (!model)
        return QString();
    switch (model->MAPI_getValue(kRackMount, 0, short(r), 0, nullptr)) {
    case 0:
        return tr("BLANK");
    case 1:
        return tr("31BandGEQ");
    case 2:
        return tr("StrataGEQ");
    case 3: {
        if (r < kFirstEffectRack)
            return tr("?? EFFECT ??");
        IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
        QString name;
        if (x)
            x->MAPI_rackEffectName(r - kFirstEffectRack, &name);
        return name;
    }
    case 4:
        return tr("?? PEQ ??");
    default:
        return tr("?? unknown ??");
    }
}

void RackModuleMenuHelper::rackmoduleMenuActivated()
{
    if (!m_menu)
        return;
    const QList<QAction*> items = m_menu->actions();
    // Rack index 2 is action 4 and reads "3 - ...". items.value() gives null past the end, so a
    // short menu is simply renamed as far as it goes.
    for (int r = 0; r < kRacks; ++r)
        if (QAction* a = items.value(r + kFirstRackItem))
            a->setText(QStringLiteral("%1 - %2").arg(r + 1).arg(rackName(m_model, r)).simplified());
}
