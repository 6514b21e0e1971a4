// Help documents: the guide of the bundle goes to the opener; a guide that no
// program can open is reported with its path, a missing one asks to
// re-install; the desktop's opener reports how it ended by its exit status.
#include "platform/osutil/osutil.h"
#include "utilities/utl_helpers.h"

#include "tests/support/document_catcher.h"
#include "tests/support/qarn_test_app.h"
#include "tests/support/test_dialogs.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <optional>

using namespace NS_Utilities;

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // The old value is read in the initialiser list, before qputenv() overwrites it. The name is
    // kept as a pointer, so it must outlive the object; a string literal does.
    ScopedEnv(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // qgetenv() gives an empty array both for an unset and for an empty variable, so m_had
        // decides between restoring and unsetting.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Runs the event loop until done() holds or ms milliseconds have passed. done() is asked once more
// at the end, so a condition met by the last batch of events still counts. With a predicate that
// stays false it simply keeps events flowing for that time.
bool waitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Returns void because the ASSERT macros need it; a failed one leaves this function but not its
// caller. Empty permissions leave the file with those it was created with.
void writeFile(const QString& path, const QByteArray& content, QFile::Permissions permissions = {})
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(content);
    f.close();
    if (permissions) {
        ASSERT_TRUE(f.setPermissions(permissions));
    }
}

// A bundle whose resources hold the guide "Guide.pdf", and the desktop's
// opener caught, ending as the test says.
class HelpDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qarnTestApp(QarnTestSettings::Private);
        ASSERT_TRUE(bundle.isValid());
        ASSERT_TRUE(QDir(bundle.path()).mkpath("Resources"));
        guide = bundle.path() + "/Resources/Guide.pdf";
        writeFile(guide, "%PDF-1.4\n");
    }

    QTemporaryDir bundle;
    // Must stay declared after bundle, whose path it reads while being constructed. Destruction
    // runs in reverse, so the variable is restored before the directory is removed.
    ScopedEnv bundleDir {"QARN_BUNDLE_DIR", bundle.path().toLocal8Bit()};
    TestDialogs dialogs;
    QString guide;
    DocumentCatcher desktop;
};

