// Channel names, library titles and patch lists as line-based text (lines
// ended by CR LF, a header line naming the list's kind first).
#pragma once

#include <cstdint>

class CMixerMemory;

constexpr uint32_t kTextListKinds = 17;
// GetListTextSize's kind for the largest text of all kinds.
constexpr uint32_t kTextListLargest = 17;
constexpr int kTextListHeaderMismatch = -17;

// -1 and size 0 for a kind above 17; else the bytes the kind's text takes.
int GetListTextSize(CMixerMemory* model, uint32_t kind, uint32_t* size);
// -1 bad kind, -16 buffer too small; else the header and the lines, and the length becomes the size.
int WriteList(CMixerMemory* model, uint32_t kind, char* buffer, uint32_t* length);
// -1 bad kind, -17 a text that does not start with the kind's header or stores nothing; 0 when a value was stored.
int ReadList(CMixerMemory* model, uint32_t kind, const char* text, const char* end);
// Copies count characters to the position of the destination, adds CR LF and advances the position.
void AppendLine(const char* source, uint32_t count, uint32_t* position, char* destination);
