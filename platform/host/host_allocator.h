#pragma once
// The allocator's setting for the editor's process, made once at its start
// before any window is built.

namespace NS_Host {

// Blocks of this size and more are mapped on their own and go back to the
// system as soon as they are freed: the decoded images and the pictures of
// the windows. Left to itself, the C library raises this bound to the
// largest block freed so far, so that after the first large image freed the
// next ones are taken from the heap, where the space of a closed window's
// pictures stays with the process.
inline constexpr int kOwnMappingBytes = 256 * 1024;

// Fixes that bound (call once, first thing in main()).
void returnLargeBlocksToTheSystem();

} // namespace NS_Host