TEST_F(HelpDocumentTest, TheGuideGoesToTheOpenerAndNoProgramForItIsToldWithItsPath)
{
    struct Case {
        const char* name;
        // What the caught opener reports: an empty string for success, a text for failure, and
        // nullopt when it has not reported yet.
        std::optional<QString> ending;
        bool told;
    };
    const Case cases[] = {
        {"opened", QString(), false},
        {"still opening", std::nullopt, false},
        {"no program", QStringLiteral("The desktop's opener found nothing."), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so records of the previous case must go or the
        // exact comparisons below would count them.
        desktop.files.clear();
        dialogs.informed.clear();
        dialogs.informedCaptions.clear();
        desktop.ending = c.ending;
        ShowHelpDocumentation("QARN V3", nullptr, "Guide.pdf", nullptr);
        EXPECT_EQ(desktop.files, QStringList {guide});
        // An opener that has not reported yet is treated like a success: the user sees no message.
        if (!c.told) {
            EXPECT_TRUE(dialogs.informed.isEmpty()) << qPrintable(dialogs.informed.join('\n'));
            continue;
        }
        // An ASSERT, because the lines below index the first entry.
        ASSERT_EQ(dialogs.informed.size(), 1);
        EXPECT_EQ(dialogs.informedCaptions[0], "QARN V3");
        EXPECT_EQ(dialogs.informedIcons[0], IUserDialogs_qarn3::Warning);
        const QString text = dialogs.informed[0];
        // The message carries the plain path of the guide, then the opener's own text, then the
        // advice.
        EXPECT_EQ(text, "The help document \"" + guide +
                            "\" could not be opened.\n\n"
                            "The desktop's opener found nothing.\n\n"
                            "Open that file with a PDF viewer, or install a PDF viewer and the desktop's opener "
                            "(on Debian, the packages xpdf and xdg-utils).\n");
        EXPECT_FALSE(text.contains("re-install")) << qPrintable(text);
    }

    // The same through the launcher, which names the application.
    desktop.files.clear();
    dialogs.informed.clear();
    desktop.ending = QStringLiteral("Nothing opens it.");
    // True even though the opener reports a failure: the result says that the guide was handed
    // over, and the failure reaches the user through the dialog.
    EXPECT_TRUE(LaunchHelpSystem(QUrl::fromLocalFile(guide).toString(), nullptr));
    EXPECT_EQ(desktop.files, QStringList {guide});
    ASSERT_EQ(dialogs.informed.size(), 1);
    EXPECT_TRUE(dialogs.informed[0].startsWith("The help document \"" + guide +
                                               "\" could not be opened.\n\nNothing opens it.\n\n"))
        << qPrintable(dialogs.informed[0]);
}

TEST_F(HelpDocumentTest, AMissingGuideAsksToReinstallAndOpensNothing)
{
    // The opener would report success if asked, so the single message below can only come from the
    // check for the file itself.
    desktop.ending = QString();
    ShowHelpDocumentation("QARN V3", nullptr, "NoSuchTopic.pdf", nullptr);
    EXPECT_TRUE(desktop.files.isEmpty());
    ASSERT_EQ(dialogs.informed.size(), 1);
    EXPECT_EQ(dialogs.informedCaptions[0], "QARN V3");
    // Here the file is named by its URL, unlike the message for a failed opener, which shows the
    // plain path.
    EXPECT_EQ(dialogs.informed[0], "Failed to load \"" +
                                       QUrl::fromLocalFile(bundle.path() + "/Resources/NoSuchTopic.pdf").toString() +
                                       "\" help document.\n\nPlease try re-installing the package.\n");
    // A missing file and an empty address both give false, and neither reaches the opener.
    EXPECT_FALSE(LaunchHelpSystem(QUrl::fromLocalFile(bundle.path() + "/missing.pdf").toString(), nullptr));
    EXPECT_FALSE(LaunchHelpSystem(QString(), nullptr));
    EXPECT_TRUE(desktop.files.isEmpty());
}

// The desktop's opener is found on the PATH and judged by its exit status;
// here a stand-in script records what it was given and exits as told.
TEST(DesktopOpener, TellsHowTheDesktopsOpenerEnded)
{
    qarnTestApp();
    QTemporaryDir tools;
    ASSERT_TRUE(tools.isValid());
    const QString document = tools.path() + "/guide.pdf";
    writeFile(document, "%PDF-1.4\n");
    // Lies outside the per-case directory, so it outlives each case and has to be removed between
    // them.
    const QString given = tools.path() + "/given.txt";

    struct Case {
        const char* name;
        int exitCode; // -1: no opener installed
        const char* failure; // a part of the text; null: none
    };
    // Exit codes 3 and 4 have texts of their own; another non-zero code is quoted as a number, as
    // 1 is here.
    const Case cases[] = {
        {"opened", 0, nullptr},
        {"no program for the file", 3, "found no program for this kind of file"},
        {"the program failed", 4, "chose for the file failed"},
        {"another failure", 1, "ended with code 1"},
        {"no opener", -1, "xdg-open (package xdg-utils) is not installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case, so the script of one case cannot be found by the next.
        // For -1 it stays empty.
        QTemporaryDir path;
        ASSERT_TRUE(path.isValid());
        if (c.exitCode >= 0)
            writeFile(
                path.path() + "/xdg-open",
                QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\nexit %2\n").arg(given).arg(c.exitCode).toUtf8(),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Without this, the record of an earlier case would make the "no opener" case look as if
        // something had run.
        QFile::remove(given);
        // Replaces the whole PATH, which hides an xdg-open installed on the machine. The script
        // still runs because it names /bin/sh by its full path.
        ScopedEnv onlyThere("PATH", path.path().toLocal8Bit());
        int ends = 0;
        QString failure;
        // True even when no opener is installed: that failure arrives through the callback, like a
        // bad exit status.
        EXPECT_TRUE(NS_OsUtil::openWithDefaultApplication(QUrl::fromLocalFile(document), [&](const QString& f) {
            ++ends;
            failure = f;
        }));
        ASSERT_TRUE(waitFor([&] { return ends > 0; }));
        // Keeps the event loop running for another 100 ms after the first report, so that a second
        // one would show up in ends.
        waitFor([] { return false; }, 100);
        EXPECT_EQ(ends, 1);
        if (c.failure)
            EXPECT_TRUE(failure.contains(QLatin1String(c.failure))) << qPrintable(failure);
        else
            EXPECT_EQ(failure, QString());
        QFile record(given);
        if (c.exitCode >= 0) {
            ASSERT_TRUE(record.open(QIODevice::ReadOnly));
            // The opener receives a plain local path, not the file URL that was passed in. The
            // script writes no newline, so the contents match exactly.
            EXPECT_EQ(QString::fromUtf8(record.readAll()), document);
        } else {
            EXPECT_FALSE(record.exists());
        }
    }
    // A file that is not there is refused at once, and nothing runs.
    int ends = 0;
    EXPECT_FALSE(NS_OsUtil::openWithDefaultApplication(QUrl::fromLocalFile(tools.path() + "/none.pdf"),
                                                       [&](const QString&) { ++ends; }));
    // A URL that is not a local file is refused as well. A refusal is told by the return value,
    // without a call to the callback.
    EXPECT_FALSE(NS_OsUtil::openWithDefaultApplication(QUrl(QStringLiteral("https://example.org/guide.pdf")),
                                                       [&](const QString&) { ++ends; }));
    EXPECT_EQ(ends, 0);
}

} // namespace
