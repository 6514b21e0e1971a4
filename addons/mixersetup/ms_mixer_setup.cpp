/*
 * Shows the console's bus configuration in combo boxes and check boxes and writes it back on OK.
 * The constructor fills m_controls, the ordered list that doRecalc_ui walks in both directions,
 * and m_rows, which groups the same widgets by pair for the pan link. attachModel has to come
 * before execute, which without a model only disposes of the dialog. Console changes pass through
 * handle_consoleChanges and a timer to recalc_ui, which leaves widgets in m_edited alone.
 */
#include "addons/mixersetup/ms_mixer_setup.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

// The parameters of the dialog, resolved once per library.
enum NameRow { kMixBusType, kMatrixBusType, kMixPair, kMatrixPair, kMixPanLink, kMatrixPanLink, kNameRows };
// The rows follow the order of NameRow, whose values index them. -1 marks a row not yet resolved,
// and the null name ends the table.
TMemNameTableRec_qarn3 mixerSetupNameTable[kNameRows + 1] = {
    {"kMixBusType/kBusType", -1, -1},
    {"kMatrixBusType/kBusType", -1, -1},
    {"kMixPair/kPair", -1, -1},
    {"kMatrixPair/kPair", -1, -1},
    {"kMixFromInPanLink/kVariPanLink", -1, -1},
    {"kMatrixFromInPanLink/kVariPanLink", -1, -1},
    {nullptr, -1, -1},
};

// These are positions in the item lists and also console values, since doRecalc_ui exchanges a
// combo box's index directly. Reordering a list would change what is written.
constexpr int kMonoItem = 0; // "MONOx2"
constexpr int kFixedItem = 2; // "FIXED" (mix bus types only)

// Pairs count from 0 and names from 1: pair 2 of "mix" is "mix_5_6".
QString pairName(const char* kind, int pair)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(kind)).arg(2 * pair + 1).arg(2 * pair + 2);
}

} // namespace

MixerSetup::MixerSetup(QWidget* parent)
    : CCommandDialog_qarn3(parent, QStringLiteral(":/qarn/forms/ms_mixer_setup.tsv"))
{
    setObjectName(QStringLiteral("MixerSetup"));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setMinimumSize(405, 410);
    setMaximumSize(32767, 630);
    resize(QSize(405, 410).expandedTo(minimumSizeHint()));
    languageChange();
    setFixedSize(size());
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);

    const QStringList signalTypes = {tr("MONOx2"), tr("STEREO")};
    const QStringList mixBusTypes = {tr("VARI(PRE EQ)"), tr("VARI(PRE FADER)"), tr("FIXED")};
    // With two entries, a matrix combo box has no index equal to kFixedItem, so its send point
    // does not disable the pan link.
    const QStringList matrixSendPoints = {tr("PRE EQ"), tr("PRE FADER")};
    struct TGroup {
        const char* kind;
        int pairs;
        int busRow, pairRow, panRow;
        QStringList busItems;
    } groups[] = {{"mix", kMixPairs, kMixBusType, kMixPair, kMixPanLink, mixBusTypes},
                  {"matrix", kMatrixPairs, kMatrixBusType, kMatrixPair, kMatrixPanLink, matrixSendPoints}};
    QStringList order = {QStringLiteral("buttonOk"), QStringLiteral("buttonCancel")};
    for (const TGroup& g : groups) {
        for (const char* prefix : {"cb_signal_", "cb_bus_", "pan_link_"})
            for (int p = 0; p < g.pairs; ++p)
                order << QLatin1String(prefix) + pairName(g.kind, p);
        for (int p = 0; p < g.pairs; ++p)
            m_rows.append({control<QComboBox>(QStringLiteral("cb_signal_") + pairName(g.kind, p)),
                           control<QComboBox>(QStringLiteral("cb_bus_") + pairName(g.kind, p)),
                           control<QCheckBox>(QStringLiteral("pan_link_") + pairName(g.kind, p))});
    }
    setTabOrder(order);
    // The order of reading and writing: the mix bus types, mix signal types,
    // matrix send points and matrix signal types, then the pan links.
    for (const TGroup& g : groups) {
        // A pair is read and written through its first bus only: mix_5_6 is pair 2 and uses
        // channel 4.
        for (int p = 0; p < g.pairs; ++p)
            m_controls.append(
                {control(QStringLiteral("cb_bus_") + pairName(g.kind, p)), g.busRow, short(2 * p), g.busItems});
        for (int p = 0; p < g.pairs; ++p)
            m_controls.append(
                {control(QStringLiteral("cb_signal_") + pairName(g.kind, p)), g.pairRow, short(2 * p), signalTypes});
    }
    for (const TGroup& g : groups)
        for (int p = 0; p < g.pairs; ++p)
            m_controls.append({control(QStringLiteral("pan_link_") + pairName(g.kind, p)), g.panRow, short(2 * p), {}});

    for (const TControl& c : m_controls) {
        QWidget* w = c.widget;
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            // activated and clicked come from the user's actions, not from setCurrentIndex or
            // setChecked. Signals that also report changes made by code would mark every control
            // as edited when the console is read.
            connect(combo, &QComboBox::activated, this, &MixerSetup::updateCheckBox);
            connect(combo, &QComboBox::activated, this, [this, w] { m_edited.insert(w); });
        } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
            connect(box, &QCheckBox::clicked, this, [this, w] { m_edited.insert(w); });
        }
    }
    connect(control<QPushButton>(QStringLiteral("buttonOk")), &QPushButton::clicked, this, &QDialog::accept);
    connect(control<QPushButton>(QStringLiteral("buttonCancel")), &QPushButton::clicked, this, &QDialog::reject);
}

