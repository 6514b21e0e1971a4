/*
 * Sets each dial's table at once but leaves the refresh to the destructor, which runs through the
 * dials in the order given.
 */
#include "addons/selectedChannel/form/sc_dial_list_guard.h"

#include "widgets/controls/wdg_dial.h"

CDialListGuard::~CDialListGuard()
{
    for (const QPointer<CDial_qarn3>& dial : m_dials)
        if (dial)
            dial->emitValueChanges(false);
    m_dials.clear();
}

void CDialListGuard::setTableIdAndAppend(CDial_qarn3* dial, int tableId)
{
    if (!dial)
        return;
    dial->setTableId(tableId);
    m_dials.append(dial);
}
