/*
 * Connects a widget to one model parameter and turns model notifications into what the widget
 * shows. A notification enters process(), which moves it to the main thread if needed, refreshes
 * visibility and range, lets valueForType() work out the value and hands it to the control's own
 * hooks. Changes go the other way through writeValue(). The model calls depend on the address
 * being ready, so a control that is not bound falls back to neutral results.
 */
#include "widgets/controls/wdg_bound_control.h"

#include <QDataStream>
#include <QPixmap>
#include <QWidget>

#include "utilities/utl_helpers.h"

TBoundControl_qarn3::TBoundControl_qarn3(QWidget* widget) : m_widget(widget) { }

TBoundControl_qarn3::~TBoundControl_qarn3() = default;

HRESULT TBoundControl_qarn3::bind(IMemAPI* model, int channelIndex)
{
    if (!model)
        return E_FAIL;
    return model->MAPI_connectProxy(this, channelIndex);
}

// Keeps the model and changes only the channel; without a model bind() returns E_FAIL.
HRESULT TBoundControl_qarn3::rebind(int channelIndex) { return bind(m_memAPI, channelIndex); }

// A false result means that an event was posted instead, so the caller must return without
// touching the widget.
bool TBoundControl_qarn3::onGuiThreadOrRepost()
{
    if (NS_Utilities::mainThreadRunning())
        return true;
    MAPI_postObserverEvent(m_memAPI, this);
    return false;
}

void TBoundControl_qarn3::process(const quint8* data, int type, quint32 flags)
{
    if (!memAPIReady())
        return;
    // The off-thread hook gets the type and flags but not data, and the posted event brings the
    // control up to date on the main thread.
    if (!NS_Utilities::mainThreadRunning()) {
        processOffThread(type, flags);
        MAPI_postObserverEvent(m_memAPI, this);
        return;
    }
    if (type != kProcessValueChanged && !servesType(type))
        return;
    if (autoShows())
        setWidgetShowState(m_widget);
    // The range is set before the value, so that the new value meets the current limits. The
    // silent helper covers only this block.
    if (hasModelRange()) {
        TMemSilentHelper_qarn3 silent(m_silent);
        const int maximum = modelMaximum();
        const int minimum = modelMinimum();
        applyModelRange(minimum, maximum);
    }
    // No value means there is nothing to show, as after a copy or for an unknown type.
    const std::optional<int> value = valueForType(data, type, currentValue(), altDefaultRule());
    if (!value)
        return;
    applyForType(type, [&] { applyModelValue(*value, type, flags == kProcessRefresh); });
}

// Works on the address of source. Apart from kProcessCopy, which writes a record, it only computes
// a value and leaves showing or storing it to the caller.
std::optional<int> TBoundControl_qarn3::valueForType(TMemProxy_qarn3& source, const quint8* data, int type, int current,
                                                     AltDefault rule)
{
    if (!source.memAPIReady())
        return std::nullopt;
    IMemAPI* const model = source.m_memAPI;
    const short element = source.m_element, parameter = source.m_parameter, channel = source.m_channel;
    switch (type) {
    case kProcessValueChanged:
    case kProcessGivenValue:
        return current;
    case kProcessResetDefault:
        return model->MAPI_getDefault(element, parameter, channel, 0, nullptr);
    case kProcessResetAltDefault: {
        if (rule == AltDefault::Ignored)
            return std::nullopt;
        if (rule == AltDefault::CurrentValue)
            return current;
        // The model reports through this flag that there is no alternative default, and the normal
        // default is used instead.
        int noAlternative = 0;
        const int alternative = model->MAPI_getDefault(element, parameter, channel, 1, &noAlternative);
        if (noAlternative)
            return model->MAPI_getDefault(element, parameter, channel, 0, nullptr);
        return alternative;
    }
    case kProcessPaste: {
        if (!data)
            return current;
        TParamInfoReader_qarn3 reader(data);
        // Only the value is taken from the pasted record, and only if its parameter is compatible
        // with this one; otherwise the current value stays.
        if (reader.ok() && model->MAPI_pasteCompatible(element, parameter, reader.parameter(), nullptr))
            return reader.value();
        return current;
    }
    // Here data is the target that is written to, whereas for a paste it is the source.
    case kProcessCopy:
        if (data)
            TParamInfoWriter_qarn3(&source, current, data, -1);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void TBoundControl_qarn3::connectMemAPI()
{
    if (!memAPIReady()) {
        // An address with alternatives, none of them for this channel: the
        // control has nothing to show here (an empty address hides nothing).
        if (m_address.count > 0 && autoShows())
            setWidgetShowState(m_widget);
        return;
    }
    TMemSilentHelper_qarn3 silent(m_silent);
    TMemProxy_qarn3::connectMemAPI();
    // The first read goes through process() like a later change, while the silent helper is still
    // in force.
    if (readsOnConnect())
        process(nullptr, kProcessValueChanged, 0);
}

// True means that the write was sent, not that the model accepted it, as the result of
// MAPI_setValue is not passed on.
bool TBoundControl_qarn3::writeValue(int value)
{
    if (!mayWrite())
        return false;
    m_memAPI->MAPI_setValue(m_element, m_parameter, m_channel, value, m_memAPI->MAPI_allClientsMask(nullptr), 1);
    return true;
}

int TBoundControl_qarn3::modelMinimum() const
{
    // 0 stands for "no address" here as well as for a real minimum of 0.
    return memAPIReady() ? m_memAPI->MAPI_getMinimum(m_element, m_parameter, m_channel, nullptr) : 0;
}

int TBoundControl_qarn3::modelMaximum() const
{
    return memAPIReady() ? m_memAPI->MAPI_getMaximum(m_element, m_parameter, m_channel, nullptr) : 0;
}

QString TBoundControl_qarn3::valueText(int tableId, int value, QPixmap* pixmap, int variant, bool withAddress) const
{
    QString text;
    if (!memAPIReady())
        return text;
    // Without withAddress the element and parameter are passed as 0, leaving the table id and
    // value to select the text.
    m_memAPI->MAPI_valueToText(short(channelIndex()), tableId, &text, pixmap, value, variant,
                               withAddress ? m_element : short(0), withAddress ? m_parameter : short(0));
    // The console's tables write the euro sign where the console's own font
    // draws infinity; our fonts draw it as it is, so the control shows the
    // infinity sign itself.
    text.replace(QChar(0x20AC), QChar(0x221E));
    return text;
}
