/*
 * Runs the Master window: channel selection and naming, scene browsing, store and recall, the
 * online switch, and buttons that open other windows. The constructor builds the form and wires
 * what needs no model; the first bindWidgets() adds the proxies and notifiers. Channel changes are
 * gathered into one refresh, which rebinds the whole widget tree to the new channel. Scene
 * browsing rests on m_anchorScene, the scene to return to, and on the blinking label, which marks
 * a browse in progress.
 */
#include "addons/master/ms_master_window.h"

#include <QApplication>
#include <QMouseEvent>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "console/library/mem_lib_entry_info.h"
#include "platform/appserver/app_server.h"
#include "platform/appserver/marshall_event.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/mem_repaint_limit.h"
#include "platform/sdk/client_services.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/librarylist/wdg_trans_label.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"
#include "widgets/controls/wdg_state_display.h"

namespace {

// These numbers are handed to confirm(), which looks up whether the user wants to be asked.
constexpr int kStoreConfirmPref = 6, kRecallConfirmPref = 7;
constexpr int kSceneLibrary = 0;
constexpr int kFirstOutput = 56; // mix 1 in the selected-channel numbering
const QColor kInputName(20, 64, 112), kOutputName(178, 86, 3);

// The name element of a selected channel and the channel's index there.
struct NameElement {
    // The range is inclusive at both ends, and the index within the element is the channel minus
    // first.
    const char* key;
    int first, last;
};
// The four ranges follow one another without a gap from 0 to 82, so each selectable channel falls
// into exactly one. Channel 74, for instance, is index 2 of kNameMatrixModule.
constexpr NameElement kNameElements[] = {{"kNameInputChannel", 0, 55},
                                         {"kNameMixModule", 56, 71},
                                         {"kNameMatrixModule", 72, 79},
                                         {"kNameStereoOutModule", 80, 82}};

// Unpacks four characters from one integer, highest byte first. Zero bytes become spaces, so the
// result is four long in every case and the second half of a name keeps its place: 0x41420000
// gives AB and two spaces.
QString fourChars(int value)
{
    QString s;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((quint32(value) >> shift) & 0xFF);
        s += QLatin1Char(c ? c : ' ');
    }
    return s;
}

} // namespace

