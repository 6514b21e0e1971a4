// Parameter value access: writes, what they mark and send, the 32-channel
// clamp, local writes, counts, change flags, error texts.

#include "console/memapi/mem_qobject.h"
#include "console/logic/mem_code_scrambler.h"
#include "console/model/mem_element_index.h"
#include "memapi_fixture.h"

namespace {
// Packs four characters into one parameter value, the first in the highest byte: '-', '3', '2' and
// a blank give 0x2D333220.
constexpr quint32 fourChars(char a, char b, char c, char d)
{
    // The step through quint8 matters where char is signed: a character of 0x80 or more would
    // otherwise widen to a negative number and set the bits of the bytes above it.
    return (quint32(quint8(a)) << 24) | (quint32(quint8(b)) << 16) | (quint32(quint8(c)) << 8) | quint32(quint8(d));
}
} // namespace

TEST_F(MemFixture, WriteMarksTheDocumentAndRaisesTheConsoleFlag)
{
    const int old = model->MAPI_getValue(ElemIdx::kInputFader, 0, 4, 0, nullptr);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 4, old + 10, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 4, 0, nullptr), old + 10);
    EXPECT_TRUE(model->documentObj()->isModified());
    // MAPI_testChange answers 0 when a change is pending and 1 when none is, the reverse of a
    // truth value. The last argument false leaves the flag standing.
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 4, MAPI_CONSOLE_CLIENT, false), 0);
    // Without send, no console flag.
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 5, old + 10, MAPI_ALL_CLIENTS, 0), 0);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 5, MAPI_CONSOLE_CLIENT, false), 1);
}

TEST_F(MemFixture, WritingTheStoredValueDoesNothing)
{
    // Clears the mark first, so that a mark found below can come only from this write.
    model->documentObj()->markModified(false);
    const int v = model->MAPI_getValue(ElemIdx::kInputFader, 0, 2, 0, nullptr);
    EXPECT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, 2, v, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_FALSE(model->documentObj()->isModified());
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 2, MAPI_CONSOLE_CLIENT, false), 1);
}

TEST_F(MemFixture, BadAddressesAreRefused)
{
    // One fault at a time: element 0, a negative parameter, a negative channel, and an element
    // above the 530 that MAPI_elementCount reports.
    EXPECT_EQ(model->MAPI_setValue(0, 0, 0, 1, MAPI_ALL_CLIENTS, 1), E_FAIL);
    EXPECT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, -1, 0, 1, MAPI_ALL_CLIENTS, 1), E_FAIL);
    EXPECT_EQ(model->MAPI_setValue(ElemIdx::kInputFader, 0, -1, 1, MAPI_ALL_CLIENTS, 1), E_FAIL);
    EXPECT_EQ(model->MAPI_setValue(900, 0, 0, 1, MAPI_ALL_CLIENTS, 1), E_FAIL);
    // A refused read returns 0, which a stored value may be too. A caller that must tell them
    // apart has to pass the error pointer, as the calls below do.
    EXPECT_EQ(model->MAPI_getValue(0, 0, 0, 0, nullptr), 0);
    int err = 0;
    EXPECT_EQ(model->MAPI_paramCount(0, &err), 0);
    EXPECT_EQ(err, E_FAIL);
    EXPECT_EQ(model->MAPI_getDefault(ElemIdx::kInputFader, 0, -1, 0, &err), 0);
    EXPECT_EQ(err, E_FAIL);
}

TEST_F(MemFixture, SystemParametersDoNotMarkTheDocument)
{
    model->documentObj()->markModified(false);
    const int v = model->MAPI_getValue(ElemIdx::kBackupKeySelect, 38, 0, 0, nullptr);
    // The new value always differs from the stored one. An equal value would be ignored, and the
    // unmarked document would then prove nothing.
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, 38, 0, v == 0 ? 1 : 0, MAPI_ALL_CLIENTS, 1);
    EXPECT_FALSE(model->documentObj()->isModified());
}

