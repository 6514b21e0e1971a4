/*
 * Decides whether a patch change needs the user's consent and, if it does, asks a Yes/No question
 * about it. confirmUserAction is the way in: it calls decide, which reads two confirmation
 * preferences and then has the concrete class fill a PatchQuestion, word the message and judge
 * whether an existing patch is disturbed. The concrete classes differ in the control that supplies
 * the channel, the tables that turn numbers into names, and the rule for a steal. Occupants are
 * found by mapping a port number to the model element, parameter and channel that hold its source,
 * with 0 treated as no patch.
 */
#include "addons/common/ac_patch_confirm.h"

#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/console_facts.h"
#include "platform/sdk/prefs_query.h"
#include "utilities/utl_user_dialogs.h"
#include "widgets/controls/wdg_popup.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWidget>

namespace NSPatchCommon {

namespace {

// The messages. Every text is filled with one multi-argument arg(), so that a
// console name holding "%1" is shown as it is.
const char* const kQ1 = "Change patch?\n[%1] : %2 -> %3";
// Here %4 is the occupant and %5 the proposed port with "IN " or "OUT " inserted, so this text
// needs five arguments where kQ1 takes three.
const char* const kQ2 = "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5";
// The texts from here on that end in "Yes to cancel" form pairs for portMessage. The free-port
// text takes label, current, proposed and the label again as %4; the taken-port text takes the
// occupant as %4, the proposed port as %5 and the label as %6. A changed or new pair must keep
// this numbering, because one function fills them all.
const char* const kQ3 = "Change patch?\n[%1] : %2 -> %3\n\nYes to cancel the current %4 output patches.";
const char* const kQ4 =
    "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current %6 "
    "output patches.";
const char* const kQ5 = "Change patch?\n[DIR %1] : %2 -> %3\n\nYes to cancel the current DIR %4 patches.";
const char* const kQ6 =
    "Change patch?\n[DIR %1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current "
    "DIR %6 patches.";
const char* const kQ7 = "Change patch?\n[INS %1] : %2 -> %3";
const char* const kQ8 = "Change patch?\n[INS %1] : %2 -> %3\n\nYes to cancel the current INS %4 patches.";
const char* const kQ9 =
    "Change patch?\n[INS %1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current "
    "INS %6 patches.";
const char* const kQ10 = "Change patch?\n[%1] : %2 -> %3\n\nYes to cancel the current %4 patches.";
const char* const kQ11 =
    "Change patch?\n[%1] : %2 -> %3\n\n%4 is already patched to %5.\n\nYes to cancel the current %6 "
    "patches.";

// The longer message of a pair only when a port and an occupant exist.
bool shortForm(int n, const PatchQuestion& q) { return n < 1 || q.occupant < 1; }

// The usual steal condition: the channel had a port, or the new port is taken.
bool stealsPort(int c, const PatchQuestion& q) { return c > 0 || (c == 0 && q.occupant > 0); }

// The GEQ condition: a change away from a port, or onto a taken port.
bool stealsGeq(int c, int n, const PatchQuestion& q) { return (c > 0 && n != 0) || (q.occupant > 0 && c == 0); }

// Drops a source number that is above the console's range, so that it counts as no occupant. The
// limit is 153 on kModelES and 78 otherwise: a source of 100 stays 100 on the former and becomes 0
// on the latter.
int cappedSource(IMemAPI& model, int value)
{
    int err = 0;
    IMemAPIxtnd* x = model.MAPI_xtnd(&err);
    // Without the extended interface the model number is 0, which leads to the lower limit.
    const int consoleModel = x ? x->MAPI_consoleModel(nullptr) : 0;
    const int cap = consoleModel == ConsoleFacts::kModelES ? 153 : 78;
    return value > cap ? 0 : value;
}

// Narrows the indices to the short arguments of the model call, so that callers can work out
// parameter and channel in plain int.
int read(IMemAPI& model, short element, int parameter, int channel)
{
    return model.MAPI_getValue(element, short(parameter), short(channel), 0, nullptr);
}

// The occupant search of the GEQ insert inputs: the first rack input (racks
// mounted as GEQs) that takes its signal from port n; the occupant's text is
// that of the rack input.
int rackInputOccupant(IMemAPI& model, int n, int* rackInput)
{
    // Ports outside 79 to 153 are answered with 0 before the model is read at all.
    if (n < 79 || n > 153)
        return 0;
    for (int i = 0; i < 16; ++i) {
        // Two inputs share a rack: i = 5 gives rack 2, input 1, and would be reported as rack
        // input 110.
        const int rack = i / 2, input = i % 2;
        const int mount = read(model, kRackMount, 0, rack);
        if (mount != 1 && mount != 2)
            continue;
        // The first match ends the search, so a port feeding several rack inputs is reported with
        // the lowest one.
        if (read(model, kPatchOutRackSrc, input, rack) == n) {
            *rackInput = i + 105;
            // The result is the port itself, used only as a "taken" mark above 0; the occupant's
            // identity goes out through rackInput, which stays untouched when nothing is found.
            return n;
        }
    }
    return 0;
}

QString insertAt(QString text, const char* what)
{
    // The position is limited to the text's length because QString::insert beyond the end would
    // pad with spaces. "ABCDEF" with "IN " becomes "ABCDIN EF", and "AB" becomes "ABIN ".
    text.insert(qMin(4, int(text.size())), QLatin1String(what));
    return text;
}

} // namespace

// Gives the source now patched to port p, or 0 when the port is free or lies outside the map's
// ranges. Port numbers start at 1 and model indices at 0, so each range subtracts its own first
// port.
int occupantOf(IMemAPI& model, OccupantMap map, int p)
{
    switch (map) {
    case OccupantMap::None:
        return 0;
    case OccupantMap::Output:
    // The two maps agree on ports 1 to 80; only Output goes on to the ports above, which is why
    // DirectOut leaves in the middle of this case.
    case OccupantMap::DirectOut:
        if (p >= 1 && p <= 32)
            return cappedSource(model, read(model, kPatchOutOmniOutSrc, 0, p - 1));
        // Sixteen ports make up one slot: port 50 is offset 17, so parameter 1 of channel 1.
        if (p >= 33 && p <= 80)
            return read(model, kPatchOutSlotOutSrc, (p - 33) % 16, (p - 33) / 16);
        if (map == OccupantMap::DirectOut)
            return 0;
        // Two ports make up one rack: port 96 is offset 15, so input 1 of rack 7.
        if (p >= 81 && p <= 96)
            return read(model, kPatchOutRackSrc, (p - 81) % 2, (p - 81) / 2);
        if (p >= 97 && p <= 98)
            return read(model, kPatchOutD2trSrc, 0, p - 97);
        return 0;
    // The same elements as for Output but under other numbers: the slot and rack ranges lie 24
    // higher, and ports 49 to 56 reach the first eight omni outputs. Port 57 here is the slot
    // source that Output calls port 33.
    case OccupantMap::InsertOut:
        if (p >= 49 && p <= 56)
            return cappedSource(model, read(model, kPatchOutOmniOutSrc, 0, p - 49));
        if (p >= 57 && p <= 104)
            return read(model, kPatchOutSlotOutSrc, (p - 57) % 16, (p - 57) / 16);
        if (p >= 105 && p <= 120)
            return read(model, kPatchOutRackSrc, (p - 105) % 2, (p - 105) / 2);
        return 0;
    case OccupantMap::Input:
    // The two maps differ only for ports 1 to 56, where StrataInput reads the insert element
    // instead of the input patch. Its ports 1 and 57 therefore both read insert channel 0.
    case OccupantMap::StrataInput:
        if (p >= 1 && p <= 56)
            return read(model, map == OccupantMap::Input ? kPatchInInput : kPatchInInsertInput, 0, p - 1);
        if (p >= 57 && p <= 104)
            return read(model, kPatchInInsertInput, 0, p - 57);
        if (p >= 105 && p <= 120)
            return read(model, kPatchInInsertMix, 0, p - 105);
        if (p >= 121 && p <= 128)
            return read(model, kPatchInInsertMatrix, 0, p - 121);
        if (p >= 129 && p <= 131)
            return read(model, kPatchInInsertStereo, 0, p - 129);
        return 0;
    }
    return 0;
}

// Returns a reference to static strings, so it stays valid after the call; an index outside 0 to 4
// gives the empty one.
const QString& monitorName(int index)
{
    static const QString names[] = {QStringLiteral("MONITOR L"), QStringLiteral("MONITOR R"),
                                    QStringLiteral("MONITOR C"), QStringLiteral("OSC"), QStringLiteral("TALKBACK")};
    static const QString none;
    return index >= 0 && index < 5 ? names[index] : none;
}

// ---------------------------------------------------------------------------

QString CPatchConfirmBase::text(int channel, int table, int value) const
{
    // Without a model the text stays empty.
    QString t;
    if (m_model)
        m_model->MAPI_valueToText(short(channel), table, &t, nullptr, value, 0, 0, 0);
    return t;
}

// The English text itself is the lookup key, so rewording one of the messages detaches it from its
// existing translation. QCoreApplication::translate gives back the source text when it finds none.
QString CPatchConfirmBase::texts(const char* source) const
{
    return translated() ? QCoreApplication::translate("NSPatchCommon", source) : QString::fromLatin1(source);
}

void CPatchConfirmBase::nameValues(PatchQuestion& q, int channel, int table, int c, int n) const
{
    q.current = text(channel, table, c);
    q.proposed = text(channel, table, n);
}

// Sets the occupant's text only when there is an occupant; portMessage does not use the text
// otherwise.
void CPatchConfirmBase::nameOccupant(PatchQuestion& q, int channel, OccupantMap map, int n, int table) const
{
    q.occupant = m_model ? occupantOf(*m_model, map, n) : 0;
    if (q.occupant > 0)
        q.occupantText = text(channel, table, q.occupant);
}

// Picks the text by shortForm: the occupant is named only when a real port is proposed (n of at
// least 1) and something is patched to it. Both texts must follow the argument order used here.
QString CPatchConfirmBase::portMessage(int n, const PatchQuestion& q, const char* freePort, const char* takenPort) const
{
    if (shortForm(n, q))
        return texts(freePort).arg(q.label, q.current, q.proposed, q.label);
    return texts(takenPort).arg(q.label, q.current, q.proposed, q.occupantText, q.proposed, q.label);
}

int CPatchConfirmBase::channelValue(short element, short parameter, short channel) const
{
    return m_model ? m_model->MAPI_getValue(element, parameter, channel, 0, nullptr) : 0;
}

// The checks for model and preferences come first, so describe, message and steals run with a
// model present. Some overrides of describe dereference m_model and rely on that.
CPatchConfirmBase::Decision CPatchConfirmBase::decide(int c, int n)
{
    Decision d;
    if (!m_model)
        return d;
    IPrefsQuery* prefs = m_model->MAPI_prefs();
    if (!prefs)
        return d;
    const QVariant always = prefs->GetPref(kPrefPatchConfirmation);
    const QVariant steal = prefs->GetPref(kPrefStealConfirmation);
    // A preference that was never stored falls back to its default: not on every change, but on a
    // steal. With both missing, only steals are asked about.
    const bool askAlways = always.isValid() ? always.toBool() : false;
    const bool askSteal = steal.isValid() ? steal.toBool() : true;
    if (!askAlways && !askSteal)
        return d;
    PatchQuestion q;
    // describe has to run first, since message and steals both read the occupant and names it puts
    // into q.
    describe(c, n, q);
    d.message = message(c, n, q);
    // When askAlways is off, askSteal must be on here, because the case with both off has already
    // returned; it need not be tested again.
    d.ask = askAlways || steals(c, n, q);
    return d;
}

// Returns 0 when no question is needed or the answer is Yes, and the non-zero code for any other
// outcome.
long CPatchConfirmBase::confirmUserAction(QObject*, int c, int n)
{
    const Decision d = decide(c, n);
    if (!d.ask)
        return 0;
    const QString caption = QStringLiteral("Confirmation");
    QObject* closer = closingObject();
    // The signal is looked up by name first, since a string-based connect to an object lacking it
    // would only fail at run time. Without the signal the common dialog service asks instead.
    const bool closable = closer && closer->metaObject()->indexOfSignal("closePatchConfirmDialog()") >= 0;
    bool yes = false;
    if (closable) {
        // This box is made here rather than by the dialog service because the signal must be
        // connected to it before exec() blocks in its own event loop. A rejected box does not
        // return Yes, so closing it from outside counts as No.
        QMessageBox box(QMessageBox::Question, caption, d.message, QMessageBox::Yes | QMessageBox::No, boxParent());
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        QObject::connect(closer, SIGNAL(closePatchConfirmDialog()), &box, SLOT(reject()));
        yes = box.exec() == QMessageBox::Yes;
    } else {
        yes = NS_Utilities::userDialogs()->askStandard(boxParent(), NS_Utilities::IUserDialogs_qarn3::Question, caption,
                                                       d.message, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                                                       QMessageBox::No) == QMessageBox::Yes;
    }
    return yes ? 0 : long(0x80000008u);
}

// ---------------------------------------------------------------------------

CSearchSourceConfirm::CSearchSourceConfirm(IMemAPI* model, QObject* parent, CSearchablePopup* source, bool closable)
    : QObject(parent), CPatchConfirmBase(model), m_source(source), m_closable(closable)
{
}

// Without a source popup the value is 0, which the describe methods then treat like a real channel
// 0.
int CSearchSourceConfirm::sourceValue() const { return m_source ? m_source->searchValue() : 0; }

// The cast gives null when the parent is not a widget; the question is then shown without a parent
// window.
QWidget* CSearchSourceConfirm::boxParent() const { return qobject_cast<QWidget*>(parent()); }

// A null closer sends confirmUserAction to the dialog service. The direct-out and insert classes
// pass false for closable and so take that way.
QObject* CSearchSourceConfirm::closingObject() const { return m_closable ? boxParent() : nullptr; }

CPopupConfirm::CPopupConfirm(IMemAPI* model, QObject* parent, CPopup_qarn3* popup)
    : QObject(parent), CPatchConfirmBase(model), m_popup(popup)
{
}

int CPopupConfirm::popupChannel() const { return m_popup ? m_popup->boundChannel() : 0; }

QWidget* CPopupConfirm::boxParent() const { return qobject_cast<QWidget*>(parent()); }

// The parent is offered without a flag here; whether it is used depends on it having the closing
// signal.
QObject* CPopupConfirm::closingObject() const { return boxParent(); }

// ---------------------------------------------------------------------------

OutPatchIConfirmUserAction::OutPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source)
    : CSearchSourceConfirm(model, parent, source)
{
}

void OutPatchIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    // Values up to 82 are named by the channel caption table and 83 to 85 by monitorName, so 84
    // gives index 1, "MONITOR R". Higher values leave the label as it was.
    const int v = sourceValue();
    if (v <= 82)
        q.label = text(v, kTableChannelCaption, v);
    else if (v <= 85)
        q.label = monitorName(v - 83);
    nameValues(q, v, kTableOutputPorts, c, n);
    nameOccupant(q, v, OccupantMap::Output, n, kTableOutputSources);
}

// Leaving a port counts as a steal even when n is 0, so clearing a patch asks too; an unpatched
// channel asks only when the new port is taken.
bool OutPatchIConfirmUserAction::steals(int c, int, const PatchQuestion& q) { return stealsPort(c, q); }

QString OutPatchIConfirmUserAction::message(int, int n, const PatchQuestion& q) const
{
    return portMessage(n, q, kQ3, kQ4);
}

// ---------------------------------------------------------------------------

namespace {
// One table for all instances, handed to the model by each constructor to be resolved. The -1
// entries mean unresolved, and the row with the null name ends the table.
TMemNameTableRec_qarn3 s_inPatchNames[] = {{"kPatchInInput/kPatchIn", -1, -1}, {nullptr, -1, -1}};
}

InPatchIConfirmUserAction::InPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CPopup_qarn3* popup)
    : CPopupConfirm(model, parent, popup)
{
    if (model)
        model->MAPI_resolveNameTable(s_inPatchNames);
}

void InPatchIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int ch = popupChannel();
    q.label = text(ch, kTableChannelCaption, ch);
    nameValues(q, ch, kTableInputSources, c, n);
}

// Looks at the value the model holds now instead of at c: replacing an existing source asks, while
// clearing (n of 0) or patching an empty channel does not.
bool InPatchIConfirmUserAction::steals(int, int n, const PatchQuestion&)
{
    // An entry still unresolved falls back to kPatchInInput and parameter 0.
    const short element = s_inPatchNames[0].element > 0 ? s_inPatchNames[0].element : short(kPatchInInput);
    const short parameter = s_inPatchNames[0].parameter >= 0 ? s_inPatchNames[0].parameter : short(0);
    return n != 0 && channelValue(element, parameter, short(popupChannel())) != 0;
}

QString InPatchIConfirmUserAction::message(int, int, const PatchQuestion& q) const
{
    return texts(kQ1).arg(q.label, q.current, q.proposed);
}

// ---------------------------------------------------------------------------

DirectOutIConfirmUserAction::DirectOutIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source)
    : CSearchSourceConfirm(model, parent, source, false)
{
}

void DirectOutIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int v = sourceValue();
    q.label = text(v, kTableChannelCaption, v);
    nameValues(q, v, kTableOutputPorts, c, n);
    nameOccupant(q, v, OccupantMap::DirectOut, n, kTableOutputSources);
}

