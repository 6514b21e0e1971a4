/*
 * Maps either unit of a pair to the link values, reset writes and texts that the linking dialog of
 * CGEQLinkingBase works from; nothing here touches the model itself.
 */
#include "addons/geq/geq_linking.h"

#include "addons/shared/effect/sh_rack_elements.h"

using namespace NSRackElements;

LinkingIEditorExtensions::LinkingIEditorExtensions(QWidget* parent)
    : CGEQLinkingBase(QStringLiteral("FEkGEQ/kGEQLink"), parent)
{
}

TGEQLinkPlan LinkingIEditorExtensions::plan(int c) const
{
    // Clearing the lowest bit gives the even unit, so c = 4 and c = 5 both yield e = 4 and o = 5,
    // hence the texts GEQ5 and GEQ6 and the link values 5 and 6.
    const int e = c & ~1, o = e + 1;
    const QString first = QStringLiteral("GEQ%1").arg(e + 1), second = QStringLiteral("GEQ%1").arg(e + 2);
    // The source's user number in both link values; the reset clears the
    // fader assignment channel 2u of both units.
    return {.linkChannels = {e, o},
            .leftToRight = e + 1,
            .rightToLeft = e + 2,
            .reset = {{kGEQ, kGEQFlatL, e, 1},
                      {kGEQ, kGEQFlatL, o, 1},
                      {kGEQ, kGEQOnL, e, 0},
                      {kGEQ, kGEQOnL, o, 0},
                      {kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * e, 0},
                      {kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * o, 0}},
            .breakQuestion = QStringLiteral("Break Link? (%1-%2)").arg(first, second),
            .leftToRightText = QStringLiteral("%1 -> %2").arg(first, second),
            .rightToLeftText = QStringLiteral("%2 -> %1").arg(first, second)};
}
