/*
 * Gathers the names of libraries with unsaved files and, if there are any, asks the user whether
 * the window may close; an empty list lets it close without a question.
 */
#include "addons/shared/sh_unsaved_libraries.h"

#include "platform/memapi/imemapi.h"
#include "platform/memapi/imemapi_xtnd.h"
#include "utilities/utl_user_dialogs.h"

namespace NSLibraryCommon {

QStringList unsavedLibraries(IMemAPI* model, std::span<const TLibraryName> libraries)
{
    QStringList names;
    IMemAPIxtnd* x = model ? model->MAPI_xtnd(nullptr) : nullptr;
    if (!x || !model->MAPI_ignoreIntermediateChanges())
        return names;
    // Only the low byte of the setting decides: 0x100 counts as saved, 0x101 as unsaved.
    for (const TLibraryName& l : libraries)
        if ((x->MAPI_intSetting(l.library, nullptr) & 0xFF) != 0)
            names << QString::fromUtf8(l.name);
    return names;
}

bool confirmCloseWithUnsaved(QWidget* parent, IMemAPI* model, std::span<const TLibraryName> libraries,
                             const QString& text)
{
    const QStringList names = unsavedLibraries(model, libraries);
    if (names.isEmpty())
        return true;
    // Names A and B fill the placeholder as A/B; a text without it is shown unchanged.
    const QString message = text.contains(QLatin1String("%1")) ? text.arg(names.join(QLatin1Char('/'))) : text;
    // Keep Window is the default and the escape answer: nothing unsaved is
    // lost unless the user says so.
    const int answer = NS_Utilities::userDialogs()->askButtons(
        parent, NS_Utilities::IUserDialogs_qarn3::Warning, QStringLiteral("QARN V3"), message,
        {QObject::tr("Close"), QObject::tr("Keep Window")}, 1, 1);
    // The answer is the button's index: 0 is Close, 1 is Keep Window.
    return answer == 0;
}

} // namespace NSLibraryCommon
