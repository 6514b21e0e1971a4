// The patch popups of the Selected Channel window: the console keeps output
// patches by port (each omni output, slot output, rack input and 2TR output
// holds its source), so the direct out, insert send and output patch popups
// search those tables for the channel. Each patch popup asks its
// confirmation before it commits.

#include "addons/common/ac_patch_confirm.h"
#include "addons/common/ac_patch_elements.h"
#include "addons/common/ac_searchable_popup.h"
#include "addons/selectedChannel/form/sc_form.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "platform/sdk/console_facts.h"

#include <iterator>

using namespace NSPatchCommon;

namespace {

// Which console models a section belongs to.
enum class Models { ES, NotES, All };

struct PatchSection {
    selectedChannel::PatchPopup popup;
    short element;
    int columns;
    int rows;
    int startRow;
    const char* pattern;
    int offset; // a cell holding channel + offset names the channel
    Models models;
};

// In the order the popups list them: omni outputs first, then slot outputs,
// rack inputs and 2TR outputs.
const PatchSection kSections[] = {
    {selectedChannel::kInsertOutIn, kPatchOutOmniOutSrc, 1, 32, 24, "kPatchOutOmniOutSrc/kOmniOut", 79, Models::ES},
    {selectedChannel::kInsertOutOut, kPatchOutOmniOutSrc, 1, 32, 24, "kPatchOutOmniOutSrc/kOmniOut", 71, Models::ES},
    {selectedChannel::kDirectOut, kPatchOutOmniOutSrc, 1, 32, 0, "kPatchOutOmniOutSrc/kOmniOut", 31, Models::ES},
    {selectedChannel::kOutPatch, kPatchOutOmniOutSrc, 1, 32, 0, "kPatchOutOmniOutSrc/kOmniOut", -55, Models::ES},
    {selectedChannel::kDirectOut, kPatchOutOmniOutSrc, 1, 16, 0, "kPatchOutOmniOutSrc/kOmniOut", 31, Models::NotES},
    {selectedChannel::kOutPatch, kPatchOutOmniOutSrc, 1, 16, 0, "kPatchOutOmniOutSrc/kOmniOut", -55, Models::NotES},
    {selectedChannel::kInsertOutIn, kPatchOutSlotOutSrc, 16, 3, 0, "kPatchOutSlotOutSrc/kSlotOut%1", 79, Models::All},
    {selectedChannel::kInsertOutIn, kPatchOutRackSrc, 2, 8, 0, "kPatchOutRackSrc/kRackIn%1", 79, Models::All},
    {selectedChannel::kInsertOutOut, kPatchOutSlotOutSrc, 16, 3, 0, "kPatchOutSlotOutSrc/kSlotOut%1", 71, Models::All},
    {selectedChannel::kInsertOutOut, kPatchOutRackSrc, 2, 8, 0, "kPatchOutRackSrc/kRackIn%1", 71, Models::All},
    {selectedChannel::kDirectOut, kPatchOutSlotOutSrc, 16, 3, 0, "kPatchOutSlotOutSrc/kSlotOut%1", 31, Models::All},
    {selectedChannel::kOutPatch, kPatchOutSlotOutSrc, 16, 3, 0, "kPatchOutSlotOutSrc/kSlotOut%1", -55, Models::All},
    {selectedChannel::kOutPatch, kPatchOutRackSrc, 2, 8, 0, "kPatchOutRackSrc/kRackIn%1", -55, Models::All},
    {selectedChannel::kOutPatch, kPatchOutD2trSrc, 1, 2, 0, "kPatchOutD2trSrc/kD2trOut", -55, Models::All},
};

const char* const kPatchPopupNames[] = {
    "DirectPopup", "insertOutInPopup", "insertOutOutPopup", "insertInPopup", "csOutPatchPopup",
};
static_assert(std::size(kPatchPopupNames) == selectedChannel::kPatchPopupCount);

} // namespace

void selectedChannel::createPatchPopups()
{
    for (int i = 0; i < kPatchPopupCount; ++i) {
        m_patchPopups[i] = new CSearchablePopup(this);
        m_patchPopups[i]->setPopup(as<CPopup_qarn3>(kPatchPopupNames[i]), false);
    }
}

void selectedChannel::attachPatchPopups(IMemAPI* m)
{
    IMemAPIxtnd* x = m->MAPI_xtnd(nullptr);
    const bool es = x && x->MAPI_consoleModel(nullptr) == ConsoleFacts::kModelES;
    for (const PatchSection& s : kSections) {
        if ((s.models == Models::ES && !es) || (s.models == Models::NotES && es))
            continue;
        m_patchPopups[s.popup]->addSectionFromRow(s.element, 0, s.columns, s.rows, s.startRow, QLatin1String(s.pattern),
                                                  s.offset);
    }
    for (CSearchablePopup* p : m_patchPopups) {
        p->setMemAPI(m);
        p->setSearchValueSource(m_selector);
    }
    auto install = [this](const char* popup, NS_Utilities::IConfirmUserAction* confirm) {
        if (auto* p = as<CPopup_qarn3>(popup))
            p->setUserConfirmAction(confirm);
    };
    install("csOutPatchPopup", new OutPatchIConfirmUserAction(m, this, m_patchPopups[kOutPatch]));
    install("csInPatchPopup", new InPatchIConfirmUserAction(m, this, as<CPopup_qarn3>("csInPatchPopup")));
    install("DirectPopup", new DirectOutIConfirmUserAction(m, this, m_patchPopups[kDirectOut]));
    install("insertOutInPopup", new InsertOutIConfirmUserAction(m, this, m_patchPopups[kInsertOutIn]));
    install("insertOutOutPopup", new InsertOutIConfirmUserAction(m, this, m_patchPopups[kInsertOutOut]));
    install("insertInPopup", new InsertInIConfirmUserAction(m, this, m_patchPopups[kInsertIn]));
}

void selectedChannel::selectPatches(int c)
{
    for (PatchPopup p : {kDirectOut, kInsertOutIn, kInsertOutOut, kOutPatch})
        m_patchPopups[p]->selectValue(c);
}
