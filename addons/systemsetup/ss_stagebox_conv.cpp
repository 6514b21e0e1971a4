/*
 * Builds the conversion dialog from its form and ties each radio button to a conversion id, so the
 * checked id is the result. Convert accepts and Cancel rejects; the caller then reads
 * selectedConversion and can map it with conversionFlag.
 */
#include "addons/systemsetup/ss_stagebox_conv.h"

#include "addons/shared/form/sh_form_builder.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QRadioButton>

StageBoxDataConv::StageBoxDataConv(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("StageBoxDataConv"));
    setModal(true);
    NS_Form::TFormResult form = NS_Form::buildForm(this, QStringLiteral(":/qarn/forms/ss_stagebox_conv.tsv"));
    for (const QString& e : form.errors)
        qWarning("StageBoxDataConv: %s", qPrintable(e));
    // The position in this array becomes the button id, so the order must match the Conversion
    // enum: index 2 is convType_int2ext and kIntToExt. A button missing from the form is skipped
    // without shifting the other ids.
    const char* const buttons[] = {"convType_ext2es", "convType_ext2int", "convType_int2ext", "convType_es2ext"};
    for (int id = 0; id < 4; ++id)
        if (auto* b = qobject_cast<QRadioButton*>(form.controls.value(QLatin1String(buttons[id]))))
            m_group->addButton(b, id);
    m_group->setExclusive(true);
    if (auto* convert = qobject_cast<QPushButton*>(form.controls.value(QStringLiteral("buttonConvert"))))
        connect(convert, &QPushButton::clicked, this, &QDialog::accept);
    if (auto* cancel = qobject_cast<QPushButton*>(form.controls.value(QStringLiteral("buttonCancel"))))
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QWidget* order[] = {form.controls.value(QStringLiteral("convType_ext2es")),
                        form.controls.value(QStringLiteral("buttonConvert")),
                        form.controls.value(QStringLiteral("buttonCancel"))};
    // The tab order is set only if all three controls exist, since setTabOrder needs real widgets.
    if (order[0] && order[1] && order[2]) {
        setTabOrder(order[0], order[1]);
        setTabOrder(order[1], order[2]);
    }
    setMinimumSize(460, 410);
    // Grows beyond 460 x 410 when the layout asks for more.
    resize(minimumSize().expandedTo(minimumSizeHint()));
    languageChange();
}

int StageBoxDataConv::selectedConversion() const { return m_group->checkedId(); }

bool StageBoxDataConv::conversionFlag(int conversion, bool* toOrFromES)
{
    switch (conversion) {
    case kExtToES:
    case kESToExt:
        *toOrFromES = true;
        return true;
    case kExtToInt:
    case kIntToExt:
        *toOrFromES = false;
        return true;
    // Any other id, including the -1 for no checked button, returns false and leaves *toOrFromES
    // unchanged, so callers must test the result first.
    default:
        return false;
    }
}

void StageBoxDataConv::languageChange() { setWindowTitle(tr("Stage Box Data Conversion")); }
