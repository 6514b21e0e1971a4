/*
 * Builds the Selected Channel window from its form resource and keeps it on one console channel,
 * whose number m_selector holds. The constructor creates the controls and send cells; attaching a
 * memory API then binds the notifiers once and runs the first channel pass. Later channel changes
 * are gathered into one posted event, and its pass relabels, shows, hides and reconnects the
 * controls for the new channel. Pair and bus type reports are ignored until the first pass and
 * during a pass, since the pass lays the send pairs out itself.
 */
#include "addons/selectedChannel/form/sc_form.h"

#include "addons/common/ac_searchable_popup.h"
#include "addons/selectedChannel/form/sc_eq_freq_entry.h"
#include "addons/selectedChannel/form/sc_form_support.h"
#include "addons/selectedChannel/form/sc_send_cells.h"

#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_shared_pixmaps.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_head_amp.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"
#include "widgets/displays/curves/wdg_eq_curve.h"

#include <QCoreApplication>
#include <QLabel>

#include <map>
#include <memory>

namespace {

const QSize kWindowSize(825, 615);
const char* const kFormResource = ":/selectedChannel/sc_form.tsv";
const char* const kBackgroundImage = "qarn_slch_bak_main.png";
const int kLastChannel = 82;
const int kSelectorMaximum = 83;
const int kPopupPoints = 8;

const char* const kSelectedChannelAddress = "00kBackupKeySelect/kKeySelectSelCh";
// Insert sources 49-56 are the head amps of the ES console's stage box.
const int kFirstHeadAmpSource = 49;
const int kLastHeadAmpSource = 56;
const int kESConsoleModel = 2;
// One part per family; pairModeUpdate connects it by console channel number, so a single address
// reads the pair state of whichever channel is shown.
const char* const kPairAddress = "FEkInputPair/kPair;10FEkMixPair/kPair;08FEkMatrixPair/kPair;03FEkStereoPair/kPair";
// The dynamics types, numbered 0 to 6 in this order.
const char* const kDynamicsTypeNames = "GATE;DUCKING;COMPRESSOR;EXPANDER;COMPANDER-H;COMPANDER-S;DE-ESSER";
const int kChannelCaptionTable = 23;
const int kBandPassFilter = 2;
const char* const kShortNameAddress = "FEkNameInputChannel/kNameShort1;10FEkNameMixModule/kNameShort1;"
                                      "08FEkNameMatrixModule/kNameShort1;03FEkNameStereoOutModule/kNameShort1";

// The EQ band addresses by bank (a mix or stereo output shows bands 5-8 on bank 1).
const char* const kLowestBandGain[2] = {
    "FEkInputEQ/kEQ1G;10FEkMixEQ/kEQ1G;08FEkMatrixEQ/kEQ1G;03FEkStereoEQ/kEQ1G",
    "FEkInputEQ;10FEkMixEQ/kEQ5G;08FEkMatrixEQ;03FEkStereoEQ/kEQ5G",
};
const char* const kHighestBandLowPass[2] = {
    "FEkInputEQ/kEQ4LPFOn;10FEkMixEQ/kEQ4LPFOn;08FEkMatrixEQ/kEQ4LPFOn;03FEkStereoEQ/kEQ4LPFOn",
    "FEkInputEQ;10FEkMixEQ/kEQ8LPFOn;08FEkMatrixEQ;03FEkStereoEQ/kEQ8LPFOn",
};
const char* const kHighestBandGain[2] = {
    "FEkInputEQ/kEQ4G;10FEkMixEQ/kEQ4G;08FEkMatrixEQ/kEQ4G;03FEkStereoEQ/kEQ4G",
    "FEkInputEQ;10FEkMixEQ/kEQ8G;08FEkMatrixEQ;03FEkStereoEQ/kEQ8G",
};
const char* const kLowestBandHighPass =
    "FEkInputEQ/kEQ1HPFOn;10FEkMixEQ/kEQ1HPFOn;08FEkMatrixEQ/kEQ1HPFOn;03FEkStereoEQ/kEQ1HPFOn";

// The parameters the form reads by key, resolved once per model.
enum NameIndex {
    kNameEQUpperBank,
    kNameInputDynaType,
    kNameInputStMonoLCR,
    kNameMixStMonoLCR,
    kNameMixPair,
    kNameMatrixPair,
    kNameInputShortName,
    kNameMixShortName,
    kNameMatrixShortName,
    kNameStereoShortName,
    kNameMixBusType,
    kNameCount
};
// The rows must stand in the order of NameIndex, which indexes them. The assert below checks the
// count alone, so two swapped rows would compile and read each other's parameter.
TMemNameTableRec_qarn3 s_names[] = {
    {"kBackupKeySelect/kKeySelectEQUpper", -1, -1},
    {"kInputDynamics1/kDynaType", -1, -1},
    {"kInputStMonoLCR/kStMonoLCR", -1, -1},
    {"kMixStMonoLCR/kStMonoLCR", -1, -1},
    {"kMixPair/kPair", -1, -1},
    {"kMatrixPair/kPair", -1, -1},
    {"kNameInputChannel/kNameShort1", -1, -1},
    {"kNameMixModule/kNameShort1", -1, -1},
    {"kNameMatrixModule/kNameShort1", -1, -1},
    {"kNameStereoOutModule/kNameShort1", -1, -1},
    {"kMixBusType/kBusType", -1, -1},
    {nullptr, -1, -1},
};
static_assert(sizeof(s_names) / sizeof(s_names[0]) == kNameCount + 1, "one name row per NameIndex and the terminator");

// Returns 0 when there is no memory API or the name was not resolved, so a caller cannot tell that
// from a stored 0: it reads as unpaired, or as the first dynamics type. The offset reaches
// parameters that follow the named one, as the second half of a short name does.
int readName(IMemAPI* m, NameIndex n, int channel, int parameterOffset = 0)
{
    if (!m || s_names[n].element <= 0)
        return 0;
    return m->MAPI_getValue(s_names[n].element, short(s_names[n].parameter + parameterOffset), short(channel), 0,
                            nullptr);
}

} // namespace

