#include "addons/mainLayer/ml_window.h"

#include "utilities/utl_helpers.h"

namespace {
constexpr int kSmallTextPoints = 8;
constexpr const char* kPatchPopups[] = {"patchinput_popup"};
} // namespace

const char* const LayerIEditorExtensions::kKindTitles[3] = {"CH 1-16", "CH17-32", "CH33-48"};

LayerIEditorExtensions::LayerIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, int kind)
    : TCachedStripWindow<CLayerChannel, CInputOverviewWindow_qarn3>(addOn,
                                                                    {.stripClass = "CLayerChannel",
                                                                     .caption = QLatin1String(kKindTitles[kind - 1]),
                                                                     .stripCount = kStrips,
                                                                     .firstNumber = kind * kStrips - 15,
                                                                     .firstChannel = kind * kStrips - kStrips})
{
}

std::span<const char* const> LayerIEditorExtensions::patchPopups() const { return kPatchPopups; }

void LayerIEditorExtensions::attached(IMemAPI* model)
{
    CInputOverviewWindow_qarn3::attached(model);
    // The hot channel name in the small dot font.
    QFont small = font();
    small.setFamily(QStringLiteral("Vandral Dot Font 1"));
    small.setPointSize(NS_Utilities::adjustFontSizeForMac(kSmallTextPoints));
    for (CLayerChannel* strip : channelStrips())
        if (QWidget* hot = strip->control(QStringLiteral("hotChannel")))
            hot->setFont(small);
}
