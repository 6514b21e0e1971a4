#include "addons/shared/library/sh_unsaved_libraries.h"

#include "addons/shared/window/sh_tab_dialog.h"
#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_user_dialogs.h"

namespace NSLibraryCommon {

namespace {

constexpr int kSave = 0;
constexpr int kDontSave = 1;
// Rounds of Save that saved nothing before the window gives up asking (the
// file dialog cancelled each time): it then closes as it would have.
constexpr int kFruitlessRounds = 3;

bool isUnsaved(IMemAPIxtnd* x, int library) { return (x->MAPI_intSetting(library, nullptr) & 0xFF) != 0; }

// The library list editor hosted on a page of the dialog saves its library
// file (its File Save button's slot); nothing when the page has no editor.
void saveOnPage(NSTabCommon::CTabDialog& dialog, int page)
{
    if (dialog.currentPage() != page)
        dialog.showPage(~page);
    const NSTabCommon::tabDialogInfo* info = dialog.page(page);
    if (!info || !info->page)
        return;
    for (QWidget* editor : info->page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (editor->metaObject()->indexOfSlot("FileSaveEvent()") >= 0) {
            QMetaObject::invokeMethod(editor, "FileSaveEvent", Qt::DirectConnection);
            return;
        }
}

} // namespace

QStringList unsavedLibraries(IMemAPI* model, std::span<const TLibraryName> libraries)
{
    QStringList names;
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (!x || !model->MAPI_ignoreIntermediateChanges())
        return names;
    for (const TLibraryName& l : libraries)
        if (isUnsaved(x, l.library))
            names << QString::fromUtf8(l.name);
    return names;
}

bool confirmCloseWithUnsaved(NSTabCommon::CTabDialog& dialog, std::span<const TLibraryName> libraries,
                             const QString& text)
{
    IMemAPI* model = dialog.attachedModel();
    QStringList names = unsavedLibraries(model, libraries);
    int fruitless = 0;
    while (!names.isEmpty() && fruitless < kFruitlessRounds) {
        const QString message = text.contains(QLatin1String("%1")) ? text.arg(names.join(QLatin1Char('/'))) : text;
        // Save is the default and the escape answer: nothing unsaved is lost
        // unless the user says so.
        const int answer = NS_Utilities::userDialogs()->askButtons(
            &dialog, NS_Utilities::IUserDialogs_qarn3::Warning, QStringLiteral("QARN V3"), message,
            {QObject::tr("Save"), QObject::tr("Don't Save")}, kSave, kSave);
        IMemAPIxtnd* x = model->MAPI_xtnd(nullptr);
        if (answer == kDontSave) {
            for (const TLibraryName& l : libraries)
                x->MAPI_setIntSetting(l.library, 0);
            break;
        }
        for (const TLibraryName& l : libraries)
            if (isUnsaved(x, l.library))
                saveOnPage(dialog, l.page);
        const QStringList left = unsavedLibraries(model, libraries);
        fruitless = left.size() < names.size() ? 0 : fruitless + 1;
        names = left;
    }
    // The window closes all the same: the user hears what stays unsaved.
    if (!names.isEmpty() && fruitless >= kFruitlessRounds)
        NS_Utilities::userDialogs()->inform(&dialog, NS_Utilities::IUserDialogs_qarn3::Warning,
                                            QStringLiteral("QARN V3"),
                                            QObject::tr("Could not be saved: %1").arg(names.join(QLatin1Char('/'))));
    return true;
}

} // namespace NSLibraryCommon
