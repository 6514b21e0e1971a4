#include "addons/masterDCA/dca_strip.h"

#include <QGridLayout>

#include "addons/shared/sh_form_builder.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"
#include "widgets/controls/wdg_state_display.h"

namespace {
constexpr QSize kMinimumSize {120, 205};
constexpr int kNameParameters = 2;
} // namespace

CMasterDCA::CMasterDCA(QWidget* parent) : CStripBase_qarn3(parent)
{
    setObjectName(QStringLiteral("CMasterDCA"));
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    f.setPointSize(8);
    setFont(f);
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("CMasterDCALayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/dca_strip.tsv"));
    for (const QString& e : form.errors)
        qWarning("CMasterDCA: %s", qPrintable(e));
    m_controls = form.controls;
    if (QWidget* frame = control(QStringLiteral("frame190"))) {
        frame->setFixedSize(frame->size());
        grid->addWidget(frame, 0, 0);
    }
    resize(minimumSizeHint().expandedTo(kMinimumSize));

    auto* label = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("lblFader")));
    if (CFader_qarn3* fad = fader(); fad && label) {
        connect(fad, &CFader_qarn3::textualValueChange, label, &CLabelDisplay_qarn3::setText);
        connect(label, &CLabelDisplay_qarn3::valueChanged, fad, &CFader_qarn3::acceptNum);
    }
    if (auto* name = qobject_cast<CNameEditor_qarn3*>(control(QStringLiteral("edName")))) {
        name->setTrancateMode(CNameEditor_qarn3::TrancateBoth);
        TNameObserver_qarn3::CreateAndConnect(name, QStringLiteral("FEkDCAName/kNameShort1"), true, kNameParameters,
                                              false);
    }
    // Bound with the strip, so that FE is the strip's own DCA.
    auto notifier = [this](const char* address, void (CMasterDCA::*slot)(int)) {
        auto* n = new CSimpleNotifier_qarn3(this);
        n->setNamedAddress(QLatin1String(address));
        connect(n, &CSimpleNotifier_qarn3::valueChanged, this, slot);
        return n;
    };
    m_safe = notifier("FEkSetupRecallSafeDCA/kRecallSafeOn", &CMasterDCA::handle_safeRecallLogic);
    m_safeAll = notifier("FEkSetupRecallSafeDCAAll/kRecallSafeOn", &CMasterDCA::handle_safeRecallLogic);
    notifier("FEkDCAMute/kDCAMuteOn", &CMasterDCA::updateFaderThumb);
}

CFader_qarn3* CMasterDCA::fader() const { return qobject_cast<CFader_qarn3*>(control(QStringLiteral("fadFader"))); }

void CMasterDCA::setLayerNumber(int number)
{
    m_dca = number - 1;
    if (auto* title = qobject_cast<CLabelDisplay_qarn3*>(control(QStringLiteral("hotTitle"))))
        title->setText(QString::number(number));
}

void CMasterDCA::postInitialize()
{
    if (IMemAPI* model = fader() ? fader()->memAPI() : nullptr)
        model->MAPI_signalSlot(SIGNAL(selChLinkChanged()), this, SLOT(handle_selChLinkChanged()), true);
    handle_selChLinkChanged();
}

void CMasterDCA::handle_selChLinkChanged()
{
    IMemAPI* model = fader() ? fader()->memAPI() : nullptr;
    IMemAPIxtnd* xtnd = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (QWidget* cue = control(QStringLiteral("onofCue")))
        cue->setVisible(xtnd && xtnd->MAPI_selChLink(nullptr));
}

void CMasterDCA::handle_safeRecallLogic(int)
{
    auto* lamp = qobject_cast<StateDisplayWidget_qarn3*>(control(QStringLiteral("RecallSafePixmap")));
    if (unsigned(m_dca) >= unsigned(kDCAs) || !lamp || !m_safe->memAPIReady() || !m_safeAll->memAPIReady())
        return;
    // The DCA's own recall safe or that of all DCAs.
    lamp->setValue(m_safe->getValue() != 0 || m_safeAll->getValue() != 0 ? 1 : 0);
}

void CMasterDCA::updateFaderThumb(int muted)
{
    if (CFader_qarn3* f = fader()) {
        f->setThumbImage(NS_Utilities::loadPixmap(muted ? QStringLiteral("qarn_sends_fdr_knob_gray.png")
                                                        : QStringLiteral("qarn_dca_fdr_knob.png")));
        f->updateErasePixmap(nullptr);
        f->update();
    }
}