bool DirectOutIConfirmUserAction::steals(int c, int, const PatchQuestion& q) { return stealsPort(c, q); }

QString DirectOutIConfirmUserAction::message(int, int n, const PatchQuestion& q) const
{
    return portMessage(n, q, kQ5, kQ6);
}

// ---------------------------------------------------------------------------

InsertInIConfirmUserAction::InsertInIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source)
    : CSearchSourceConfirm(model, parent, source, false)
{
}

void InsertInIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int v = sourceValue();
    q.label = text(v, kTableChannelCaption, v);
    nameValues(q, v, kTableInputSources, c, n);
}

// Only a swap of one port for another counts; setting a first port or clearing one goes through
// without this question.
bool InsertInIConfirmUserAction::steals(int c, int n, const PatchQuestion&) { return c > 0 && n > 0; }

QString InsertInIConfirmUserAction::message(int, int, const PatchQuestion& q) const
{
    return texts(kQ7).arg(q.label, q.current, q.proposed);
}

// ---------------------------------------------------------------------------

InsertOutIConfirmUserAction::InsertOutIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source)
    : CSearchSourceConfirm(model, parent, source, false)
{
}

void InsertOutIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int v = sourceValue();
    q.label = text(v, kTableChannelCaption, v);
    nameValues(q, v, kTableInputSources, c, n);
    nameOccupant(q, v, OccupantMap::InsertOut, n, kTableOutputSources);
}

