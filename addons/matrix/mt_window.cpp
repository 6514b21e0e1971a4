/*
 * Keeps the send source common to all strips: a strip's signal arrives here, the state is stored,
 * and every strip, the sender included, is then switched by the same loop.
 */
#include "addons/matrix/mt_window.h"

#include "platform/memapi/imemapi.h"

MatrixIEditorExtensions::MatrixIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : TCachedStripWindow<MatrixChannelStrip>(
          addOn, {.stripClass = "MatrixChannelStrip", .caption = QStringLiteral("MATRIX"), .stripCount = kMatrices})
{
}

void MatrixIEditorExtensions::attached(IMemAPI* model)
{
    TCachedStripWindow<MatrixChannelStrip>::attached(model); // postInitialize of every strip
    // The strips are wired only after the base class has initialised them.
    for (MatrixChannelStrip* strip : channelStrips()) {
        connect(strip, &MatrixChannelStrip::sendStateChanged, this, &MatrixIEditorExtensions::handle_sendStateChanged);
        strip->attachForm(*model, this);
    }
}

void MatrixIEditorExtensions::handle_sendStateChanged(int state)
{
    m_sendState = state;
    for (MatrixChannelStrip* strip : channelStrips())
        strip->setSendState(state);
}