TEST_F(MemFixture, SelectedChannelClampOnThe32ChannelModel)
{
    // Turns on the link option that the next test leaves off. It is set before attach(), so the
    // preferences already hold it when the model gets them.
    prefs.SetPref(26, 1);
    attach();
    // Parameter 1 of the model name holds the characters that decide the model: "-32 " reads back
    // as model 0 and "-48 " as model 1.
    model->MAPI_setValue(ElemIdx::kBackupModelName, 1, 0, int(fourChars('-', '3', '2', ' ')), MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_consoleModel(nullptr), 0);
    // The channel is an index, so 32 channels end at 31, and both 35 and 44 lie above that. The
    // first write ends at 48; the second, made while 48 is stored, ends at 31. The same call can
    // thus leave a value on either side of the one asked for.
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 35, MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr), 48);
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 44, MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr), 31);
    model->MAPI_setValue(ElemIdx::kBackupModelName, 1, 0, int(fourChars('-', '4', '8', ' ')), MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_consoleModel(nullptr), 1);
    // The same 35 that was moved to 48 above is now kept, so the clamp depends on the model and
    // not on the number alone.
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, 35, MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr), 35);
}

TEST_F(MemFixture, SelectedChannelIsHeldBackWithoutTheLinkOption)
{
    attach(); // preferences with the link option off
    const int v = model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr);
    // Send is 1, yet no console flag follows: the new selection is stored in the model but not
    // passed on.
    model->MAPI_setValue(ElemIdx::kBackupKeySelect, 18, 0, v == 3 ? 4 : 3, MAPI_ALL_CLIENTS, 1);
    EXPECT_NE(model->MAPI_getValue(ElemIdx::kBackupKeySelect, 18, 0, 0, nullptr), v);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kBackupKeySelect, 18, 0, MAPI_CONSOLE_CLIENT, false), 1);
}

TEST_F(MemFixture, EffectPlayAndRecordFlagsAreNotStored)
{
    const int v = model->MAPI_getValue(ElemIdx::kBackupEffect, 2, 0, 0, nullptr);
    // The write reports success although the value stays as it was and no flag is raised, so a
    // caller cannot learn from the result that nothing was stored.
    EXPECT_EQ(model->MAPI_setValue(ElemIdx::kBackupEffect, 2, 0, v ? 0 : 1, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kBackupEffect, 2, 0, 0, nullptr), v);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kBackupEffect, 2, 0, MAPI_CONSOLE_CLIENT, false), 1);
}

TEST_F(MemFixture, LocalWriteIsRawAndNeverSent)
{
    // The raw write takes the channel as its complement: ~3 is -4 and stands for channel 3, ~0 is
    // -1 and stands for channel 0. The read below uses the plain number.
    ASSERT_EQ(model->MAPI_setValueLocal(ElemIdx::kEffect, 12, short(~3), 17, MAPI_FROM_CONSOLE), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kEffect, 12, 3, 0, nullptr), 17);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kEffect, 12, 3, MAPI_CONSOLE_CLIENT, false), 1);
    ASSERT_EQ(model->MAPI_setValueLocal(ElemIdx::kInputFader, 0, short(~1), 400, MAPI_FROM_CONSOLE), 0);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputFader, 0, 1, 0, nullptr), 400);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 1, MAPI_CONSOLE_CLIENT, false), 1);
    // A channel above the element's instances is refused by the raw write.
    const int channels = model->MAPI_channelCount(ElemIdx::kInputFader, nullptr);
    // Valid indexes run from 0 to channels - 1, so the complement of channels names the first one
    // past the end.
    EXPECT_NE(model->MAPI_setValueLocal(ElemIdx::kInputFader, 0, short(~channels), 400, MAPI_FROM_CONSOLE), 0);
}

TEST_F(MemFixture, CountsAndChangeFlags)
{
    EXPECT_EQ(model->MAPI_elementCount(nullptr), 530);
    EXPECT_EQ(model->MAPI_channelCount(ElemIdx::kSetupCueInput, nullptr), 56);
    // Adding 1 to the stored value makes this a real change, which the flag tests below depend on.
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 0, model->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr) + 1,
                         MAPI_ALL_CLIENTS, 1);
    EXPECT_EQ(model->MAPI_hasPendingChange(ElemIdx::kInputFader, MAPI_CONSOLE_CLIENT), 0);
    // With true as the last argument the test also clears the flag. The first call therefore finds
    // the change (0) and the second finds none (1).
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 0, MAPI_CONSOLE_CLIENT, true), 0);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, 0, MAPI_CONSOLE_CLIENT, true), 1);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kInputFader, 0, short(~0), MAPI_CONSOLE_CLIENT, false), 1);
    // Whether two numbers go together depends on the element and not on how close they are: on
    // kGEQ 9 and 39 match, while the neighbours 39 and 40 do not.
    EXPECT_TRUE(model->MAPI_pasteCompatible(ElemIdx::kGEQ, 9, 39, nullptr));
    EXPECT_FALSE(model->MAPI_pasteCompatible(ElemIdx::kGEQ, 39, 40, nullptr));
    EXPECT_FALSE(model->MAPI_pasteCompatible(ElemIdx::kInputFader, 1, 2, nullptr));
}