MasterEditor::MasterEditor(CAddOnEntry_qarn3* addOn, QWidget* parent)
    : CEditorWindow_qarn3(addOn, parent), m_entry(addOn)
{
    setObjectName(QStringLiteral("MasterEditor"));
    m_form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/ms_window.tsv"));
    // Form errors are logged and the window still opens, so the code below tests each control
    // before using it.
    for (const QString& e : m_form.errors)
        qWarning("Master: %s", qPrintable(e));
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(QStringLiteral("qarn_mstr_bak_48.png"))));
    setPalette(p);
    setAutoFillBackground(true);
    setWindowTitle(tr("Master"));
    resize(minimumSizeHint().expandedTo(kSize));
    setFixedSize(size());

    const auto button = [this](const char* name) { return control<COnOffButton_qarn3>(QLatin1String(name)); };
    // Connects a button to a member function by its name in the form, and does nothing when the
    // form has no such button.
    const auto clicked = [this, button](const char* name, void (MasterEditor::*slot)()) {
        if (COnOffButton_qarn3* b = button(name))
            connect(b, &QAbstractButton::clicked, this, slot);
    };
    clicked("online_offline_btn", &MasterEditor::doOnline);
    clicked("resync_btn", &MasterEditor::doReSync);
    clicked("scene_recall_btn", &MasterEditor::doRecallScene);
    clicked("scene_store_btn", &MasterEditor::doStoreScene);
    clicked("ch1_16_btn", &MasterEditor::openLayerMain1);
    clicked("ch17_32_btn", &MasterEditor::openLayerMain2);
    clicked("ch33_48_btn", &MasterEditor::openLayerMain3);
    clicked("stin_btn", &MasterEditor::openLayerStin);
    clicked("mix_btn", &MasterEditor::openLayerMix);
    clicked("mtrix_btn", &MasterEditor::openLayerMatrix);
    clicked("stereo_btn", &MasterEditor::openLayerStereo);
    clicked("dca_btn", &MasterEditor::openLayerDca);
    auto* icon = control<CPopup_qarn3>(QStringLiteral("ch_icon_popup"));
    auto* name = control<CNameEditor_qarn3>(QStringLiteral("ch_name"));
    auto* nameLabel = control<CTransLabel_qarn3>(QStringLiteral("NameEditLabel"));
    auto* sceneLabel = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label"));
    if (icon && name && nameLabel) {
        connect(icon, qOverload<int>(&CPopup_qarn3::selectionChanged), this, &MasterEditor::updateIcon);
        connect(icon, &CPopup_qarn3::labelEdit, name, &CNameEditor_qarn3::focusIn);
        connect(name, &CNameEditor_qarn3::hideEdit, nameLabel, &CTransLabel_qarn3::showLabel);
        connect(name, &CNameEditor_qarn3::setLabel, nameLabel, &QLabel::setText);
        connect(icon, &CPopup_qarn3::hideLabel, nameLabel, &CTransLabel_qarn3::hideLabel);
        // The name editor stands over the name label, as in the selected
        // channel window: every name set into it (the observer's, after a
        // rename from the console or a recall) shows on the label, and it
        // hides and gives the label back when the edit ends; a press on the
        // name edits it, the right button opens the icons too.
        icon->setLabelContains(nameLabel->geometry());
        icon->rightButtonOpensList = true;
        name->inPlaceEditing = true;
        name->contextMenuKeepsFocus = true;
        name->hide();
    }
    // The order matters for browsing. The event filter sees the press before the button does and
    // records the anchor; the label then starts to blink; the step of the scene proxy, connected
    // later in postInitialize(), comes last. So handle_sceneSelected() already finds the label
    // blinking.
    for (const char* arrow : {"scene_next_btn", "scene_prev_btn"})
        if (COnOffButton_qarn3* b = button(arrow)) {
            if (sceneLabel)
                connect(b, &QAbstractButton::pressed, sceneLabel, &CLabelDisplay_qarn3::timerStart);
            b->installEventFilter(this);
        }
    if (sceneLabel)
        sceneLabel->setUpdateInterval(500);
    // The texts are the pictures'.
    for (QWidget* w : std::as_const(m_form.controls))
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->setText(QString());
}

MasterEditor::~MasterEditor() = default;

// The number is padded to three digits: 7 gives 007 with a space on either side.
QString MasterEditor::sceneText(int number, bool special)
{
    return special ? QStringLiteral(" Ud ") : QString::asprintf(" %03d ", number);
}

// The proxies and notifiers are created on the first call only, since a second set would report
// each change twice. The tree is bound to channel 0 here; the refresh binds it to the selected
// one.
void MasterEditor::bindWidgets(IMemAPI* model)
{
    if (!m_initialised) {
        m_initialised = true;
        postInitialize(model);
    }
    model->MAPI_connectWidgetTree(this, 0);
}

// Resolves the key by name on each call and reads one value. A missing model and an unknown key
// both give 0, so a caller cannot tell them from a stored 0.
int MasterEditor::readKey(const char* key, int channel) const
{
    IMemAPI* model = attachedModel();
    if (!model)
        return 0;
    // The empty second record ends the table.
    TMemNameTableRec_qarn3 names[] = {{key, -1, -1}, {}};
    model->MAPI_resolveNameTable(names);
    return names[0].element < 0
               ? 0
               : model->MAPI_getValue(names[0].element, names[0].parameter, short(channel), 0, nullptr);
}

