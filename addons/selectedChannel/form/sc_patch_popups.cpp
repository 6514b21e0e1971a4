// The patch popups of the Selected Channel window: the console keeps output
// patches by port (each omni output, slot output, rack input and 2TR output
// holds its source), so the direct out, insert send and output patch popups
// search those tables for the channel. Each patch popup asks its
// confirmation before it commits. The sections and confirmations are rows
// of the form (sc_form.tsv).

#include "addons/common/ac_searchable_popup.h"
#include "addons/selectedChannel/form/sc_form.h"

#include <iterator>

namespace {
const char* const kPatchPopupNames[] = {
    "DirectPopup", "insertOutInPopup", "insertOutOutPopup", "insertInPopup", "csOutPatchPopup",
};
static_assert(std::size(kPatchPopupNames) == selectedChannel::kPatchPopupCount);
} // namespace

void selectedChannel::createPatchPopups()
{
    // The form made them with the popups its rows search from.
    for (int i = 0; i < kPatchPopupCount; ++i)
        m_patchPopups[i] = m_form.searches.value(QLatin1String(kPatchPopupNames[i]));
}

void selectedChannel::attachPatchPopups(IMemAPI* m)
{
    NS_Form::attachPopups(m_form, *m, this);
    for (CSearchablePopup* p : m_patchPopups)
        p->setSearchValueSource(m_selector);
}

void selectedChannel::selectPatches(int c)
{
    for (PatchPopup p : {kDirectOut, kInsertOutIn, kInsertOutOut, kOutPatch})
        m_patchPopups[p]->selectValue(c);
}
