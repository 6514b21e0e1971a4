#include "widgets/controls/wdg_select_button.h"

#include "platform/memapi/mem_repaint_limit.h"
#include "utilities/utl_helpers.h"

namespace {
// The channel's pair flag and channel group, over the four channel kinds.
const QString& pairAddress()
{
    static const QString a =
        QStringLiteral("FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair");
    return a;
}
const QString& groupAddress()
{
    static const QString a = QStringLiteral("FEkGroupID_Input/kGroupID;10FEkGroupID_Mix/kGroupID;"
                                            "08FEkGroupID_Matrix/kGroupID;03FEkGroupID_Stereo/kGroupID");
    return a;
}

// The model's announcement of the shared blinking phase's turns: every
// blinking button follows it, so all blink in step, and they are repainted
// together, once per turn.
const char* const kBlinkSignal = SIGNAL(blinkOnOffStateChanged(bool));
} // namespace

CSelectButton_qarn3::CSelectButton_qarn3(QWidget* parent, const char* name) : COnOffButton_qarn3(parent, name) { }

CSelectButton_qarn3::~CSelectButton_qarn3() { deleteNotifiers(); }

void CSelectButton_qarn3::deleteNotifiers()
{
    delete m_pairNotifier.data();
    delete m_ownGroupNotifier.data();
    delete m_selGroupNotifier.data();
}

int CSelectButton_qarn3::selectedChannel() const
{
    return memAPIReady() ? m_memAPI->MAPI_getValue(m_element, m_parameter, 0, 0, nullptr) : -1;
}

void CSelectButton_qarn3::connectMemAPI()
{
    if (!memAPIReady())
        return;
    TMemSilentHelper_qarn3 silent(m_silent);
    m_selectNumber = quint16(m_channel + m_channelBase + m_selBaseOffset);
    m_channel = 0;
    TMemProxy_qarn3::connectMemAPI();
    if (!m_pairNotifier)
        m_pairNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, pairAddress(), m_selectNumber,
                                                       SLOT(pairModeChanged(int)), nullptr, nullptr);
    if (!m_selGroupNotifier)
        m_selGroupNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, groupAddress(), m_selectNumber,
                                                           SLOT(selGroupChanged(int)), nullptr, nullptr);
    if (!m_ownGroupNotifier)
        m_ownGroupNotifier = CSimpleNotifier_qarn3::Create(*m_memAPI, this, groupAddress(), m_selectNumber,
                                                           SLOT(chGroupChanged(int)), nullptr, nullptr);
    checkBlinkState();
    process(nullptr, kProcessValueChanged, 0);
}

void CSelectButton_qarn3::disconnectMemAPI()
{
    stopBlinking();
    deleteNotifiers();
    COnOffButton_qarn3::disconnectMemAPI();
}

void CSelectButton_qarn3::process(const quint8* payload, int type, quint32)
{
    if (!memAPIReady())
        return;
    if (!onGuiThreadOrRepost())
        return;
    setWidgetShowState(this);
    const std::optional<int> value = valueForType(payload, type, selectedChannel(), AltDefault::Ignored);
    if (!value)
        return;
    // The selected-group notifier follows whichever channel is selected.
    if (m_selGroupNotifier && *value >= 0)
        m_memAPI->MAPI_connectProxy(m_selGroupNotifier, *value);
    checkBlinkState();
    applyForType(type, [&] {
        const bool on = *value == m_selectNumber;
        if (on != isChecked())
            setChecked(on);
    });
}

void CSelectButton_qarn3::handleStateChanged(int state)
{
    if (!NS_Utilities::mainThreadRunning() || !memAPIReady())
        return;
    const bool wasClicked = setClicked(false);
    if (state != 0 && m_silent == 0) {
        m_memAPI->MAPI_setValue(m_element, m_parameter, 0, m_selectNumber, m_memAPI->MAPI_allClientsMask(nullptr), 1);
    } else if (state == 0 && selectedChannel() == m_selectNumber && !isChecked()) {
        // A selected channel cannot be deselected by clicking it.
        TMemSilentHelper_qarn3 silent(m_silent);
        setChecked(true);
    }
    setClicked(wasClicked);
    updateErasePixmap(nullptr);
    repaint();
}

void CSelectButton_qarn3::pairModeChanged(int value)
{
    const bool paired = value != 0;
    if (paired == m_pairMode)
        return;
    m_pairMode = paired;
    checkBlinkState();
}

void CSelectButton_qarn3::chGroupChanged(int) { checkBlinkState(); }
void CSelectButton_qarn3::selGroupChanged(int) { checkBlinkState(); }

void CSelectButton_qarn3::checkBlinkState()
{
    const int selected = selectedChannel();
    if (selected < 0 || selected == m_selectNumber) {
        stopBlinking();
        return;
    }
    const int selGroup = m_selGroupNotifier ? m_selGroupNotifier->getValue() : 0;
    const int ownGroup = m_ownGroupNotifier ? m_ownGroupNotifier->getValue() : 0;
    const bool grouped = selGroup != 0 && selGroup == ownGroup;
    const bool partner = m_pairMode && (selected & ~1) == (m_selectNumber & ~1);
    if (grouped || partner)
        startBlinking();
    else
        stopBlinking();
}

bool CSelectButton_qarn3::blinkPhase() const
{
    bool phase = false;
    if (memAPIReady())
        m_memAPI->MAPI_blinkingTimer(&phase, nullptr);
    return phase;
}

void CSelectButton_qarn3::showBlinkState()
{
    // Inside the model's delivery (a turn of the phase, a change of the
    // selection or of a group) the window holds its repaints for the limit;
    // a button out of sight (under another window, outside the workspace)
    // is painted when it comes into sight. Only the phase shown changed: the
    // picture is as it was, so the button just repaints.
    if (NS_RepaintLimit::outOfSight(this))
        return;
    NS_RepaintLimit::touch(this);
    update();
}

void CSelectButton_qarn3::startBlinking()
{
    if (m_blinking || !memAPIReady())
        return;
    m_blinking = true;
    // It repaints twice a second from now on.
    NS_Utilities::stackLastWhereNothingCoversIt(this);
    m_memAPI->MAPI_signalSlot(kBlinkSignal, this, SLOT(doBlink()), true);
    m_blinkPhase = blinkPhase();
    showBlinkState();
}

void CSelectButton_qarn3::stopBlinking()
{
    if (!m_blinking)
        return;
    m_blinking = false;
    if (memAPIReady())
        m_memAPI->MAPI_signalSlot(kBlinkSignal, this, SLOT(doBlink()), false);
    showBlinkState();
}

void CSelectButton_qarn3::doBlink()
{
    if (!m_blinking || !NS_Utilities::mainThreadRunning())
        return;
    const bool phase = blinkPhase();
    if (phase == m_blinkPhase)
        return;
    m_blinkPhase = phase;
    showBlinkState();
}
