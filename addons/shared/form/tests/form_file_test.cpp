// The form files: every form file of the add-ons builds without a fault, and
// the check finds each kind of fault a form file can have.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QTemporaryDir>

#include "addons/shared/form/sh_form_builder.h"
#include "tests/support/qarn_test_app.h"

namespace {

// A form file of the given rows in a scratch folder; its errors.
QStringList checkRows(const QString& rows)
{
    // The folder is removed when the function returns, so checkForm has to be done with the file
    // by then; the result holds only texts.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("form.tsv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {QStringLiteral("no scratch file")};
    file.write(rows.toUtf8());
    // Closing flushes the rows. checkForm opens the file by its path and could otherwise find it
    // empty or cut short.
    file.close();
    return NS_Form::checkForm(path);
}

const char* const kFrame = "box\tQFrame\t-\t0\t0\t50\t50\t\t-\n"
                           "dial\tCDial_qarn3\tbox\t1\t1\t25\t25\ttableId=2\tFEkInputPan/kChannelPan\n"
                           "text\tCLabelDisplay_qarn3\tbox\t1\t30\t40\t9\t\t-\n"
                           "patch\tCPopup_qarn3\tbox\t1\t40\t40\t9\t\tFEkPatchInInput/kPatchIn\n";

} // namespace

TEST(FormFile, EveryFormFileOfTheAddOnsBuildsWithoutAFault)
{
    qarnTestApp();
    // The files are collected from the source tree, so a new form file is covered without being
    // listed here. The lower bound on their number keeps a wrong source root from passing with
    // nothing checked.
    QStringList files;
    QDirIterator it(QStringLiteral(QARN_SOURCE_ROOT "/addons"), {QStringLiteral("*.tsv")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The strips of the overviews and the selected channel at least.
    EXPECT_GE(files.size(), 7);
    for (const QString& f : std::as_const(files)) {
        const QStringList errors = NS_Form::checkForm(f);
        EXPECT_TRUE(errors.isEmpty()) << f.toStdString() << ":\n  "
                                      << errors.join(QStringLiteral("\n  ")).toStdString();
    }
}

TEST(FormFile, SoundRowsOfEveryKindPass)
{
    qarnTestApp();
    // The popup and notifier rows come after the controls they name. The @class row follows the
    // only dial, so its settings are read but no control takes them.
    const QString rows = QString::fromLatin1(kFrame) +
                         QStringLiteral("@class\tCDial_qarn3\tfocus=click\n"
                                        "@pair\tdial\ttext\tboth\n"
                                        "@notify\t-\tFEkInputPan/kChannelPan\t-\t-1\tpanChanged(int)\n"
                                        "@notify\tbuses\t%02XkMixBusType/kBusType\t0-15\t-1\tbusesChanged()\n"
                                        "@notify\t-\t00kSetupMeterSetup/kMeterSetupInpPoint\t0-3\t#\tpoint(int)\n"
                                        "@confirm\tpatch\toutPatch\n"
                                        "@range\tpatch\t32\t33\t48\n"
                                        "@groups\tpatch\t48+ES\t48;8\n"
                                        "@search\tpatch\tall\tkPatchOutOmniOutSrc\t1\t24\t0\tkPatchOut%1\t0\n");
    EXPECT_EQ(checkRows(rows), QStringList());
}

TEST(FormFile, EachFaultIsReportedWithItsRow)
{
    qarnTestApp();
    // What a faulty row adds to the sound frame, and what the report names.
    const struct {
        // The text appended to the sound frame, usually one row. The @class case with an unknown
        // setting adds a second dial, because class settings come to light only through a later
        // control that takes them.
        const char* row;
        // A part of the expected message, enough to show that the right fault was found and not
        // just some fault.
        const char* report;
    } cases[] = {
        {"x\tCNoSuchWidget_qarn3\t-\t0\t0\t1\t1\t\t-", "class CNoSuchWidget_qarn3"},
        {"x\tCDial_qarn3\t-\t0\t0\t1\t1\tnoSuchSetting=1\t-", "setting noSuchSetting=1"},
        {"x\tQFrame\t-\t0\t0\t1\t1\tframeShape=NoSuchShape\t-", "setting frameShape=NoSuchShape"},
        {"x\tQFrame\t-\t0\t0\t1\t1\tfocus=sometimes\t-", "setting focus=sometimes"},
        {"x\tQFrame\t-\t0\t0\t1\t1\t\tFEkInputPan/kChannelPan", "not a bound control"},
        {"x\tQFrame\tnobody\t0\t0\t1\t1\t\t-", "parent nobody"},
        {"x\tQFrame\t-\t0\t0\t1\t1\t", "line 5: 8 columns"},
        {"x\tQFrame\t-\t0\t0\t1\t1\t\t-\textra", "line 5: 10 columns"},
        {"@class\tCDial_qarn3", "line 5: 2 columns"},
        {"@class\tCDial_qarn3\tnoSuchSetting=1\nd2\tCDial_qarn3\t-\t0\t0\t1\t1\t\t-", "setting noSuchSetting=1"},
        {"@nosuchkind\tdial", "row kind @nosuchkind"},
        {"@pair\tdial\ttext\tsometimes", "direction sometimes"},
        {"@pair\tbox\ttext\tshow", "pair box, text"},
        {"@notify\t-\tFEkInputPan/kChannelPan\t3-1\t-1\tpanChanged(int)", "instances 3-1"},
        {"@notify\t-\tFEkInputPan/kChannelPan\t-\t#\tpanChanged(int)", "at #"},
        {"@notify\t-\tFEkInputPan/kChannelPan\t0-3\t-1\tpanChanged(int)", "instances without an instance"},
        {"@notify\t-\tFEkInputPan/kChannelPan\t-\t-1\tpanChanged", "slot panChanged"},
        {"@confirm\tpatch\tsometimes", "confirmation sometimes"},
        {"@confirm\tdial\tinPatch", "dial: no such popup"},
        {"@range\tpatch\t64\t33\t48", "models 64"},
        {"@range\tpatch\t32\t33\tend", "range"},
        {"@search\tpatch\tall\tkNoSuchElement\t1\t24\t0\tkPatchOut%1\t0", "element kNoSuchElement"},
        {"@search\tpatch\tall\tkPatchOutOmniOutSrc\tone\t24\t0\tkPatchOut%1\t0", "number one"},
    };
    for (const auto& c : cases) {
        const QStringList errors = checkRows(QString::fromLatin1(kFrame) + QLatin1String(c.row) + QLatin1Char('\n'));
        // Exactly one error: a faulty row must neither go unnoticed nor set off further reports
        // about the sound rows. ASSERT is needed because the next check reads errors[0].
        ASSERT_EQ(errors.size(), 1) << c.row << ": " << errors.join(QStringLiteral("; ")).toStdString();
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.report))) << c.row << ": " << errors[0].toStdString();
    }
    // No rows means no fault, so an empty file passes, while a file that cannot be opened must
    // count as an error of its own.
    EXPECT_EQ(checkRows(QString()), QStringList());
    EXPECT_EQ(NS_Form::checkForm(QStringLiteral("/no/such/form.tsv")).size(), 1);
}
