#include "addons/matrix/mt_window.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

MatrixIEditorExtensions::MatrixIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TCachedStripWindow<MatrixChannelStrip>(addOn, "MatrixChannelStrip", nullptr, kMatrices, QStringLiteral("MATRIX"),
                                             1, 0, 1)
{
}

void MatrixIEditorExtensions::attached(IMemAPI* model)
{
    TCachedStripWindow<MatrixChannelStrip>::attached(model); // postInitialize of every strip
    IMemAPIxtnd* xtnd = model->MAPI_xtnd(nullptr);
    const bool has48 = xtnd && xtnd->MAPI_isModel48orES(nullptr);
    for (MatrixChannelStrip* strip : channelStrips()) {
        auto* popup = qobject_cast<CPopup_qarn3*>(strip->control(QStringLiteral("sendStatePopup")));
        if (!popup)
            continue;
        connect(strip, &MatrixChannelStrip::sendStateChanged, this, &MatrixIEditorExtensions::handle_sendStateChanged);
        if (!has48)
            popup->removeMenuRange(MatrixChannelStrip::eCh33to48, MatrixChannelStrip::eCh33to48);
    }
}

void MatrixIEditorExtensions::handle_sendStateChanged(int state)
{
    m_sendState = state;
    for (MatrixChannelStrip* strip : channelStrips())
        strip->setSendState(state);
}
