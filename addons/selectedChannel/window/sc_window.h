#pragma once
// selectedChannelIEditorExtensions: the Selected Channel window as the host
// sees it. The main view follows the console's selected channel; a locked
// view keeps its own channel, which is the one thing it saves with the
// window list. Its four library buttons open the library window at the page
// that fits the channel.

#include "addons/selectedChannel/form/sc_form.h"

namespace NSLibraryCommon {
class libHelper;
}
class CAddOnEntry_qarn3;

class selectedChannelIEditorExtensions : public selectedChannel {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setchannel)
public:
    selectedChannelIEditorExtensions(bool locked, CAddOnEntry_qarn3* addOn, QWidget* parent = nullptr);

    HRESULT SavePrivateData(QVariant& saved) override;
    HRESULT LoadPrivateData(const QVariant& saved) override;

    IMemAPI* memAPI() const override { return attachedModel(); }
    bool isLocked() const override { return m_locked; }
    int channel() const;

    // The four library buttons; the first two choose their page by channel.
    void setLibraryHelpers(NSLibraryCommon::libHelper* channelLibrary, NSLibraryCommon::libHelper* eqLibrary);

public slots:
    void setchannel(int channel);
    void showLib(QObject* helper);

private:
    bool m_locked;
    NSLibraryCommon::libHelper* m_channelLibrary = nullptr;
    NSLibraryCommon::libHelper* m_eqLibrary = nullptr;
};
