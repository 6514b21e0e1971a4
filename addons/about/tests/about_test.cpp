// The about box: its record, caption and version text, its fixed size, and a
// click that closes it and leaves the deleting to the host.

#include "addons/about/ab_about.h"
#include "addons/common/tests/addon_window_fixture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

class AboutTest : public AddOnWindowFixture<AboutIEditorExtensions> { };

TEST_F(AboutTest, RecordCaptionAndVersion)
{
    EditorInfo* info = addOn->GetEditorInfo(1, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->classId.toQUuid(), QUuid(QStringLiteral("{918AE6B7-0813-40F8-A182-1B9DA8F14BD8}")));
    EXPECT_EQ(*info->title, QStringLiteral("Help"));
    EXPECT_EQ(*info->menuPath, QStringLiteral("&Help[/]Info for QARN V3 Editor"));
    EXPECT_EQ(info->menuGroup, 2100);
    EXPECT_EQ(info->menuOrder, 2100);
    EXPECT_EQ(info->flags, 0x0B);
    addOn->FreeEditorInfo(info);
    int hr = 0;
    EXPECT_EQ(addOn->GetEditorInfo(2, &hr), nullptr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(addOn->CreateEditor(2, &hr), nullptr);

    openWindow(1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("About QARN V3 Editor"));
    EXPECT_EQ(window->versionLabel()->text(), QStringLiteral("Hollin QARN V3 Editor 3.0.5"));
    EXPECT_EQ(window->versionLabel()->geometry(), QRect(464, 171, 193, 30));
    EXPECT_EQ(window->size(), QSize(657, 251));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowContextHelpButtonHint);
}

// A press on the picture ends Execute; the box is still there for the host,
// which deletes it once.
TEST_F(AboutTest, APressClosesTheBoxAndTheHostDeletesIt)
{
    openWindow(1);
    QPointer<QWidget> box = window;
    QTimer::singleShot(0, [box] {
        ASSERT_TRUE(box && box->isVisible());
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(addOn->GetEditorExtensions(window, nullptr)->Execute(), S_OK);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isVisible());
    box->deleteLater(); // the host's deleter
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(box);
    window = nullptr;
}
