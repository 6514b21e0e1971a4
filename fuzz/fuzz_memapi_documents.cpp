// The documents through the real memory interface: the editor file (".WSE"),
// the console file (".QAR"), the user key file (".QAU") and the session (the
// host stream with its length header, as the plug-in's persistence reads it).
// The first byte chooses the kind; a refused document must change nothing,
// and none may crash.

#include <QBuffer>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

#include "console/memapi/mem_imemapi.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_user_key_file.h"
#include "tests/support/qarn_test_app.h"

namespace {

// The longest session the plug-in's persistence reads.
constexpr uint32_t kSessionMax = 0x1000000;

PellorIMemAPI* Model()
{
    static QApplication* app = qarnTestApp();
    static PellorIMemAPI* model = new PellorIMemAPI;
    (void)app;
    return model;
}

void Load(NS_Utilities::TDocuSaveLoad_qarn3* doc, QByteArray& bytes, int kind)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_3_3);
    s.setByteOrder(QDataStream::BigEndian);
    if (doc->DSL_loadTest(s, kind) != 0)
        return;
    buffer.seek(0);
    doc->DSL_loadDocument(s, kind);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    PellorIMemAPI* model = Model();
    if (!model->documentObj() || !model->linkState())
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    switch (data[0] % 4) {
    case 0:
        Load(model->documentObj(), bytes, 0);
        break;
    case 1:
        Load(model->documentObj(), bytes, 1);
        break;
    case 2: {
        CUserKeyFile keys(&model->linkState()->link);
        Load(&keys, bytes, 0);
        break;
    }
    default: {
        // The session: a big-endian length, then that many bytes.
        if (bytes.size() < 4)
            break;
        const auto* b = reinterpret_cast<const uint8_t*>(bytes.constData());
        const uint32_t n = (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
        if (n > kSessionMax || qsizetype(n) > bytes.size() - 4)
            break;
        QByteArray body = bytes.mid(4, qsizetype(n));
        QDataStream in(body);
        in.setVersion(QDataStream::Qt_6_4);
        model->MAPI_loadViaStream(in);
        break;
    }
    }
    return 0;
}
