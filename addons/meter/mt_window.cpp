/*
 * Sets up a fixed-size dialog with two tabs, each naming by GUID the editor that it hosts. Saving
 * and restoring the window's private data passes straight to the base dialog's current page, while
 * the model and the add-on are only kept as pointers.
 */
#include "addons/meter/mt_window.h"

namespace {
constexpr int kPages = 2;
constexpr QSize kWindowSize {1000, 602};
} // namespace

// 42D0D534-3D24-44F1-B668-B559CBFC18D5 (input meter),
// C743D322-4638-4F51-9992-90DFE9B1DD45 (output meter)
const W_GUID_qarn3 MeterIEditorExtensions::kPageEditors[2] = {
    W_GUID_qarn3(0x42D0D534, 0x3D24, 0x44F1, 0xB6, 0x68, 0xB5, 0x59, 0xCB, 0xFC, 0x18, 0xD5),
    W_GUID_qarn3(0xC743D322, 0x4638, 0x4F51, 0x99, 0x92, 0x90, 0xDF, 0xE9, 0xB1, 0xDD, 0x45)};

MeterIEditorExtensions::MeterIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, IClientServices* services,
                                               QWidget* parent)
    : CTabDialog(kPages, services, parent, "Meter"), m_addOn(addOn)
{
    // The order of the pages matters: the add-on's entry code shows page kind - 1, so kind 2 must
    // find the output meter at index 1.
    addPage(kPageEditors[0], QStringLiteral("INPUT METER"));
    addPage(kPageEditors[1], QStringLiteral("OUTPUT METER"));
    setFixedSize(kWindowSize);
    setDisablFontColor(QColor(102, 102, 102));
    setDisablTabColor(QColor(0, 0, 0));
    setPageBGColour(QColor(51, 51, 51), false);
    setTabBGColour(QColor(102, 102, 102));
}

HRESULT MeterIEditorExtensions::SavePrivateData(QVariant& out) { return saveCurrentPage(&out); }

HRESULT MeterIEditorExtensions::LoadPrivateData(const QVariant& in) { return restoreCurrentPage(&in); }

HRESULT MeterIEditorExtensions::Attach(IMemAPI* model)
{
    if (model != m_model)
        m_model = model;
    return S_OK;
}

// Fails without writing to the caller's pointer if either pointer is null; no reference is added
// here.
HRESULT MeterIEditorExtensions::GetAddOn(IGenericEditorPluginInterface_qarn3** out)
{
    if (!out || !m_addOn)
        return E_FAIL;
    *out = m_addOn;
    return S_OK;
}
