// Invariant checks of the console memory model.
//
// A failed check prints "<source>:<line>: failed assertion `<condition>'" on
// the standard error stream and aborts. Tests may install a handler of their
// own (it must not return to the failing code unless it throws).
#pragma once

namespace NS_MemModel {

using AssertHandler = void (*)(const char* source, unsigned line, const char* condition);

// Installs a handler for failed assertions; null restores the default (print and abort).
// Returns the previous handler.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* source, unsigned line, const char* condition);

} // namespace NS_MemModel

#define MEM_ASSERT(cond)                                                                                               \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            ::NS_MemModel::AssertFailed(__FILE__, static_cast<unsigned>(__LINE__), #cond);                             \
    } while (0)
