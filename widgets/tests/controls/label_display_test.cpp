// The value label: texts, the alternative display while a slider is
// touched, grey and blank when disabled, the numeric entry.

#include <QPainter>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QTest>
#include <QTextDocument>

#include <memory>

#include "tests/support/qarn_test_app.h"
#include "utilities/utl_num_edit.h"
#include "widgets/controls/wdg_label_display.h"

#include <gtest/gtest.h>

TEST(LabelDisplay, TheSameTextTwiceRebuildsTheBackgroundOnce)
{
    qarnTestApp();
    CLabelDisplay_qarn3 label;
    label.resize(40, 12);
    label.setText(QStringLiteral("-10.0"));
    const qint64 first = label.background().cacheKey();
    label.setText(QStringLiteral("-10.0"));
    EXPECT_EQ(label.background().cacheKey(), first);
    label.setText(QStringLiteral("-9.5"));
    EXPECT_NE(label.background().cacheKey(), first);
    label.setTextNoUnit(QStringLiteral("12.0dB"));
    EXPECT_EQ(label.text(), QStringLiteral("12.0"));
}

// The label draws its text itself: a text of a label that takes the focus
// builds no text document of the toolkit's (some kilobytes each) beside it,
// neither when given nor when the label is first shown (polished).
TEST(LabelDisplay, ATextBuildsNoTextDocument)
{
    qarnTestApp();
    for (const bool focusColour : {false, true}) {
        SCOPED_TRACE(focusColour ? "focus colour" : "click focus");
        QWidget window;
        // The window's focus goes elsewhere (a label given the focus has its
        // document for the editing).
        auto* focused = new QWidget(&window);
        focused->setFocusPolicy(Qt::StrongFocus);
        focused->setFocus();
        auto* label = new CLabelDisplay_qarn3(&window);
        if (focusColour)
            label->setFocusColor(Qt::red);
        label->setText(QStringLiteral("-10.0"));
        EXPECT_EQ(label->text(), QStringLiteral("-10.0"));
        EXPECT_EQ(label->focusPolicy(), focusColour ? Qt::StrongFocus : Qt::ClickFocus);
        EXPECT_TRUE(label->findChildren<QTextDocument*>().isEmpty());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(label->findChildren<QTextDocument*>().isEmpty());
        label->setText(QStringLiteral("-9.5"));
        EXPECT_TRUE(label->findChildren<QTextDocument*>().isEmpty());
        EXPECT_EQ(label->focusPolicy(), focusColour ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// The picture is drawn when painted: many texts between two paints show the
// last one, as a label given only that text does; so does a resize.
TEST(LabelDisplay, ManyTextsBeforeAPaintShowTheLast)
{
    qarnTestApp();
    auto makeLabel = [] {
        auto label = std::make_unique<CLabelDisplay_qarn3>();
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        pal.setColor(QPalette::Window, Qt::black);
        label->setPalette(pal);
        label->setAutoFillBackground(true);
        label->resize(40, 12);
        return label;
    };
    auto busy = makeLabel();
    auto once = makeLabel();
    (void)busy->grab();
    for (int i = 0; i < 50; ++i)
        busy->setText(QString::number(-i * 0.5, 'f', 1));
    once->setText(QStringLiteral("-24.5"));
    EXPECT_EQ(busy->grab().toImage(), once->grab().toImage());
    EXPECT_EQ(busy->background().toImage(), once->background().toImage());
    busy->resize(50, 12);
    once->resize(50, 12);
    EXPECT_EQ(busy->grab().toImage(), once->grab().toImage());
    EXPECT_EQ(busy->background().size(), QSize(50, 12));
}

TEST(LabelDisplay, ChangesBeforeAPaintShowTheirLastState)
{
    qarnTestApp();
    // The picture is drawn when shown: what a label shows after texts, a
    // font, a size and a state changed is what one given only the last of
    // each shows, on screen, as its background and as its tip.
    const auto shown = [](CLabelDisplay_qarn3& label) {
        QWidget panel;
        label.setParent(&panel);
        panel.resize(80, 20);
        panel.show();
        const QImage shot = panel.grab().toImage();
        label.setParent(nullptr);
        return shot;
    };
    QFont font(QStringLiteral("Vandral Dot Font 1"));
    font.setPointSize(8);
    CLabelDisplay_qarn3 many;
    many.setText(QStringLiteral("0.0dB"));
    many.resize(60, 12);
    many.setText(QStringLiteral("-12.5dB"));
    many.setEnabled(false);
    many.setFont(font);
    many.setEnabled(true);
    many.setText(QStringLiteral("LONG NAME OF A CHANNEL"));
    many.resize(40, 12);
    CLabelDisplay_qarn3 last;
    last.setFont(font);
    last.resize(40, 12);
    last.setText(QStringLiteral("LONG NAME OF A CHANNEL"));
    EXPECT_EQ(many.background().toImage(), last.background().toImage());
    EXPECT_EQ(many.toolTip(), QStringLiteral("LONG NAME OF A CHANNEL")) << "a cut text tips its whole";
    EXPECT_EQ(shown(many), shown(last));
    many.setText(QStringLiteral("ON"));
    EXPECT_NE(shown(many), shown(last)) << "a text set after a paint is painted";
}

TEST(LabelDisplay, AValueShowsWhileDraggingAndTheNameReturns700msAfter)
{
    qarnTestApp();
    CLabelDisplay_qarn3 label;
    label.setText(QStringLiteral("CH 1"));
    label.altDisplayBegin();
    label.setText(QStringLiteral("-3.0"));
    EXPECT_EQ(label.text(), QStringLiteral("-3.0"));
    EXPECT_EQ(label.normalText(), QStringLiteral("CH 1"));
    label.altDisplayEnd();
    label.altDisplayBegin(); // a second drag within the hold time
    label.setText(QStringLiteral("-2.0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.altDisplayCount() == 1; }, 10000));
    EXPECT_EQ(label.text(), QStringLiteral("-2.0")) << "the first end has run: one drag is still active";
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    label.altDisplayEnd();
    ASSERT_TRUE(QTest::qWaitFor([&] { return label.altDisplayCount() == 0; }, 10000));
    // A coarse timer may fire up to 5 % early.
    EXPECT_GE(sinceEnd.elapsed(), CLabelDisplay_qarn3::kAltDisplayHoldMs * 95 / 100);
    EXPECT_EQ(label.text(), QStringLiteral("CH 1"));
}

TEST(LabelDisplay, ADisabledLabelShowsNoTextUnlessGreyOnDisable)
{
    qarnTestApp();
    CLabelDisplay_qarn3 label;
    label.resize(60, 14);
    QPalette pal = label.palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::Window, Qt::black);
    label.setPalette(pal);
    label.setText(QStringLiteral("MMMMMM"));
    label.setEnabled(false);
    auto colours = [&] {
        QSet<QRgb> set;
        const QImage image = label.background().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                set.insert(image.pixel(x, y));
        return set;
    };
    EXPECT_EQ(colours(), QSet<QRgb> {QColor(52, 54, 63).rgb()}) << "only the disabled fill";
    label.setGreyOnDisable(true);
    EXPECT_TRUE(colours().contains(QColor(128, 128, 128).rgb()));
}

TEST(LabelDisplay, DoubleClickOpensTheEntryOnlyWhenEditable)
{
    qarnTestApp();
    QWidget window;
    auto* label = new CLabelDisplay_qarn3(&window);
    label->resize(40, 12);
    label->setText(QStringLiteral("-12.5 dB"));
    window.show();
    QTest::mouseDClick(label, Qt::LeftButton);
    EXPECT_EQ(label->numericEntry(), nullptr);
    label->setEditable(true);
    QTest::mouseDClick(label, Qt::LeftButton);
    ASSERT_NE(label->numericEntry(), nullptr);
    auto* box = qobject_cast<QLineEdit*>(label->numericEntry()->editBox());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("-12.5")) << "the empty format opens with %.1f";
    QSignalSpy numbers(label, &CLabelDisplay_qarn3::valueChanged);
    box->setText(QStringLiteral("-6"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(numbers.size(), 1);
    EXPECT_DOUBLE_EQ(numbers[0][0].toDouble(), -6.0);
}

TEST(LabelDisplay, ALabelWithoutABackgroundColourShowsThePanelUnderIt)
{
    qarnTestApp();
    // A dark panel painting its own background, as the strips' panels do.
    struct Panel : QWidget {
        void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(20, 30, 40)); }
    } panel;
    panel.resize(60, 20);
    auto* plain = new CLabelDisplay_qarn3(&panel);
    plain->setGeometry(0, 0, 30, 20);
    auto* coloured = new CLabelDisplay_qarn3(&panel);
    coloured->setGeometry(30, 0, 30, 20);
    QPalette p = coloured->palette();
    p.setColor(QPalette::Window, QColor(200, 0, 0));
    coloured->setPalette(p);
    const QImage shot = panel.grab().toImage();
    EXPECT_EQ(shot.pixelColor(2, 2), QColor(20, 30, 40));
    EXPECT_EQ(shot.pixelColor(32, 2), QColor(200, 0, 0));
}

TEST(LabelDisplay, ATextTooWideIsCondensedThenElidedWithItsFullTextAsTip)
{
    qarnTestApp();
    QWidget panel;
    panel.resize(200, 20);
    auto* label = new CLabelDisplay_qarn3(&panel);
    QFont font(QStringLiteral("Vandral Dot Font 1"));
    font.setPointSize(8);
    label->setFont(font);
    const QString text = QStringLiteral("MONITOR L");
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // The ink of the label's columns, as drawn.
    const auto inkWidth = [label] {
        const QImage shot = label->background().toImage();
        int left = shot.width(), right = -1;
        for (int x = 0; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                if (qAlpha(shot.pixel(x, y)) > 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        return right - left + 1;
    };
    struct Case {
        int width;
        bool whole;
    } cases[] = {{natural + 4, true}, {natural * 90 / 100, true}, {natural / 2, false}};
    for (const Case& c : cases) {
        label->setGeometry(0, 0, c.width, 13);
        label->setText(text);
        label->updateErasePixmap();
        EXPECT_LE(inkWidth(), c.width) << c.width;
        EXPECT_EQ(label->toolTip(), c.whole ? QString() : text) << c.width;
    }
    // A tip of the label's own stays.
    label->setToolTip(QStringLiteral("own"));
    label->setGeometry(0, 0, natural / 2, 13);
    label->updateErasePixmap();
    EXPECT_EQ(label->toolTip(), QStringLiteral("own"));
}

// Labels that show the same picture hold one copy of it; a label of another
// text shows its own.
TEST(LabelDisplay, AlikeLabelsShareTheirPicture)
{
    qarnTestApp();
    QWidget window;
    CLabelDisplay_qarn3* labels[3];
    for (auto*& label : labels) {
        label = new CLabelDisplay_qarn3(&window);
        label->resize(40, 12);
        label->setText(QStringLiteral("0.0"));
    }
    labels[2]->setText(QStringLiteral("-0.5"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(labels[0]->background().cacheKey(), labels[1]->background().cacheKey());
    EXPECT_NE(labels[0]->background().cacheKey(), labels[2]->background().cacheKey());
    EXPECT_EQ(labels[0]->grab().toImage(), labels[1]->grab().toImage());
    EXPECT_NE(labels[0]->grab().toImage(), labels[2]->grab().toImage());
}
