#pragma once
// The kind row of a channel overview window: overview n (0-7) is item n of
// the host's Overview menu (menu group 300, order 301 + n), with its own
// shortcut, tagged "OVERVIEW", window control number n; the window is
// reused while open and hidden when closed unless the flags say otherwise.

#include "addons/common/ac_addon_entry.h"

constexpr TAddOnKind_qarn3 overviewKind(unsigned n, const char* title, const char* menuPath, const char* shortcut,
                                        QWidget* (*create)(CAddOnEntry_qarn3&, unsigned),
                                        uint16_t flags = kEditorSingleInstance | kEditorHideOnClose,
                                        int32_t controlParam = 0)
{
    constexpr uint16_t kOverviewMenuGroup = 300, kFirstOverviewOrder = 301;
    return {.title = title,
            .menuPath = menuPath,
            .shortcut = shortcut,
            .windowTag = "OVERVIEW",
            .menuGroup = kOverviewMenuGroup,
            .menuOrder = uint16_t(kFirstOverviewOrder + n),
            .flags = flags,
            .windowControlNumber = n,
            .windowControlParam = controlParam,
            .create = create};
}
