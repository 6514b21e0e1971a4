// Damaged documents of every kind against the real memory interface: each is
// refused with one message naming the file, and the model stays byte for byte
// as it was.
#include "console/memapi/tests/interface/memapi_fixture.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include "console/memapi/mem_documents.h"
#include "console/memapi/mem_link_memapi.h"
#include "console/memapi/mem_qobject.h"
#include "console/memapi/mem_user_key_file.h"
#include "console/model/mem_element_index.h"
#include "utilities/utl_docu_save_load.h"

namespace {

class DamagedDocuments : public MemFixture {
protected:
    // Everything a document can change: the console data, the user key data,
    // the selections and the preferences kept with a document.
    QByteArray Snapshot()
    {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        EXPECT_EQ(model->documentObj()->DSL_saveDocument(s, kDocConsoleFile), 0);
        QByteArray keys;
        EXPECT_EQ(CUserKeyFile(&model->linkState()->link).SaveImage(&keys), 0);
        s.writeRawData(keys.constData(), int(keys.size()));
        s << model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr)
          << model->MAPI_getValue(ElemIdx::kBackupKeySelect, 39, 0, 0, nullptr) << prefs.GetPref(514);
        return out;
    }
    QByteArray Save(NS_Utilities::TDocuSaveLoad_qarn3* doc, int kind)
    {
        QByteArray out;
        QBuffer buf(&out);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        s.setVersion(QDataStream::Qt_3_3);
        s.setByteOrder(QDataStream::BigEndian);
        EXPECT_EQ(doc->DSL_saveDocument(s, kind), 0);
        return out;
    }
    QTemporaryDir dir;
};

TEST_F(DamagedDocuments, EachKindIsRefusedWithItsMessageAndChangesNothing)
{
    PellorIMemAPIQObject* document = model->documentObj();
    ASSERT_TRUE(document && model->linkState());
    CUserKeyFile userKeys(&model->linkState()->link);
    CUserKeyFile* keys = &userKeys;
    // The documents are saved from one state; the model then moves on.
    const QByteArray files[] = {Save(document, kDocEditorFile), Save(document, kDocConsoleFile), Save(keys, 0)};

    // The editor file's console data follows its version and a 4-byte length.
    QByteArray version;
    {
        QDataStream s(&version, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_3_3);
        s << QVariant(EditorVersionText());
    }
    const int editorData = int(version.size()) + 4;
    struct Kind {
        const char* name;
        NS_Utilities::TDocuSaveLoad_qarn3* doc;
        QString filter;
        QByteArray file;
        int container; // where the VDT container starts
    } kinds[] = {{"editor.WSE", document, QStringLiteral("Editor File( *.WSE)"), files[0], editorData},
                 {"console.QAR", document, QStringLiteral("Console File( *.QAR)"), files[1], 0},
                 {"keys.QAU", keys, QString(), files[2], 0}};
    struct Damage {
        const char* name;
        std::function<QByteArray(QByteArray, int)> apply;
    } damages[] = {
        {"truncated", [](QByteArray f, int) { return f.left(f.size() * 2 / 3); }},
        {"huge length",
         [](QByteArray f, int at) {
             // The editor file's console data length, or the container's header length.
             const int field = at > 0 ? at - 4 : 4;
             f.replace(field, 4, QByteArray::fromHex("7FFFFFF0"));
             return f;
         }},
        {"flipped body byte",
         [](QByteArray f, int at) {
             f[at + 48] = char(~f[at + 48]); // the tag of the container's directory
             return f;
         }},
        {"empty", [](QByteArray, int) { return QByteArray(); }},
    };
    int step = 0;
    for (const Kind& k : kinds) {
        ASSERT_FALSE(k.file.isEmpty()) << k.name;
        // The model moves on from the state the documents were saved in.
        ASSERT_EQ(model->MAPI_setValue(ElemIdx::kSetupBrightnessBank, 0, 0, 1 + step % 2, MAPI_ALL_CLIENTS, 0), 0);
        ASSERT_EQ(model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 7 + step++, MAPI_ALL_CLIENTS, 0), 0);
        const QByteArray before = Snapshot();
        for (const Damage& d : damages) {
            const QString path = dir.filePath(QString::fromLatin1(k.name));
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(d.apply(k.file, k.container));
            f.close();
            dialogs.openFileName = path;
            dialogs.openFilter = k.filter;
            dialogs.informed.clear();
            document->DSL_setDocumentDirty(false); // no question to save first
            EXPECT_NE(k.doc->DSL_load(nullptr, 0), 0) << k.name << ", " << d.name;
            ASSERT_EQ(dialogs.informed.size(), 1) << k.name << ", " << d.name;
            EXPECT_TRUE(dialogs.informed[0].startsWith(QStringLiteral("Document \"%1\" not loaded: ").arg(path)))
                << qPrintable(dialogs.informed[0]);
            EXPECT_TRUE(Snapshot() == before) << k.name << ", " << d.name << ": the model changed";
        }
        // The whole file loads.
        const QString path = dir.filePath(QString::fromLatin1(k.name));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(k.file);
        f.close();
        dialogs.informed.clear();
        document->DSL_setDocumentDirty(false);
        EXPECT_EQ(k.doc->DSL_load(nullptr, 0), 0) << k.name;
        EXPECT_TRUE(dialogs.informed.isEmpty()) << k.name;
    }
}

} // namespace
