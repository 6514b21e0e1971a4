#pragma once
// The synchronisation's progress text as the dialog shows it: the phase
// ("Receiving Epilogue...", "Receiving Current Scene 3...") without the
// request counters that the console link adds to its texts for its log.

#include <QRegularExpression>
#include <QString>

inline QString syncProgressSentence(const QString& text)
{
    // The link's counters: "[element:parameter:channel]" of a parameter list
    // (the console information, the prologues, the epilogue), which is named
    // alone; "[entry:block:blocks]" of a library's entry, which is named with
    // its entry number; "[entry]" of a skipped entry or of a retry as it
    // starts.
    static const QRegularExpression counters(QStringLiteral("\\.\\.\\.\\s*\\[(\\d+):\\d+:\\d+\\]"));
    static const QRegularExpression skipped(QStringLiteral("\\.\\.\\.\\s*\\[(\\d+)\\]"));
    static const QRegularExpression parameterList(QStringLiteral("logue$|Console Information$"));
    QString sentence = text;
    if (const QRegularExpressionMatch m = counters.match(sentence); m.hasMatch()) {
        const QString phase = sentence.left(m.capturedStart());
        const QString named = parameterList.match(phase).hasMatch() ? phase : phase + QLatin1Char(' ') + m.captured(1);
        sentence = named + QStringLiteral("...") + sentence.mid(m.capturedEnd());
    }
    return sentence.replace(skipped, QStringLiteral(" \\1..."));
}
