#pragma once
// The EQ frequency displays show kilohertz above 1 kHz ("1.25kHz"); a number
// typed into them is in hertz, so the entry box opens with the shown value in
// hertz ("1250").

#include "widgets/controls/wdg_label_display.h"

class EqFreqEditTextPreprocessor : public CLabelDisplay_qarn3::CEditTextPreprocessor {
public:
    void preprocess(QString& text, QString& format) override;
};