void MasterEditor::postInitialize(IMemAPI* model)
{
    m_channel = new CValueRangeProxy_qarn3(this);
    // The proxy carries the selected channel in both directions, and the slot schedules the
    // refresh that moves the strip to it.
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"), 0,
                                  SLOT(handle_channelChanged(int)), m_channel, nullptr);
    m_channel->setRange(0, kChannels - 1);
    if (auto* popup = control<CPopup_qarn3>(QStringLiteral("channelSelectPopup"))) {
        // Popup and proxy drive each other, so a choice in the list and a change from the console
        // both end up in the same value.
        connect(m_channel, &CSimpleNotifier_qarn3::valueChanged, popup, &CPopup_qarn3::setRawSelection);
        connect(popup, &CPopup_qarn3::rawSelectionChanged, m_channel, &CValueRangeProxy_qarn3::setValue);
    }
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("ch_prev_btn")))
        connect(b, &QAbstractButton::pressed, m_channel, &CValueRangeProxy_qarn3::decValue);
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("ch_next_btn")))
        connect(b, &QAbstractButton::pressed, m_channel, &CValueRangeProxy_qarn3::incValue);
    // Names the same four groups as kNameElements: inputs, mixes, matrices and stereo outputs.
    if (QWidget* name = control(QStringLiteral("ch_name")))
        TNameObserver_qarn3::CreateAndConnect(name,
                                              QStringLiteral("FEkNameInputChannel/kNameShort1;10FEkNameMixModule/"
                                                             "kNameShort1;08FEkNameMatrixModule/kNameShort1;"
                                                             "03FEkNameStereoOutModule/kNameShort1"),
                                              true, 2, false);
    m_scene = new CValueRangeProxy_qarn3(this);
    // The arrows step this proxy, which changes the scene on show without recalling it.
    // handle_sceneChanged() sets it again when a recall is reported.
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupLibrary/kLibLast"), 0,
                                  SLOT(handle_channelChanged(int)), m_scene, nullptr);
    m_scene->disableActiveMode();
    m_scene->setRange(0, kLastScene);
    connect(m_scene, &CSimpleNotifier_qarn3::valueChanged, this, &MasterEditor::handle_sceneSelected);
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("scene_prev_btn")))
        connect(b, &QAbstractButton::pressed, m_scene, &CValueRangeProxy_qarn3::decValue);
    if (auto* b = control<COnOffButton_qarn3>(QStringLiteral("scene_next_btn")))
        connect(b, &QAbstractButton::pressed, m_scene, &CValueRangeProxy_qarn3::incValue);
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupKeySelect/kKeySelectFaderFlip"), -1,
                                  SLOT(handle_sendsOnFaderChanged(int)), nullptr, nullptr);
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kBackupLibrary/kLibLast"), -1,
                                  SLOT(handle_sceneChanged(int)), nullptr, nullptr);
    // The prefixes are hexadecimal channel numbers: 0B is 11, so these are the four flags that
    // handle_editFlag() reads.
    for (const char* flag : {"00", "01", "02", "0B"})
        CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(flag) + QStringLiteral("kBackupLibrary/kLibEditFlag"),
                                      -1, SLOT(handle_editFlag()), nullptr, nullptr);
    model->MAPI_signalSlot(SIGNAL(onlineChanged(bool)), this, SLOT(handle_onlineChanged(bool)), true);
    model->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(handle_libAttrChanged(int, int, int)),
                           true);
    // Sets the button for the state found now; later changes come through handle_onlineChanged().
    if (QWidget* resync = control(QStringLiteral("resync_btn")))
        resync->setEnabled((model->MAPI_online() & 3) == 3);
    // Fills the scene display from the last recalled scene at once, without waiting for a
    // notification.
    handle_sceneSelected(readKey("kBackupLibrary/kLibLast"));
}

// Counts a change and schedules at most one refresh for however many arrive before it runs.
void MasterEditor::handle_channelChanged(int)
{
    IMemAPI* model = attachedModel();
    // The rebinding of a refresh reports the proxies' values again: no
    // change. The scene proxy reports a recall (handle_sceneChanged sets it
    // to the last recalled scene) and the arrows' steps; the refresh leaves
    // a browsing on, since the last scene and the edit flags its rebinding
    // reports again end one only when they change.
    if (!model || m_rebinding)
        return;
    // The counter is shared with refreshPending() and perform_channelChange(), which also touch it
    // under the model's lock.
    model->MAPI_lock(true);
    const bool first = m_pending++ == 0;
    model->MAPI_lock(false);
    // A delivery's changes (a scene recall's) refresh the strip at its end,
    // so that the refresh is shown with the delivery's own repaint; a
    // change outside a delivery refreshes it from the event loop.
    if (!first || NS_RepaintLimit::onceAfterDelivery(this, &MasterEditor::performChannelChangeOf))
        return;
    // The event queue owns the event once it is posted, so it is not deleted here.
    QCoreApplication::postEvent(CAppServer_qarn3::s_marshallDispatcher,
                                new TMarshallEvent_qarn3(this, &MasterEditor::performChannelChangeOf));
}