bool InsertOutIConfirmUserAction::steals(int c, int, const PatchQuestion& q) { return stealsPort(c, q); }

QString InsertOutIConfirmUserAction::message(int, int n, const PatchQuestion& q) const
{
    return portMessage(n, q, kQ8, kQ9);
}

// ---------------------------------------------------------------------------

GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source)
    : GEQPatchIConfirmUserAction(model, parent, source, OccupantMap::Input)
{
}

// The map decides which input element ports 1 to 56 are looked up in; the derived Strata class
// passes StrataInput and otherwise shares all the behaviour.
GEQPatchIConfirmUserAction::GEQPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source,
                                                       OccupantMap map)
    : CSearchSourceConfirm(model, parent, source), m_map(map)
{
}

void GEQPatchIConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int v = sourceValue();
    // Two source values belong to one GEQ: 4 and 5 both give "GEQ3".
    q.label = QString::asprintf("GEQ%d", v / 2 + 1);
    nameValues(q, v, kTableInputDestinations, c, n);
    // The model is used unchecked here, which holds as long as describe is reached through decide.
    q.occupant = occupantOf(*m_model, m_map, n);
    q.occupantText = text(v, kTableInputSources, q.occupant);
}

// Unlike stealsPort, clearing does not ask: c = 3 with n = 0 is no steal, c = 3 with n = 7 is one,
// and c = 0 with n = 7 is one only when port 7 has an occupant.
bool GEQPatchIConfirmUserAction::steals(int c, int n, const PatchQuestion& q) { return stealsGeq(c, n, q); }

QString GEQPatchIConfirmUserAction::message(int, int n, const PatchQuestion& q) const
{
    if (shortForm(n, q))
        return texts(kQ1).arg(q.label, q.current, q.proposed);
    return texts(kQ2).arg(q.label, q.current, q.proposed, q.occupantText, insertAt(q.proposed, "IN "));
}

StrataGEQPatchInsertOutConfirmUserAction::StrataGEQPatchInsertOutConfirmUserAction(IMemAPI* model, QObject* parent,
                                                                                   CSearchablePopup* source)
    : GEQPatchIConfirmUserAction(model, parent, source, OccupantMap::StrataInput)
{
}