void MixerSetup::languageChange() { setWindowTitle(tr("Mixer Setup")); }

void MixerSetup::attachModel(IMemAPI* model)
{
    // A second call does nothing, so the notifiers are created only once.
    if (m_model || !model)
        return;
    m_model = model;
    if (mixerSetupNameTable[0].element == -1)
        model->MAPI_resolveNameTable(mixerSetupNameTable);
    const char* slot = SLOT(handle_consoleChanges(int));
    // All notifiers share one slot, because a refresh reads every control again whichever value
    // changed.
    CSimpleNotifier_qarn3::Create(*model, this, QStringLiteral("00kSetupPanNominal/kPanNominal"), 0, slot, nullptr,
                                  nullptr);
    for (int mix = 0; mix < 16; ++mix)
        for (const char* a : {"FEkMixBusType/kBusType", "FEkMixPair/kPair", "FEkMixFromInPanLink/kVariPanLink"})
            CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(a), mix, slot, nullptr, nullptr);
    for (int matrix = 0; matrix < 8; ++matrix)
        for (const char* a :
             {"FEkMatrixBusType/kBusType", "FEkMatrixPair/kPair", "FEkMatrixFromInPanLink/kVariPanLink"})
            CSimpleNotifier_qarn3::Create(*model, this, QLatin1String(a), matrix, slot, nullptr, nullptr);
}

void MixerSetup::handle_consoleChanges(int)
{
    if (!m_refreshTimer) {
        m_refreshTimer = new QTimer(this);
        m_refreshTimer->setSingleShot(true);
        m_refreshTimer->setInterval(kRefreshDelayMs);
        connect(m_refreshTimer, &QTimer::timeout, this, &MixerSetup::recalc_ui);
    }
    // The first change starts the timer and later ones do not restart it: changes at 0 and 50 ms
    // are both shown at 100 ms.
    if (++pendingRefreshes == 1)
        m_refreshTimer->start();
}

void MixerSetup::recalc_ui()
{
    if (pendingRefreshes < 1)
        return;
    pendingRefreshes = 0;
    // The flag makes doRecalc_ui keep the user's edits; without it the call would count as a fresh
    // read and forget them.
    m_refreshing = true;
    doRecalc_ui(false);
    m_refreshing = false;
}

void MixerSetup::doRecalc_ui(bool toConsole)
{
    if (!m_model)
        return;
    const unsigned all = unsigned(m_model->MAPI_allClientsMask());
    for (const TControl& c : m_controls) {
        const TMemNameTableRec_qarn3& name = mixerSetupNameTable[c.table];
        // A row without a positive element number is skipped in both directions.
        if (name.element <= 0)
            continue;
        auto* combo = qobject_cast<QComboBox*>(c.widget);
        auto* box = qobject_cast<QCheckBox*>(c.widget);
        if (toConsole) {
            const int value = combo ? combo->currentIndex() : (box && box->isChecked() ? 1 : 0);
            // A disabled pan link is written too, with its check mark as it stands.
            m_model->MAPI_setValue(name.element, name.parameter, c.channel, value, all, 1);
            continue;
        }
        // A refresh while the dialog is open leaves the user's own changes.
        if (m_refreshing && m_edited.contains(c.widget))
            continue;
        const int value = m_model->MAPI_getValue(name.element, name.parameter, c.channel, 0, nullptr);
        if (combo) {
            // Removing from the end keeps the remaining indexes valid.
            for (int i = combo->count() - 1; i >= 0; --i)
                combo->removeItem(i);
            combo->insertItems(0, c.items);
            combo->setCurrentIndex(value);
        } else if (box) {
            box->setChecked(value != 0);
        }
    }
    // A full read replaces every choice with the console's values, so no edits are left to
    // protect.
    if (!toConsole && !m_refreshing)
        m_edited.clear();
    // Setting a combo box from code does not emit activated, so the pan links are updated by hand
    // here.
    updateCheckBox(0);
}

void MixerSetup::updateCheckBox(int)
{
    for (const TRow& row : m_rows)
        if (row.panLink && row.signal && row.bus)
            row.panLink->setEnabled(row.signal->currentIndex() != kMonoItem && row.bus->currentIndex() != kFixedItem);
}

void MixerSetup::execute()
{
    // exec runs its own event loop, in which the dialog can be destroyed, for example with its
    // parent. The guarded pointer is therefore tested before any member is used again.
    QPointer<MixerSetup> self(this);
    if (m_model) {
        doRecalc_ui(false);
        if (exec() == QDialog::Accepted && self)
            doRecalc_ui(true);
    }
    if (self)
        deleteLater();
}