// A static function, because the repaint limit and the posted event both take a plain function and
// an object. The cast turns any other object away.
void MasterEditor::performChannelChangeOf(QObject* window)
{
    if (auto* w = qobject_cast<MasterEditor*>(window))
        w->perform_channelChange();
}

// True from the first change until perform_channelChange() starts its work.
bool MasterEditor::refreshPending() const
{
    IMemAPI* model = attachedModel();
    if (!model)
        return false;
    model->MAPI_lock(true);
    const bool pending = m_pending > 0;
    model->MAPI_lock(false);
    return pending;
}

// Moves the whole window to the selected channel: colours, bindings, labels, icon and model
// layout, in one go under the model's lock.
void MasterEditor::perform_channelChange()
{
    IMemAPI* model = attachedModel();
    if (!model || !m_channel)
        return;
    model->MAPI_lock(true);
    // Cleared before the work, so that a change counted from now on schedules a refresh of its
    // own.
    m_pending = 0;
    ++m_refreshes;
    const int ch = m_channel->value();
    // Open popups are closed before the rebinding, so that none stays up across the change of
    // channel.
    for (CPopup_qarn3* popup : findChildren<CPopup_qarn3*>())
        popup->cancel();
    if (auto* name = control<CNameEditor_qarn3>(QStringLiteral("ch_name"))) {
        QPalette p = name->palette();
        // Channels below 56 take the input colour and those from 56 on the output colour, in both
        // palette roles.
        p.setColor(QPalette::Base, ch < kFirstOutput ? kInputName : kOutputName);
        p.setColor(QPalette::Window, ch < kFirstOutput ? kInputName : kOutputName);
        name->setPalette(p);
    }
    // While this is set, handle_channelChanged() ignores the values the rebinding reports; without
    // it each refresh would schedule the next one.
    m_rebinding = true;
    model->MAPI_connectWidgetTree(this, ch);
    m_rebinding = false;
    if (auto* label = control<QLabel>(QStringLiteral("ch_label"))) {
        QString text;
        model->MAPI_valueToText(0, 23, &text, nullptr, ch, 0, 0, 0);
        label->setText(text);
    }
    for (const NameElement& e : kNameElements)
        if (ch >= e.first && ch <= e.last) {
            const QByteArray key = QByteArray(e.key) + "/kNameShort";
            // A name is stored as two values of four characters each. They are joined at full
            // width and trimmed only afterwards, so a space between the halves survives.
            const QString name = fourChars(readKey((key + '1').constData(), ch - e.first)) +
                                 fourChars(readKey((key + '2').constData(), ch - e.first));
            if (auto* label = control<QLabel>(QStringLiteral("NameEditLabel")))
                label->setText(name.trimmed());
        }
    updateIcon(0);
    applyModelLayout(model);
    model->MAPI_lock(false);
}

// Two pictures belong to each icon, the even one for channels up to 55 and the odd one for the
// outputs: selection 5 on channel 60 shows picture 2 * 5 + 1 = 11.
void MasterEditor::updateIcon(int)
{
    auto* icon = control<CPopup_qarn3>(QStringLiteral("ch_icon_popup"));
    if (!icon || !m_channel)
        return;
    icon->setCurrentImage(2 * icon->currentSelection() + (m_channel->value() > 55 ? 1 : 0));
    icon->update();
    for (const char* name : {"ch_label", "NameEditLabel"})
        if (QWidget* w = control(QLatin1String(name)))
            w->update();
}

