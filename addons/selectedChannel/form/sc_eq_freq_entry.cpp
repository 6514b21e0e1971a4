/*
 * Rewrites a kilohertz text and its format as whole hertz; text without "kHz" leaves both
 * arguments untouched.
 */
#include "addons/selectedChannel/form/sc_eq_freq_entry.h"

void EqFreqEditTextPreprocessor::preprocess(QString& text, QString& format)
{
    const int p = int(text.indexOf(QLatin1String("kHz")));
    if (p < 0)
        return;
    const double hertz = text.left(p).toDouble() * 1000.0;
    text = QString::asprintf("%.0f", hertz);
    format = QStringLiteral("%.0f");
}
