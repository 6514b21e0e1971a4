// The editor file loader (".WSE" and the host stream): version variant,
// console data length and bytes, selections, preferences and windows.
#include <QBuffer>
#include <QDataStream>

#include <cstddef>
#include <cstdint>

#include "console/memapi/mem_documents.h"
#include "tests/support/link_test_model.h"

namespace {

// Reads a length-prefixed block as the host's preferences and window list do,
// refusing a length the stream does not hold.
long ReadBlock(QDataStream& s)
{
    quint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || !s.device() || qint64(n) > s.device()->bytesAvailable())
        return kResultFail;
    QByteArray b(int(n), 0);
    return s.readRawData(b.data(), int(n)) == int(n) ? 0 : kResultFail;
}

class Host : public IEditorDocumentHost {
public:
    int currentEffectRack() override { return 0; }
    void setCurrentEffectRack(int) override { }
    bool hasPreferences() override { return true; }
    long savePreferences(QDataStream&, int) override { return 0; }
    long loadPreferences(QDataStream& s, int) override { return ReadBlock(s); }
    long checkPreferences(QDataStream& s, int) override { return ReadBlock(s); }
    bool hasClientServices() override { return true; }
    long saveWindows(QDataStream&) override { return 0; }
    long loadWindows(QDataStream& s) override { return ReadBlock(s); }
    long checkWindows(QDataStream& s) override { return ReadBlock(s); }
    int consoleModel() override { return 0; }
    void setConsoleModel(int) override { }
    int preferredConsoleModel() override { return 0; }
    void reassociatePort() override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TLinkTestModel* model = [] {
        auto* m = new TLinkTestModel;
        m->libCounts[0] = {1, 8, 0, 64};
        return m;
    }();
    model->store.blocks.clear();
    Host host;
    QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    for (int kind : {kDocEditorFile, kDocHostStream}) {
        QBuffer buf(&bytes);
        buf.open(QIODevice::ReadOnly);
        QDataStream s(&buf);
        s.setByteOrder(QDataStream::BigEndian);
        s.setVersion(QDataStream::Qt_3_3);
        LoadEditorDocument(s, kind, model, &host);
    }
    return 0;
}
