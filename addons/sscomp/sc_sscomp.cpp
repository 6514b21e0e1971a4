/*
 * Builds both windows in one fixed order: the form first, then the meter selection groups, then
 * initCompressor(), which puts every group in GR and so needs them added before it.
 */
#include "addons/sscomp/sc_sscomp.h"

SSComp::SSComp(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCompressorForm_qarn3(parent, name ? name : "SSComp", flags)
{
    buildEditorForm(QStringLiteral(":/qarn/forms/sscomp.tsv"), QStringLiteral("Torquin"), {kWidth, 400});
    // This becomes group 0, the index the channel 1 slots pass to showMeters().
    addSelectionGroup(QStringLiteral("_1"), {place(QStringLiteral("_1"), 1)});
    addSelectionGroup(QStringLiteral("_2"), {place(QStringLiteral("_2"), 2)});
    initCompressor();
}

SSCompSingle::SSCompSingle(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : CCompressorForm_qarn3(parent, name ? name : "SSCompSingle", flags)
{
    buildEditorForm(QStringLiteral(":/qarn/forms/sscomp_single.tsv"), QStringLiteral("Torquins"), {kWidth, 203});
    addSelectionGroup(QString(), {place(QStringLiteral("_L"), 1), place(QStringLiteral("_R"), 2)});
    initCompressor();
}
