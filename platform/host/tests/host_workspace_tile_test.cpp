// Windows > Tile in the host program with the bundle's add-ons: the windows
// the editor opens at start (CH 1-16, Master) and the Selected Channel, the
// scene memory, the rack and a rack module's editor, most of a fixed size
// and together larger than the workspace. After Tile every window is inside
// the workspace with at least half its title bar in sight, keeps its size,
// and shows its content right under its title bar. scripts/ci-extra.sh runs
// the test on an X server too.

#include "platform/host/host_midi.h"
#include "platform/host/host_session.h"
#include "platform/host/host_window.h"
#include "platform/host/tests/host_test_run.h"
#include "tests/support/qarn_test_app.h"

#include <QMap>

#include <gtest/gtest.h>

namespace {

// The item of a submenu whose text starts with `text` (the rack's items
// carry the name of what the rack holds).
QAction* itemStartingWith(const PageWindows& page, const QStringList& menuPath, const QString& text)
{
    QAction* menu = page.item(menuPath);
    if (!menu || !menu->menu())
        return nullptr;
    emit menu->menu()->aboutToShow(); // some menus name their items as they open
    for (QAction* a : menu->menu()->actions())
        if (!a->menu() && a->text().startsWith(text))
            return a;
    return nullptr;
}

} // namespace

TEST(HostWorkspaceTile, EveryWindowInsideInSightAtItsSizeWithItsContentUnderItsTitle)
{
    qarnTestApp();
    HostTestSettings settings;
    HostMidiSystem midi;
    HostRun run(midi);
    HostMainWindow window(run.session);
    window.resize(1600, 1000);
    window.show();
    ASSERT_TRUE(run.start(window.PageHandle(), window.PageRect())) << qPrintable(run.message());
    PageWindows page;
    ASSERT_TRUE(page.find(window.PageContainer()));
    ASSERT_TRUE(pump([&] { return page.visible().size() == 2; }, 20000)) << qPrintable(page.titles().join(','));
    const QString windows = QStringLiteral("&Windows");
    const QList<QAction*> items = {
        itemStartingWith(page, {windows, QStringLiteral("Selected Channel")}, QStringLiteral("Main View")),
        itemStartingWith(page, {windows, QStringLiteral("Scene")}, QStringLiteral("Scene Memory")),
        itemStartingWith(page, {windows, QStringLiteral("Rack")}, QStringLiteral("RACK")),
        itemStartingWith(page, {windows, QStringLiteral("Rack")}, QStringLiteral("5")),
    };
    for (QAction* item : items) {
        ASSERT_NE(item, nullptr);
        const int open = int(page.visible().size());
        item->trigger();
        ASSERT_TRUE(pump([&] { return page.visible().size() == open + 1; }, 20000)) << qPrintable(item->text());
    }
    QMap<QMdiSubWindow*, QSize> sizes;
    for (QMdiSubWindow* frame : page.visible())
        sizes[frame] = frame->size();
    QAction* tile = page.item({windows, QStringLiteral("Tile")});
    ASSERT_NE(tile, nullptr);
    emit page.item({windows})->menu()->aboutToShow(); // its items are enabled as it opens
    tile->trigger();
    pump([] { return false; }, 200);

    const QRect room(QPoint(0, 0), page.workspace->viewport()->size());
    ASSERT_EQ(page.visible().size(), 6);
    for (QMdiSubWindow* frame : page.visible()) {
        const QString title = frame->widget()->windowTitle();
        SCOPED_TRACE(title.toStdString());
        EXPECT_TRUE(room.contains(frame->geometry()))
            << frame->x() << "," << frame->y() << " " << frame->width() << "x" << frame->height();
        EXPECT_EQ(frame->size(), sizes.value(frame));
        EXPECT_EQ(frame->widget()->geometry(), frame->contentsRect()) << "the content right under the title bar";
        const int titleMiddle = frame->y() + frame->contentsMargins().top() / 2;
        int inSight = 0;
        for (int x = frame->x(); x < frame->x() + frame->width(); ++x) {
            QWidget* at = page.workspace->viewport()->childAt(x, titleMiddle);
            inSight += at && (at == frame || frame->isAncestorOf(at)) ? 1 : 0;
        }
        EXPECT_GE(2 * inSight, frame->width()) << "of its title bar " << inSight << " pixels in sight";
    }
    ASSERT_TRUE(run.shutdown());
}
