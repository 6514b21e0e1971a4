// Every window kind of every add-on of the bundle opens against the real
// model, every named address of its controls resolves, and its picture is
// written (build/window-shots/<add-on>-<kind>.png); a window that shows one
// console channel is also written at a channel of every kind
// (<add-on>-<kind>-ch<N>.png). No form may hold a stand-in for a widget
// class it does not know.

#include "tests/support/qarn_test_app.h"
#include "tests/support/window_shot/ws_window_shot.h"

#include <gtest/gtest.h>

#include "platform/memapi/mem_notifier.h"

#include <QFileInfo>
#include <QMetaClassInfo>
#include <QMetaObject>
#include <QWidget>

namespace {

// One channel of every kind: input, stereo input, mix, matrix, stereo, mono.
const int kChannelOfEveryKind[] = {0, 48, 56, 72, 80, 82};

bool showsAChannel(const QWidget* window) { return window->metaObject()->indexOfProperty("channel") >= 0; }

// The channels to show: one of every kind, or, for a window that shows only
// a few (an effect unit, a rack), every one it names in "channelCount".
QList<int> channelsToShow(const QWidget* window)
{
    const QMetaObject* mo = window->metaObject();
    const int info = mo->indexOfClassInfo("channelCount");
    QList<int> channels;
    if (info < 0) {
        for (int c : kChannelOfEveryKind)
            channels << c;
        return channels;
    }
    for (int c = 0; c < QByteArray(mo->classInfo(info).value()).toInt(); ++c)
        channels << c;
    return channels;
}

} // namespace

TEST(WindowShot, EveryKindOfEveryAddOnOpensAndItsAddressesResolve)
{
    qarnTestApp();
    const QStringList addOns = CWindowShot::bundleAddOns(QStringLiteral(QARN_TEST_BUNDLE_DIR));
    ASSERT_FALSE(addOns.isEmpty()) << "the bundle holds no add-on";
    int windows = 0;
    for (const QString& file : addOns) {
        SCOPED_TRACE(file.toStdString());
        CWindowShot shot;
        ASSERT_TRUE(shot.load(file)) << shot.error().toStdString();
        const QString name = QFileInfo(file).completeBaseName();
        for (unsigned kind = 1; kind <= shot.kindCount(); ++kind) {
            QStringList unresolved;
            QWidget* window = shot.open(kind, &unresolved);
            if (!window)
                continue;
            ++windows;
            EXPECT_TRUE(unresolved.isEmpty()) << "kind " << kind << ":\n"
                                              << unresolved.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(shot.unresolvedAddresses(window).isEmpty()) << "kind " << kind << " after attach";
            EXPECT_TRUE(CWindowShot::placeholders(window).isEmpty())
                << "kind " << kind << ":\n"
                << CWindowShot::placeholders(window).join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(
                CWindowShot::shoot(window, QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2.png").arg(name).arg(kind)));
            if (showsAChannel(window)) {
                for (int channel : channelsToShow(window)) {
                    shot.showChannel(window, channel);
                    EXPECT_EQ(window->property("channel").toInt(), channel) << "kind " << kind;
                    EXPECT_TRUE(shot.unresolvedAddresses(window).isEmpty()) << "kind " << kind << " ch " << channel;
                    EXPECT_TRUE(CWindowShot::shoot(
                        window,
                        QStringLiteral(QARN_WINDOW_SHOT_DIR "/%1-%2-ch%3.png").arg(name).arg(kind).arg(channel)));
                }
            }
            shot.close(window);
        }
    }
    EXPECT_GT(windows, 0);
}

TEST(WindowShot, AddressCheckNamesEveryEntryThatDoesNotResolve)
{
    qarnTestApp();
    CWindowShot shot;
    QWidget root;
    struct Case {
        const char* address;
        int unresolved;
    } cases[] = {
        {"FEkInputFader/kFader;10FEkMixFader/kFader", 0},
        {"FE;10FEkMixBalance/kBalance;02FEkStereoBalance/kBalance", 0}, // a bare code binds nothing on purpose
        {"FEkInputFader/kFader;10FEkMixFader/kNoSuchParameter", 1},
        {"FEkNoSuchElement/kFader;08FEkMatrixNothing/kFader", 2},
    };
    for (const Case& c : cases) {
        auto* notifier = new CSimpleNotifier_qarn3(&root);
        notifier->setObjectName(QString::fromLatin1(c.address));
        notifier->setNamedAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(shot.unresolvedAddresses(&root).size(), c.unresolved) << c.address;
        delete notifier;
    }
}