// Everything here works without a console: controls are built, styled and wired to each other.
// What needs the memory API waits for postInitialize.
selectedChannel::selectedChannel(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent, const char* name)
    : CEditorWindow_qarn3(addOn, parent)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("selectedChannel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumSize(kWindowSize);
    setMaximumSize(kWindowSize);
    // The window's own images are decoded side by side with its form's,
    // before any of them is taken (the background alone took 6 ms here).
    NS_Utilities::preloadPixmaps(
        NS_Form::formImages(QString::fromLatin1(kFormResource)) + CSendLayout::images() +
        QStringList {QString::fromLatin1(kBackgroundImage), QStringLiteral("qarn_slch_bal_eq.png"),
                     QStringLiteral("qarn_slch_knob_pan_61.png"), QStringLiteral("qarn_slch_knob_dyna_att_61.png")});
    QPalette p = palette();
    p.setBrush(QPalette::Window, NS_Utilities::loadPixmap(QString::fromLatin1(kBackgroundImage)));
    setPalette(p);
    setAutoFillBackground(true);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);

    // Errors in the form are logged and the window still opens, which is why lookups of a control
    // by name are checked for null throughout.
    m_form = NS_Form::buildForm(this, QString::fromLatin1(kFormResource));
    for (const QString& e : std::as_const(m_form.errors))
        qWarning("selectedChannel: %s", qPrintable(e));
    m_controls = m_form.controls;
    languageChange();
    resize(kWindowSize.expandedTo(minimumSizeHint()));
    if (auto* icon = as<CPopup_qarn3>("ch_popup"))
        connect(icon, qOverload<int>(&CPopup_qarn3::selectionChanged), this, &selectedChannel::updateIcon);
    // The name is shown by a label and edited in a separate editor that takes its place: a
    // labelEdit signal from the icon popup focuses the editor, and when the editor hides, the
    // label comes back with the text it was sent.
    if (auto* name_ = as<CNameEditor_qarn3>("ch_name")) {
        if (auto* icon = as<CPopup_qarn3>("ch_popup"))
            connect(icon, &CPopup_qarn3::labelEdit, name_, &CNameEditor_qarn3::focusIn);
        if (auto* label = as<QLabel>("NameEditLabel")) {
            connect(name_, &CNameEditor_qarn3::hideEdit, label, &QLabel::show);
            connect(name_, &CNameEditor_qarn3::setLabel, label, &QLabel::setText);
            if (auto* icon = as<CPopup_qarn3>("ch_popup"))
                connect(icon, &CPopup_qarn3::hideLabel, label, &QLabel::hide);
        }
    }
    init();
}

selectedChannel::~selectedChannel() = default;

// Runs once at the end of the constructor, when the form's controls exist. The selector stays null
// until postInitialize, so methods called in between must allow for that.
void selectedChannel::init()
{
    m_selector = nullptr;
    m_pending = 0;
    createSendCells();
    if (auto* headAmp = as<CHADial_qarn3>("HADial"))
        connect(headAmp, &CHADial_qarn3::changePatchIn, this, &selectedChannel::haGainEnabledChange);
    createPatchPopups();
    for (const char* popup :
         {"DirectPopup", "insertInPopup", "insertOutOutPopup", "insertOutInPopup", "csOutPatchPopup"})
        if (auto* p = as<CPopup_qarn3>(popup))
            connect(p, &CPopup_qarn3::dynamicListCreated, this, &selectedChannel::handle_popupListsCreated);
    auto* icon = as<CPopup_qarn3>("ch_popup");
    if (QWidget* label = control(QStringLiteral("NameEditLabel")); icon && label) {
        // A press on the name edits it; the right button opens the icons too.
        icon->setLabelContains(label->geometry());
        icon->rightButtonOpensList = true;
    }
    auto* name_ = as<CNameEditor_qarn3>("ch_name");
    if (name_) {
        // The editor starts hidden because NameEditLabel shows the name until an edit begins.
        name_->inPlaceEditing = true;
        name_->hide();
    }
    if (auto* eq = as<CEqCurve_qarn3>("Equalizer"))
        eq->setHandleImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_bal_eq.png")));
    if (name_)
        name_->contextMenuKeepsFocus = true;
    QFont popupFont = font();
    popupFont.setFamily(QStringLiteral("Vandral Dot Font 1"));
    popupFont.setPointSize(kPopupPoints);
    for (const char* popup : {"channelSelectPopup", "csInPatchPopup", "csOutPatchPopup", "compKeyInPopup",
                              "insertInPopup", "insertOutOutPopup", "insertOutInPopup", "insertPosPopup", "DirectPopup",
                              "gateSourcePopup", "compKeyInDeEsser"})
        if (QWidget* w = control(QLatin1String(popup)))
            w->setFont(popupFont);
    for (const char* display : {"eqF_1Display", "eqF_2Display", "eqF_3Display", "eqF_4Display"})
        if (auto* d = as<CLabelDisplay_qarn3>(display))
            d->setEditTextPreprocessor(new EqFreqEditTextPreprocessor);
}

void selectedChannel::languageChange() { setWindowTitle(tr("Selected Channel")); }

// A name the form does not have is ignored, so callers can switch groups without checking that
// they exist.
void selectedChannel::show(const char* name, bool shown)
{
    if (QWidget* w = control(QLatin1String(name)))
        w->setVisible(shown);
}

// Maps the console's flat channel numbers to kinds: 0-47 inputs, 48-55 stereo inputs, 56-71 mixes,
// 72-79 matrices, 80-81 stereo, 82 mono. The offsets in kindIndex, outputBalance and the stepping
// methods repeat these limits and must change with them.
int selectedChannel::channelKind(int index) const
{
    if (index >= 0 && index <= 47)
        return kKindInput;
    if (index >= 48 && index <= 55)
        return kKindStereoInput;
    if (index >= 56 && index <= 71)
        return kKindMix;
    if (index >= 72 && index <= 79)
        return kKindMatrix;
    if (index == 80 || index == 81)
        return kKindStereo;
    if (index == kLastChannel)
        return kKindMono;
    return kKindNone;
}

// Gives the channel's index within its own family of parameters: channel 66 is mix 10 and channel
// 81 is stereo 1. Stereo inputs keep their number, as they follow the inputs in the same family,
// and mono is element 2 after the two stereo sides. No selector counts as channel 0; an unknown
// channel gives -1.
int selectedChannel::kindIndex() const
{
    const int c = m_selector ? m_selector->value() : 0;
    switch (channelKind(c)) {
    case kKindInput:
    case kKindStereoInput:
        return c;
    case kKindMix:
        return c - 56;
    case kKindMatrix:
        return c - 72;
    case kKindStereo:
        return c - 80;
    case kKindMono:
        return 2;
    default:
        return -1;
    }
}