TEST_F(MemFixture, RebuildLeavesNoPendingChanges)
{
    // Leaves a change pending on purpose, so that the rebuild has one to clear.
    model->MAPI_setValue(ElemIdx::kInputFader, 0, 0, model->MAPI_getValue(ElemIdx::kInputFader, 0, 0, 0, nullptr) + 1,
                         MAPI_ALL_CLIENTS, 1);
    model->rebuildModel(true);
    // Starts at 1 because element 0 is not a valid address; 529 is the last of the 530.
    for (short e = 1; e < 530; ++e) {
        ASSERT_NE(model->MAPI_hasPendingChange(e, MAPI_CONSOLE_CLIENT | MAPI_ALERT_CLIENT), 0) << e;
    }
}

TEST_F(MemFixture, AlternativeDefaultsAndRanges)
{
    // Starts at a value that is neither success nor E_FAIL, so the 0 expected below must have been
    // written by the call.
    int err = -1;
    // The fourth argument picks the set of defaults: 0 the normal one, 1 the alternative. The
    // alternative for the fader, 823, is the value that text table 3 shows as 0.00dB.
    EXPECT_EQ(model->MAPI_getDefault(ElemIdx::kInputFader, 0, 0, 1, &err), 823);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(model->MAPI_getDefault(ElemIdx::kInputToMix, 8, 0, 1, &err), 823);
    // Parameter 9 has no alternative default. The 0 returned is no default here, which only the
    // error value tells; parameter 8 just before it has one.
    EXPECT_EQ(model->MAPI_getDefault(ElemIdx::kInputToMix, 9, 0, 1, &err), 0);
    EXPECT_EQ(err, E_FAIL);
    EXPECT_EQ(model->MAPI_getDefault(ElemIdx::kMixFader, 0, 0, 0, &err), 0);
    EXPECT_EQ(model->MAPI_getMaximum(ElemIdx::kBackupEffect, 45, 0, nullptr), 20);
}

TEST_F(MemFixture, ErrorTexts)
{
    QString text;
    // Each text is compared letter for letter and ends with the code in decimal. Code 5 has no
    // text of its own and gets the general one, still with its number. The two failure codes print
    // the same signed number, -2147483640, which is 0x80000008.
    struct Case {
        long code;
        const char* text;
    } cases[] = {{23, "Checksum error. (23)"},
                 {5, "unknown error (5)"},
                 {-17, "Farmat error. (-17)"},
                 {-666, "Initializaton (power up) sequence. (-666)"},
                 {long(E_FAIL), "Failure error. (-2147483640)"},
                 {kResultFail, "Failure error. (-2147483640)"},
                 {kResultTimeout, "Timeout error. (1460)"}};
    for (const Case& c : cases) {
        ASSERT_EQ(model->MAPI_translateErrorCode(c.code, &text), 0);
        EXPECT_EQ(text, QString::fromLatin1(c.text));
    }
    // Without a place for the text even a known code fails.
    EXPECT_EQ(model->MAPI_translateErrorCode(23, nullptr), E_FAIL);
}

