/*
 * Builds two groups of buttons, writes a pick into the model's key-select parameters and redraws
 * from the notifications that come back. Both groups share one set of methods, with isMix choosing
 * the TKind whose lists are filled in the same index order. A click runs through select() to three
 * writes; the notifiers then call the slots that set on state, picture and name.
 * ownWriteInProgress stops those slots from lighting a button while the three writes are under
 * way. bindWidgets() has to resolve keyTable before anything reads or writes through it.
 */
#include "addons/sendsOnFader/sf_window.h"

#include "addons/sendsOnFader/sf_button.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_name_editor.h"

namespace {

// The parameters the palette reads and writes (instance 0 of the key select).
enum EKey { kFaderFlip, kFaderFlipSel, kEncMix, kEncMatrix, kMixPair, kMatrixPair, kKeys };
// The rows must stay in the order of EKey, which indexes them, and the null row stays last. An
// element of -1 means not yet resolved.
TMemNameTableRec_qarn3 keyTable[] = {{"kBackupKeySelect/kKeySelectFaderFlip", -1, -1},
                                     {"kBackupKeySelect/kKeySelectFaderFlipSel", -1, -1},
                                     {"kBackupKeySelect/kKeySelectEncMix", -1, -1},
                                     {"kBackupKeySelect/kKeySelectEncMatrix", -1, -1},
                                     {"kMixPair/kPair", -1, -1},
                                     {"kMatrixPair/kPair", -1, -1},
                                     {nullptr, 0, 0}};
// The two values written to kKeySelectFaderFlipSel. When reading it back, faderFlipSelChanged()
// takes any non-zero value as matrix.
constexpr int kSelMix = 0, kSelMatrix = 1;

// Buttons: two to a row, 17 pixels apart; the matrices below the mixes.
constexpr int kLeft = 3, kRight = 72, kMixTop = 17, kMatrixTop = 170, kRowPitch = 17;
// The width holds until updateButtonImage() first runs; from then on the picture decides it and
// the height stays at 11.
constexpr QSize kButtonSize {64, 11};
constexpr int kStates = 3;
// The strips of the mode in the colours of targets 1-4, 5-8, 9-12, 13-16:
// of one button, and of a pair's first button.
const char* const kOnImages[] = {"qarn_sends_on_btn_reddish.png", "qarn_sends_on_btn_blue.png",
                                 "qarn_sends_on_btn_sky.png", "qarn_sends_on_btn_purple.png"};
const char* const kPairOnImages[] = {"qarn_sends_btn_st_reddish.png", "qarn_sends_btn_st_blue.png",
                                     "qarn_sends_btn_st_sky.png", "qarn_sends_btn_st_purple.png"};
constexpr int kPerColour = 4;
constexpr int kShortNameParameters = 2;

// Gives the two-digit hexadecimal instance that starts an address: index 10 becomes "0a", so the
// pair flag of mix 11 is "0akMixPair/kPair".
QString lower2(int i) { return QString::asprintf("%02x", unsigned(i)); }

} // namespace

SendsOnFaderIEditorExtensions::SendsOnFaderIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn)
    : CEditorWindow_qarn3(addOn)
{
    setObjectName(QStringLiteral("SendsOnFaderEditor"));
    setWindowTitle(tr("Sends On Fader"));
    QPalette p = palette();
    p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(QStringLiteral("qarn_sends_bak.png"))));
    setPalette(p);
    setAutoFillBackground(true);
    // The picture of an unpaired button that is off does not depend on the index, so one pixmap
    // serves all of them here.
    const QPixmap off = NS_Utilities::loadPixmap(buttonImage(0, false, false));
    for (bool isMix : {true, false}) {
        const int count = isMix ? kMixes : kMatrices;
        for (int i = 0; i < count; ++i) {
            auto* b = new CSendsOnFaderButton(this);
            b->setObjectName(QStringLiteral("%1%2btn").arg(isMix ? "mix" : "matrix").arg(i + 1));
            b->setFixedSize(kButtonSize);
            // Even indexes go left and odd ones right. Matrix index 7 lands at x 72, y 170 + 17 *
            // 3 = 221 and ends at 232, inside the 238 of kSize.
            b->move(i % 2 ? kRight : kLeft, (isMix ? kMixTop : kMatrixTop) + kRowPitch * (i / 2));
            b->setnSubImages(kStates);
            b->setCombinedImage(off);
            // The name is painted by the button itself from setNameText(), so the inherited text
            // stays empty.
            b->setText(QString());
            kind(isMix).buttons << b;
            // Mixes act when a click completes, matrices as soon as they are pressed.
            if (isMix)
                connect(b, &QAbstractButton::clicked, this, &SendsOnFaderIEditorExtensions::mixButtonClicked);
            else
                connect(b, &QAbstractButton::pressed, this, &SendsOnFaderIEditorExtensions::matrixButtonClicked);
            // A press on the selected target only switches the mode on.
            connect(b, &CSendsOnFaderButton::pressedWhileOn, this, &SendsOnFaderIEditorExtensions::switchModeOn);
        }
    }
    // kSize is a lower bound: a larger minimum size hint wins, and the result is then fixed.
    resize(kSize.expandedTo(minimumSizeHint()));
    setFixedSize(size());
}

