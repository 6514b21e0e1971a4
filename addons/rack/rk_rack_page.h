#pragma once
// CRackPage: the base of the two pages of the rack window, 536 x 640 on the
// rack's grey: it opens its editors (the rack slots, the unit strips)
// through the host once attached and embeds editor n in placeholder n.

#include <QPoint>

#include "addons/rack/rk_addon.h"
#include "platform/sdk/client_services.h"

class CRackPage : public CRackWindow {
public:
    static constexpr QSize kSize {536, 640};

    CRackPage(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent, const QString& name, const QString& title);

protected:
    // Opens one editor of `kind` per placeholder, hands it its index
    // (prepare(editor, n)) and embeds it. An editor that fails to open, or
    // is not an Editor, leaves its placeholder and the ones after it as
    // they are.
    template <class Editor, class Holder, int N, class Prepare>
    void mountEditors(unsigned kind, Holder* const (&placeholders)[N], Prepare prepare)
    {
        IClientServices* services = clientServices();
        if (!services)
            return;
        for (int i = 0; i < N; ++i) {
            auto* editor = qobject_cast<Editor*>(openEditor(*services, kind));
            if (!editor)
                return;
            prepare(editor, i);
            services->ReparentEditor(editor, placeholders[i], QPoint(0, 0), true);
        }
    }

private:
    // Kind `kind` of this add-on through the host, or null.
    static QWidget* openEditor(IClientServices& services, unsigned kind);
};
