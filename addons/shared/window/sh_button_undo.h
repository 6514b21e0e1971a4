#pragma once
// Switching groups of bound on/off buttons at once (the set-all and
// clear-all buttons of the recall safe and fade windows). With an undo step
// the current parameters of every button of every group are recorded first,
// in group order, in one undo record, so that a single undo restores all of
// them; then each button is switched and writes its own parameter.

#include <QList>

class COnOffButton_qarn3;
class IMemAPI;

namespace NSButtonUndo {

using ButtonGroup = QList<COnOffButton_qarn3*>;

// Switches every button of the groups on or off. withUndo: the whole
// switch is one undo step (none without a model or when the model gives no
// undo record).
void switchButtons(IMemAPI* model, const QList<const ButtonGroup*>& groups, bool on, bool withUndo);

} // namespace NSButtonUndo