SendsOnFaderIEditorExtensions::~SendsOnFaderIEditorExtensions()
{
    // The add-on remembers whether this window still stayed on top.
    if (auto* entry = dynamic_cast<SendsOnFaderAddOn*>(addOn()))
        entry->stayOnTop = windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

HRESULT SendsOnFaderIEditorExtensions::Attach(IMemAPI* model)
{
    // A window that already has a model keeps it, but the check of the style below still runs on a
    // repeated call.
    if (model && !attachedModel())
        CEditorWindow_qarn3::Attach(model);
    // Null for a window built without an add-on, which then keeps its style.
    auto* entry = dynamic_cast<SendsOnFaderAddOn*>(addOn());
    if (entry && !entry->stayOnTop && windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        // Changing a window flag hides a visible window in Qt, so the visibility is noted first
        // and restored afterwards.
        const bool shown = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (shown)
            show();
    }
    return S_OK;
}

// Returns null for an index outside the list, so an index read from the model can be passed in as
// it is.
CSendsOnFaderButton* SendsOnFaderIEditorExtensions::button(bool isMix, int index) const
{
    const auto& buttons = kind(isMix).buttons;
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

QString SendsOnFaderIEditorExtensions::buttonImage(int index, bool on, bool paired)
{
    if (!on)
        return paired ? QStringLiteral("qarn_sends_off_btn_st.png") : QStringLiteral("qarn_sends_off_btn.png");
    // Index 9 gives 9 / 4 = 2, the sky picture. The bound keeps an index below 0 or above 15
    // inside the four entries.
    const int colour = qBound(0, index / kPerColour, 3);
    return QLatin1String(paired ? kPairOnImages[colour] : kOnImages[colour]);
}

void SendsOnFaderIEditorExtensions::bindWidgets(IMemAPI* model)
{
    // The table is shared by all palettes of the process, so a later window finds it resolved.
    // This comes before the notifiers are created because their slots read through the table.
    if (keyTable[0].element == -1)
        model->MAPI_resolveNameTable(keyTable);
    postInitialize(*model);
    CEditorWindow_qarn3::bindWidgets(model);
}

void SendsOnFaderIEditorExtensions::postInitialize(IMemAPI& model)
{
    // Each pass must add exactly one entry to every list, since the slots turn a sender's position
    // in its list back into a button index. A slot that runs before its sender is listed finds -1
    // and returns.
    for (bool isMix : {true, false}) {
        TKind& k = kind(isMix);
        const int count = k.buttons.size();
        for (int i = 0; i < count; ++i) {
            k.pairs << CSimpleNotifier_qarn3::Create(
                model, this,
                lower2(i) + (isMix ? QStringLiteral("kMixPair/kPair") : QStringLiteral("kMatrixPair/kPair")), -1,
                isMix ? SLOT(mixPairChanged(int)) : SLOT(matrixPairChanged(int)), nullptr, nullptr);
            // A hidden name relay on the button, kept equal to the short name.
            auto* editor = new CNameEditor_qarn3(k.buttons[i]);
            k.observers << TNameObserver_qarn3::CreateAndConnect(
                editor,
                lower2(i) + (isMix ? QStringLiteral("kNameMixModule/kNameShort1")
                                   : QStringLiteral("kNameMatrixModule/kNameShort1")),
                true, kShortNameParameters, false);
            editor->hide();
            // Connected after the observer is created, so text set on the editor during that
            // creation does not reach processNameChanged().
            connect(editor, &QLineEdit::textChanged, this,
                    isMix ? &SendsOnFaderIEditorExtensions::mixNameChanged
                          : &SendsOnFaderIEditorExtensions::matrixNameChanged);
            k.editors << editor;
        }
    }
    // The slots are named by strings that carry their signature; the compiler does not notice if a
    // slot is renamed or its parameter changes.
    const struct {
        const char* address;
        const char* slot;
    } selects[] = {{"00kBackupKeySelect/kKeySelectFaderFlip", SLOT(sendsOnFaderOnOffChanged(int))},
                   {"00kBackupKeySelect/kKeySelectEncMix", SLOT(selEncMixChanged(int))},
                   {"00kBackupKeySelect/kKeySelectEncMatrix", SLOT(selEncMatrixChanged(int))},
                   {"00kBackupKeySelect/kKeySelectFaderFlipSel", SLOT(faderFlipSelChanged(int))}};
    for (const auto& s : selects)
        m_selectNotifiers << CSimpleNotifier_qarn3::Create(model, this, QLatin1String(s.address), -1, s.slot, nullptr,
                                                           nullptr);
}

// Without a model this returns 0, which also means mode off, mix kind or first target. The slots
// therefore test memAPI() before they rely on it.
int SendsOnFaderIEditorExtensions::read(int key) const
{
    IMemAPI* m = memAPI();
    return m ? m->MAPI_getValue(keyTable[key].element, keyTable[key].parameter, 0, 0, nullptr) : 0;
}

void SendsOnFaderIEditorExtensions::write(int key, int value)
{
    if (IMemAPI* m = memAPI())
        m->MAPI_setValue(keyTable[key].element, keyTable[key].parameter, 0, value, m->MAPI_allClientsMask(), 1);
}

// Each member of a pair has a flag of its own; this reads the flag of index, not that of its
// partner.
bool SendsOnFaderIEditorExtensions::paired(bool isMix, int index) const
{
    IMemAPI* m = memAPI();
    const TMemNameTableRec_qarn3& pair = keyTable[isMix ? kMixPair : kMatrixPair];
    return m && m->MAPI_getValue(pair.element, pair.parameter, short(index), 0, nullptr) != 0;
}

// Gives an empty string for an index out of range, before the observers exist, and once an
// observer has been destroyed.
QString SendsOnFaderIEditorExtensions::nameOf(bool isMix, int index) const
{
    const auto& observers = kind(isMix).observers;
    return index >= 0 && index < observers.size() && observers[index] ? observers[index]->text() : QString();
}

bool SendsOnFaderIEditorExtensions::kindSelected(bool isMix) const
{
    return read(kFaderFlipSel) == (isMix ? kSelMix : kSelMatrix);
}

void SendsOnFaderIEditorExtensions::select(bool isMix, CSendsOnFaderButton* b)
{
    // A null button is not in the list, so it gives -1 and nothing is written.
    const int index = kind(isMix).buttons.lastIndexOf(b);
    if (!memAPI() || index < 0)
        return;
    // Between the second and third write the model names the new kind but still holds that kind's
    // earlier index. A slot that ran then would light the earlier target, so the flag lets the
    // slots turn buttons off but not on.
    ownWriteInProgress = true;
    write(kFaderFlip, 1);
    write(kFaderFlipSel, isMix ? kSelMix : kSelMatrix);
    write(isMix ? kEncMix : kEncMatrix, index);
    ownWriteInProgress = false;
}

// The button comes from sender(), so a direct call, with no signal behind it, selects nothing.
void SendsOnFaderIEditorExtensions::mixButtonClicked() { select(true, qobject_cast<CSendsOnFaderButton*>(sender())); }
void SendsOnFaderIEditorExtensions::matrixButtonClicked()
{
    select(false, qobject_cast<CSendsOnFaderButton*>(sender()));
}

void SendsOnFaderIEditorExtensions::switchModeOn()
{
    if (memAPI())
        write(kFaderFlip, 1);
}

void SendsOnFaderIEditorExtensions::updateButtonImage(bool isMix, int index, bool on)
{
    CSendsOnFaderButton* b = button(isMix, index);
    if (!memAPI() || !b)
        return;
    // The second button of a pair gets the wide picture too; it stays out of sight because
    // processPairChanged() hides it.
    const QPixmap image = NS_Utilities::loadPixmap(buttonImage(index, on, paired(isMix, index)));
    b->setCombinedImage(image);
    b->reloadImage(true);
    b->updateErasePixmap();
    // A pair's first button spans both places.
    b->setFixedSize(image.width(), b->height());
    b->update();
}

void SendsOnFaderIEditorExtensions::sendsOnFaderOnOffChanged(int v)
{
    if (!memAPI())
        return;
    // The return matters: close() can lead to the window's destruction, so its buttons are not
    // touched afterwards.
    if (v == 0 && !windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        close();
        return;
    }
    // Only the pictures change here. The selected target keeps its on state while the mode is off.
    for (bool isMix : {true, false})
        for (int i = 0; i < kind(isMix).buttons.size(); ++i)
            updateButtonImage(isMix, i, v != 0);
}

void SendsOnFaderIEditorExtensions::processSelEncChanged(bool isMix, int enc)
{
    if (!memAPI())
        return;
    // When the selection is of the other kind, the loop turns every button of this kind off.
    const bool selected = kindSelected(isMix);
    const auto& buttons = kind(isMix).buttons;
    // The ascending order matters for a pair. With enc 3, button 2 goes off at i = 2 and comes on
    // again at i = 3 as the partner; with enc 2, button 3 comes on first and goes off in the next
    // pass.
    for (int i = 0; i < buttons.size(); ++i) {
        if (selected && i == enc) {
            if (ownWriteInProgress)
                continue;
            buttons[i]->setOn(true);
            // Both groups have an even number of buttons, so the partner's index is always in the
            // list.
            if (paired(isMix, i))
                buttons[i % 2 ? i - 1 : i + 1]->setOn(true);
        } else {
            // An even selection's partner goes off again here: it is the
            // pair's hidden button.
            buttons[i]->setOn(false);
        }
    }
}

void SendsOnFaderIEditorExtensions::processFaderFlipSelChanged(bool isMix)
{
    if (!memAPI())
        return;
    // The other kind is cleared even during the palette's own writes, so that two kinds never stay
    // lit together.
    for (CSendsOnFaderButton* b : kind(!isMix).buttons)
        b->setOn(false);
    if (ownWriteInProgress)
        return;
    const int index = read(isMix ? kEncMix : kEncMatrix);
    if (CSendsOnFaderButton* b = button(isMix, index))
        b->setOn(true);
    // An odd member of a pair is hidden, so the visible button before it has to show the
    // selection.
    if (index % 2 && paired(isMix, index))
        if (CSendsOnFaderButton* first = button(isMix, index - 1))
            first->setOn(true);
}

void SendsOnFaderIEditorExtensions::processPairChanged(bool isMix, int isPaired)
{
    auto* notifier = qobject_cast<CSimpleNotifier_qarn3*>(sender());
    // The signal carries only the new flag; which target it belongs to follows from the notifier's
    // place in the list.
    const int i = notifier ? kind(isMix).pairs.indexOf(notifier) : -1;
    if (!memAPI() || i < 0)
        return;
    const bool on = read(kFaderFlip) != 0;
    const int selectedIndex = read(isMix ? kEncMix : kEncMatrix);
    const bool selected = kindSelected(isMix);
    updateButtonImage(isMix, i, on);
    CSendsOnFaderButton* b = button(isMix, i);
    // Stays empty for the second button of a pair, which clears the name it had while it stood
    // alone.
    QString text;
    if (!isPaired) {
        text = nameOf(isMix, i);
        // A selected pair can have its first button lit for the second one's sake. If index 3 is
        // selected and the pair is split, this turns button 2 off when its own flag clears.
        b->setOn(selected && selectedIndex == i);
        b->show();
    } else if (i % 2) {
        b->hide();
        // The selection moves to the button that stays visible.
        if (selected && selectedIndex == i)
            button(isMix, i - 1)->setOn(true);
    } else {
        text = nameOf(isMix, i) + QLatin1Char('/') + nameOf(isMix, i + 1);
    }
    b->setNameText(text);
}

// The new text in the argument is not used: a pair needs both names, so they are read from the
// observers.
void SendsOnFaderIEditorExtensions::processNameChanged(bool isMix, const QString&)
{
    auto* editor = qobject_cast<CNameEditor_qarn3*>(sender());
    int i = editor ? kind(isMix).editors.indexOf(editor) : -1;
    if (!memAPI() || i < 0)
        return;
    const bool isPaired = paired(isMix, i);
    // A rename of the second member belongs on the first button: for index 3, i becomes 2 and the
    // text joins the names of 2 and 3.
    if (i % 2 && isPaired)
        --i;
    const QString text = isPaired ? nameOf(isMix, i) + QLatin1Char('/') + nameOf(isMix, i + 1) : nameOf(isMix, i);
    button(isMix, i)->setNameText(text);
}
