// Values at the top of what the console stores, through the model, a console
// change, a document and a library or collection entry.

#include <QDataStream>

#include "console/library/mem_lib_base.h"
#include "console/memapi/mem_link_messages.h"
#include "console/memapi/mem_pellor_model.h"
#include "console/model/mem_col_base.h"
#include "console/model/mem_element.h"
#include "memapi_fixture.h"

namespace {

struct WideCase {
    const char* name;
    short element, parameter, channel;
    quint32 value; // the largest value the console stores there
    quint32 maximum; // the type's maximum
    int library; // library whose entries hold the value, -1 none
    int collection; // collection whose block holds it, -1 none
    bool inDocument; // a loaded document restores it
};

// The parameters whose types were too narrow for the console's values.
const WideCase kCases[] = {
    {"kGEQLink", 126, 1, 7, 8, 8, 8, 16, true},
    {"kGEQLRLink", 126, 2, 6, 2, 2, 0, 16, true},
    // (A loaded document leaves the active cue kind to the cue procedure.)
    {"kCueActive", 217, 4, 0, 6, 6, -1, 0, false},
    {"kTCEventListEnable", 253, 0, 0, 2, 2, -1, 6, false},
    {"kTCEventTime (no time)", 256, 0, 999, 0xC0000000u, 0xFFFFFFFFu, -1, 6, false},
    {"kTCEventTime", 256, 0, 998, 0xFFFFFFFFu, 0xFFFFFFFFu, -1, 6, false},
    {"kTCEventSceneNumber", 256, 1, 999, 301, 65535, -1, 6, false},
    {"kTCEventLast", 254, 1, 0, 1000, 65535, -1, 6, false},
    {"kTCEventNumValid", 254, 4, 0, 1000, 65535, -1, 6, false},
    // Every detail safe an input supports (bits 1..16 but 10: a value with the whole-channel bit 0 keeps
    // only bit 10 beside it), every single safe of a mix (bits 1..17 but 3, 6, 7, 11, 13, 16).
    {"kRecallSafeMode of an input", 260, 1, 55, 0x1FBFE, 0x1FFFF, -1, 0, true},
    {"kRecallSafeMode of a mix", 261, 1, 15, 0x2D736, 0x3FFFF, -1, 22, true},
    {"kFadeTimeMaster", 3, 3, 0, 600, 600, 0, -1, true},
};

// The index of (element, parameter, channel) among a layout member's values:
// a member that selects the channel holds it first.
uint32_t indexInBlock(const LayoutRec* layout, const WideCase& c)
{
    for (uint32_t i = 0; i < layout->memberCount; ++i) {
        const LayoutMemberRec& m = layout->Members()[i];
        if (m.element == c.element && m.firstParam <= c.parameter && c.parameter <= m.lastParam)
            return (m.memberFlags & kMemberSelectMask) == kMemberSelectChannel ? 0u : uint32_t(c.channel);
    }
    return uint32_t(c.channel);
}

class WideValues : public MemFixture {
protected:
    void SetUp() override
    {
        MemFixture::SetUp();
        // The values are written as the console's own procedures write them: the
        // checks that keep users from setting derived values stay out of the way.
        model->model()->Element(0)->SetProceduresEnabled(false, false);
    }
    CElement* element(short e) { return model->model()->Element(uint32_t(e)); }
    // Under the model's lock: once a test has woken the memory interface's
    // task, the task scans the model beside the test.
    quint32 raw(const WideCase& c)
    {
        return locked(
            [&] { return quint32(element(c.element)->GetRawValue(uint32_t(c.channel), uint32_t(c.parameter))); });
    }
    void store(const WideCase& c, quint32 v)
    {
        locked([&] { element(c.element)->StoreBytes(uint32_t(c.channel), uint32_t(c.parameter), qint32(v)); });
    }
};

} // namespace

TEST_F(WideValues, TheModelHoldsThemAndClampsAbove)
{
    for (const WideCase& c : kCases) {
        SCOPED_TRACE(c.name);
        CElement* e = element(c.element);
        EXPECT_EQ(quint32(e->GetIndParamMax(uint32_t(c.parameter), uint32_t(c.channel))), c.maximum);
        ASSERT_EQ(e->SetValueGuarded(uint32_t(c.channel), uint32_t(c.parameter), qint32(c.value), MAPI_ALL_CLIENTS, 2),
                  0);
        EXPECT_EQ(quint32(model->MAPI_getValue(c.element, c.parameter, c.channel, 0, nullptr)), c.value);
        if (c.maximum < 0xFFFFFFFFu) {
            e->SetValueGuarded(uint32_t(c.channel), uint32_t(c.parameter), qint32(c.maximum + 1), MAPI_ALL_CLIENTS, 2);
            EXPECT_EQ(raw(c), c.maximum) << "one above the maximum is held at the maximum";
        }
    }
}

