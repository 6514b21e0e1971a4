// The binding rows of the forms: notifiers on console parameters reported to
// the window, and what the patch popups need of the model (their
// confirmations, the entries of each console model, the port tables their
// searchable popups search).

#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/form/sh_form_rows.h"

#include <QRegularExpression>
#include <QSet>

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

namespace NS_Form {

namespace {
// The console models by number (the console's "-32 ", "-48 " and "-ES ").
const char* const kModelNames[] = {"32", "48", "ES"};
// One bit for each entry of kModelNames, so three names give binary 111. A further name needs a
// further bit here, or "all" would leave that model out.
constexpr unsigned kAllModels = 0x7;

// The names a @confirm row may use. The table is built on the first call and shared by every later
// lookup.
const QHash<QString, ConfirmKind>& confirmKinds()
{
    static const QHash<QString, ConfirmKind> kinds = {
        {QStringLiteral("inPatch"), ConfirmKind::InPatch},     {QStringLiteral("outPatch"), ConfirmKind::OutPatch},
        {QStringLiteral("directOut"), ConfirmKind::DirectOut}, {QStringLiteral("insertIn"), ConfirmKind::InsertIn},
        {QStringLiteral("insertOut"), ConfirmKind::InsertOut},
    };
    return kinds;
}

// The console's model number, which is also an index into kModelNames. Where the model offers no
// extended interface the answer is 0, the entry "32".
int consoleModel(IMemAPI& model)
{
    IMemAPIxtnd* xtnd = model.MAPI_xtnd(nullptr);
    return xtnd ? xtnd->MAPI_consoleModel(nullptr) : 0;
}

// Makes the confirmation of one popup. InPatch works on the popup itself, the other kinds on its
// searchable popup, so for them preparePopup must have created the search before this runs.
NS_Utilities::IConfirmUserAction* makeConfirm(ConfirmKind kind, IMemAPI& model, QObject* owner, CPopup_qarn3* popup,
                                              CSearchablePopup* search)
{
    using namespace NSPatchCommon;
    // There is no default label, so a compiler that warns about enum switches can point at a kind
    // added without a case.
    switch (kind) {
    case ConfirmKind::InPatch:
        return new InPatchIConfirmUserAction(&model, owner, popup);
    case ConfirmKind::OutPatch:
        return new OutPatchIConfirmUserAction(&model, owner, search);
    case ConfirmKind::DirectOut:
        return new DirectOutIConfirmUserAction(&model, owner, search);
    case ConfirmKind::InsertIn:
        return new InsertInIConfirmUserAction(&model, owner, search);
    case ConfirmKind::InsertOut:
        return new InsertOutIConfirmUserAction(&model, owner, search);
    }
    return nullptr;
}
} // namespace

// Reads an instances column: "-" gives the default TInstances, "0-15" gives 0 to 15 with the
// per-instance mark set. A range that runs backwards, such as "5-3", and any other text give
// nullopt.
std::optional<TInstances> instancesOf(const QString& column)
{
    if (column == QLatin1String("-"))
        return TInstances {};
    static const QRegularExpression range(QStringLiteral("^(\\d+)-(\\d+)$"));
    const QRegularExpressionMatch m = range.match(column);
    if (!m.hasMatch() || m.captured(1).toInt() > m.captured(2).toInt())
        return std::nullopt;
    return TInstances {m.captured(1).toInt(), m.captured(2).toInt(), true};
}

// Reads an at column: "#" becomes kAtInstance, which bindNotifiers replaces by the running
// instance number. Otherwise a whole number from -1 upwards is accepted; "-2" or plain text gives
// nullopt.
std::optional<int> atOf(const QString& column)
{
    if (column == QLatin1String("#"))
        return kAtInstance;
    bool ok = false;
    const int at = column.toInt(&ok);
    return ok && at >= -1 ? std::optional<int>(at) : std::nullopt;
}

// Puts the instance into the address as two hex digits, in the case the placeholder asks for:
// instance 10 turns %02X into 0A and %02x into 0a. An address without a placeholder comes back
// unchanged.
QString instanceAddress(const QString& pattern, int instance)
{
    QString address = pattern;
    address.replace(QLatin1String("%02X"), QString::asprintf("%02X", instance));
    address.replace(QLatin1String("%02x"), QString::asprintf("%02x", instance));
    return address;
}

// Tests only the form of the text, not whether a slot exists. "onMove(int, bool)" passes, while
// "onName(const QString&)" does not, because the argument list may hold only word characters,
// commas and spaces.
bool isSlot(const QString& column)
{
    static const QRegularExpression slot(QStringLiteral("^[A-Za-z_]\\w*\\([\\w, ]*\\)$"));
    return slot.match(column).hasMatch();
}

// Turns model names joined by "+" into a bit mask: "32+ES" sets bits 0 and 2, which is 5. One
// unknown name makes the whole result 0, and bindingRowFault takes 0 as an error.
unsigned modelsOf(const QString& column)
{
    if (column == QLatin1String("all"))
        return kAllModels;
    unsigned bits = 0;
    for (const QString& name : column.split(QLatin1Char('+'))) {
        const auto* m = std::find_if(std::begin(kModelNames), std::end(kModelNames),
                                     [&](const char* n) { return name == QLatin1String(n); });
        if (m == std::end(kModelNames))
            return 0;
        bits |= 1u << (m - std::begin(kModelNames));
    }
    return bits;
}

// An unknown name gives nullopt. bindingRowFault drops such rows while reading, which is why
// attachPopups may dereference the result untested.
std::optional<ConfirmKind> confirmKindOf(const QString& column)
{
    const auto k = confirmKinds().constFind(column);
    return k == confirmKinds().cend() ? std::nullopt : std::optional<ConfirmKind>(*k);
}

// Whether a confirmation of this kind needs a searchable popup. It has to agree with the cases in
// makeConfirm that are handed the search.
bool searches(ConfirmKind kind) { return kind != ConfirmKind::InPatch; }

// Maps the element names allowed in a @search row to their constants; a new element must be
// entered here before a form can name it.
std::optional<short> patchElementOf(const QString& column)
{
    using namespace NSPatchCommon;
    static const QHash<QString, short> elements = {
        {QStringLiteral("kRackMount"), kRackMount},
        {QStringLiteral("kPatchInInput"), kPatchInInput},
        {QStringLiteral("kPatchInInsertInput"), kPatchInInsertInput},
        {QStringLiteral("kPatchInInsertMix"), kPatchInInsertMix},
        {QStringLiteral("kPatchInInsertMatrix"), kPatchInInsertMatrix},
        {QStringLiteral("kPatchInInsertStereo"), kPatchInInsertStereo},
        {QStringLiteral("kPatchOutOmniOutSrc"), kPatchOutOmniOutSrc},
        {QStringLiteral("kPatchOutSlotOutSrc"), kPatchOutSlotOutSrc},
        {QStringLiteral("kPatchOutRackSrc"), kPatchOutRackSrc},
        {QStringLiteral("kPatchOutD2trSrc"), kPatchOutD2trSrc},
    };
    const auto e = elements.constFind(column);
    return e == elements.cend() ? std::nullopt : std::optional<short>(*e);
}

// Creates the notifiers of one group on the receiver and returns the slots it could not find. Rows
// of other groups are passed over silently, so a window can bind its groups at different times.
QStringList bindNotifiers(const TForm& form, IMemAPI& model, QObject* receiver, const QString& group)
{
    QStringList errors;
    for (const TFormRow& row : form.notifiers) {
        const QStringList& c = row.columns;
        if (c[kNotifyGroup] != group)
            continue;
        const QByteArray slot = QMetaObject::normalizedSignature(c[kNotifySlot].toLatin1().constData());
        // The slot is looked up before connecting, so a misspelt name or a null receiver becomes a
        // reported error and the remaining rows are still bound.
        if (!receiver || receiver->metaObject()->indexOfSlot(slot.constData()) < 0) {
            errors << QStringLiteral("line %1: no slot %2").arg(row.line).arg(c[kNotifySlot]);
            qWarning("%s: %s", qPrintable(form.resource), qPrintable(errors.last()));
            continue;
        }
        // What SLOT() makes of the slot's signature.
        const QByteArray member = QByteArray::number(QSLOT_CODE) + slot;
        // Both values were checked when the form was read, so the optionals are known to be
        // filled.
        const TInstances instances = *instancesOf(c[kNotifyInstances]);
        const int at = *atOf(c[kNotifyAt]);
        // Both ends are included: instances "0-2" with at "#" create three notifiers, whose at
        // values are 0, 1 and 2.
        for (int i = instances.first; i <= instances.last; ++i)
            CSimpleNotifier_qarn3::Create(model, receiver, instanceAddress(c[kNotifyAddress], i),
                                          at == kAtInstance ? i : at, member.constData(), nullptr, nullptr);
    }
    return errors;
}

// Applies the popup rows to controls that buildForm has already made, so it must run after it and
// while those controls still exist.
void attachPopups(const TFormResult& built, IMemAPI& model, QObject* owner)
{
    // The running console as a single bit, to be tested against a row's mask: model 2 gives 4,
    // which matches "48+ES" (6) but not "32" (1).
    const unsigned ours = 1u << consoleModel(model);
    QStringList searched; // in the order the rows first name them
    for (const TFormRow& row : built.form.popups) {
        const QStringList& c = row.columns;
        auto* popup = qobject_cast<CPopup_qarn3*>(built.controls.value(c[kPopup]));
        CSearchablePopup* search = built.searches.value(c[kPopup]);
        if (!popup)
            continue; // reported when the form was built
        // Noted before the model test below, so a searchable popup gets its model even when none
        // of its rows apply to this console.
        if (search && !searched.contains(c[kPopup]))
            searched << c[kPopup];
        // Confirmations apply to every console model. They are handled ahead of the model test
        // because their columns are never checked as model names.
        if (c[0] == QLatin1String("@confirm")) {
            popup->setUserConfirmAction(makeConfirm(*confirmKindOf(c[kConfirmKind]), model, owner, popup, search));
            continue;
        }
        if (!(modelsOf(c[kPopupModels]) & ours))
            continue;
        if (c[0] == QLatin1String("@range"))
            popup->removeMenuRange(c[kRangeFirst].toInt(), c[kRangeLast].toInt());
        else if (c[0] == QLatin1String("@groups"))
            popup->setGroupOverride(c[kGroupsOverride]);
        else if (c[0] == QLatin1String("@search") && search)
            search->addSectionFromRow(*patchElementOf(c[kSearchElement]), 0, c[kSearchColumnCount].toInt(),
                                      c[kSearchRows].toInt(), c[kSearchStartRow].toInt(), c[kSearchPattern],
                                      c[kSearchOffset].toInt());
    }
    // The model is handed over last, once each searchable popup has all its sections.
    for (const QString& name : std::as_const(searched))
        built.searches.value(name)->setMemAPI(&model);
}

} // namespace NS_Form
