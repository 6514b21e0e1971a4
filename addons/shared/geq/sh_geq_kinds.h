#pragma once
// The window kinds of both GEQ add-ons: 1-8 the editor locked to the unit
// its host gives it, 9 the editor following the console's GEQ key
// selection, both titled "GEQ Editor - n"; 10 "GEQ LINKING", the linking
// dialog (a command editor handed to its opener). No menu items. The
// editors' library buttons open the library window at its GEQ page.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_lib_helper.h"
#include "addons/shared/geq/sh_geq_editor.h"

template <class Window, class Dialog> struct TGEQAddOnKinds {
    static QWidget* editor(CAddOnEntry_qarn3& addOn, unsigned kind)
    {
        auto* w = new Window(kind != CGEQEditorBase::kFreeKind, &addOn);
        if (QWidget* button = w->control(QStringLiteral("library")))
            new NSLibraryCommon::libHelper(w, addOn.clientServices(), button, NSLibraryCommon::kLibraryGEQ);
        return w;
    }
    static QWidget* linking(CAddOnEntry_qarn3&, unsigned) { return new Dialog; }

    static constexpr uint16_t kLinkingFlags = kEditorSingleInstance | kEditorCommand | kEditorHandOver;
    static constexpr TAddOnKind_qarn3 kinds[] = {
        {.title = "GEQ Editor - 1", .create = editor},
        {.title = "GEQ Editor - 2", .create = editor},
        {.title = "GEQ Editor - 3", .create = editor},
        {.title = "GEQ Editor - 4", .create = editor},
        {.title = "GEQ Editor - 5", .create = editor},
        {.title = "GEQ Editor - 6", .create = editor},
        {.title = "GEQ Editor - 7", .create = editor},
        {.title = "GEQ Editor - 8", .create = editor},
        {.title = "GEQ Editor - 9", .create = editor},
        {.title = "GEQ LINKING", .flags = kLinkingFlags, .create = linking},
    };
};

// Kinds outside 1-10 fail; instance selection is done and changes nothing.
inline HRESULT selectGEQInstance(QWidget*, unsigned) { return S_OK; }
inline constexpr TAddOnPolicy_qarn3 kGEQAddOnPolicy {.unknownKind = EUnknownKind_qarn3::Fail,
                                                     .selectInstance = selectGEQInstance};