bool selectedChannel::isModel48orES() const
{
    IMemAPI* m = memAPI();
    IMemAPIxtnd* x = m ? m->MAPI_xtnd(nullptr) : nullptr;
    return x && x->MAPI_isModel48orES(nullptr);
}

// Bank 1 is possible for mixes and stereo outputs alone. The bank 1 address tables name no
// parameter for inputs and matrices, so returning 1 for those would leave the EQ knobs without a
// usable address.
int selectedChannel::eqBankOffset() const
{
    IMemAPI* m = memAPI();
    if (!m_selector || !m)
        return 0;
    const int kind = channelKind(m_selector->value());
    if (kind != kKindMix && kind != kKindStereo)
        return 0;
    // The bank indexes a two-entry table: any console value but 1 is bank 0.
    return readName(m, kNameEQUpperBank, 0) == 1 ? 1 : 0;
}

// Moves a control to another parameter of the shown channel. It is disconnected while it still
// holds the old address, then given the new one and connected under the selector's channel number;
// the closing process call runs even when nothing could be connected.
void selectedChannel::rebindProxy(TMemProxy_qarn3& proxy, const QString& address)
{
    if (proxy.memAPIReady())
        proxy.disconnectMemAPI();
    proxy.setNamedAddress(address);
    if (IMemAPI* m = memAPI(); m && m_selector)
        m->MAPI_connectProxy(&proxy, m_selector->value());
    proxy.process(nullptr, 0, 0);
}

void selectedChannel::cancelOpenPopups()
{
    for (CPopup_qarn3* p : findChildren<CPopup_qarn3*>())
        p->cancel();
}

// Index 4 and index 5 both give the prefixes of 4 and 5: the low bit is cleared for the first, and
// added where missing for the second.
void selectedChannel::pairChannelsHex(int index, QString& first, QString& second) const
{
    first = instancePrefix(index - (index & 1));
    second = instancePrefix(index + ((index & 1) ^ 1));
}

// Setting the low bit names the odd member of the pair: 4 and 5 both give 5.
QString selectedChannel::secondOfPairHex(int index) const { return instancePrefix(index | 1); }

// Reports the pair state for mixes and matrices; other kinds give 0, which here does not mean that
// an input is unpaired. pairModeUpdate is the one that reads the state for the other families too.
int selectedChannel::pairValue() const
{
    if (!m_selector)
        return 0;
    const int kind = channelKind(m_selector->value());
    if (kind == kKindMix)
        return readName(memAPI(), kNameMixPair, kindIndex());
    if (kind == kKindMatrix)
        return readName(memAPI(), kNameMatrixPair, kindIndex());
    return 0;
}

// Inputs count as single even when paired, and stereo inputs and the stereo output never do. Mixes
// and matrices depend on their pair state.
bool selectedChannel::isSingleChannel() const
{
    const int kind = m_selector ? channelKind(m_selector->value()) : kKindNone;
    if (kind == kKindInput || kind == kKindMono)
        return true;
    if (kind == kKindMix || kind == kKindMatrix)
        return pairValue() == 0;
    return false;
}

void selectedChannel::updateChannelSelectorGroups()
{
    auto* selector = as<CPopup_qarn3>("channelSelectPopup");
    if (!selector)
        return;
    // The group sizes add up to the entries in the menu: 48 + 8 + 16 + 8 + 3 = 83 channels. Other
    // models lose inputs 32 to 47, which leaves 32 + 8 + 16 + 8 + 3 = 67.
    if (isModel48orES()) {
        selector->setGroupOverride(tr("48;8;16;8;3"));
        return;
    }
    selector->removeMenuRange(32, 47);
    if (auto* inPatch = as<CPopup_qarn3>("csInPatchPopup"))
        inPatch->removeMenuRange(33, 48);
    selector->setGroupOverride(tr("32;8;16;8;3"));
}

void selectedChannel::attached(IMemAPI*) { postInitialize(0); }

// The order matters: names are resolved before anything reads them, the selector exists before the
// notifiers of the pair, channel and meters groups, and the first channel pass comes last, when
// all of them are bound.
void selectedChannel::postInitialize(int)
{
    IMemAPI* m = memAPI();
    if (!m || m_initialised)
        return; // a second call would register every notifier again
    m_initialised = true;
    m->MAPI_resolveNameTable(s_names);
    m->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChange()), true);
    NS_Form::bindNotifiers(m_form.form, *m, this);

    auto* proxy = new CValueRangeProxyEx(this);
    m_selector = qobject_cast<CValueRangeProxy_qarn3*>(CSimpleNotifier_qarn3::Create(
        *m, this, QLatin1String(kSelectedChannelAddress), 0, SLOT(handle_channelChanged(int)), proxy, nullptr));
    // Without a selector there is no channel to show, so the remaining binding is given up. As
    // m_initialised is already set, a later call does not try again.
    if (!m_selector)
        return;
    m_selector->setRange(0, kSelectorMaximum);
    if (isLocked()) {
        // A locked view starts on the console's channel and keeps it.
        const int now = m_selector->value();
        m_selector->disableActiveMode();
        m_selector->setValue(now);
        for (const char* b : {"csLibraryButton", "eqLibraryButton", "compLibraryButton", "gateLibraryButton"})
            if (QWidget* w = control(QLatin1String(b)))
                w->setEnabled(false);
        show("gateCue", false);
    }
    // The popup and the selector drive each other, so a channel chosen in the menu and one
    // reported by the console both reach the other side.
    if (auto* selectPopup = as<CPopup_qarn3>("channelSelectPopup")) {
        connect(m_selector, &CSimpleNotifier_qarn3::valueChanged, selectPopup, &CPopup_qarn3::setRawSelection);
        connect(selectPopup, &CPopup_qarn3::rawSelectionChanged, m_selector, &CValueRangeProxy_qarn3::setValue);
    }
    auto* prev = as<COnOffButton_qarn3>("ChannelPrev");
    auto* next = as<COnOffButton_qarn3>("ChannelNext");
    if (prev && next) {
        // A locked view steps through prevChannel and nextChannel, which jump over the inputs that
        // smaller models do not have.
        if (isLocked()) {
            connect(prev, &QAbstractButton::pressed, this, &selectedChannel::prevChannel);
            connect(next, &QAbstractButton::pressed, this, &selectedChannel::nextChannel);
        } else {
            connect(prev, &QAbstractButton::pressed, m_selector, &CValueRangeProxy_qarn3::decValue);
            connect(next, &QAbstractButton::pressed, m_selector, &CValueRangeProxy_qarn3::incValue);
        }
    }
    NS_Form::bindNotifiers(m_form.form, *m, this, QStringLiteral("pair"));
    if (QWidget* name_ = control(QStringLiteral("ch_name")))
        TNameObserver_qarn3::CreateAndConnect(name_, QLatin1String(kShortNameAddress), true, 2, false, m);
    // Before the type notifiers, which cut and restore these connections.
    if (auto* gateType = as<CPopup_qarn3>("gateTypePopup"))
        connect(gateType, &CPopup_qarn3::rawSelectionChanged, this, &selectedChannel::popupDynamics1TypeChange,
                Qt::UniqueConnection);
    if (auto* compType = as<CPopup_qarn3>("compTypePopup"))
        connect(compType, &CPopup_qarn3::rawSelectionChanged, this, &selectedChannel::popupDynamics2TypeChange,
                Qt::UniqueConnection);
    NS_Form::bindNotifiers(m_form.form, *m, this, QStringLiteral("channel"));
    attachPatchPopups(m);
    NS_Form::bindNotifiers(m_form.form, *m, this, QStringLiteral("meters"));
    updateHeadAmpGroup(m_selector->value());
    // The first pass runs directly instead of through the event queue. Until it sets m_shown, pair
    // and bus type reports are ignored.
    perform_channelChange();
}

