#include "addons/geq/geq_linking.h"

#include <QPushButton>

#include <memory>

#include "addons/shared/sh_rack_elements.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"

using namespace NSRackElements;

LinkingIEditorExtensions::LinkingIEditorExtensions(QWidget* parent)
    : CGEQLinkingBase(QStringLiteral("FEkGEQ/kGEQLink"), parent)
{
}

void LinkingIEditorExtensions::run(IMemAPI& model, int c, const QPointer<QDialog>& guard)
{
    const int e = c & ~1, o = e + 1;
    const QString first = QStringLiteral("GEQ%1").arg(e + 1), second = QStringLiteral("GEQ%1").arg(e + 2);
    left2right_button->setText(QStringLiteral("%1 -> %2").arg(first, second));
    right2left_button->setText(QStringLiteral("%2 -> %1").arg(first, second));
    std::unique_ptr<CSimpleNotifier_qarn3> p0(linkNotifier(model, e)), p1(linkNotifier(model, o));
    const bool linked = p0->value() != 0;
    bool yes = false, accepted = false;
    if (linked)
        yes = askBreak(QStringLiteral("Break Link? (%1-%2)").arg(first, second));
    else
        accepted = exec() == QDialog::Accepted;
    if (!guard)
        return;
    if (linked) {
        if (yes) {
            p0->setValue(0);
            p1->setValue(0);
        }
        return;
    }
    if (!accepted)
        return;
    model.MAPI_flushUndoBuffers();
    switch (linkMode()) {
    case kResetBoth:
        write(model, kGEQ, kGEQFlatL, e, 1);
        write(model, kGEQ, kGEQFlatL, o, 1);
        write(model, kGEQ, kGEQOnL, e, 0);
        write(model, kGEQ, kGEQOnL, o, 0);
        // Both fader assignment channels of both units (2u and 2u + 1).
        for (int u : {e, o}) {
            write(model, kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * u, 0);
            write(model, kBackupKeySelectGEQ, kKeySelectGEQFaderAssign, 2 * u + 1, 0);
        }
        [[fallthrough]];
    case kLeftToRight:
        p0->setValue(e + 1);
        p1->setValue(e + 1);
        break;
    case kRightToLeft:
        p1->setValue(e + 2);
        p0->setValue(e + 2);
        break;
    default:
        break;
    }
}
