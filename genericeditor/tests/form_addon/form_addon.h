#pragma once
// A tiny add-on that proves the add-on build rule (qarn_addon): a form in a
// sub-folder, embedded images, hidden visibility with one exported factory,
// and a test program of its own. One window kind, the form window.

// The number of window kinds; not exported, so the loader cannot see it.
extern "C" int form_addon_kind_count();
