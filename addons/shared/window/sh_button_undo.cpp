/*
 * Switches groups of buttons together, first writing their parameters into one undo record if
 * asked to.
 */
#include "addons/shared/window/sh_button_undo.h"

#include <QBuffer>
#include <QDataStream>

#include "platform/memapi/imemapi.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace NSButtonUndo {

void switchButtons(IMemAPI* model, const QList<const ButtonGroup*>& groups, bool on, bool withUndo)
{
    QBuffer* undo = withUndo && model ? model->MAPI_createUndoObject() : nullptr;
    // The record must be complete before the setOn loop below, or it would hold the new states. A
    // record that cannot be opened is deleted, and the buttons are switched all the same.
    if (undo && undo->open(QIODevice::WriteOnly)) {
        QDataStream stream(undo);
        for (const ButtonGroup* group : groups)
            for (COnOffButton_qarn3* button : *group)
                if (button)
                    button->copyParameters(stream, 0);
        undo->close();
        model->MAPI_pushUndoObject(undo);
    } else {
        delete undo;
    }
    for (const ButtonGroup* group : groups)
        for (COnOffButton_qarn3* button : *group)
            if (button)
                button->setOn(on);
}

} // namespace NSButtonUndo
