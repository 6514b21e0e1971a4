/*
 * Converts names, patches and titles between the mixer model and text through one table of
 * seventeen headers, where the kind picks both the header and one of three line layouts. Writing
 * first computes the exact size, refuses a smaller buffer, then appends lines whose lengths must
 * match that computation. Reading checks the header, then walks the text with a cursor: name and
 * title lines carry their own number, so they may come in any order and unusable ones are skipped,
 * while patch lines must follow port order and are checked before the first store. No state is
 * kept between calls.
 */
#include "console/logic/mem_text_lists.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/library/mem_lib_base.h"
#include "console/model/mem_element.h"
#include "console/model/mem_element_index.h"
#include "console/model/mem_mixer.h"

using namespace ElemIdx;

namespace {

constexpr char kCR = 13, kLF = 10, kTab = 9;
constexpr int kBadKind = -1, kTooSmall = -16;
constexpr uint32_t kNameChars = 4, kTitleChars = 16, kCodeChars = 4;
// Line sizes add up the mark, the digits, the comma, the text and CR LF: 1 + 2 + 1 + 4 + 2 = 10
// bytes for a name. WriteList must put out exactly these sizes, since KindSize reckons with them.
constexpr uint32_t kNameLine = 1 + 2 + 1 + kNameChars + 2;
constexpr uint32_t kTitleLine = 1 + 3 + 1 + kTitleChars + 2;
constexpr uint32_t kPatchLine = kCodeChars + 1 + kCodeChars + 2;
constexpr int32_t kBlankName = 0x20202020;

// Indexed by kind: 0 to 3 are names, 4 and 5 patches, 6 to 16 titles. The order must agree with
// kNameLists, kPatchLists and the library numbers.
const char* const kHeaders[kTextListKinds] = {"IN,NAME",
                                              "ST,NAME",
                                              "FX,NAME",
                                              "DCA,NAME",
                                              "IN PATCH,SOURCE",
                                              "OUT PATCH,SOURCE",
                                              "SCENE,TITLE",
                                              "IN PATCH LIB,TITLE",
                                              "OUT PATCH LIB,TITLE",
                                              "IN CH LIB,TITLE",
                                              "OUT CH LIB,TITLE",
                                              "IN EQ LIB,TITLE",
                                              "OUT EQ LIB,TITLE",
                                              "COMP LIB,TITLE",
                                              "GEQ LIB,TITLE",
                                              "FX LIB,TITLE",
                                              "HA LIB,TITLE"};

struct NameList {
    uint32_t element, first, count;
};
// The first three kinds share one element in consecutive ranges, so line _01 of kind 1 is instance
// 48.
constexpr NameList kNameLists[4] = {
    {kNameInputChannel, 0, 48}, {kNameInputChannel, 48, 8}, {kNameInputChannel, 56, 8}, {kDCAName, 0, 8}};
constexpr uint32_t kFirstPatchKind = 4, kFirstTitleKind = 6;

// The patch lists: the input patch by input channel, the output patch by slot output.
struct PatchList {
    uint32_t element;
    uint32_t ports;
};
constexpr PatchList kPatchLists[2] = {{kPatchInInput, 56}, {kPatchOutSlotOutSrc, 48}};

// Port codes: "CH01".."CH48" and "ST1L".."ST4R" for the input patch, "S101".."S316" for the slot outputs.
std::string PortCode(uint32_t list, uint32_t port)
{
    // Input port 51 gives ST2R: (51 - 48) / 2 + 1 = 2, and an odd port is R. Output port 17 gives
    // S202.
    char code[16];
    if (list == 0 && port < 48)
        std::snprintf(code, sizeof code, "CH%02u", port + 1);
    else if (list == 0)
        std::snprintf(code, sizeof code, "ST%u%c", (port - 48) / 2 + 1, (port & 1) ? 'R' : 'L');
    else
        std::snprintf(code, sizeof code, "S%u%02u", port / 16 + 1, port % 16 + 1);
    return std::string(code, kCodeChars);
}
// Source codes: "NONE" for no source, else the source number in four digits.
std::string SourceCode(int32_t source)
{
    if (source <= 0)
        return "NONE";
    char code[16];
    // The remainder holds the number to four digits, which the fixed line size depends on.
    std::snprintf(code, sizeof code, "%04d", source % 10000);
    return std::string(code, kCodeChars);
}
// Leaves the source untouched unless all four characters parse; NONE and 0000 both give 0.
bool SourceOf(const char* code, int32_t* source)
{
    if (std::memcmp(code, "NONE", kCodeChars) == 0) {
        *source = 0;
        return true;
    }
    int32_t v = 0;
    for (uint32_t i = 0; i < kCodeChars; ++i) {
        if (code[i] < '0' || code[i] > '9')
            return false;
        v = v * 10 + (code[i] - '0');
    }
    *source = v;
    return true;
}

CLibraryBase* TitleLibrary(CMixerMemory* model, uint32_t kind) { return model->Library(kind - kFirstTitleKind); }

uint32_t HeaderBytes(uint32_t kind) { return uint32_t(std::strlen(kHeaders[kind])) + 2; }

// Must agree with WriteList byte for byte, because WriteList reports this size as the length
// written. Kind 0 takes 9 + 48 * 10 = 489 bytes.
uint32_t KindSize(CMixerMemory* model, uint32_t kind)
{
    if (kind < kFirstPatchKind)
        return HeaderBytes(kind) + kNameLists[kind].count * kNameLine;
    if (kind < kFirstTitleKind)
        return HeaderBytes(kind) + kPatchLists[kind - kFirstPatchKind].ports * kPatchLine;
    CLibraryBase* lib = TitleLibrary(model, kind);
    if (lib == nullptr)
        return HeaderBytes(kind);
    uint32_t size = HeaderBytes(kind);
    // An invalid entry still gets its numbered line, only without the title: 23 - 16 = 7 bytes.
    for (uint32_t e = lib->FirstEntry(); e <= lib->LastEntry(); ++e)
        size += kTitleLine - (lib->IsEntryValid(e) ? 0 : kTitleChars);
    return size;
}

CElement* PatchElement(CMixerMemory* model, uint32_t list) { return model->Element(kPatchLists[list].element); }
// The output patch keeps sixteen ports in an instance, so port 17 is instance 1, parameter 1; the
// input patch has one instance per port and uses parameter 0.
uint32_t PatchChannel(uint32_t list, uint32_t port) { return list == 0 ? port : port / 16; }
uint32_t PatchParameter(uint32_t list, uint32_t port) { return list == 0 ? 0 : port % 16; }

// A cursor over the text that skips tabs and line feeds.
struct Reader {
    const char* p;
    const char* end;
    bool AtEnd() const { return p >= end; }
    // Gives CR at the end of the text, so loops waiting for another character stop there just as
    // at a line end.
    char Peek()
    {
        while (p < end && (*p == kTab || *p == kLF))
            ++p;
        return p < end ? *p : kCR;
    }
    // Does not test for the end itself; callers step only once Peek has shown a character or AtEnd
    // is false.
    void Next() { ++p; }
    // Consumes the CR but leaves the LF behind, which the next Peek drops.
    void SkipLine()
    {
        while (!AtEnd() && *p != kCR)
            ++p;
        if (!AtEnd())
            ++p;
    }
};

// "_" after blanks, exactly `digits` digits, blanks, ","; the number, or -1 for another line.
int32_t LineNumber(Reader& r, uint32_t digits)
{
    while (r.Peek() == ' ')
        r.Next();
    if (r.Peek() != '_')
        return -1;
    r.Next();
    int32_t n = 0;
    // The digit count is strict: with two digits, lines starting _7 or _007 both give -1. The
    // cursor then stays where parsing stopped, still within the line, so the caller has to skip
    // the rest.
    for (uint32_t i = 0; i < digits; ++i) {
        const char c = r.Peek();
        if (c < '0' || c > '9')
            return -1;
        n = n * 10 + (c - '0');
        r.Next();
    }
    while (r.Peek() == ' ')
        r.Next();
    if (r.Peek() != ',')
        return -1;
    r.Next();
    return n;
}

// Up to count characters to the end of the line; control characters become `control`.
void LineText(Reader& r, char* out, uint32_t count, char control)
{
    // Filling with blanks first pads short text; no terminator is written.
    std::memset(out, ' ', count);
    uint32_t i = 0;
    while (!r.AtEnd()) {
        const char c = r.Peek();
        if (r.AtEnd() || c == kCR)
            break;
        // Characters beyond the count are read and dropped, so the cursor still ends at the CR.
        // The cast keeps bytes from 128 up from passing as control characters where char is
        // signed. Tabs never get here, as Peek removes them.
        if (i < count)
            out[i++] = (uint8_t(c) < 32) ? control : c;
        r.Next();
    }
}

int ReadNames(CMixerMemory* model, const NameList& list, Reader& r)
{
    int stored = 0;
    CElement* names = model->Element(list.element);
    while (!r.AtEnd()) {
        const int32_t n = LineNumber(r, 2);
        // The -1 for a malformed line fails this test too, so such lines are passed over without
        // an error.
        if (n < 1 || uint32_t(n) > list.count) {
            r.SkipLine();
            continue;
        }
        char text[kNameChars];
        LineText(r, text, kNameChars, ' ');
        // The first character goes into the top byte: KICK becomes 0x4B49434B, the order in which
        // WriteList unpacks it.
        const int32_t v = int32_t(uint32_t(uint8_t(text[0])) << 24 | uint32_t(uint8_t(text[1])) << 16 |
                                  uint32_t(uint8_t(text[2])) << 8 | uint8_t(text[3]));
        const int rc = names->SetValueGuarded(list.first + uint32_t(n) - 1, 0, v, kMaskAll, kOriginUser);
        // An unchanged name counts as stored, so reading back a text that already matches the
        // model succeeds.
        if (rc == 0 || rc == kMemSameParam)
            ++stored;
        r.SkipLine();
    }
    return stored > 0 ? 0 : kTextListHeaderMismatch;
}

int ReadTitles(CLibraryBase* lib, Reader& r)
{
    int stored = 0;
    while (!r.AtEnd()) {
        const int32_t n = LineNumber(r, 3);
        if (n < int32_t(lib->FirstEntry()) || n > int32_t(lib->LastEntry())) {
            r.SkipLine();
            continue;
        }
        char text[kTitleChars];
        // Control characters become code 127 in titles, where names get blanks.
        LineText(r, text, kTitleChars, char(127));
        if (lib->SetEntryTitle(uint32_t(n), text, kMaskAll, 0) == 0)
            ++stored;
        r.SkipLine();
    }
    return stored > 0 ? 0 : kTextListHeaderMismatch;
}

int ReadPatch(CMixerMemory* model, uint32_t list, Reader& r)
{
    CElement* patch = PatchElement(model, list);
    const uint32_t ports = kPatchLists[list].ports;
    // Every port code must be in its place before anything is written.
    int32_t sources[64];
    uint32_t port = 0;
    // The text may stop early, and then only the ports read so far are stored. Lines after the
    // last port are not looked at.
    while (!r.AtEnd() && port < ports) {
        // Nine characters hold a port code, the comma and a source code, as in CH01,0005; the rest
        // of a longer line is ignored.
        char line[kCodeChars * 2 + 1];
        LineText(r, line, sizeof line, ' ');
        r.SkipLine();
        // A blank line is skipped without using up a port.
        if (std::memcmp(line, "         ", sizeof line) == 0)
            continue;
        if (PortCode(list, port) != std::string(line, kCodeChars) || line[kCodeChars] != ',' ||
            !SourceOf(line + kCodeChars + 1, &sources[port]))
            return kTextListHeaderMismatch;
        ++port;
    }
    int stored = 0;
    for (uint32_t i = 0; i < port; ++i) {
        const int rc =
            patch->SetValueGuarded(PatchChannel(list, i), PatchParameter(list, i), sources[i], kMaskAll, kOriginUser);
        // A refused port does not stop the ones after it; a single accepted or unchanged one is
        // enough for success.
        if (rc == 0 || rc == kMemSameParam)
            ++stored;
    }
    return stored > 0 ? 0 : kTextListHeaderMismatch;
}

} // namespace

