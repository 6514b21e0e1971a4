/*
 * Reads and sets the channel through the base form's m_selector, and saves, restores or leaves it
 * alone depending on the locked flag fixed at construction. Library buttons reach showLib(), which
 * compares the sender with the two helpers handed over earlier and sets the kind of the one that
 * matches. m_selector is tested before each use: without it the channel reads as 0 and a set is
 * dropped.
 */
#include "addons/selectedChannel/window/sc_window.h"

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_lib_helper.h"
#include "platform/memapi/mem_notifier.h"

selectedChannelIEditorExtensions::selectedChannelIEditorExtensions(bool locked, CAddOnEntry_qarn3* addOn,
                                                                   QWidget* parent)
    : selectedChannel(addOn, parent), m_locked(locked)
{
    if (locked)
        setWindowTitle(tr("%1 [Locked]").arg(windowTitle()));
}

HRESULT selectedChannelIEditorExtensions::SavePrivateData(QVariant& saved)
{
    // An unlocked view leaves saved as the caller passed it.
    if (m_locked)
        saved = QVariant(channel());
    return S_OK;
}

HRESULT selectedChannelIEditorExtensions::LoadPrivateData(const QVariant& saved)
{
    if (!m_locked)
        return S_OK;
    bool ok = false;
    // A value that does not convert, or a negative one, leaves the selector unchanged and still
    // returns S_OK.
    const int c = saved.toInt(&ok);
    if (ok && c >= 0 && m_selector)
        m_selector->setValue(c);
    return S_OK;
}

int selectedChannelIEditorExtensions::channel() const { return m_selector ? m_selector->value() : 0; }

void selectedChannelIEditorExtensions::setchannel(int c)
{
    if (m_selector)
        m_selector->setValue(c);
}

void selectedChannelIEditorExtensions::setLibraryHelpers(NSLibraryCommon::libHelper* channelLibrary,
                                                         NSLibraryCommon::libHelper* eqLibrary)
{
    m_channelLibrary = channelLibrary;
    m_eqLibrary = eqLibrary;
}

void selectedChannelIEditorExtensions::showLib(QObject* sender)
{
    auto* helper = qobject_cast<NSLibraryCommon::libHelper*>(sender);
    if (!helper || !m_selector)
        return;
    const bool inputs = (channelKind(m_selector->value()) & kKindInputKinds) != 0;
    if (helper == m_channelLibrary)
        helper->setLibraryKind(inputs ? NSLibraryCommon::kLibraryInputChannel : NSLibraryCommon::kLibraryOutputChannel);
    else if (helper == m_eqLibrary)
        helper->setLibraryKind(inputs ? NSLibraryCommon::kLibraryInputEQ : NSLibraryCommon::kLibraryOutputEQ);
}