// Runs at the end of every refresh and so takes up the model as it is at that time.
void MasterEditor::applyModelLayout(IMemAPI* model)
{
    const bool wide = NSGridCommon::isWideConsole(model);
    if (QWidget* b = control(QStringLiteral("ch33_48_btn")))
        b->setVisible(wide);
    if (QWidget* frame = control(QStringLiteral("nvkeyFrame"))) {
        QPalette p = frame->palette();
        p.setBrush(QPalette::Window,
                   QBrush(NS_Utilities::loadPixmap(wide ? QStringLiteral("qarn_mstr_control_bak.png")
                                                        : QStringLiteral("qarn_mstr_control_bak_32.png"))));
        frame->setPalette(p);
    }
    if (auto* popup = control<CPopup_qarn3>(QStringLiteral("channelSelectPopup"))) {
        if (!wide)
            popup->removeMenuRange(32, 47);
        // The groups add up to the selectable channels: 48 + 8 + 16 + 8 + 3 = 83 matches the
        // numbers 0 to 82. Without entries 32 to 47 there are 67.
        popup->setGroupOverride(wide ? QStringLiteral("48;8;16;8;3") : QStringLiteral("32;8;16;8;3"));
    }
}

// The signal's flag alone is not enough: both low bits of the model's state must be set as well
// before the button shows on.
void MasterEditor::handle_onlineChanged(bool b)
{
    IMemAPI* model = attachedModel();
    const bool on = b && model && (model->MAPI_online() & 3) == 3;
    if (auto* button = control<COnOffButton_qarn3>(QStringLiteral("online_offline_btn")))
        button->setOn(on);
    if (QWidget* resync = control(QStringLiteral("resync_btn")))
        resync->setEnabled(on);
}

void MasterEditor::doOnline()
{
    IMemAPI* model = attachedModel();
    auto* button = control<COnOffButton_qarn3>(QStringLiteral("online_offline_btn"));
    QWidget* resync = control(QStringLiteral("resync_btn"));
    if (!button || !resync)
        return;
    const quint32 s = model ? model->MAPI_online() : 0;
    // Without bit 1 in the state there is nothing to switch to, so the button is set back to off
    // and the model is left alone.
    if (!model || !(s & 2)) {
        button->setOn(false);
        resync->setEnabled(false);
        return;
    }
    resync->setEnabled(true);
    // Bit 1 stays set either way and the button decides bit 0: 3 when on, 2 when off.
    model->MAPI_setOnline(button->isOn() ? 3 : 2);
}

// Goes through the host to open kind 3 of this same add-on, the synchronisation dialog, and then
// starts it with Execute().
void MasterEditor::doReSync()
{
    IClientServices* cs = m_entry ? m_entry->clientServices() : nullptr;
    QWidget* w = nullptr;
    if (cs && cs->OpenEditor(MasterEditorGuid.toQUuid(), 3, &w, nullptr, 0) == S_OK && w)
        if (auto* ext = dynamic_cast<IEditorExtensions_qarn3*>(w))
            ext->Execute();
}

// Common path of the window buttons. The window is shown and focused only if the host reports S_OK
// and hands one over; otherwise the click has no effect.
void MasterEditor::open(const QUuid& classId, int instance)
{
    IClientServices* cs = m_entry ? m_entry->clientServices() : nullptr;
    QWidget* w = nullptr;
    if (cs && cs->OpenEditor(classId, instance, &w, nullptr, 0) == S_OK && w) {
        w->show();
        w->setFocus();
    }
}

// The second argument is the kind within the add-on, counted from 1, which is why the three
// channel windows share one identifier.
void MasterEditor::openSendsOnFader() { open(SendsOnFaderEditorGuid.toQUuid(), 1); }
void MasterEditor::openLayerMain1() { open(MainLayerOverviewGuid.toQUuid(), 1); }
void MasterEditor::openLayerMain2() { open(MainLayerOverviewGuid.toQUuid(), 2); }
void MasterEditor::openLayerMain3() { open(MainLayerOverviewGuid.toQUuid(), 3); }
void MasterEditor::openLayerStin() { open(StereoInputOverviewGuid.toQUuid(), 1); }
void MasterEditor::openLayerMix() { open(MixerOverviewGuid.toQUuid(), 1); }
void MasterEditor::openLayerMatrix() { open(MatrixOverviewGuid.toQUuid(), 1); }
void MasterEditor::openLayerStereo() { open(MainStereoOverviewGuid.toQUuid(), 1); }
void MasterEditor::openLayerDca() { open(MasterDCAOverviewGuid.toQUuid(), 1); }

