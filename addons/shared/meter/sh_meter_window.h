#pragma once
// addons/shared/meter/: the meter windows, their cells and their binding to the console's meters.
//
// CMeterWindow_qarn3: the base of the two meter windows. A 940 x 515 panel
// with its background image, the meter point popup and the peak-hold button
// of the console's meter setup, and the list of meter cells in creation
// order (cells are added by the window's layouts). Each fader level text is
// a read-only view of its channel's fader.
//
// A meter window gives its form, adds its cells with its layouts, names the
// fader of each cell and, when attached, watches the meter points it shows.
// Nothing is kept with a meter window: saving and loading its private data
// answer the form's result.

#include <QList>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/meter/sh_meter_cells.h"
#include "addons/shared/form/sh_panel_frame.h"

class COnOffButton_qarn3;
class CPopup_qarn3;

class CMeterWindow_qarn3 : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    struct Form {
        const char* objectName;
        const char* background;
        const char* popupName;
        const char* popupLabels;
        const char* popupAddress;
        const char* peakHoldName;
        // What the window answers for its private data: nothing is kept.
        HRESULT privateData;
    };
    static constexpr char kPeakHoldAddress[] = "00kSetupMeterSetup/kMeterSetupPeakHold";

    CMeterWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const Form& form, QWidget* parent);
    ~CMeterWindow_qarn3() override;

    HRESULT SavePrivateData(QVariant&) override { return m_privateData; }
    HRESULT LoadPrivateData(const QVariant&) override { return m_privateData; }

    const QList<QWidget*>& cells() const { return m_cells; }
    CPanelFrame_qarn3* base() const { return m_base; }
    CPopup_qarn3* meterPointPopup() const { return m_popup; }
    COnOffButton_qarn3* peakHoldButton() const { return m_peakHold; }

public slots:
    // Appends a cell made by a layout.
    void appendCell(QWidget* cell);

protected:
    // Appends the cells a layout makes (Layout's signal `created` reports each).
    template <class Layout> void addCells(void (Layout::*created)(QWidget*))
    {
        Layout layout(m_base);
        connect(&layout, created, this, &CMeterWindow_qarn3::appendCell);
        layout.build();
    }
    // The fader level texts of count cells from first follow the key at
    // channels 0, 1, ..., read-only.
    void setFaderTexts(int first, int count, const char* key, const QFont* font = nullptr);
    // The fader level text of cell i follows that fader address, read-only.
    void setFaderText(int cell, const QString& address, const QFont* font = nullptr);
    // Reports the meter point at address to the window's slot, at once and
    // at every change (the window is attached).
    void watchMeterPoint(const char* address, const char* slot);

private:
    QList<QWidget*> m_cells;
    CPanelFrame_qarn3* m_base;
    CPopup_qarn3* m_popup;
    COnOffButton_qarn3* m_peakHold;
    HRESULT m_privateData;
};
