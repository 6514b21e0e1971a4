// The hotspot group of the widget gallery: a value label whose hot rectangle
// (outlined here) opens another editor on a double click, shown as it
// stands, disabled, and with the editor it opened at the bound channel.

#include <QFrame>
#include <QLabel>
#include <QTest>

#include "tests/support/link_client_services.h"
#include "widgets/controls/wdg_hotspot_label.h"
#include "widgets/controls/wdg_onoff_button.h"
#include "widgets/tests/gallery/gallery.h"

namespace {
// Counted from zero: the binding uses 3, while the label text adds one and reads CH 4.
constexpr int kChannelIndex = 3;
constexpr int kChannelOffset = 0;
constexpr int kInstance = 1;
constexpr W_GUID_qarn3 kEditor {0x6A1C2F40, 0x19D2, 0x4B7E, 0x8C, 0x11, 0x52, 0x3E, 0x90, 0xA7, 0x44, 0x0B};
// In the label's own coordinates. On the 55 by 9 label it leaves two pixels free at the left and
// right and one at the top and bottom.
const QRect kHotSpot(2, 1, 51, 7);
} // namespace

void addHotspotGalleryEntries(Gallery& g)
{
    TLinkClientServices services;
    g.model().MAPI_associate(nullptr, nullptr, 0, &services);

    QWidget* p = g.panel(QSize(230, 50));
    auto* on = new COnOffButton_qarn3(p, "on");
    on->setCombinedImage(g.image("qarn_slch_btn_on.png"));
    on->setnSubImages(3);
    on->setNamedAddress(QStringLiteral("FEkInputOn/kChannelOn"));
    on->move(8, 8);
    auto* label = new CHotspotLabel_qarn3(p);
    label->setcombinedImage(g.image("qarn_slch_txtbox_m.png"));
    label->setGeometry(40, 10, 55, 9);
    label->setGreyOnDisable(true);
    label->setText(QStringLiteral("CH %1").arg(kChannelIndex + 1));
    label->setHotSpot(kHotSpot);
    auto* outline = new QFrame(p);
    outline->setFrameShape(QFrame::Box);
    QPalette pal = outline->palette();
    pal.setColor(QPalette::WindowText, QColor(224, 160, 48));
    outline->setPalette(pal);
    // Moved to panel coordinates and grown by one pixel on each side, so the frame surrounds the
    // hot area: (2, 1, 51, 7) becomes (41, 10, 53, 9).
    outline->setGeometry(kHotSpot.translated(label->pos()).adjusted(-1, -1, 1, 1));
    g.caption(p, QStringLiteral("double click: channel editor"), 40, 22);
    new EditorOpener_qarn3(label, on, kEditor, kInstance, EditorOpener_qarn3::kAnyModifiers, kChannelOffset);
    p->show();
    g.bind(p, kChannelIndex);
    g.expectBound({on});
    g.shot(QStringLiteral("hotspot_label"), p);

    label->setEnabled(false);
    g.shot(QStringLiteral("hotspot_label_disabled"), p);
    // Qt widgets ignore mouse input while disabled, so this must come before the double click.
    label->setEnabled(true);

    // The click goes straight to the label at (27, 4) in its own coordinates, so the outline lying
    // over it does not intercept it.
    QTest::mouseDClick(label, Qt::LeftButton, {}, kHotSpot.center());
    // Exactly one opening is accepted. The window is tested before its property is read, which
    // keeps a null window out of the last condition. After a failure the shot is still taken and
    // the services are still detached.
    if (services.opened.size() != 1 || !services.window ||
        services.window->property("channel").toInt() != on->boundChannel() + kChannelOffset) {
        g.fail(QStringLiteral("the hotspot did not open its editor at the bound channel"));
    } else {
        g.caption(p,
                  QStringLiteral("opened %1 #%2, channel %3")
                      .arg(services.opened.first().first.toString(QUuid::WithoutBraces).left(8))
                      .arg(services.opened.first().second)
                      .arg(services.window->property("channel").toInt()),
                  40, 36);
        services.window->hide();
    }
    g.shot(QStringLiteral("editor_opened"), p);
    // Clears the model's pointer before the local services object is destroyed; later groups use
    // the same model.
    g.model().MAPI_associate(nullptr, nullptr, 0, nullptr);
}
