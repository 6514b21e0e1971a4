#pragma once
// CMeterWindow_qarn3: the base of the two meter windows. A 940 x 515 panel
// with its background image, the meter point popup and the peak-hold button
// of the console's meter setup, and the list of meter cells in creation
// order (cells are added by the window's layouts). Each fader level text is
// a read-only view of its channel's fader.

#include <QList>

#include "addons/common/ac_editor_window.h"

class COnOffButton_qarn3;
class CPopup_qarn3;
class CPanelFrame_qarn3;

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
    };
    static constexpr char kPeakHoldAddress[] = "00kSetupMeterSetup/kMeterSetupPeakHold";

    CMeterWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const Form& form, QWidget* parent);
    ~CMeterWindow_qarn3() override;

    const QList<QWidget*>& cells() const { return m_cells; }
    CPanelFrame_qarn3* base() const { return m_base; }
    CPopup_qarn3* meterPointPopup() const { return m_popup; }
    COnOffButton_qarn3* peakHoldButton() const { return m_peakHold; }

public slots:
    // Appends a cell made by a layout.
    void appendCell(QWidget* cell);

protected:
    // The fader level text of cell i follows that fader address, read-only.
    void setFaderText(int cell, const QString& address, const QFont* font = nullptr);
    // Sizes the window around its panel once the cells exist.
    void finishForm();

private:
    QList<QWidget*> m_cells;
    CPanelFrame_qarn3* m_base;
    CPopup_qarn3* m_popup;
    COnOffButton_qarn3* m_peakHold;
};
