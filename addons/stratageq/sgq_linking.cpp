#include "addons/stratageq/sgq_linking.h"

#include <QPushButton>

#include <memory>

#include "addons/shared/sh_rack_elements.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"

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

void StrataGEQLinkingIEditorExtensions::run(IMemAPI& model, int c, const QPointer<QDialog>& guard)
{
    std::unique_ptr<CSimpleNotifier_qarn3> p(linkNotifier(model, c));
    const bool linked = p->value() != 0;
    bool yes = false, accepted = false;
    if (linked)
        yes = askBreak(QStringLiteral("Break Link? (A-B)"));
    else
        accepted = exec() == QDialog::Accepted;
    if (!guard)
        return;
    if (linked) {
        if (yes)
            p->setValue(0);
        return;
    }
    if (!accepted)
        return;
    model.MAPI_flushUndoBuffers();
    switch (linkMode()) {
    case kResetBoth:
        write(model, kGEQ, kGEQFlatL, c, 1);
        write(model, kGEQ, kGEQFlatR, c, 1);
        write(model, kGEQ, kGEQOnL, c, 0);
        write(model, kGEQ, kGEQOnR, c, 0);
        write(model, kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * c, 0);
        write(model, kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * c + 1, 0);
        [[fallthrough]];
    case kLeftToRight:
        p->setValue(1);
        break;
    case kRightToLeft:
        p->setValue(2);
        break;
    default:
        break;
    }
}