// Opens the window on entering the mode; other values are ignored, so leaving the mode does not
// close it from here.
void MasterEditor::handle_sendsOnFaderChanged(int value)
{
    if (value == 1)
        openSendsOnFader();
}

// The label's blinking is itself the record of a browse in progress, with no separate flag to keep
// in step.
bool MasterEditor::blinking() const
{
    auto* label = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label"));
    return label && label->isBlinking();
}

void MasterEditor::stopBlinking()
{
    if (auto* label = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label")))
        label->timerStop();
}

// Shows a scene as the current choice, whether it comes from an arrow, a recall or the start.
// Nothing is recalled here.
void MasterEditor::handle_sceneSelected(int number)
{
    if (!attachedModel())
        return;
    m_shownScene = number;
    // Stepping back to the anchor ends the browse: from 5 to 6 and back to 5 stops the blinking.
    if (number == m_anchorScene && blinking())
        stopBlinking();
    // Numbers below 0 or above kUserScenes get the special text in place of digits.
    if (auto* label = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label")))
        label->setText(sceneText(number, number < 0 || number > kUserScenes));
    sceneContents_change();
}

void MasterEditor::handle_sceneChanged(int)
{
    if (!attachedModel() || !m_scene)
        return;
    // Every refresh of the bindings (the strip's own after a channel change
    // or an arrow's step, and that of every window after a library change)
    // reports the last recalled scene again: only a change is a recall, and
    // a browsing in progress goes on.
    const int last = readKey("kBackupLibrary/kLibLast");
    if (m_lastRecalled == last)
        return;
    // Stored before the proxy is set, so that a report arriving as a result finds no change and
    // returns early.
    m_lastRecalled = last;
    m_scene->setValue(last);
    // Called directly too, so the display is brought up to date even if the proxy already held
    // this number.
    handle_sceneSelected(last);
    stopBlinking();
}

// Gives null for a negative number, a missing model or a failed lookup. Callers work through the
// object's properties alone, so the plain QObject type is enough for them.
QObject* MasterEditor::sceneEntry(int number) const
{
    IMemAPI* model = attachedModel();
    CPellorLibInfoBase* info = nullptr;
    if (!model || number < 0 || model->MAPI_getLibInfo(kSceneLibrary, short(number), &info, nullptr, false) != S_OK)
        return nullptr;
    return info;
}

// Shows title, lock state and the permitted buttons for m_shownScene. With no entry the display
// keeps its previous contents.
void MasterEditor::sceneContents_change()
{
    QObject* info = sceneEntry(m_shownScene);
    if (!info)
        return;
    const bool readOnly = info->property("lib_read_only").toBool();
    const bool protect = info->property("lib_protect").toBool();
    if (auto* name = control<CLabelDisplay_qarn3>(QStringLiteral("scene_name")))
        name->setText(info->property("lib_title").toString());
    // Read-only wins over protected: a scene with both flags shows state 0, a protected one 1, and
    // one with neither 2.
    if (auto* lock = control<StateDisplayWidget_qarn3>(QStringLiteral("scene_lock_state")))
        lock->setValue(readOnly ? 0 : protect ? 1 : 2);
    // Storing is offered only when both flags are clear, while recall depends on lib_valid alone.
    if (QWidget* store = control(QStringLiteral("scene_store_btn")))
        store->setVisible(!protect && !readOnly);
    if (QWidget* recall = control(QStringLiteral("scene_recall_btn")))
        recall->setVisible(info->property("lib_valid").toBool());
}

// Changes to other libraries or to scenes not on show need no redraw.
void MasterEditor::handle_libAttrChanged(int libKind, int libIndex, int)
{
    if (libKind == kSceneLibrary && libIndex == m_shownScene)
        sceneContents_change();
}

void MasterEditor::handle_editFlag()
{
    if (!attachedModel())
        return;
    bool edited = false;
    // One set flag is enough to count as edited, and once one is found the remaining reads are
    // skipped.
    for (int ch : {0, 1, 2, 11})
        edited = edited || readKey("kBackupLibrary/kLibEditFlag", ch) != 0;
    if (auto* state = control<StateDisplayWidget_qarn3>(QStringLiteral("scene_edit_state")))
        state->setValue(edited ? 0 : 1);
    // The flags are reported again by every refresh of the bindings (after a
    // recall or a store they are all clear): only their clearing ends a
    // browsing, not the report of flags that were clear already.
    const bool cleared = m_edited && !edited;
    m_edited = edited;
    if (cleared && blinking()) {
        stopBlinking();
        m_shownScene = readKey("kBackupLibrary/kLibLast");
        if (m_scene)
            m_scene->setValue(m_anchorScene);
        if (auto* label = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label")))
            label->setText(sceneText(m_shownScene, m_shownScene < 0));
        sceneContents_change();
    }
}

// Returns true without a question when the preference is off or no preferences are available. The
// default and escape answer is No, so closing the question cancels the action.
bool MasterEditor::confirm(int preference, const QString& question)
{
    IMemAPI* model = attachedModel();
    IPrefsQuery* prefs = model ? model->MAPI_prefs() : nullptr;
    setUpdatesEnabled(true);
    if (!prefs || !prefs->GetPref(preference).toBool())
        return true;
    return NS_Utilities::userDialogs()->askStandard(this, NS_Utilities::IUserDialogs_qarn3::Question,
                                                    tr("Confirmation"), question, QMessageBox::Yes | QMessageBox::No,
                                                    QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

// Shared first half of store and recall: finds the scene chosen in the proxy, asks if needed, and
// returns its entry, or null if either step fails.
QObject* MasterEditor::confirmedScene(int preference, const QString& question)
{
    IMemAPI* model = attachedModel();
    if (!model || !m_scene)
        return nullptr;
    const int n = m_scene->value();
    QObject* info = sceneEntry(n);
    // The entry is looked up before the question, so a missing scene asks nothing. The number is
    // padded as on the label: scene 7 is asked about as 007.
    if (!info || !confirm(preference, question.arg(tr("Scene Memory")).arg(n, 3, 10, QLatin1Char('0'))))
        return nullptr;
    // Reached only after the user has agreed, so a declined question leaves the undo information
    // as it was.
    if (IMemAPIxtnd* x = model->MAPI_xtnd(nullptr))
        x->MAPI_clearLibInfoUndo(kSceneLibrary);
    return info;
}

void MasterEditor::doStoreScene()
{
    QObject* info = confirmedScene(kStoreConfirmPref, tr("Store to %1 #%2?"));
    if (!info)
        return;
    // Writing the property is what starts the store; recall works the same way with
    // lib_recall_lib.
    info->setProperty("lib_store", 1);
    // A protected or read-only scene leaves the browse going, so the label keeps blinking.
    if (!info->property("lib_protect").toBool() && !info->property("lib_read_only").toBool() && blinking())
        stopBlinking();
}

void MasterEditor::doRecallScene()
{
    QObject* info = confirmedScene(kRecallConfirmPref, tr("Recall from %1 #%2?"));
    if (!info)
        return;
    info->setProperty("lib_recall_lib", 1);
    // Recalling an entry that is not valid does not end the browse.
    if (info->property("lib_valid").toBool() && blinking())
        stopBlinking();
}

// Watches the two scene arrows. It remembers where a browse began and lets Ctrl with the left
// button go back there.
bool MasterEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_scene) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton && (press->modifiers() & Qt::ControlModifier)) {
            // Back to the scene shown before browsing, without a step.
            if (blinking()) {
                stopBlinking();
                if (auto* label = control<CLabelDisplay_qarn3>(QStringLiteral("scene_label")))
                    label->setText(sceneText(m_anchorScene, m_anchorScene < 0));
                m_scene->setValue(m_anchorScene);
            }
            // The press is swallowed even when no browse is on, so a Ctrl click does not reach the
            // button and cannot cause a step.
            return true;
        }
        // The anchor is taken at the first press only. In a browse from 5 over 6 to 7 the label is
        // already blinking at the second press, so the anchor stays 5.
        if (!blinking())
            m_anchorScene = m_scene->value();
    }
    return CEditorWindow_qarn3::eventFilter(watched, event);
}
