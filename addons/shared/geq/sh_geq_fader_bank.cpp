/*
 * Creates the faders and value labels of one equalizer side, joins each pair in both directions,
 * repaints the faders on demand and saves their gains for undo. build() fills the two lists that
 * redraw() and recordUndo() walk in band order, so it has to run first, and once: a second call
 * would append another 31 pairs. issueFlat() stands apart and works on a flat notifier and the
 * model alone.
 */
#include "addons/shared/geq/sh_geq_fader_bank.h"

#include <QBuffer>
#include <QDataStream>

#include "platform/memapi/imemapi.h"
#include "platform/memapi/mem_notifier.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_fader.h"
#include "widgets/controls/wdg_label_display.h"

namespace {
constexpr int kFaderFrames = 3;
} // namespace

void CGEQFaderBank::build(QWidget* scale, QWidget* labelParent, QPoint labelOrigin, const QString& addressPattern,
                          const QString& thumb)
{
    if (!scale || !labelParent)
        return;
    const QPixmap thumbImage = NS_Utilities::loadPixmap(thumb);
    for (int n = 1; n <= kBands; ++n) {
        auto* fader = new CFader_qarn3(scale);
        fader->setnSubImages(kFaderFrames);
        fader->setThumbImage(thumbImage);
        fader->setFlipValues(true);
        fader->setTableId(kGainTable);
        fader->setFocusPolicy(Qt::ClickFocus);
        fader->setNamedAddress(addressPattern.arg(n));
        fader->setGeometry(kFaderX + kPitch * (n - 1), kFaderY, kFaderWidth, kFaderHeight);
        fader->setFixedSize(kFaderWidth, kFaderHeight);

        auto* label = new CLabelDisplay_qarn3(labelParent);
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Window, Qt::black);
        label->setPalette(p);
        label->setAutoFillBackground(true);
        label->setLineWidth(0);
        label->setAlignment(Qt::AlignCenter);
        label->setEditable(true);
        // Labels are 33 wide at a pitch of 19, so neighbours in one row would overlap by 14. With
        // two rows, labels of the same row lie 38 apart. Band 2, for example, sits at origin x +
        // 19, y + 16.
        label->setGeometry(labelOrigin.x() + kPitch * (n - 1), labelOrigin.y() + (n % 2 ? 0 : kLabelRowStep),
                           kLabelWidth, kLabelHeight);
        label->setFixedSize(kLabelWidth, kLabelHeight);
        QObject::connect(fader, &CFader_qarn3::textualValueChange, label, &CLabelDisplay_qarn3::setText);
        QObject::connect(label, &CLabelDisplay_qarn3::valueChanged, fader, &CFader_qarn3::acceptNum);
        m_faders.append(fader);
        m_labels.append(label);
    }
}

void CGEQFaderBank::redraw(IMemAPI* model, const std::function<bool(int gain)>& disabled)
{
    for (CFader_qarn3* fader : m_faders) {
        // Without a model the gain counts as 0, and the rule is still asked with that value.
        const int gain = model ? model->MAPI_getValue(fader->boundElement(), fader->boundParameter(),
                                                      fader->boundChannel(), 0, nullptr)
                               : 0;
        fader->useDisabledImage(disabled(gain));
        fader->process(nullptr, kProcessValueChanged, 0);
        fader->updateErasePixmap();
        fader->repaint();
    }
}

void CGEQFaderBank::recordUndo(IMemAPI* model) const
{
    QBuffer* buffer = model ? model->MAPI_createUndoObject() : nullptr;
    if (!buffer)
        return;
    // The buffer has not been handed to the model yet, so it is deleted here.
    if (!buffer->open(QIODevice::WriteOnly)) {
        delete buffer;
        return;
    }
    {
        // The block ends the stream before its buffer is closed and pushed.
        QDataStream stream(buffer);
        for (CFader_qarn3* fader : m_faders)
            fader->copyParameters(stream, 0);
    }
    buffer->close();
    model->MAPI_pushUndoObject(buffer);
}

namespace NSGEQ {

void issueFlat(IMemAPI* model, CSimpleNotifier_qarn3* flatNotifier)
{
    if (!model || !flatNotifier || !flatNotifier->memAPIReady())
        return;
    // A parameter that already reads 0 skips the clearing and gets just the 1.
    if (flatNotifier->value() != 0)
        model->MAPI_setValue(flatNotifier->boundElement(), flatNotifier->boundParameter(), flatNotifier->boundChannel(),
                             0, model->MAPI_allClientsMask(nullptr), 0);
    flatNotifier->setValue(1);
}

} // namespace NSGEQ