// The destination needs count + 2 free bytes at the position, which WriteList ensures by comparing
// its buffer with KindSize beforehand.
void AppendLine(const char* source, uint32_t count, uint32_t* position, char* destination)
{
    std::memcpy(destination + *position, source, count);
    destination[*position + count] = kCR;
    destination[*position + count + 1] = kLF;
    *position += count + 2;
}

int GetListTextSize(CMixerMemory* model, uint32_t kind, uint32_t* size)
{
    if (kind > kTextListLargest) {
        if (size)
            *size = 0;
        return kBadKind;
    }
    uint32_t s = 0;
    if (kind == kTextListLargest) {
        for (uint32_t k = 0; k < kTextListKinds; ++k)
            s = std::max(s, KindSize(model, k));
    } else {
        s = KindSize(model, kind);
    }
    if (size)
        *size = s;
    return 0;
}

int WriteList(CMixerMemory* model, uint32_t kind, char* buffer, uint32_t* length)
{
    if (kind >= kTextListKinds)
        return kBadKind;
    const uint32_t size = KindSize(model, kind);
    // The length comes in as the buffer's capacity and goes out as the bytes used; a refused call
    // leaves it as it was.
    if (buffer == nullptr || length == nullptr || *length < size)
        return kTooSmall;
    uint32_t pos = 0;
    AppendLine(kHeaders[kind], uint32_t(std::strlen(kHeaders[kind])), &pos, buffer);
    char line[32];
    if (kind < kFirstPatchKind) {
        const NameList& list = kNameLists[kind];
        CElement* names = model->Element(list.element);
        for (uint32_t i = 0; i < list.count; ++i) {
            std::snprintf(line, sizeof line, "_%02u,", i + 1);
            const uint32_t v = uint32_t(names->GetRawValue(list.first + i, 0));
            const char chars[kNameChars] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
            // Overwrites the terminator that snprintf put after the comma. That is fine because
            // AppendLine goes by count, here 8.
            std::memcpy(line + 4, chars, kNameChars);
            AppendLine(line, kNameLine - 2, &pos, buffer);
        }
    } else if (kind < kFirstTitleKind) {
        const uint32_t list = kind - kFirstPatchKind;
        CElement* patch = PatchElement(model, list);
        for (uint32_t i = 0; i < kPatchLists[list].ports; ++i) {
            const std::string text = PortCode(list, i) + "," +
                                     SourceCode(patch->GetRawValue(PatchChannel(list, i), PatchParameter(list, i)));
            AppendLine(text.data(), uint32_t(text.size()), &pos, buffer);
        }
    } else if (CLibraryBase* lib = TitleLibrary(model, kind)) {
        for (uint32_t e = lib->FirstEntry(); e <= lib->LastEntry(); ++e) {
            std::snprintf(line, sizeof line, "_%03u,", e % 1000);
            uint32_t n = 5;
            if (lib->IsEntryValid(e)) {
                char title[17] = {};
                lib->GetEntryTitle(e, title);
                std::memcpy(line + 5, title, kTitleChars);
                n += kTitleChars;
            }
            AppendLine(line, n, &pos, buffer);
        }
    }
    *length = size;
    return 0;
}

int ReadList(CMixerMemory* model, uint32_t kind, const char* text, const char* end)
{
    if (kind >= kTextListKinds)
        return kBadKind;
    const size_t header = std::strlen(kHeaders[kind]);
    // The length is tested before the comparison so that memcmp stays inside the text.
    if (text == nullptr || end < text || size_t(end - text) < header || std::memcmp(text, kHeaders[kind], header) != 0)
        return kTextListHeaderMismatch;
    Reader r {text + header, end};
    // A text of the header alone leaves nothing to read, so the list reader stores nothing and
    // returns the mismatch code.
    if (!r.AtEnd())
        r.Next(); // the CR
    if (!r.AtEnd() && *r.p == kLF)
        r.Next();
    if (kind < kFirstPatchKind)
        return ReadNames(model, kNameLists[kind], r);
    if (kind < kFirstTitleKind)
        return ReadPatch(model, kind - kFirstPatchKind, r);
    CLibraryBase* lib = TitleLibrary(model, kind);
    return lib ? ReadTitles(lib, r) : kTextListHeaderMismatch;
}