TEST_F(MemFixture, ConsoleModelSettingsAndTexts)
{
    // The argument works as a switch: 7 selects the model just as 1 would, and the model then
    // reads back as 1.
    ASSERT_EQ(model->MAPI_setModel48(7), 0);
    EXPECT_EQ(model->MAPI_consoleModel(nullptr), 1);
    EXPECT_TRUE(model->MAPI_isModel48orES(nullptr));
    // Offline, a change of model clears the remote head-amp port validity.
    const int units = model->MAPI_channelCount(ElemIdx::kSetupTallow, nullptr);
    // With no units the loop below would check nothing and still pass.
    ASSERT_GT(units, 0);
    // Sets one validity flag, so that the change of model has something to clear.
    model->MAPI_setValue(ElemIdx::kSetupTallow, 1, 0, 1, MAPI_ALL_CLIENTS, 0);
    ASSERT_EQ(model->MAPI_setConsoleModel(0), 0);
    EXPECT_EQ(model->MAPI_consoleModel(nullptr), 0);
    for (short c = 0; c < units; ++c)
        EXPECT_EQ(model->MAPI_getValue(ElemIdx::kSetupTallow, 1, c, 0, nullptr), 0) << c;
    // Settings: keys 0 and 3..9 only; the low byte is read.
    EXPECT_EQ(model->MAPI_setIntSetting(1, 5), E_FAIL);
    EXPECT_EQ(model->MAPI_setIntSetting(2, 5), E_FAIL);
    // 0x1FF is 511; its low byte is 0xFF, so 255 comes back and the ninth bit is lost.
    EXPECT_EQ(model->MAPI_setIntSetting(7, 0x1FF), 0);
    EXPECT_EQ(model->MAPI_intSetting(7, nullptr), 0xFF);
    EXPECT_EQ(model->MAPI_intSetting(8, nullptr), 0);
    EXPECT_TRUE(model->MAPI_textSetting(3, nullptr).isNull());
    // Names packed four characters a parameter; a zero byte ends a part.
    ASSERT_EQ(
        model->MAPI_setStringParams(ElemIdx::kNameInputChannel, 0, 1, 2, QStringLiteral("AB"), MAPI_ALL_CLIENTS, 0), 0);
    // 'A' is 0x41 and 'B' is 0x42; they fill the two high bytes and the rest stays zero. In the
    // call above, 0 and 1 are the first and last parameter and 2 is the channel.
    EXPECT_EQ(quint32(model->MAPI_getValue(ElemIdx::kNameInputChannel, 0, 2, 0, nullptr)), 0x41420000u);
    EXPECT_EQ(model->MAPI_getStringParams(ElemIdx::kNameInputChannel, 0, 1, 2, nullptr), QStringLiteral("AB"));
    // The guest's name is fixed; the current user's and the created key's take text.
    const QString guest = model->MAPI_getStringParams(ElemIdx::kUK_UserName_Guest, 0, 1, 0, nullptr);
    EXPECT_EQ(guest, QStringLiteral("Guest"));
    // The result is not looked at; what counts is that the text read afterwards is still the same.
    model->MAPI_setStringParams(ElemIdx::kUK_UserName_Guest, 0, 1, 0, QStringLiteral("NOBODY"), MAPI_ALL_CLIENTS, 0);
    EXPECT_EQ(model->MAPI_getStringParams(ElemIdx::kUK_UserName_Guest, 0, 1, 0, nullptr), guest);
    for (short e : {short(ElemIdx::kUK_UserName_Current), short(ElemIdx::kUK_UserName_Create)}) {
        // Eight characters fill parameters 0 and 1 completely, so this text must end without a
        // zero byte to close it.
        ASSERT_EQ(model->MAPI_setStringParams(e, 0, 1, 0, QStringLiteral("ENGINEER"), MAPI_ALL_CLIENTS, 0), 0) << e;
        EXPECT_EQ(model->MAPI_getStringParams(e, 0, 1, 0, nullptr), QStringLiteral("ENGINEER")) << e;
    }
}

