/*
 * Supplies the linking dialog with its texts and with the plan of parameter writes for unit c; the
 * base class gets the link parameter's address in the constructor.
 */
#include "addons/stratageq/sgq_linking.h"

#include <QPushButton>

#include "addons/shared/effect/sh_rack_elements.h"

using namespace NSRackElements;

StrataGEQLinkingIEditorExtensions::StrataGEQLinkingIEditorExtensions(QWidget* parent)
    : CGEQLinkingBase(QStringLiteral("FEkGEQ/kGEQLRLink"), parent)
{
    languageChange();
}

void StrataGEQLinkingIEditorExtensions::languageChange()
{
    Linking::languageChange();
    setWindowTitle(tr("GEQ LINK"));
    left2right_button->setText(QStringLiteral("A -> B"));
    right2left_button->setText(QStringLiteral("B -> A"));
}

// The link values are 1 for A -> B and 2 for B -> A. The fader assignment is indexed per side, not
// per unit: two entries each, so unit 3 clears 6 and 7.
TGEQLinkPlan StrataGEQLinkingIEditorExtensions::plan(int c) const
{
    return {.linkChannels = {c},
            .leftToRight = 1,
            .rightToLeft = 2,
            .reset = {{kGEQ, kGEQFlatL, c, 1},
                      {kGEQ, kGEQFlatR, c, 1},
                      {kGEQ, kGEQOnL, c, 0},
                      {kGEQ, kGEQOnR, c, 0},
                      {kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * c, 0},
                      {kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * c + 1, 0}},
            .breakQuestion = QStringLiteral("Break Link? (A-B)")};
}