TEST_F(WideValues, TheyTravelWholeInConsoleChanges)
{
    connect();
    for (const WideCase& c : kCases) {
        SCOPED_TRACE(c.name);
        receive(ConsoleSimulator::paramChange(0, c.element, c.parameter, c.channel, qint32(c.value)));
        EXPECT_EQ(raw(c), c.value);
        link->port().clearWritten();
        ASSERT_EQ(model->MAPI_sendParamChange(c.element, c.parameter, c.channel, c.value), 0);
        const QList<QByteArray> sent = link->port().written();
        ASSERT_EQ(sent.size(), 1);
        ASSERT_EQ(sent[0].size(), 18);
        EXPECT_EQ(MemLinkMsg::getValue(reinterpret_cast<const quint8*>(sent[0].constData()) + 12), c.value);
    }
}

TEST_F(WideValues, TheyComeBackFromADocument)
{
    for (const WideCase& c : kCases)
        store(c, c.value);
    QByteArray image;
    {
        QDataStream out(&image, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        ASSERT_EQ(model->MAPI_saveViaStream(out), 0);
    }
    RecordingMemAPI::Ptr other = RecordingMemAPI::create();
    ASSERT_NE(other->model(), nullptr);
    auto read = [&](const WideCase& c) {
        return quint32(other->MAPI_getValue(c.element, c.parameter, c.channel, 0, nullptr));
    };
    for (const WideCase& c : kCases)
        ASSERT_NE(read(c), c.value) << c.name;
    QDataStream in(image);
    in.setVersion(QDataStream::Qt_6_4);
    ASSERT_EQ(other->MAPI_loadViaStream(in), 0);
    for (const WideCase& c : kCases) {
        if (c.inDocument) {
            EXPECT_EQ(read(c), c.value) << c.name;
        }
    }
}

TEST_F(WideValues, LibraryEntriesAndCollectionBlocksKeepThem)
{
    PellorCMixerMemory* m = model->model();
    for (const WideCase& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.library >= 0) {
            CLibraryBase* lib = m->Library(uint32_t(c.library));
            ASSERT_NE(lib, nullptr);
            const uint32_t channel = c.library == 0 ? 0 : uint32_t(c.channel);
            store(c, c.value);
            ASSERT_EQ(locked([&] { return lib->StoreEntry(0, channel, 5, MAPI_ALL_CLIENTS, 0); }), 0);
            int32_t inEntry = 0;
            ASSERT_EQ(locked([&] {
                          return lib->ReadEntryParam(5, uint32_t(c.element), uint32_t(c.parameter),
                                                     indexInBlock(lib->CurrentLayout(), c), &inEntry);
                      }),
                      0);
            EXPECT_EQ(quint32(inEntry), c.value);
            store(c, 0);
            ASSERT_EQ(locked([&] { return lib->RecallEntry(0, channel, 5, MAPI_ALL_CLIENTS, 0, 0); }), 0);
            EXPECT_EQ(raw(c), c.value) << "library " << c.library;
        }
        if (c.collection >= 0) {
            CCollectionBase* col = m->Collection(uint32_t(c.collection));
            ASSERT_NE(col, nullptr);
            store(c, c.value);
            std::vector<uint8_t> block(col->DataSize());
            ASSERT_EQ(
                locked([&] { return col->ReadData(0, uint32_t(c.channel), block.data(), uint32_t(block.size())); }), 0);
            int32_t inBlock = 0;
            ASSERT_EQ(col->GetBlockValue(uint32_t(c.element), uint32_t(c.parameter),
                                         indexInBlock(col->CurrentLayout(), c), &inBlock, block.data()),
                      0);
            EXPECT_EQ(quint32(inBlock), c.value);
            store(c, 0);
            ASSERT_EQ(locked([&] {
                          return col->WriteData(0, uint32_t(c.channel), MAPI_ALL_CLIENTS, block.data(),
                                                uint32_t(block.size()), 0, 0);
                      }),
                      0);
            EXPECT_EQ(raw(c), c.value) << "collection " << c.collection;
        }
    }
}