TEST_F(MemFixture, HeadAmpBehindTheInputPatch)
{
    // Source 5 is the console's own head amp 5.
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kPatchInInput, 0, 3, 5, MAPI_ALL_CLIENTS, 0), 0);
    bool unavailable = true;
    IMemAPI::TSingleBaseAddress a;
    // Parameter 5 of kTallow is followed through the patch to the head amp's own address. Sources
    // count from 1 and channels from 0, so source 5 gives channel 4; parameter 1 there is the
    // gain.
    model->MAPI_getTallowFromInpatch(ElemIdx::kTallow, 5, 3, &unavailable, &a, nullptr);
    EXPECT_FALSE(unavailable);
    EXPECT_EQ(a.element, 41);
    EXPECT_EQ(a.channel, 4);
    EXPECT_EQ(a.parameter, 1);
    model->MAPI_getTallowFromInpatch(ElemIdx::kTallow, 7, 3, &unavailable, &a, nullptr);
    EXPECT_TRUE(unavailable); // only gain and phantom on the console's own head amps
    EXPECT_EQ(model->MAPI_setTallowFromInpatch(ElemIdx::kTallow, 7, 3, 1), E_FAIL);

    // The head amp is the input's that feeds the channel, not the one that
    // bears the channel's number: channel 4 (index 3) fed by input 5 writes
    // input 5's gain and phantom, and channel 9 fed by input 5 too sees them.
    constexpr short kGain = 1, kPhantom = 0;
    // Kept from before the writes, to show later that the head amp with the channel's own number
    // was not touched.
    const int ownGain = model->MAPI_getValue(ElemIdx::kInputHA, kGain, 3, 0, nullptr);
    const int ownPhantom = model->MAPI_getValue(ElemIdx::kInputHA, kPhantom, 3, 0, nullptr);
    // Picks 20, or 21 if 20 is already there, so the write must change the stored gain.
    const int gain = model->MAPI_getValue(ElemIdx::kInputHA, kGain, 4, 0, nullptr) == 20 ? 21 : 20;
    ASSERT_EQ(model->MAPI_setTallowFromInpatch(ElemIdx::kTallow, 5, 3, gain), S_OK);
    // Parameter 29 leads to the phantom switch, which is parameter 0 of kInputHA.
    ASSERT_EQ(model->MAPI_setTallowFromInpatch(ElemIdx::kTallow, 29, 3, 1), S_OK);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputHA, kGain, 4, 0, nullptr), gain);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputHA, kPhantom, 4, 0, nullptr), 1);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputHA, kGain, 3, 0, nullptr), ownGain);
    EXPECT_EQ(model->MAPI_getValue(ElemIdx::kInputHA, kPhantom, 3, 0, nullptr), ownPhantom);
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kPatchInInput, 0, 8, 5, MAPI_ALL_CLIENTS, 0), 0);
    // The call returns the value as well as the address. Channel index 8 has the same source as
    // index 3, so it sees the gain that was written through index 3.
    EXPECT_EQ(model->MAPI_getTallowFromInpatch(ElemIdx::kTallow, 5, 8, &unavailable, &a, nullptr), gain);
    EXPECT_EQ(a.channel, 4);
}

TEST_F(MemFixture, PlainEffectParametersAreSent)
{
    const int v = model->MAPI_getValue(ElemIdx::kEffect, 12, 1, 0, nullptr);
    // The counterpart of the raw write to the same element and parameter: an ordinary write with
    // send set does raise the console flag.
    ASSERT_EQ(model->MAPI_setValue(ElemIdx::kEffect, 12, 1, v == 5 ? 6 : 5, MAPI_ALL_CLIENTS, 1), 0);
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kEffect, 12, 1, MAPI_CONSOLE_CLIENT, false), 0);
}

TEST(PasswordScrambler, ScrambleAndUnscrambleAreInverses)
{
    // The pairs include zeros and numbers with the highest bit set, where a signed shift or a
    // signed character would spoil the result.
    const quint32 values[][2] = {
        {0, 0}, {1, 2}, {0xFFFFFFFFu, 0}, {0x12345678u, 0x9ABCDEF0u}, {0x80000001u, 0x7FFFFFFEu}};
    for (const auto& v : values) {
        // Eight bytes of code and a closing zero.
        char code[9];
        ASSERT_EQ(ScrambleCode(v[0], v[1], code), 0);
        EXPECT_EQ(code[8], 0);
        // Starts at 1, so that for the pair of zeros a call that wrote nothing would be noticed.
        uint32_t a = 1, b = 1;
        ASSERT_EQ(UnscrambleCode(code, &a, &b), 0);
        EXPECT_EQ(a, v[0]);
        EXPECT_EQ(b, v[1]);
    }
    // And from a code: back to the same bytes (a code with zero bytes inside too).
    const char codes[][9] = {"ADMIN123", "zz\0zz\0zz", "\xff\x80\x01 abc~"};
    for (const char* c : codes) {
        uint32_t a = 0, b = 0;
        UnscrambleCode(c, &a, &b);
        char back[9];
        ScrambleCode(a, b, back);
        // Compares by length, because a comparison of C strings would stop at the first zero byte,
        // after two characters of the second code.
        EXPECT_EQ(QByteArray(back, 8), QByteArray(c, 8));
    }
    char blanks[9];
    // Without a source the call reports -3 but still fills the buffer with eight blanks and a
    // closing zero. The next line reads up to that zero.
    EXPECT_EQ(GetScrambledCode(nullptr, ElemIdx::kUK_Comment_Create, blanks), -3);
    EXPECT_EQ(QByteArray(blanks), QByteArray("        "));
}