// Queues a channel pass instead of running it here, so a burst of changes costs one pass. Both
// ways out after the lock must release it.
void selectedChannel::handle_channelChanged(int)
{
    IMemAPI* m = memAPI();
    if (!m || !m_selector)
        return;
    m->MAPI_lock(true);
    // A refresh of the tree reports the channel already shown: no new pass.
    if (m_pending == 0 && m_shown >= 0 && m_selector->value() == m_shown) {
        m->MAPI_lock(false);
        return;
    }
    // Only the step from 0 posts an event. Three changes before it is delivered raise m_pending to
    // 3 with one event queued, and its pass reads the selector's last value.
    if (m_pending++ == 0)
        QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                    new TMarshallEvent_qarn3(this, &selectedChannel::channelChangeCallback));
    m->MAPI_lock(false);
}

void selectedChannel::channelChangeCallback(QObject* receiver)
{
    // The event is dropped when the window is gone; a receiver of another
    // class is ignored.
    if (auto* form = qobject_cast<selectedChannel*>(receiver))
        form->perform_channelChange();
}

// Brings the whole window onto the selector's channel under the memory lock. Many steps build on
// earlier ones: looks are set before the widget tree is connected, and the broad showing of groups
// by kind comes before the dynamics types refine it.
void selectedChannel::perform_channelChange()
{
    IMemAPI* m = memAPI();
    if (!m || !m_selector)
        return;
    m->MAPI_lock(true);
    // Cleared before the channel is read, so that a change arriving from now on posts a new event
    // and is not lost.
    m_pending = 0;
    const int c = m_selector->value();
    m_shown = c;
    ++m_passes;
    // While this is set, notifiers that report because they are being bound do not start a layout
    // of the pairs; that is done once below.
    m_inChannelPass = true;
    cancelOpenPopups();
    const bool paired = pairModeUpdate();
    const int k = channelKind(c);
    const bool inputs = (k & kKindInputKinds) != 0;

    if (auto* keyIn = as<CPopup_qarn3>("gateSourcePopup")) {
        keyIn->setLabelSize(QSize(k == kKindStereo || k == kKindMono ? 100 : 76, keyIn->labelSize().height()));
        // pairModeUpdate has already labelled this popup as for an unpaired channel; now that the
        // pair state is known, the labels are set again to match it.
        setKeyInSourceLabels(keyIn, unsigned(c), paired);
        keyIn->setSelectText(keyIn->currentSelection(), false);
    }
    if (QWidget* phase = control(QStringLiteral("phaseOnOff")))
        phase->setEnabled(inputs);
    show("hpfGroup", inputs);
    show("DirectPopup", inputs);
    updatePanBalanceLook();
    if (QWidget* name_ = control(QStringLiteral("ch_name"))) {
        QPalette p = name_->palette();
        p.setColor(QPalette::Base, inputs ? QColor(20, 64, 112) : QColor(178, 86, 3));
        name_->setPalette(p);
    }
    outputBalance(c);
    // This has to follow updatePanBalanceLook, because setBalance checks whether the pan group is
    // hidden to choose its label. Balance is offered where two channels act together: stereo, or a
    // paired mix or matrix.
    setBalance(k == kKindStereo || ((k == kKindMix || k == kKindMatrix) && paired));
    // One check covers the three frames, as createSendCells makes them together. Inputs see mix
    // and matrix sends, mixes and the stereo and mono outputs see matrix sends, and a matrix sees
    // the mix and stereo/mono frames.
    if (m_mixSendsFrame) {
        m_mixSendsFrame->setVisible(k != kKindMix && k != kKindStereo && k != kKindMono);
        m_matrixSendsFrame->setVisible(k != kKindMatrix);
        m_stMonoSendsFrame->setVisible(k == kKindMatrix);
    }
    show("dcaGroup", inputs);
    if (auto* on = as<COnOffButton_qarn3>("faderOn"))
        setFaderThumb(on->isChecked());

    selectPatches(c);
    // Connects the controls under this window to the new channel. The send knobs are rebound after
    // it, because their addresses depend on the pairs and not just on the channel.
    m->MAPI_connectWidgetTree(this, c);
    syncMixPairs();
    syncMatrixPairs();
    updateMixSendPairs(k);
    updateHeadAmpGroup(c);

    if (auto* inPatch = as<CPopup_qarn3>("csInPatchPopup"))
        inPatch->removeMenuRange(137, 148);
    // Each insert-out popup serves one side: one for inputs, the other for outputs. A stereo input
    // gets neither, and its whole insert group is hidden below.
    show("insertOutInPopup", k == kKindInput);
    show("insertOutOutPopup", !inputs);
    show("csInPatchPopup", inputs);
    show("csOutPatchPopup", !inputs);
    show("eqHPF", !inputs);
    if (auto* outPatch = as<CPopup_qarn3>("csOutPatchPopup")) {
        // Rebuilding the list must not write the output patches.
        m_patchPopups[kOutPatch]->setSelecting(true);
        outPatch->forceDynamicListRecreation(true);
        m_patchPopups[kOutPatch]->setSelecting(false);
    }
    // The type menus are rebuilt before syncDynamicsTypes puts the current type into them.
    changeDynamics1Popuplabel(c);
    show("compGroup", inputs);
    // A first setting by kind; for an input, syncDynamicsTypes then hides the filter again unless
    // the type is gate or ducking.
    show("gateFilterGroup", inputs);
    syncDynamicsTypes(c);
    if (auto* mixMatrix = as<StateDisplayWidget_qarn3>("MixMatrixLabel"))
        mixMatrix->setValue(inputs ? 0 : (k == kKindMatrix ? 2 : 1));
    updateStMonoLCR(c);
    dyanmicsGRMeterState(c);
    updateGateLevelMeters();
    updateCompLevelMeters();
    show("phaseGroup", inputs);
    show("ModeGroup", inputs || k == kKindMix);
    show("insertGroup", k != kKindStereoInput);
    show("directoutGroup", k == kKindInput);
    updateChannelSelectorGroups();
    updateMeterPoint();
    m_inChannelPass = false;
    m->MAPI_lock(false);
    // Runs last so that it has the final word on the gate cue button, which the dynamics types may
    // have shown during the pass.
    handle_selChLinkChange();
}

