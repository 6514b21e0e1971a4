/*
 * Pins a page to one fixed size and colour, and turns the host's numeric OpenEditor result into a
 * widget or null.
 */
#include "addons/rack/rk_rack_page.h"

#include "addons/common/ac_editor_guids.h"
#include "addons/shared/form/sh_background.h"

namespace {
const QColor kBackground {51, 51, 51};
} // namespace

CRackPage::CRackPage(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent, const QString& name,
                     const QString& title)
    : CRackWindow(addOn, parent)
{
    setObjectName(name);
    setWindowTitle(title);
    setMinimumSize(kSize);
    setMaximumSize(kSize);
    fillBackground(this, kBackground);
}

QWidget* CRackPage::openEditor(IClientServices& services, unsigned kind)
{
    QWidget* w = nullptr;
    // A negative result counts as failure; otherwise w is handed on, which may still be null.
    if (services.OpenEditor(RackEditorGuid.toQUuid(), int(kind), &w, nullptr, 0) < 0)
        return nullptr;
    return w;
}
