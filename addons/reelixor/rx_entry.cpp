// The tape-deck add-on: its editor in nine kinds, one per effect unit,
// found through the editor association; a new editor plays its tape movies
// from the add-on's own folder.

#include "addons/common/ac_editor_guids.h"
#include "addons/reelixor/rx_reelixor.h"
#include "addons/shared/effect/sh_effect_model_entry.h"
#include "platform/sdk/client_services.h"
#include "widgets/controls/wdg_movie_label.h"

class Reelixor_AddOn : public CEffectModelAddOn_qarn3 {
public:
    Reelixor_AddOn()
        : CEffectModelAddOn_qarn3(TEffectModelOf<Reelixor>::model("Reelixor_AddOn", ReelixorEditorGuid, "REELIXOR", 53))
    {
    }
    QWidget* CreateEditor(unsigned kind, int* hr) override
    {
        QWidget* window = CEffectModelAddOn_qarn3::CreateEditor(kind, hr);
        auto* form = dynamic_cast<Reelixor*>(window);
        QString folder;
        if (form && clientServices() && clientServices()->GetAddOnDirectory(this, &folder) == S_OK)
            if (CMovieWidget_qarn3* movie = form->tapeMovie())
                movie->setPathPrefix(folder);
        return window;
    }
    HRESULT SelectEditorInstance(QWidget* window, unsigned instance) override
    {
        const HRESULT hr = CEffectModelAddOn_qarn3::SelectEditorInstance(window, instance);
        if (hr == S_OK)
            if (auto* form = dynamic_cast<Reelixor*>(window))
                form->updateVUControls();
        return hr;
    }
};

QARN_ADDON_FACTORY(Reelixor_AddOn)