// The pan dial serves as pan for inputs and mixes and takes another image for stereo inputs. For
// the remaining kinds its group is hidden, so the image is left alone.
void selectedChannel::updatePanBalanceLook()
{
    const int k = m_selector ? channelKind(m_selector->value()) : kKindNone;
    if (auto* label = as<StateDisplayWidget_qarn3>("PanBalanceLabel"))
        label->setValue(k == kKindInput || k == kKindMix ? 0 : (k == kKindStereoInput ? 1 : 3));
    if (auto* pan = as<CDial_qarn3>("PanDial")) {
        if (k == kKindInput || k == kKindMix)
            pan->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_knob_pan_61.png")));
        else if (k == kKindStereoInput)
            pan->setCombinedImage(NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_knob_dyna_att_61.png")));
    }
    show("ModePanGroup", (k & kKindInputKinds) || k == kKindMix);
}

// Binds the balance dial to the odd member of the channel's pair: matrix channel 74 has index 2,
// and 2 | 1 = 3 picks the third instance counted from 0. Both channels of a pair therefore turn
// the same balance.
void selectedChannel::outputBalance(int channel)
{
    auto* balance = as<CDial_qarn3>("BalanceDial");
    if (!balance)
        return;
    static const QString keys[4] = {QStringLiteral("dummy"), QStringLiteral("kMixBalance/kBalance"),
                                    QStringLiteral("kMatrixBalance/kBalance"),
                                    QStringLiteral("kStereoBalance/kBalance")};
    const int k = channelKind(channel);
    QString key;
    if (!Serch<QString>().select(keys, key, k))
        return;
    if ((k & kKindInputKinds) || k == kKindMono) {
        // Inputs, stereo inputs and mono have no balance of a bus pair: the
        // dial is unbound for them rather than left on another bus's balance.
        balance->setNamedAddress(QString());
        return;
    }
    const int index = channel - (k == kKindMix ? 56 : k == kKindMatrix ? 72 : 80);
    balance->setNamedAddress(secondOfPairHex(index) + key);
}

// The label takes state 1 when neither pan nor balance is offered, as for mono or an unpaired
// matrix. isHidden is used since it tells whether the group itself was hidden, whereas isVisible
// is also false while the window is not yet on screen.
void selectedChannel::setBalance(bool shown)
{
    show("ModeBalance", shown);
    if (auto* balance = as<CDial_qarn3>("BalanceDial"))
        balance->triggerEmitValueChanged(false);
    if (auto* label = as<StateDisplayWidget_qarn3>("ToStereoMonoLabel")) {
        QWidget* pan = control(QStringLiteral("ModePanGroup"));
        label->setValue(pan && pan->isHidden() && !shown ? 1 : 0);
    }
}

// Just inputs and mixes have this mode; for the others -1 is passed on, and StMonoLCRChange then
// hides the mode control.
void selectedChannel::updateStMonoLCR(int index)
{
    const int k = channelKind(index);
    if (k & kKindInputKinds)
        StMonoLCRChange(readName(memAPI(), kNameInputStMonoLCR, kindIndex()));
    else if (k == kKindMix)
        StMonoLCRChange(readName(memAPI(), kNameMixStMonoLCR, kindIndex()));
    else
        StMonoLCRChange(-1);
}

// Value 0 shows the mono and stereo pan controls, any other value the LCR ones. The two sets are
// never shown together.
void selectedChannel::StMonoLCRChange(int v)
{
    const int k = m_selector ? channelKind(m_selector->value()) : kKindNone;
    if ((k & kKindInputKinds) || k == kKindMix) {
        show("PanMono", v == 0);
        show("PanST", v == 0);
        show("PanLCR", v != 0);
        show("ModeCSR", v != 0);
    } else {
        show("ModeCSR", false);
    }
}

// Turns the lowest band's gain knob into the filter switch when the band becomes a filter, and
// back. In type 2 the knob is bound to the filter's on parameter in its alternate address mode;
// types 0 and 1 bind it to the gain of the current bank.
void selectedChannel::lowerEQTypeChanged(int t)
{
    IMemAPI* m = memAPI();
    auto* gain = as<CDial_qarn3>("eqG_1");
    if (!m || !gain || !m_selector)
        return;
    const int bank = eqBankOffset();
    // A type outside the table (0 peaking, 1 shelving, 2 filter) changes
    // nothing but the value shown again.
    if (t >= 0 && t <= 2)
        show("eq1_Group", t == 0);
    if (t == 2) {
        rebindProxy(*gain, QLatin1String(kLowestBandHighPass));
        gain->changeAltAddressMode(true);
    } else if (t == 0 || t == 1) {
        rebindProxy(*gain, QLatin1String(kLowestBandGain[bank]));
        gain->changeAltAddressMode(false);
    }
    gain->emitValueChanges(true);
}

// The same exchange for the highest band, with the low-pass switch. Its address depends on the
// bank: on bank 1 a mix uses kEQ8LPFOn, on bank 0 kEQ4LPFOn.
void selectedChannel::upperEQTypeChanged(int t)
{
    IMemAPI* m = memAPI();
    auto* gain = as<CDial_qarn3>("eqG_4");
    if (!m || !gain || !m_selector)
        return;
    const int bank = eqBankOffset();
    if (t >= 0 && t <= 2) // as the lowest band's
        show("eq4_Group", t == 0);
    if (t == 2) {
        rebindProxy(*gain, QLatin1String(kHighestBandLowPass[bank]));
        gain->changeAltAddressMode(true);
    } else if (t == 0 || t == 1) {
        rebindProxy(*gain, QLatin1String(kHighestBandGain[bank]));
        gain->changeAltAddressMode(false);
    }
    gain->emitValueChanges(true);
}

void selectedChannel::haGainEnabledChange(bool enabled) { show("HAGroup", enabled); }

// The group follows the dial's own hidden flag, so it appears just for an input kind whose head
// amp dial has not been hidden.
void selectedChannel::updateHeadAmpGroup(int index)
{
    QWidget* dial = control(QStringLiteral("HADial"));
    haGainEnabledChange((channelKind(index) & kKindInputKinds) && dial && !dial->isHidden());
}

// Shows a second set of head amp controls when the insert input is patched to a stage box source.
// Any other source, console model or missing interface hides the group and leaves its bindings as
// they are.
void selectedChannel::handle_patchInInsertChange(int value)
{
    IMemAPI* m = memAPI();
    if (!m)
        return;
    IMemAPIxtnd* x = m->MAPI_xtnd(nullptr);
    QWidget* group = control(QStringLiteral("HAGroup_ins"));
    if (!group)
        return;
    if (!x || x->MAPI_consoleModel(nullptr) != kESConsoleModel || value < kFirstHeadAmpSource ||
        value > kLastHeadAmpSource) {
        group->hide();
        return;
    }
    group->show();
    // Sources count from 1 and head amps from 0: source 49 is head amp 48, which the phantom
    // address below writes in hex as 30kInputHA/kHAPhantom.
    const int h = value - 1;
    if (auto* gain = dynamic_cast<TMemProxy_qarn3*>(control(QStringLiteral("HADial_ins"))))
        gain->setNamedAddress(namedAddress(h, QStringLiteral("kInputHA/kHAGain")));
    if (auto* phantom = dynamic_cast<TMemProxy_qarn3*>(control(QStringLiteral("onof48v_ins"))))
        phantom->setNamedAddress(QString::asprintf("%02xkInputHA/kHAPhantom", h));
    // The group is connected under the head amp's number, not under the number of the selected
    // channel.
    m->MAPI_connectWidgetTree(group, h);
}

void selectedChannel::handle_chOnOffChange(int on) { setFaderThumb(on != 0); }

// A channel that is off gets the gray thumb whatever its kind. When on, inputs, mixes and matrices
// share one image, and stereo and mono have their own.
void selectedChannel::setFaderThumb(bool on)
{
    auto* fader = as<CFader_qarn3>("stereoFader");
    if (!fader)
        return;
    const int k = m_selector ? channelKind(m_selector->value()) : kKindNone;
    QString thumb = QStringLiteral("qarn_sends_fdr_knob_gray.png");
    if (on)
        thumb = (k & (kKindInputKinds | kKindMix | kKindMatrix)) ? QStringLiteral("qarn_slch_knob_fader.png")
                : k == kKindStereo                               ? QStringLiteral("qarn_slch_fdr_st_knob.png")
                                                                 : QStringLiteral("qarn_slch_fdr_mono_knob.png");
    fader->setThumbImage(NS_Utilities::loadPixmap(thumb));
    fader->updateErasePixmap(nullptr);
    fader->update();
}

// The cue buttons depend on the console's channel link. The fader cue needs nothing more; the gate
// cue also needs an unlocked window and an input whose first dynamics section is a gate or ducker.
void selectedChannel::handle_selChLinkChange()
{
    IMemAPI* m = memAPI();
    if (!m)
        return;
    IMemAPIxtnd* x = m->MAPI_xtnd(nullptr);
    if (x && x->MAPI_selChLink(nullptr)) {
        const int c = m_selector ? m_selector->value() : 0;
        // Read as unsigned, so a negative result becomes a large number and fails the test for
        // types 0 and 1.
        const unsigned type = unsigned(readName(m, kNameInputDynaType, c));
        show("gateCue", (channelKind(c) & kKindInputKinds) && type <= 1 && !isLocked());
        show("faderCue", true);
    } else {
        show("gateCue", false);
        show("faderCue", false);
    }
}

void selectedChannel::updateIcon(int)
{
    auto* icon = as<CPopup_qarn3>("ch_popup");
    if (!m_selector || !icon)
        return;
    // The images lie in pairs, one for inputs and one for outputs: selection 3 gives image 6 on
    // channel 10 and image 7 on channel 60.
    icon->setCurrentImage(2 * icon->currentSelection() + (m_selector->value() > 55 ? 1 : 0));
    icon->repaint();
}

// A short name is stored in two consecutive 32-bit parameters of four characters each, highest
// byte first: 0x4B49434B reads KICK. A zero byte ends its part, but the second part is still read.
void selectedChannel::setNameEditLabel(int channel)
{
    const int k = channelKind(channel);
    const NameIndex element = (k & kKindInputKinds) ? kNameInputShortName
                              : k == kKindMix       ? kNameMixShortName
                              : k == kKindMatrix    ? kNameMatrixShortName
                                                    : kNameStereoShortName;
    auto* label = as<QLabel>("NameEditLabel");
    if (k == kKindNone || !label)
        return;
    QByteArray text;
    for (int part = 0; part < 2; ++part) {
        const quint32 v = quint32(readName(memAPI(), element, kindIndex(), part));
        for (int shift = 24; shift >= 0; shift -= 8) {
            const char ch = char((v >> shift) & 0xFF);
            if (ch == 0)
                break;
            text.append(ch);
        }
    }
    label->setText(QString::fromLatin1(text));
}

// On models without the upper inputs, channels 31 to 47 step on to 48, the first stereo input, so
// the gap is never entered.
void selectedChannel::nextChannel()
{
    if (!m_selector)
        return;
    const int v = m_selector->value();
    if (!isModel48orES() && v > 30 && v <= 47)
        m_selector->setValue(48);
    else
        m_selector->incValue();
}

// The counterpart of nextChannel: from 48 back to 31 on the smaller models, and from inside the
// gap to 31 as well.
void selectedChannel::prevChannel()
{
    if (!m_selector)
        return;
    const int v = m_selector->value();
    if (!isModel48orES() && v > 31 && v <= 48)
        m_selector->setValue(31);
    else
        m_selector->decValue();
}

// Besides reading the pair state it refreshes the caption, name, icon and key-in source labels of
// the channel. The key-in lists are given their unpaired form here, and the caller sets the gate's
// again.
bool selectedChannel::pairModeUpdate()
{
    IMemAPI* m = memAPI();
    if (!m || !m_selector)
        return false;
    const int c = m_selector->value();
    QString caption;
    m->MAPI_valueToText(short(c), kChannelCaptionTable, &caption, nullptr, c, 0, 0, 0);
    if (auto* label = as<QLabel>("channel_label"))
        label->setText(caption);
    setNameEditLabel(c);
    updateIcon(0);
    // A local notifier serves for a single read of the four-family address. It is disconnected
    // before it goes out of scope.
    CSimpleNotifier_qarn3 pair;
    pair.setNamedAddress(QLatin1String(kPairAddress));
    m->MAPI_connectProxy(&pair, c);
    const int state = pair.getValue();
    pair.disconnectMemAPI();
    for (const char* name : {"gateSourcePopup", "compKeyInPopup"}) {
        if (auto* keyIn = as<CPopup_qarn3>(name)) {
            setKeyInSourceLabels(keyIn, unsigned(c), false);
            keyIn->setSelectText(keyIn->currentSelection(), false);
        }
    }
    return state == 1;
}

// Both menus start from the full list of seven types and lose the entries their section cannot
// use, so the type numbers need no separate table for each section.
void selectedChannel::changeDynamics1Popuplabel(int index)
{
    auto* gate = as<CPopup_qarn3>("gateTypePopup");
    auto* comp = as<CPopup_qarn3>("compTypePopup");
    if (!gate)
        return;
    const int k = channelKind(index);
    const QString names = QLatin1String(kDynamicsTypeNames);
    if (k == kKindNone) {
        gate->setLabels(QStringLiteral("error"));
        return;
    }
    // The earlier removals are dropped first; otherwise the entries cut for the last channel's
    // kind would carry over to this one.
    gate->mappingsDelete();
    gate->setLabels(names);
    if (k & kKindInputKinds) {
        gate->removeMenuRange(4, 6); // GATE, DUCKING, COMPRESSOR, EXPANDER
        if (comp) {
            comp->mappingsDelete();
            comp->setLabels(names);
            // The higher range goes first, so the numbers of the lower one hold whether or not a
            // removal renumbers the menu.
            comp->removeMenuRange(3, 3);
            comp->removeMenuRange(0, 1); // COMPRESSOR, COMPANDER-H, COMPANDER-S, DE-ESSER
        }
    } else {
        gate->removeMenuRange(6, 6);
        gate->removeMenuRange(0, 1); // COMPRESSOR, EXPANDER, COMPANDER-H, COMPANDER-S
    }
}

void selectedChannel::filterModeChanged(int type) { show("filterQGroup", type == kBandPassFilter); }

// Cuts a patch list down to what the console model has. It is connected to dynamicListCreated
// because a newly made list holds the removed entries again.
void selectedChannel::handle_popupListsCreated(CPopup_qarn3* popup)
{
    IMemAPI* m = memAPI();
    if (!popup || !m)
        return;
    IMemAPIxtnd* x = m->MAPI_xtnd(nullptr);
    const bool es = x && x->MAPI_consoleModel(nullptr) == 2;
    const QString name = popup->objectName();
    if (name == QLatin1String("DirectPopup")) {
        popup->removeMenuRange(81, 98);
        if (!es)
            popup->removeMenuRange(17, 32);
    } else if (name == QLatin1String("insertInPopup") || name == QLatin1String("insertOutInPopup") ||
               name == QLatin1String("insertOutOutPopup")) {
        // The ES model keeps entries 49 to 56, the stage box sources that
        // handle_patchInInsertChange reacts to; other models lose them too.
        popup->removeMenuRange(1, es ? 48 : 56);
    } else if (name == QLatin1String("csOutPatchPopup")) {
        if (!es)
            popup->removeMenuRange(17, 32);
    }
}

void selectedChannel::handle_pair_mode_change(int value)
{
    if (auto* selector = as<CPopup_qarn3>("channelSelectPopup"))
        selector->forceDynamicListRecreation(value);
}

void selectedChannel::popupDynamics1TypeChange(int type) { recallDynamicsLibrary(type, 0); }

void selectedChannel::popupDynamics2TypeChange(int type) { recallDynamicsLibrary(type, 1); }

// Reached when a type is picked in a popup. dynamicsTypeChange disconnects this path while it
// shows a type, since a mere display would otherwise overwrite the channel's settings. The
// argument which is 0 for the first section and 1 for the second.
void selectedChannel::recallDynamicsLibrary(int type, int which)
{
    IMemAPI* m = memAPI();
    IMemAPIxtnd* x = m ? m->MAPI_xtnd(nullptr) : nullptr;
    if (!x || !m_selector)
        return;
    x->MAPI_recallChannelPreset(type, m_selector->value(), which);
}

// The layouts report their cells through signals while createGroup runs, so the slots must be
// connected before it. The layout object itself ends with the lambda; the frame it made is what is
// kept.
void selectedChannel::createSendCells()
{
    auto build = [this](CSendLayout::Kind kind, auto cellSlot, auto signSlot) {
        CSendLayout layout(this, kind);
        connect(&layout, &CSendLayout::cellCreated, this, cellSlot);
        if (signSlot)
            connect(&layout, &CSendLayout::pairCreated, this, signSlot);
        return layout.createGroup(nullptr);
    };
    using Slot = void (selectedChannel::*)(QWidget*);
    m_mixSendsFrame = build(CSendLayout::kMixSends, &selectedChannel::OnWidgetCreated, &selectedChannel::OnPairCreated);
    m_matrixSendsFrame =
        build(CSendLayout::kMatrixSends, &selectedChannel::OnMatrixCreated, &selectedChannel::OnMatrixPairCreated);
    // This frame has no pair signs. The null still needs the slot's type, so that the generic
    // lambda can test it and compile its connect call.
    m_stMonoSendsFrame = build(CSendLayout::kStMonoSends, &selectedChannel::OnMatrixStMonoCreated, Slot(nullptr));
}

// The position in the list is the send's number: cells 2k and 2k + 1 are taken as pair k, so they
// must arrive in order.
void selectedChannel::OnWidgetCreated(QWidget* cell)
{
    if (cell)
        m_mixSendCells << cell;
}

void selectedChannel::OnPairCreated(QWidget* sign)
{
    if (sign)
        m_mixPairSigns << sign;
}

void selectedChannel::OnMatrixCreated(QWidget* cell)
{
    if (cell)
        m_matrixSendCells << cell;
}

void selectedChannel::OnMatrixPairCreated(QWidget* sign)
{
    if (sign)
        m_matrixPairSigns << sign;
}

void selectedChannel::OnMatrixStMonoCreated(QWidget* cell)
{
    if (cell)
        m_stMonoSendCells << cell;
}

void selectedChannel::syncMixPairs() { syncMixMatrixPairs(m_mixSendCells, m_mixPairSigns, true); }

void selectedChannel::syncMatrixPairs() { syncMixMatrixPairs(m_matrixSendCells, m_matrixPairSigns, false); }

// The notifiers of the pairs and bus types report as a channel pass binds
// them (each of them, a whole layout of the pairs): the pass lays the pairs
// out once itself, after binding them, and so does the first pass for the
// notifiers bound before it.
bool selectedChannel::pairsWaitForPass() const { return m_shown < 0 || m_inChannelPass; }

// A recall changes every pair in one delivery; each rebinding covers all of
// them and reads only the pairs' last values, so it runs once after it.
void selectedChannel::mixPairChanged()
{
    if (pairsWaitForPass())
        return;
    // When the layout cannot be put off until after a delivery, it is done at once.
    if (!NS_RepaintLimit::onceAfterDelivery(this, &selectedChannel::resyncMixPairs))
        syncMixPairs();
}

void selectedChannel::matrixPairChanged()
{
    if (pairsWaitForPass())
        return;
    if (!NS_RepaintLimit::onceAfterDelivery(this, &selectedChannel::resyncMatrixPairs))
        syncMatrixPairs();
}

// The object is the window that was handed to onceAfterDelivery, so the cast needs no check.
void selectedChannel::resyncMixPairs(QObject* window) { static_cast<selectedChannel*>(window)->syncMixPairs(); }

void selectedChannel::resyncMatrixPairs(QObject* window) { static_cast<selectedChannel*>(window)->syncMatrixPairs(); }

// Rebinds the level knob of each pair's first cell to the address for its pair state and shows or
// hides the pair sign. One notifier is moved from pair to pair, reading the state at the even
// member: pair 3 is read at index 6.
void selectedChannel::syncMixMatrixPairs(const QList<QWidget*>& cells, const QList<QWidget*>& signs, bool mix)
{
    IMemAPI* m = memAPI();
    if (!m || !m_selector)
        return;
    ++m_pairSyncs;
    CSimpleNotifier_qarn3 pair;
    pair.setNamedAddress(mix ? QStringLiteral("FEkMixPair/kPair") : QStringLiteral("FEkMatrixPair/kPair"));
    const bool matrixChannel = channelKind(m_selector->value()) == kKindMatrix;
    for (int k = 0; 2 * k < cells.size(); ++k) {
        m->MAPI_connectProxy(&pair, 2 * k);
        const bool paired = pair.getValue() == 1;
        if (auto* sign = qobject_cast<QLabel*>(signs.value(k)))
            sign->setVisible(paired);
        const QList<CDial_qarn3*> knobs = cells[2 * k]->findChildren<CDial_qarn3*>();
        const QList<CLabelDisplay_qarn3*> displays = cells[2 * k]->findChildren<CLabelDisplay_qarn3*>();
        // A cell is expected to hold exactly one dial and one value display. Any other cell keeps
        // its binding, though its sign has been updated already.
        if (knobs.size() != 1 || displays.size() != 1)
            continue;
        rebindProxy(*knobs.first(), CSendLayout::pairKnobAddress(mix, k, paired));
        // On a matrix channel the knobs use table 3 for paired and unpaired sends alike; on other
        // channels a paired send takes table 2.
        knobs.first()->setTableId(matrixChannel ? 3 : (paired ? 2 : 3));
        knobs.first()->emitValueChanges(true);
    }
    pair.disconnectMemAPI();
}

// Shows or hides the level controls in both cells of a pair. If the second cell does not exist,
// nothing is done for the first either.
void selectedChannel::showPairWidgets(const QList<QWidget*>& cells, unsigned char firstIndex, bool shown)
{
    if (firstIndex + 1 >= cells.size())
        return;
    // The on buttons stay: only the level knob, pre button and value display.
    std::map<QString, std::unique_ptr<ParentPair>> pairs;
    pairs[QLatin1String(pairClassName(kPairDial))] = std::make_unique<Pair<CDial_qarn3>>();
    pairs[QLatin1String(pairClassName(kPairOnOffButton))] = std::make_unique<Pair<COnOffButton_qarn3>>();
    pairs[QLatin1String(pairClassName(kPairLabelDisplay))] = std::make_unique<Pair<CLabelDisplay_qarn3>>();
    for (int i = 0; i < 2; ++i) {
        QWidget* cell = cells.value(firstIndex + i);
        if (!cell)
            continue;
        // Every class counted by kPairClassCount needs an entry in the map above: operator[] would
        // add a null pointer for a missing one, and the call would go through it.
        for (int c = 0; c < kPairClassCount; ++c)
            pairs[QLatin1String(pairClassName(c))]->showChild(cell, i, c, firstIndex, shown);
    }
}

void selectedChannel::busModeChanged(int)
{
    // A recall changes every mix's bus type in one delivery: the pairs are
    // laid out once, after it.
    if (pairsWaitForPass())
        return;
    if (NS_RepaintLimit::onceAfterDelivery(this, &selectedChannel::relayMixSendPairs))
        return;
    if (m_selector)
        updateMixSendPairs(channelKind(m_selector->value()));
}

// Runs later than the report that asked for it, so the selector and its channel are looked up at
// this point and not passed along.
void selectedChannel::relayMixSendPairs(QObject* window)
{
    auto* self = static_cast<selectedChannel*>(window);
    if (self->m_selector)
        self->updateMixSendPairs(self->channelKind(self->m_selector->value()));
}

// For an input channel, a pair of mixes whose first member has the fixed bus type loses its level
// controls. Output channels show all of them, and so does an input when the bus type cannot be
// read, since readName then gives 0.
void selectedChannel::updateMixSendPairs(int kind)
{
    // A mix of the fixed bus type takes no level from an input.
    const int kFixedBusType = 2;
    for (int i = 0; quint8(i) < m_mixSendCells.size(); i += 2) {
        bool shown = true;
        if ((kind & kKindInputKinds) && memAPI())
            shown = readName(memAPI(), kNameMixBusType, i) != kFixedBusType;
        showPairWidgets(m_mixSendCells, quint8(i), shown);
    }
}
