#pragma once
// StageBoxDataConv: the choice of a stage box data conversion, between the
// configuration that saved the loaded data and the target console: external
// head amps through slot cards, internal head amps, or the ES-network
// stage boxes. The dialog only offers the choice; the system setup dialog
// converts after it was accepted.

#include <QDialog>

class QButtonGroup;

class StageBoxDataConv : public QDialog {
    Q_OBJECT
public:
    // The conversions, as the ids of their radio buttons.
    enum Conversion { kExtToES = 0, kExtToInt = 1, kIntToExt = 2, kESToExt = 3 };

    explicit StageBoxDataConv(QWidget* parent, Qt::WindowFlags flags = {});
    // The checked conversion, -1 when none.
    int selectedConversion() const;

    // Whether the id is a conversion; its flag for the model in *toOrFromES:
    // true to or from the ES-network model, false between external and
    // internal head amps.
    static bool conversionFlag(int conversion, bool* toOrFromES);

public slots:
    void languageChange();

private:
    QButtonGroup* m_group;
};
