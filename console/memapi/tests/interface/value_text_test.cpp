// Value texts, real values, fader law, sampling rate, meter tables.

#include "console/library/mem_lib_entry_info.h"
#include "console/memapi/mem_value_tables.h"
#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {
// The model name's four characters in one value, first character highest: 0x2D455320 here and
// 0x2D343820 for k48.
constexpr quint32 kES = (quint32('-') << 24) | (quint32('E') << 16) | (quint32('S') << 8) | quint32(' ');
constexpr quint32 k48 = (quint32('-') << 24) | (quint32('4') << 16) | (quint32('8') << 8) | quint32(' ');
// The character that MAPI_valueToText puts where the tables themselves say "Inf": table 3 starts
// with "-InfdB", but its first entry is delivered with this character in the middle.
const QChar kEuro(0x20AC);
} // namespace

TEST_F(MemFixture, NumericFormats)
{
    // Negative table numbers select a formula instead of a list. Table -3 counts down from 10, so
    // 4 gives +6 and 12 gives -2. Table -6 holds hundredths, so 1234 is 12.34ms. Table -8 holds
    // tenths and drops the fraction, so 25 shows +2dB. Table -9 shows -70 as minus infinity, and
    // spells it "Inf".
    struct Case {
        int table, value;
        const char* text;
    } cases[] = {{-1, -12, "-12dB"},  {-2, 250, "250ms"}, {-3, 4, "+6dB"},       {-3, 12, "-2dB"}, {-4, -35, "-3.5dB"},
                 {-5, 15, "+1.5dB"},  {-5, 0, "0.0dB"},   {-6, 1234, "12.34ms"}, {-7, 3, "+0.3"},  {-8, 25, "+2dB"},
                 {-9, -70, "-InfdB"}, {-9, -12, "-12dB"}, {-10, 50, "50%"},      {-11, 7, "7"}};
    for (const Case& c : cases) {
        QString text;
        EXPECT_EQ(model->MAPI_valueToText(0, c.table, &text, nullptr, c.value, 0, 0, 0), 0);
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.table << " " << c.value;
    }
}