// ---------------------------------------------------------------------------

GEQPatchInsInConfirmUserAction::GEQPatchInsInConfirmUserAction(IMemAPI* model, QObject* parent, CPopup_qarn3* popup)
    : CPopupConfirm(model, parent, popup)
{
}

void GEQPatchInsInConfirmUserAction::describe(int c, int n, PatchQuestion& q)
{
    const int ch = popupChannel();
    // The popup's channel counts whole GEQs, so it is not halved as in GEQPatchIConfirmUserAction.
    q.label = QString::asprintf("GEQ%d", ch + 1);
    nameValues(q, ch, kTableOutputSources, c, n);
    int rackInput = 0;
    q.occupant = rackInputOccupant(*m_model, n, &rackInput);
    // The name comes from the rack input found, not from q.occupant, which merely repeats n.
    if (q.occupant > 0)
        q.occupantText = text(ch, kTableInputSources, rackInput);
}

bool GEQPatchInsInConfirmUserAction::steals(int c, int n, const PatchQuestion& q) { return stealsGeq(c, n, q); }

QString GEQPatchInsInConfirmUserAction::message(int, int n, const PatchQuestion& q) const
{
    if (shortForm(n, q))
        return texts(kQ1).arg(q.label, q.current, q.proposed);
    return texts(kQ2).arg(q.label, q.current, q.proposed, q.occupantText, insertAt(q.proposed, "OUT "));
}

StrataGEQPatchInsertInputConfirmUserAction::StrataGEQPatchInsertInputConfirmUserAction(IMemAPI* model, QObject* parent,
                                                                                       CPopup_qarn3* popup)
    : GEQPatchInsInConfirmUserAction(model, parent, popup)
{
}

// ---------------------------------------------------------------------------

void EffectInPatchConfirm::describe(int c, int n, PatchQuestion& q)
{
    // The bound channel is the rack and the bound parameter the side: channel 2 with parameter 1
    // gives "RACKIN 3R".
    const int k = m_popup ? m_popup->boundChannel() : 0;
    if (k >= 0 && k <= 7) {
        const bool left = m_popup && m_popup->boundParameter() == 0;
        q.label =
            QStringLiteral("RACKIN %1%2").arg(QString::number(k + 1), left ? QStringLiteral("L") : QStringLiteral("R"));
    }
    nameValues(q, k, kTableOutputSources, c, n);
}

bool EffectInPatchConfirm::steals(int, int n, const PatchQuestion&)
{
    if (!m_popup || n == 0)
        return false;
    // Reads through the popup's own binding, so the left and right inputs of a rack are judged
    // separately.
    return channelValue(m_popup->boundElement(), m_popup->boundParameter(), m_popup->boundChannel()) != 0;
}

QString EffectInPatchConfirm::message(int, int, const PatchQuestion& q) const
{
    return texts(kQ1).arg(q.label, q.current, q.proposed);
}

// The box belongs to the popup itself rather than to the helper's parent.
QWidget* EffectInPatchConfirm::boxParent() const { return m_popup; }

void EffectOutPatchConfirm::describe(int c, int n, PatchQuestion& q)
{
    const int v = m_source ? m_source->searchValue() : 0;
    // Only values 8 to 15 get a label, with even ones on the left: 9 gives 9 / 2 + 1 = 5 and
    // "RACKOUT 5R".
    if (v >= 8 && v <= 15)
        q.label = QStringLiteral("RACKOUT %1%2")
                      .arg(QString::number(v / 2 + 1), v % 2 == 0 ? QStringLiteral("L") : QStringLiteral("R"));
    nameValues(q, v, kTableInputDestinations, c, n);
    nameOccupant(q, v, OccupantMap::Input, n, kTableInputSources);
}

// The added test on n keeps clearing a patch from asking, which stealsPort alone would do whenever
// c is above 0.
bool EffectOutPatchConfirm::steals(int c, int n, const PatchQuestion& q) { return n != 0 && stealsPort(c, q); }

QString EffectOutPatchConfirm::message(int, int n, const PatchQuestion& q) const
{
    return portMessage(n, q, kQ10, kQ11);
}

} // namespace NSPatchCommon
