// The add-on build rule end to end: the window built from its form, the
// images the add-on embeds, and a built add-on that exports its factory and
// nothing else.

#include "genericeditor/tests/form_addon/form_addon.h"
#include "genericeditor/tests/form_addon/windows/form_window.h"
#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLibrary>
#include <QPixmap>
#include <QPushButton>

TEST(FormAddOn, WindowTakesItsControlsFromItsFormAndItsPictureFromItsImages)
{
    qarnTestApp();
    // No add-on is needed here: the constructor only stores the pointer.
    FormWindow window(nullptr);
    EXPECT_EQ(window.size(), QSize(240, 120));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Form add-on"));
    auto* apply = window.findChild<QPushButton*>(QStringLiteral("apply"));
    ASSERT_NE(apply, nullptr);
    EXPECT_EQ(apply->text(), QStringLiteral("Apply"));
    auto* picture = window.findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    // A null pixmap measures 0 by 0, so the exact size shows that the image was really found and
    // loaded.
    EXPECT_EQ(picture->pixmap().size(), QSize(657, 251)) << "the embedded About_QARN.png";
}

TEST(FormAddOn, BuiltAddOnExportsOnlyItsFactory)
{
    qarnTestApp();
    QLibrary library(QStringLiteral(QARN_ADDON_FILE));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    // The lookup goes by the plain C name and returns an untyped function pointer, so the cast has
    // to match the factory's real signature.
    auto factory = reinterpret_cast<Qarn3FactoryFunction>(library.resolve("qarn3_factory"));
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(library.resolve("form_addon_kind_count"), nullptr) << "a function the add-on does not mark stays hidden";
    // This call is bound to the copy linked into the test, whereas resolve searches the loaded
    // library.
    EXPECT_EQ(form_addon_kind_count(), 1) << "while the test, built from the same sources, sees it";

    IGenericEditorPluginInterface_qarn3* addOn = factory();
    ASSERT_NE(addOn, nullptr);
    int hr = -1;
    EXPECT_EQ(addOn->GetEditorCount(&hr), 1u);
    QWidget* window = addOn->CreateEditor(1, &hr);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(hr, S_OK);
    ASSERT_NE(window->findChild<QPushButton*>(QStringLiteral("apply")), nullptr);
    auto* picture = window->findChild<QLabel*>(QStringLiteral("picture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->pixmap().size(), QSize(657, 251)) << "the window of the built add-on shows the image too";
    // The order of the teardown matters: the window holds a plain pointer to the add-on, so it
    // goes first, and the code of both lives in the library, so unloading comes last. A count of 0
    // shows that the factory's reference was the only one left.
    delete window;
    EXPECT_EQ(addOn->Release(), 0u);
    library.unload();
}
