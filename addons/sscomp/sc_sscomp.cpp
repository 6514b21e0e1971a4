#include "addons/sscomp/sc_sscomp.h"

SSComp::SSComp(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCompressorForm_qarn3(parent, name ? name : "SSComp", flags)
{
    buildCompressor(QStringLiteral(":/qarn/forms/sscomp.tsv"), QStringLiteral("Torquin"), 400);
    addSelectionGroup(QStringLiteral("_1"), {place(QStringLiteral("_1"), 1)});
    addSelectionGroup(QStringLiteral("_2"), {place(QStringLiteral("_2"), 2)});
    initCompressor();
}

SSCompSingle::SSCompSingle(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCompressorForm_qarn3(parent, name ? name : "SSCompSingle", flags)
{
    buildCompressor(QStringLiteral(":/qarn/forms/sscomp_single.tsv"), QStringLiteral("Torquins"), 203);
    addSelectionGroup(QString(), {place(QStringLiteral("_L"), 1), place(QStringLiteral("_R"), 2)});
    initCompressor();
}
