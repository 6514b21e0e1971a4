#pragma once
// The ST IN overview: the four stereo inputs. Its caption names the
// sends-on-fader target while the console is in that mode; a click on any
// strip's send display switches all strips between mix and matrix sends;
// the sends of the surround buses and of fixed-type mixes are marked.

#include "addons/shared/overview/sh_input_overview.h"
#include "addons/stereo/st_strip.h"
#include "platform/sdk/console_facts.h"

class CSimpleNotifier_qarn3;

class StereoIEditorExtensions : public TLayerWindow<CStin1_4, CInputOverviewWindow_qarn3> {
    Q_OBJECT
public:
    static constexpr int kStrips = ConsoleFacts::kStereoInputs;

    explicit StereoIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);

public slots:
    void handle_surrModeChange(int mode);
    void handle_surrBusAllocChange(int group);

protected:
    std::span<const char* const> patchPopups() const override;
    void attached(IMemAPI* model) override;

private:
    void markSurround(int mode, int group);

    CSimpleNotifier_qarn3* surroundModeNotifier = nullptr;
    CSimpleNotifier_qarn3* surroundBusNotifier = nullptr;
};