TEST_F(MemFixture, UserCodesTravelThroughTheirDestinations)
{
    attach(); // preferences
    // The administrator password held in the element: empty until set.
    EXPECT_TRUE(model->MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 0, nullptr).isEmpty());
    // Neither copy has been set yet, and two empty codes count as equal.
    EXPECT_TRUE(model->MAPI_codesMatch(nullptr));
    // The last argument is the destination: 0 the element, 1 the preferences, 2 the user key file.
    // Here the ninth character is dropped.
    ASSERT_EQ(model->MAPI_setCodeString(ElemIdx::kUK_Password_Admin, QStringLiteral("SECRET99x"), 0),
              0); // 8 characters at most
    int err = -1;
    EXPECT_EQ(model->MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 0, &err), QStringLiteral("SECRET99"));
    EXPECT_EQ(err, 0);
    // Stored for every client but the console: nothing to send.
    EXPECT_EQ(model->MAPI_testChange(ElemIdx::kUK_Password_Admin, 0, 0, MAPI_CONSOLE_CLIENT, false), 1);
    // The preferences' copy (two numbers) decides whether the codes match.
    EXPECT_FALSE(model->MAPI_codesMatch(nullptr));
    ASSERT_EQ(model->MAPI_setCodeString(ElemIdx::kUK_Password_Admin, QStringLiteral("SECRET99"), 1), 0);
    EXPECT_EQ(model->MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 1, nullptr), QStringLiteral("SECRET99"));
    EXPECT_TRUE(model->MAPI_codesMatch(nullptr));
    // The user key file's code and the other password elements; short codes read back as set.
    ASSERT_EQ(model->MAPI_setCodeString(ElemIdx::kUK_Password_Admin, QStringLiteral("KEYFILE"), 2), 0);
    EXPECT_EQ(model->MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 2, nullptr), QStringLiteral("KEYFILE"));
    // Element 415 is read back below as kUK_Password_Create. Destination 7 is accepted for it and
    // the code lands in the element, whereas the administrator's element refuses destination 3
    // further down.
    ASSERT_EQ(model->MAPI_setCodeString(415, QStringLiteral("abc"), 7), 0);
    EXPECT_EQ(model->MAPI_getCodeString(ElemIdx::kUK_Password_Create, 0, nullptr), QStringLiteral("abc"));
    // Every code comes back from every password element, also those whose
    // scrambled values have their high bits set.
    for (short e : {short(ElemIdx::kUK_Password_Current), short(ElemIdx::kUK_Password_Create)})
        for (const char* c : {"pw1", "pw2", "admin", "~}|{zyx ", "Zz9 !#$%"}) {
            // One of the codes ends in a blank and must keep it, so reading back cannot simply
            // trim blanks off the end.
            ASSERT_EQ(model->MAPI_setCodeString(e, QString::fromLatin1(c), 0), 0);
            EXPECT_EQ(model->MAPI_getCodeString(e, 0, nullptr), QString::fromLatin1(c)) << e << " " << c;
        }
    // Other elements and destinations fail and change nothing.
    EXPECT_EQ(model->MAPI_setCodeString(ElemIdx::kUK_Comment_Create, QStringLiteral("abc"), 0), E_FAIL);
    EXPECT_EQ(model->MAPI_setCodeString(ElemIdx::kUK_Password_Admin, QStringLiteral("abc"), 3), E_FAIL);
    // Still the code stored first under destination 0: neither the writes to the other
    // destinations nor the refused ones reached it.
    EXPECT_EQ(model->MAPI_getCodeString(ElemIdx::kUK_Password_Admin, 0, nullptr), QStringLiteral("SECRET99"));
    // err held 0 from the earlier successful read, so the E_FAIL checked next comes from this
    // call.
    EXPECT_TRUE(model->MAPI_getCodeString(ElemIdx::kUK_Comment_Create, 0, &err).isEmpty());
    EXPECT_EQ(err, E_FAIL);
}