TEST_F(MemFixture, TableTexts)
{
    QString text;
    EXPECT_EQ(model->MAPI_valueToText(0, 3, &text, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(text, QStringLiteral("-") + kEuro + QStringLiteral("dB"));
    model->MAPI_valueToText(0, 3, &text, nullptr, 1023, 0, 0, 0);
    EXPECT_EQ(text, QStringLiteral("10.00dB"));
    // 823 is the 0 dB point of the fader scale and 1023 its top; other tests rely on the same two
    // numbers.
    model->MAPI_valueToText(0, 3, &text, nullptr, 823, 0, 0, 0);
    EXPECT_EQ(text, QStringLiteral("0.00dB"));
    model->MAPI_valueToText(0, 6, &text, nullptr, 15, 0, 0, 0);
    EXPECT_EQ(text, QString(kEuro) + QStringLiteral(":1"));
    // Past the end and negative: the last entry.
    model->MAPI_valueToText(0, 2, &text, nullptr, 500, 0, 0, 0);
    EXPECT_EQ(text, QStringLiteral("R63"));
    model->MAPI_valueToText(0, 2, &text, nullptr, -1, 0, 0, 0);
    EXPECT_EQ(text, QStringLiteral("R63"));
    // Table 2 has 127 entries, so index 63 is the middle one and 126 the last.
    model->MAPI_valueToText(0, 2, &text, nullptr, 63, 0, 0, 0);
    EXPECT_EQ(text, QStringLiteral("Center"));
    // The effect type list by its table; on element 127 the effect display
    // answers, and kEffectType is none of a rack effect's controls.
    EXPECT_EQ(model->MAPI_valueToText(0, 260, &text, nullptr, 0, 0, 0, 0), 0);
    EXPECT_EQ(text, QStringLiteral("001 REVERB HALL"));
    // Success with an empty text: the result alone does not tell a caller that there is something
    // to show.
    EXPECT_EQ(model->MAPI_valueToText(0, 260, &text, nullptr, 0, 0, ElemIdx::kEffect, 10), 0);
    EXPECT_TRUE(text.isEmpty());
    // An unknown table is an error, yet the plain number is still written as the text.
    EXPECT_EQ(model->MAPI_valueToText(0, 9999, &text, nullptr, 42, 0, 0, 0), E_INVALIDARG);
    EXPECT_EQ(text, QStringLiteral("42"));
}

TEST_F(MemFixture, TableSizesAndEnds)
{
    // A null last entry means that the loop does not check it; tables 4 and 5 are checked after
    // the loop. An empty string is a real expectation: tables 9, 10 and 31 end with an empty
    // entry.
    struct Case {
        int id, count;
        const char* first;
        const char* last;
    } cases[] = {{2, 127, "L63", "R63"},
                 {3, 1024, "-InfdB", "10.00dB"},
                 {4, 216, "0.02ms", nullptr},
                 {5, 160, "6ms", nullptr},
                 {6, 16, "1:1", "Inf:1"},
                 {7, 181, "-18.0dB", "0.0dB"},
                 {9, 48, "10.0", ""},
                 {10, 132, "16.0Hz", ""},
                 {13, 1024, "-InfdB", "0.00dB"},
                 {15, 121, "NONE", "RACK8R(B)"},
                 {16, 183, "NONE", "CAS CUE R"},
                 {17, 193, "NONE", "TALKBACK"},
                 {18, 96, "NONE", "INS MON C"},
                 {20, 260, "00", "END"},
                 {23, 83, "CH 1", "MONO(C)"},
                 {24, 71, "NONE", "2TD3R"},
                 {25, 87, "NONE", "2TD3R"},
                 {30, 48, "-InfdB", "+10dB"},
                 {31, 258, "-InfdB", ""},
                 {37, 160, "NONE", "INS MON C"},
                 {103, 1024, "-Inf", "10.00"},
                 {115, 99, "NONE", "RACK8R(B)"},
                 {151, 132, "NONE", "INS M(C)"},
                 {152, 99, "NONE", "2TROUT R"},
                 {153, 121, "NONE", "R8R(B)"},
                 {154, 99, "NONE", "2TR R"},
                 {256, 100, "00", "99"},
                 {257, 200, "000", "199"},
                 {259, 22, "PLAY", "PLAY(LOCATE20)"},
                 {260, 54, "001 REVERB HALL", nullptr},
                 {1000, 181, "0.0dB", "+18.0dB"},
                 {1001, 90, "1dB", "90dB"},
                 {1010, 40, "Kick", "Blank"}};
    for (const Case& c : cases) {
        // The second argument is the variant, which follows the sampling rate index; 1 is the one
        // for 48000 Hz.
        const QStringList* t = MemValueTables::texts(c.id, 1);
        ASSERT_NE(t, nullptr) << c.id;
        EXPECT_EQ(t->size(), c.count) << c.id;
        EXPECT_EQ(t->first(), QString::fromLatin1(c.first)) << c.id;
        if (c.last) {
            EXPECT_EQ(t->last(), QString::fromLatin1(c.last)) << c.id;
        }
    }
    EXPECT_EQ(MemValueTables::texts(4, 1)->last(), QStringLiteral("2.13 s"));
    EXPECT_EQ(MemValueTables::texts(5, 1)->last(), QStringLiteral("46.1 s"));
    EXPECT_EQ(MemValueTables::texts(9, 0)->at(40), QStringLiteral("0.10"));
    EXPECT_EQ(MemValueTables::reals(3)->size(), 1024);
    // The number behind the text "-InfdB" is finite, -141.0.
    EXPECT_DOUBLE_EQ(MemValueTables::reals(3)->first(), -141.0);
    EXPECT_EQ(MemValueTables::reals(30)->size(), 48);
    // Table 10 has 132 texts but 128 numbers, so an index that is valid for the texts may lie past
    // the end of the numbers.
    EXPECT_EQ(MemValueTables::reals(10)->size(), 128);
}

TEST_F(MemFixture, TextListsFollowTheConsoleModel)
{
    QStringList list;
    model->MAPI_setValue(ElemIdx::kBackupModelName, 1, 0, int(k48), MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_getTextList(ElemIdx::kSceneFocusRecallOutputName, &list), 0);
    EXPECT_EQ(list.at(1), QStringLiteral("IN 1"));
    // The same entry of the same list changes from "IN 1" to "ES 1" with the model, so a list
    // fetched earlier is out of date after a change of model.
    model->MAPI_setValue(ElemIdx::kBackupModelName, 1, 0, int(kES), MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_getTextList(ElemIdx::kSceneFocusRecallOutputName, &list), 0);
    EXPECT_EQ(list.at(1), QStringLiteral("ES 1"));
    // Output ports: the places keep their fixed width ("OMNI 1" ... "OMNI16").
    model->MAPI_setValue(ElemIdx::kBackupModelName, 1, 0, int(k48), MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_getTextList(ElemIdx::kPatchOutD2trSrc, &list), 0);
    EXPECT_EQ(list.at(1), QStringLiteral("OMNI 1"));
    EXPECT_EQ(list.at(16), QStringLiteral("OMNI16"));
    // Entry 0 comes before the ports, so OMNI n stands at index n; index 17 follows the last of
    // the sixteen and is filled with dashes of the same width.
    EXPECT_EQ(list.at(17), QStringLiteral("------"));
    EXPECT_EQ(model->MAPI_getTextList(ElemIdx::kSceneFocusRecallOutputName, nullptr), E_INVALIDARG);
    // The list still holds the ports from above. An unknown number empties it instead of leaving
    // the old entries.
    EXPECT_EQ(model->MAPI_getTextList(9999, &list), E_INVALIDARG);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(MemFixture, RealValues)
{
    // The way back from a number to the stored value: 12.34 times 100 is 1234. For table -3 it is
    // 10 less the number, so 4.0 gives 6, just as a stored 6 would show +4.
    EXPECT_EQ(model->MAPI_valueFromReal(-6, 12.34, 0), 1234);
    EXPECT_EQ(model->MAPI_valueFromReal(-3, 4.0, 0), 6);
    EXPECT_EQ(model->MAPI_valueFromReal(-4, -3.5, 0), -35);
    EXPECT_EQ(model->MAPI_valueFromReal(ElemIdx::kSceneFadeTimeEnable, 0.0, 0), 823);
    EXPECT_EQ(model->MAPI_valueFromReal(ElemIdx::kSceneFadeTimeEnable, 10.0, 0), 1023);
    EXPECT_EQ(model->MAPI_valueFromReal(ElemIdx::kSceneFocusRecallStereo, 1.0, 0), 20); // descending table
    // An unknown table cuts the number to a whole one: 7.9 gives 7, not 8.
    EXPECT_EQ(model->MAPI_valueFromReal(9999, 7.9, 0), 7);
}

TEST_F(MemFixture, FaderLaw)
{
    // The laws are chosen by character codes. For each of these the top of the range must meet the
    // top value, 1023, in both directions.
    for (int law : {'2', 'M', '^', 'l', 'y', 'B', 'D'}) {
        // io carries the range in and the result out, so it must be set again before every call;
        // after the first it holds 1023.
        int io = 200;
        ASSERT_EQ(model->MAPI_faderPosToValue(&io, law, 0, 200), 0);
        EXPECT_EQ(io, 1023);
        io = 200;
        ASSERT_EQ(model->MAPI_faderValueToPos(&io, law, 0, 1023), 0);
        EXPECT_EQ(io, 200);
    }
    int io = 200;
    EXPECT_EQ(model->MAPI_faderPosToValue(&io, 'X', 0, 10), E_FAIL);
    io = 0;
    EXPECT_EQ(model->MAPI_faderPosToValue(&io, '2', 0, 0), E_FAIL); // no range
    // Monotone both ways, and a round trip stays within one screen step.
    int previous = -1;
    for (int p = 0; p <= 255; ++p) {
        int v = 255;
        model->MAPI_faderPosToValue(&v, '2', 0, p);
        EXPECT_GE(v, previous);
        previous = v;
        // Here the range is 255. The way back from v may miss the starting position p by one step,
        // because both directions yield whole numbers.
        int back = 255;
        model->MAPI_faderValueToPos(&back, '2', 0, v);
        EXPECT_LE(std::abs(back - p), 1) << p;
    }
}

TEST_F(MemFixture, SampleRateAndMeterTables)
{
    const struct {
        int index, hz;
    } rates[] = {{0, 44100}, {1, 48000}, {2, 88200}, {3, 96000}};
    for (const auto& r : rates) {
        model->MAPI_setValueLocal(ElemIdx::kBackupCurrentFs, 0, short(~0), r.index, MAPI_FROM_CONSOLE);
        // Makes sure that the raw write arrived, so a wrong rate below points to the conversion
        // and not to the store.
        ASSERT_EQ(model->MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr), r.index);
        EXPECT_EQ(model->MAPI_sampleRate(nullptr), r.hz);
    }
    int last = 0, err = 0;
    const quint16* t = model->MAPI_meterTable(1100, last, &err);
    ASSERT_NE(t, nullptr);
    // last is the highest valid index, not the number of entries: a table of 41 entries gives 40.
    // The loop below subtracts 1 for the same reason.
    EXPECT_EQ(last, 40);
    EXPECT_EQ(t[40], 65535);
    const struct {
        int id, entries;
    } meters[] = {{1100, 41}, {1101, 52}, {1110, 20}, {1120, 18}, {1121, 60}, {1130, 12}, {1140, 51}, {6, 8}};
    for (const auto& m : meters) {
        ASSERT_NE(model->MAPI_meterTable(m.id, last, &err), nullptr) << m.id;
        EXPECT_EQ(last, m.entries - 1) << m.id;
    }
    EXPECT_EQ(model->MAPI_meterTable(1234, last, &err), nullptr);
    EXPECT_EQ(err, E_FAIL);
}

TEST_F(MemFixture, EffectTypePositionsInTheConsolesList)
{
    // Type codes and list positions agree up to a point and then part: 42 stays 42, but 49 is at
    // 43 and 52 at 48. Codes 43 and 70 are not in the list and give 54, one past its last
    // position, so a result must be checked against 54 before it is used as an index.
    struct Case {
        int code, position;
    } cases[] = {{0, 0}, {42, 42}, {49, 43}, {61, 44}, {52, 48}, {57, 53}, {43, 54}, {70, 54}};
    for (const Case& c : cases) {
        int io = c.code;
        // The position is both returned and written over the code in io.
        EXPECT_EQ(model->MAPI_lookupEffectType(nullptr, &io, nullptr), c.position) << c.code;
        EXPECT_EQ(io, c.position);
    }
    QString name;
    // Position 48 shows as "049", since the numbers in the texts count from 1.
    model->MAPI_valueToText(0, 260, &name, nullptr, 48, 0, 0, 0);
    EXPECT_EQ(name, QStringLiteral("049 TORQUIN"));
}

// The console's effect type list: entry p names the type that the effect
// library's preset p + 1 holds (the type popup recalls that entry), and
// that type's position in the list is p.
TEST_F(MemFixture, EachEntryOfTheEffectTypeListNamesTheTypeOfItsPreset)
{
    IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
    QStringList list;
    ASSERT_EQ(model->MAPI_getTextList(260, &list), 0);
    ASSERT_EQ(list.size(), 54);
    for (int p = 0; p < 54; ++p) {
        CPellorLibInfoBase* info = nullptr;
        // Presets count from 1 and list positions from 0, hence p + 1.
        ASSERT_EQ(model->MAPI_getLibInfo(9, short(p + 1), &info, nullptr, false), S_OK);
        ASSERT_NE(info, nullptr);
        int type = static_cast<QObject*>(info)->property("lib_type").toInt();
        QString name;
        x->MAPI_effectTypeName(&name, type);
        // The name is trimmed before the comparison, so blanks around it do not matter. The number
        // has three digits: position 43 gives "044".
        EXPECT_EQ(list[p].toStdString(), QString::asprintf("%03d %s", p + 1, qPrintable(name.trimmed())).toStdString());
        // Must come after the name is fetched, because the lookup replaces the code in type with
        // the position.
        EXPECT_EQ(x->MAPI_lookupEffectType(nullptr, &type, nullptr), p) << list[p].toStdString();
    }
    // Spelled out for positions 43 to 53, the stretch where codes and positions no longer agree.
    EXPECT_EQ(list.mid(43, 11), QStringList({"044 M.BAND DYNA.", "045 M.BAND COMP", "046 SPIRE HALL", "047 SPIRE ROOM",
                                             "048 SPIRE PLATE", "049 TORQUIN", "050 TORQUINS", "051 VANTLER",
                                             "052 VANTLERS", "053 KESEQUALIZER", "054 REELIXOR"}));
}

TEST_F(MemFixture, TimeTextsOfARateWithoutItsOwnVariantUseVariantZero)
{
    const QStringList* first4 = MemValueTables::texts(4, 0);
    const QStringList* first5 = MemValueTables::texts(5, 0);
    ASSERT_NE(first4, nullptr);
    ASSERT_NE(first5, nullptr);
    // If variants 0 and 1 had the same text at index 100, the checks below could not tell which
    // one was used.
    ASSERT_NE(first4->at(100), MemValueTables::texts(4, 1)->at(100)); // the variants differ
    // Indexes 4 and 7 lie above 0 to 3, the ones with a rate tested above. The stored index stays
    // as written; the fallback happens when the text is made.
    for (int fs : {4, 7}) {
        model->MAPI_setValueLocal(ElemIdx::kBackupCurrentFs, 0, short(~0), fs, MAPI_FROM_CONSOLE);
        ASSERT_EQ(model->MAPI_getValue(ElemIdx::kBackupCurrentFs, 0, 0, 0, nullptr), fs);
        QString text;
        ASSERT_EQ(model->MAPI_valueToText(0, 4, &text, nullptr, 100, 0, 0, 0), 0);
        EXPECT_EQ(text, first4->at(100)) << fs;
        QStringList list;
        ASSERT_EQ(model->MAPI_getTextList(5, &list), 0);
        // The whole list must follow the same rule as the single text, here shown with table 5.
        EXPECT_EQ(list, *first5) << fs;
    }
    // A rate index with its own variant keeps it.
    model->MAPI_setValueLocal(ElemIdx::kBackupCurrentFs, 0, short(~0), 3, MAPI_FROM_CONSOLE);
    QString text;
    model->MAPI_valueToText(0, 4, &text, nullptr, 100, 0, 0, 0);
    EXPECT_EQ(text, MemValueTables::texts(4, 3)->at(100));
}
