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

namespace {

// A list window named by its base's constructor, which is given the parent:
// the name comes after the window was parented, while it is being built.
class TNamedByItsBase : public QWidget {
public:
    explicit TNamedByItsBase(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Library list window"));
    }
};

class TListWindow : public TNamedByItsBase {
    Q_OBJECT
    Q_PROPERTY(int dynamicsId READ dynamicsId WRITE setDynamicsId)
public:
    using TNamedByItsBase::TNamedByItsBase;
    int dynamicsId() const { return m_id; }
    void setDynamicsId(int id) { m_id = id, ++writes; }
    int writes = 0;

private:
    int m_id = -1;
};

// The library window of the tests, and the property's wait in it (null when
// none waits).
struct LibHelperWait : ::testing::Test {
    // The application comes before the fixture's widgets.
    LibHelperWait() : app(qarnTestApp()) { services.window = std::make_unique<TLinkSyncWindow>(); }
    QObject* waiting() const
    {
        return services.window ? services.window->findChild<QObject*>(QStringLiteral("pending dynamicsId")) : nullptr;
    }
    void press(const QString& path, int value)
    {
        libHelper_setProp helper(nullptr, &services, &button, kLibraryDynamics, path, QStringLiteral("dynamicsId"),
                                 value);
        helper.doLibrary();
    }
    QWidget* child(QObject* parent, const char* name)
    {
        auto* w = new QWidget(qobject_cast<QWidget*>(parent));
        w->setObjectName(QLatin1String(name));
        return w;
    }
    QApplication* app;
    TLinkClientServices services;
    QPushButton button;
};

} // namespace

// The path's end lies levels below what is there when the button is pressed
// (none of it at all, or its page only), and each part comes in its own time,
// named after it was parented: the property reaches the end once it is all
// there, and the wait ends.
TEST_F(LibHelperWait, ThePropertyWaitsForTheWholePath)
{
    for (const bool pageThere : {false, true}) {
        SCOPED_TRACE(pageThere ? "the page there" : "nothing there");
        services.window = std::make_unique<TLinkSyncWindow>();
        QWidget* page = pageThere ? child(services.window.get(), "page_Dynamics") : nullptr;
        press(QStringLiteral("page_Dynamics/holder/Library list window"), 1);
        EXPECT_NE(waiting(), nullptr);
        if (!page)
            page = child(services.window.get(), "page_Dynamics");
        QWidget* holder = child(page, "holder");
        auto* decoy = child(holder, "Library list");
        QWidget* list = child(holder, "Library list window");
        QCoreApplication::processEvents();
        EXPECT_EQ(list->property("dynamicsId"), QVariant(1));
        EXPECT_FALSE(decoy->property("dynamicsId").isValid());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(waiting(), nullptr) << "the wait ended";
    }
}

// A list window that gets its name while it is built, from its base, has its
// own property written (not a property of the name's moment).
TEST_F(LibHelperWait, AChildNamedWhileItIsBuiltGetsItsOwnProperty)
{
    QWidget* page = child(services.window.get(), "page_Dynamics");
    press(QStringLiteral("page_Dynamics/Library list window"), 0);
    auto* list = new TListWindow(page);
    QCoreApplication::processEvents();
    EXPECT_EQ(list->dynamicsId(), 0);
    EXPECT_EQ(list->writes, 1);
}

// The window goes while the property waits, also with the property's setting
// queued for the event loop: nothing is left and nothing is set. A part of
// the path that goes leaves its ancestors to watch.
TEST_F(LibHelperWait, TheWaitEndsWithTheWindow)
{
    press(QStringLiteral("page_Dynamics/Library list window"), 1);
    QPointer<QObject> wait = waiting();
    ASSERT_NE(wait, nullptr);
    services.window.reset();
    EXPECT_TRUE(wait.isNull());

    services.window = std::make_unique<TLinkSyncWindow>();
    QWidget* page = child(services.window.get(), "page_Dynamics");
    press(QStringLiteral("page_Dynamics/Library list window"), 1);
    wait = waiting();
    child(page, "Library list window"); // queues the setting
    services.window.reset();
    EXPECT_TRUE(wait.isNull());
    QCoreApplication::processEvents();

    services.window = std::make_unique<TLinkSyncWindow>();
    page = child(services.window.get(), "page_Dynamics");
    press(QStringLiteral("page_Dynamics/holder/Library list window"), 1);
    delete page;
    QCoreApplication::processEvents();
    page = child(services.window.get(), "page_Dynamics");
    QWidget* list = child(child(page, "holder"), "Library list window");
    QCoreApplication::processEvents();
    EXPECT_EQ(list->property("dynamicsId"), QVariant(1));
}

#include "lib_helper_test.moc"
