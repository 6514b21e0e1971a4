// The numeric entry box: the text it opens with, and the signals of Return.
#include "utilities/utl_num_edit.h"

#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace NS_Utilities;

namespace {

TEST(NumEditTest, OpensWithTheNumberInTheGivenFormat)
{
    qarnTestApp(QarnTestSettings::Private);
    QWidget owner;
    owner.resize(60, 20);
    owner.show();
    CNumEdit_qarn3 edit(&owner, nullptr);
    struct Case {
        QString text;
        const char* format;
        QString shown;
    };
    const Case cases[] = {
        {"-12.5 dB", "%.1f", "-12.5"},
        {"3kHz", "%.2f", "3.00"},
        {"7 ms", "%lf", "7.0000"}, // cut to the 6 characters of the box
        {"2.5", "%d", "2.5"}, // not a conversion of a double: "%g"
        {"1.5", "%s", "1.5"},
        {QString::fromUtf8("\xe2\x82\xac 4"), "%.1f", QString::fromUtf8("\xe2\x82\xac 4")},
    };
    for (const Case& c : cases) {
        edit.doEdit(c.text, c.format);
        auto* box = qobject_cast<QLineEdit*>(edit.editBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.shown) << c.text.toStdString() << " " << c.format;
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->selectedText(), c.shown);
    }
    EXPECT_EQ(edit.editBox()->objectName(), "private.hollin/fw/dynamic_edit_control");
    EXPECT_EQ(owner.findChildren<QLineEdit*>().size(), 1); // one box, reused
}

TEST(NumEditTest, ReturnProposesThenAcceptsAndDoesNotAbort)
{
    qarnTestApp(QarnTestSettings::Private);
    QWidget owner;
    owner.resize(60, 20);
    // A focusable owner takes the focus back when the box hides on Return.
    owner.setFocusPolicy(Qt::StrongFocus);
    owner.show();
    owner.activateWindow();
    CNumEdit_qarn3 edit(&owner, nullptr);
    QStringList order;
    QObject::connect(&edit, &CNumEdit_qarn3::numberProposed, [&](double v) { order << QString("proposed %1").arg(v); });
    QObject::connect(&edit, &CNumEdit_qarn3::inputAccepted, [&](double v) { order << QString("accepted %1").arg(v); });
    QObject::connect(&edit, &CNumEdit_qarn3::inputAborted, [&](double v) { order << QString("aborted %1").arg(v); });

    edit.doEdit("1", "%.1f");
    auto* box = qobject_cast<QLineEdit*>(edit.editBox());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    box->clear();
    QTest::keyClicks(box, "-4.25");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(order, QStringList({"proposed -4.25", "accepted -4.25"}));
    EXPECT_FALSE(box->isVisible());

    // Leaving an open box aborts it with the number then in it.
    order.clear();
    edit.doEdit("2", "%.1f");
    box->setFocus();
    ASSERT_TRUE(box->hasFocus());
    owner.setFocus();
    EXPECT_EQ(order, QStringList({"aborted 2"}));
    EXPECT_FALSE(box->isVisible());
}

} // namespace
