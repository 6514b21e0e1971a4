/*
 * Builds an editor's form from its form file, resolves the address table the editors share, moves
 * a meter to another address and formats a locked title. A derived form calls the build step
 * itself, while the wrapper template resolves the table when a model is attached.
 */
#include "addons/shared/effect/sh_effect_editor.h"

#include <QtDebug>

#include "addons/shared/form/sh_form_builder.h"
#include "widgets/displays/meters/wdg_pixmap_meter.h"

CEffectModelForm_qarn3::CEffectModelForm_qarn3(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void CEffectModelForm_qarn3::buildFormFile(const QString& resource)
{
    const NS_Form::TFormResult built = NS_Form::buildForm(this, resource);
    for (const QString& e : built.errors)
        qWarning("%s: %s", qPrintable(resource), qPrintable(e));
    m_controls = built.controls;
}

void CEffectModelForm_qarn3::buildEditorForm(const QString& resource, const QString& caption, const QSize& size)
{
    QFont f = font();
    f.setFamily(QStringLiteral("Vandral Dot Font 1"));
    setFont(f);
    buildFormFile(resource);
    setWindowTitle(caption);
    resize(size.expandedTo(minimumSizeHint()));
}

TMemNameTableRec_qarn3* effectEditorAddresses()
{
    static TMemNameTableRec_qarn3 table[] = {
        {"kEffect/kEffectType", -1, -1},
        {"kEffect/kEffectUtility", -1, -1},
        {"kBackupEffect/kEffectVUType", -1, -1},
        {nullptr, -1, -1},
    };
    return table;
}

void resolveEffectEditorAddresses(IMemAPI* model)
{
    TMemNameTableRec_qarn3* table = effectEditorAddresses();
    // The first entry stands for the whole table: once its element is no longer -1, later calls
    // skip the lookup.
    if (model && table[0].element == -1)
        model->MAPI_resolveNameTable(table);
}

void rebindEffectMeter(CPixmapMeter_qarn3* meter, const QString& address, IMemAPI* model)
{
    if (!meter)
        return;
    // Read before the disconnect, while the meter is still bound; -1 leaves an unbound meter
    // unconnected with just its new address.
    const int index = meter->memAPIReady() ? meter->boundChannel() + meter->channelBase() : -1;
    meter->disconnectMemAPI();
    meter->setNamedAddress(address);
    if (model && index >= 0)
        model->MAPI_connectWidgetTree(meter, index);
}

QString lockedEffectCaption(const QString& title, int unitNumber)
{
    // 8 gives 7 % 8 + 1 = 8, and 9 gives 8 % 8 + 1 = 1.
    const int shown = (unitNumber - 1) % 8 + 1;
    // Both values go in with one arg call, so a "%2" inside the title is not replaced by the
    // number.
    return QStringLiteral("%1 [Unit %2] [Locked]").arg(title, QString::number(shown));
}
