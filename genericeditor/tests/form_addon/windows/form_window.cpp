/*
 * Builds the window's controls from the generated form, then fills the picture label, which exists
 * only after setupUi.
 */
#include "genericeditor/tests/form_addon/windows/form_window.h"

#include "ui_form_window.h"
#include "utilities/utl_helpers.h"

FormWindow::FormWindow(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<Ui::FormWindow>()), m_addOn(addOn)
{
    m_form->setupUi(this);
    m_form->picture->setPixmap(NS_Utilities::loadPixmap(QStringLiteral("About_QARN.png")));
}

// Defined here because unique_ptr needs the complete Ui::FormWindow to delete it, and the header
// only declares that class.
FormWindow::~FormWindow() = default;

HRESULT FormWindow::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out)
        return E_FAIL;
    *out = m_addOn;
    return S_OK;
}
