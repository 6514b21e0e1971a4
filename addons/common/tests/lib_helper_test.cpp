// The library button: the page it opens, the owner's last word on the page,
// and the property set on a child of the library window.

#include "addons/common/ac_lib_helper.h"
#include "tests/support/link_client_services.h"
#include "tests/support/qarn_test_app.h"

#include <gtest/gtest.h>

#include <QPushButton>

using namespace NSLibraryCommon;

TEST(LibHelper, OpensTheLibraryWindowAtItsKindAndReleasesTheButton)
{
    qarnTestApp();
    TLinkClientServices services;
    QWidget owner;
    auto* button = new QPushButton(&owner);
    auto* helper = new libHelper(&owner, &services, button, kLibraryDynamics);
    button->setDown(true);
    button->click();
    ASSERT_EQ(services.opened.size(), 1);
    EXPECT_EQ(services.opened[0].first, QUuid(QStringLiteral("{2180E9EA-0D61-4604-BE33-6FCC71E6F521}")));
    EXPECT_EQ(services.opened[0].second, 1);
    EXPECT_FALSE(button->isDown());

    // A listener may still change the page.
    QObject::connect(helper, &libHelper::aboutToShowPage,
                     [](QObject* h) { static_cast<libHelper*>(h)->setLibraryKind(kLibraryOutputChannel); });
    button->click();
    EXPECT_EQ(services.opened[1].second, 7);
}

TEST(LibHelper, WithoutServicesNothingOpens)
{
    qarnTestApp();
    QPushButton button;
    libHelper helper(nullptr, nullptr, &button, kLibraryInputEQ);
    button.setDown(true);
    EXPECT_EQ(helper.doLibrary(), nullptr);
    EXPECT_FALSE(button.isDown());
}

TEST(LibHelper, SetsThePropertyOnTheChildAtThePath)
{
    qarnTestApp();
    TLinkClientServices services;
    services.window = std::make_unique<TLinkSyncWindow>();
    auto* page = new QWidget(services.window.get());
    page->setObjectName(QStringLiteral("page_Dynamics"));
    auto* list = new QWidget(page);
    list->setObjectName(QStringLiteral("Library list window"));

    QPushButton button;
    libHelper_setProp helper(nullptr, &services, &button, kLibraryDynamics,
                             QStringLiteral("page_Dynamics/Library list window"), QStringLiteral("dynamicsId"), 1);
    EXPECT_EQ(helper.doLibrary(), services.window.get());
    EXPECT_EQ(list->property("dynamicsId"), QVariant(1));

    libHelper_setProp missing(nullptr, &services, &button, kLibraryDynamics, QStringLiteral("page_Nothing/x"),
                              QStringLiteral("dynamicsId"), 2);
    missing.doLibrary();
    EXPECT_EQ(list->property("dynamicsId"), QVariant(1)) << "a missing child ends the walk";
}

// The window's page is there but its list comes later (the page's editor is
// opened by a deferred request): the property reaches the list when it
// comes, and the last press's value wins.
TEST(LibHelper, SetsThePropertyOnAChildThatComesLater)
{
    qarnTestApp();
    TLinkClientServices services;
    services.window = std::make_unique<TLinkSyncWindow>();
    auto* page = new QWidget(services.window.get());
    page->setObjectName(QStringLiteral("page_Dynamics"));
    QPushButton gate, comp;
    const QString path = QStringLiteral("page_Dynamics/Library list window");
    libHelper_setProp gateHelper(nullptr, &services, &gate, kLibraryDynamics, path, QStringLiteral("dynamicsId"), 0);
    libHelper_setProp compHelper(nullptr, &services, &comp, kLibraryDynamics, path, QStringLiteral("dynamicsId"), 1);
    gate.click();
    comp.click();
    auto* other = new QWidget(page);
    other->setObjectName(QStringLiteral("layout"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("Library list window"));
    list->setParent(page);
    EXPECT_EQ(list->property("dynamicsId"), QVariant(1));
    EXPECT_FALSE(other->property("dynamicsId").isValid());
    list->setProperty("dynamicsId", 5);
    auto* second = new QWidget;
    second->setObjectName(QStringLiteral("Library list window"));
    second->setParent(page);
    EXPECT_FALSE(second->property("dynamicsId").isValid()) << "the wait ended when the list came";
    EXPECT_EQ(list->property("dynamicsId"), QVariant(5));
}
