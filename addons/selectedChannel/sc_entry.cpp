// The selected-channel add-on: one window family, the main view that follows
// the console's selected channel and any number of locked views.

#include "addons/common/ac_editor_guids.h"
#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_lib_helper.h"
#include "addons/selectedChannel/window/sc_window.h"

namespace {

// Serves both rows of the table below; kind 2, the second row, makes the locked view. The library
// helpers look up their buttons by name, so the window's controls must exist when its constructor
// returns.
QWidget* createSelectedChannel(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    using namespace NSLibraryCommon;
    auto* window = new selectedChannelIEditorExtensions(kind == 2, &addOn);
    IClientServices* services = addOn.clientServices();
    auto* channelLibrary =
        new libHelper(window, services, window->control(QStringLiteral("csLibraryButton")), kLibraryInputChannel);
    // The channel and EQ libraries ask the window before a page opens, because their page depends
    // on the channel shown at that moment.
    QObject::connect(channelLibrary, &libHelper::aboutToShowPage, window, &selectedChannelIEditorExtensions::showLib);
    const QString listPath = QStringLiteral("page_Dynamics/Library list window");
    // Both dynamics buttons open the same list and differ only in the dynamicsId they set: 0 for
    // the gate section and 1 for the compressor section.
    new libHelper_setProp(window, services, window->control(QStringLiteral("gateLibraryButton")), kLibraryDynamics,
                          listPath, QStringLiteral("dynamicsId"), QVariant(0));
    new libHelper_setProp(window, services, window->control(QStringLiteral("compLibraryButton")), kLibraryDynamics,
                          listPath, QStringLiteral("dynamicsId"), QVariant(1));
    auto* eqLibrary =
        new libHelper(window, services, window->control(QStringLiteral("eqLibraryButton")), kLibraryInputEQ);
    QObject::connect(eqLibrary, &libHelper::aboutToShowPage, window, &selectedChannelIEditorExtensions::showLib);
    window->setLibraryHelpers(channelLibrary, eqLibrary);
    return window;
}

// The order of the rows is part of the contract: kinds count from 1 and createSelectedChannel
// tests for 2, so swapping the rows would lock the main view.
const TAddOnKind_qarn3 kSelectedChannelKinds[] = {
    {.title = "Selected Channel",
     .menuPath = "&Windows[/]Selected Channel[/]Main View",
     .shortcut = "Ctrl+3",
     .windowTag = "SEL_CH__",
     .menuGroup = 300,
     .menuOrder = 400,
     .flags = kEditorSingleInstance | kEditorHideOnClose,
     .create = createSelectedChannel},
    {.title = "Selected Channel",
     .menuPath = "&Windows[/]Selected Channel[/]Additional View",
     .menuGroup = 300,
     .menuOrder = 401,
     .flags = kEditorSeparatorBefore,
     .create = createSelectedChannel},
};

} // namespace

QARN_ADDON_FACTORY("selectedChannelAddOn", SelectedChannelEditorGuid, kSelectedChannelKinds)
