/*
 * Builds the linking form and runs the command behind it for one equalizer unit. Execute() checks
 * the thread, the model and the unit, then run() takes the add-on's plan, makes one notifier for
 * each link channel and either asks to break the link or shows the form. A direction button stores
 * its mode and accepts the dialog, and run() turns that mode into writes. Attach() and the channel
 * have to be set before Execute(), which otherwise has no model and works on unit 0.
 */
#include "addons/shared/geq/sh_geq_linking.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>
#include <vector>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "utilities/utl_user_dialogs.h"

namespace {
// The GEQ element, resolved by name once per process.
TMemNameTableRec_qarn3 s_geqElement[] = {{"kGEQ/kGEQType", -1, -1}, {nullptr, -1, -1}};
} // namespace

Linking::Linking(QWidget* parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("Linking"));
    setModal(true);
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 3"));
    setFont(f);
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("LinkingLayout"));
    outer->setContentsMargins(11, 11, 11, 11);
    outer->setSpacing(6);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("groupBox1"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(11, 11, 11, 11);
    column->setSpacing(6);
    auto* grid = new QGridLayout;
    grid->setAlignment(Qt::AlignTop);
    column->addLayout(grid);
    auto make = [&](const char* name) {
        auto* b = new QPushButton(group);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    left2right_button = make("left2right_button");
    right2left_button = make("right2left_button");
    resetBoth_button = make("resetBoth_button");
    cancel_button = make("cancel_button");
    grid->addWidget(left2right_button, 0, 0);
    grid->addWidget(right2left_button, 1, 0);
    grid->addWidget(resetBoth_button, 2, 0);
    grid->addWidget(cancel_button, 2, 2);
    // The spacer fills the middle column beside rows 1 and 2 and pushes Cancel to the right edge.
    grid->addItem(new QSpacerItem(71, 19, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1, 2, 1);
    outer->addWidget(group, 0, 0);
    // The layout keeps the dialog at its size hint, so longer button texts set later by run()
    // still fit.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    connect(left2right_button, &QPushButton::clicked, this, &Linking::setLeft2Right);
    connect(right2left_button, &QPushButton::clicked, this, &Linking::setRight2Left);
    connect(resetBoth_button, &QPushButton::clicked, this, &Linking::setResetBoth);
    connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
    languageChange();
    resize(kMinimumSize.expandedTo(minimumSizeHint()));
}

void Linking::languageChange()
{
    setWindowTitle(tr("GEQ LINKING"));
    if (auto* group = findChild<QGroupBox*>(QStringLiteral("groupBox1")))
        group->setTitle(tr("Make Link?"));
    // These are placeholders; run() replaces them where the plan gives a text.
    left2right_button->setText(QStringLiteral("%1 -> %2"));
    right2left_button->setText(QStringLiteral("%2 -> %1"));
    resetBoth_button->setText(tr("Reset Both"));
    cancel_button->setText(tr("Cancel"));
}

// The mode is stored before accept() ends the dialog's loop, because run() reads it right after
// exec(). A rejected dialog leaves it at kNone.
void Linking::choose(int mode)
{
    m_linkMode = mode;
    accept();
}

// ---- CGEQLinkingBase ----

CGEQLinkingBase::CGEQLinkingBase(const QString& address, QWidget* parent) : Linking(parent), m_address(address) { }

HRESULT CGEQLinkingBase::Attach(IMemAPI* model)
{
    m_model = model;
    return S_OK;
}

HRESULT CGEQLinkingBase::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (out)
        *out = nullptr;
    return E_FAIL;
}

HRESULT CGEQLinkingBase::Execute()
{
    // Execute() runs a nested event loop in which the dialog may be destroyed; the guard then
    // reads null and no member may be touched.
    QPointer<QDialog> guard(this);
    // The dialog goes once Execute is done, not when its loop ends.
    setAttribute(Qt::WA_DeleteOnClose, false);
    IMemAPI* model = m_model;
    if (NS_Utilities::mainThreadRunning() && model) {
        // An element of -1 means not resolved yet. The table is static, so later dialogs skip the
        // lookup.
        if (s_geqElement[0].element == -1)
            model->MAPI_resolveNameTable(s_geqElement);
        const int c = m_channel;
        if (c >= 0 && c < model->MAPI_channelCount(s_geqElement[0].element, nullptr))
            run(*model, c, guard);
    }
    if (guard)
        deleteLater();
    // The result is S_OK even when the unit was out of range, there was no model or the user
    // cancelled.
    return S_OK;
}

void CGEQLinkingBase::run(IMemAPI& model, int c, const QPointer<QDialog>& guard)
{
    const TGEQLinkPlan how = plan(c);
    if (!how.leftToRightText.isEmpty())
        left2right_button->setText(how.leftToRightText);
    if (!how.rightToLeftText.isEmpty())
        right2left_button->setText(how.rightToLeftText);
    std::vector<std::unique_ptr<CSimpleNotifier_qarn3>> links;
    for (int channel : how.linkChannels)
        links.emplace_back(linkNotifier(model, channel));
    // The first link channel alone decides whether the unit counts as linked, so a plan must name
    // at least one channel.
    const bool linked = links.front()->value() != 0;
    bool yes = false, accepted = false;
    if (linked)
        yes = askBreak(how.breakQuestion);
    else
        accepted = exec() == QDialog::Accepted;
    // This check comes before linkMode(), which would read a destroyed object. The notifiers are
    // local and are freed on this path too.
    if (!guard)
        return;
    if (linked) {
        if (yes)
            for (const auto& link : links)
                link->setValue(0);
        return;
    }
    if (!accepted)
        return;
    // Reached just for an accepted new link: cancelling or breaking a link returns earlier and
    // leaves the undo buffers as they are.
    model.MAPI_flushUndoBuffers();
    switch (linkMode()) {
    case kResetBoth:
        for (const TGEQLinkPlan::TWrite& w : how.reset)
            write(model, w.element, w.parameter, w.channel, w.value);
        // The resets are written first, then the link is set as for left to right.
        [[fallthrough]];
    case kLeftToRight:
        for (const auto& link : links)
            link->setValue(how.leftToRight);
        break;
    case kRightToLeft:
        // The order is reversed: with link channels 0 and 1, channel 1 is written before channel
        // 0.
        for (auto link = links.rbegin(); link != links.rend(); ++link)
            (*link)->setValue(how.rightToLeft);
        break;
    default:
        break;
    }
}

CSimpleNotifier_qarn3* CGEQLinkingBase::linkNotifier(IMemAPI& model, int c)
{
    auto* n = new CSimpleNotifier_qarn3(nullptr);
    n->setNamedAddress(m_address);
    model.MAPI_connectProxy(n, c);
    return n;
}

bool CGEQLinkingBase::askBreak(const QString& text)
{
    return NS_Utilities::userDialogs()->askStandard(
               parentWidget(), NS_Utilities::IUserDialogs_qarn3::Question, QStringLiteral("CONFIRMATION"), text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

void CGEQLinkingBase::write(IMemAPI& model, short element, short parameter, int c, int value)
{
    model.MAPI_setValue(element, parameter, short(c), value, model.MAPI_allClientsMask(nullptr), 1);
}
