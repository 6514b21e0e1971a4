// The host bridge's own loaders of a document's parts: the preferences
// (EditorIPrefsQuery) and the window list (CUserInterfaceServer), in the
// stream versions of a file and of a session. The first byte chooses the
// version and the scope.

#include <QBuffer>
#include <QDataStream>
#include <QList>
#include <QMdiArea>
#include <QVariant>

#include <cstddef>
#include <cstdint>

#include "genericeditor/ge_prefs.h"
#include "genericeditor/ge_ui_server.h"
#include "tests/support/qarn_test_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QApplication* app = qarnTestApp();
    (void)app;
    if (size < 1)
        return 0;
    const bool session = data[0] & 1;
    const int scope = (data[0] >> 1) & 1;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    auto read = [&](auto&& reader) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QDataStream s(&buffer);
        s.setVersion(session ? QDataStream::Qt_6_4 : QDataStream::Qt_3_3);
        if (!session)
            s.setByteOrder(QDataStream::BigEndian);
        reader(s);
    };
    EditorIPrefsQuery prefs(nullptr);
    read([&](QDataStream& s) { prefs.CheckStream(s, scope); });
    read([&](QDataStream& s) { prefs.LoadFromStream(s, scope); });
    read([&](QDataStream& s) {
        QList<QVariant> windows;
        CUserInterfaceServer::ReadWindowList(s, &windows);
    });
    return 0;
}
