/*
 * Builds the fade-time page from its form, gathers the page's buttons into six named groups and
 * lets four side buttons switch whole sets of those groups. The constructor fills m_form first,
 * because every control() lookup reads it, and then m_groups, which group() and switchSide() read
 * later. A click on a side button runs its slot, which passes one side's group names to
 * switchSide; that makes a single call on the attached model.
 */
#include "addons/scene/sc_scene_window.h"

#include <QGridLayout>
#include <QMouseEvent>

#include "addons/shared/patch/sh_grid_helpers.h"
#include "addons/shared/library/sh_unsaved_libraries.h"
#include "platform/memapi/imemapi.h"
#include "widgets/controls/wdg_onoff_button.h"

namespace {

const QStringList kInputSide = {QStringLiteral("input_BGroup"), QStringLiteral("stin_BGroup"),
                                QStringLiteral("dca_BGroup")};
const QStringList kOutputSide = {QStringLiteral("mix_BGroup"), QStringLiteral("matrix_BGroup"),
                                 QStringLiteral("stereo_BGroup")};
constexpr int kNarrowFirst = 33, kNarrowLast = 48;
constexpr NSLibraryCommon::TLibraryName kScenes[] = {{0, "Scene", 0}};

// The button names of a group in the order of their ids.
QStringList groupButtons(const QString& group)
{
    QStringList names;
    const auto numbered = [&names](const char* prefix, int first, int last) {
        for (int n = first; n <= last; ++n)
            names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(n);
    };
    // The ids of the inputs start at 13, not 1: input_Fade13 is at index 0, input_Fade48 at 35,
    // input_Fade1 at 36 and input_Fade12 at 47. Swapping the two calls would change the order that
    // group() promises.
    if (group == QLatin1String("input_BGroup")) {
        numbered("input_Fade", 13, 48);
        numbered("input_Fade", 1, 12);
    } else if (group == QLatin1String("stin_BGroup")) {
        // Left and right alternate, so pair s takes indexes 2(s - 1) and 2(s - 1) + 1; pair 3 is
        // at 4 and 5.
        for (int s = 1; s <= 4; ++s)
            names << QStringLiteral("stin_Fade%1_L").arg(s) << QStringLiteral("stin_Fade%1_R").arg(s);
    } else if (group == QLatin1String("dca_BGroup")) {
        numbered("dca_Fade", 1, 8);
    } else if (group == QLatin1String("mix_BGroup")) {
        numbered("mix_Fade", 1, 16);
    } else if (group == QLatin1String("matrix_BGroup")) {
        numbered("matrix_Fade", 1, 8);
    } else if (group == QLatin1String("stereo_BGroup")) {
        names << QStringLiteral("stereo_Fade_L") << QStringLiteral("stereo_Fade_R")
              << QStringLiteral("stereo_Fade_Mono");
    }
    // A name that matches no group gives an empty list.
    return names;
}

} // namespace

SceneWindow::SceneWindow(CAddOnEntry_qarn3* addOn, const NSTabCommon::TTabForm& form)
    : CTabDialog(addOn, addOn->clientServices(), form)
{
    // Without the page m_form and m_groups stay empty, so control() gives null and group() its
    // empty group.
    QWidget* page = fadePage();
    if (!page)
        return;
    auto* layout = new QGridLayout(page);
    layout->setObjectName(QStringLiteral("page_FadeTimeLayout"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Form errors are logged but do not stop the set-up, which is why each control looked up below
    // is tested for null before use.
    m_form = NS_Form::buildForm(page, QStringLiteral(":/qarn/forms/sc_fade_page.tsv"));
    for (const QString& e : m_form.errors)
        qWarning("Scene: %s", qPrintable(e));
    if (QWidget* frame = control(QStringLiteral("frame48")))
        layout->addWidget(frame, 0, 0);
    for (const QStringList* side : {&kInputSide, &kOutputSide})
        for (const QString& g : *side) {
            // The entry is made even when no button of the group is found. The reference stays
            // valid because nothing else is inserted into the hash while the group is filled.
            NSButtonUndo::ButtonGroup& buttons = m_groups[g];
            for (const QString& name : groupButtons(g))
                if (auto* b = control<COnOffButton_qarn3>(name))
                    buttons << b;
        }
    const auto side = [this](const char* name, void (SceneWindow::*slot)()) {
        if (auto* b = control<COnOffButton_qarn3>(QLatin1String(name)))
            connect(b, &QAbstractButton::clicked, this, slot);
    };
    side("setAll_Input", &SceneWindow::setAllInput);
    side("clearAll_Input", &SceneWindow::clearAllInput);
    side("setAll_Output", &SceneWindow::setAllOutput);
    side("clearAll_Output", &SceneWindow::clearAllOutput);
    if (QWidget* text = control(QStringLiteral("tsFadeTime")))
        text->installEventFilter(this);
}

SceneWindow::~SceneWindow() = default;

QWidget* SceneWindow::fadePage() const
{
    const NSTabCommon::tabDialogInfo* info = page(kFadePage);
    return info ? info->page : nullptr;
}

const NSButtonUndo::ButtonGroup& SceneWindow::group(const QString& name) const
{
    // One shared empty group lets an unknown name return a reference that outlives the call,
    // without adding an entry to m_groups.
    static const NSButtonUndo::ButtonGroup none;
    const auto it = m_groups.find(name);
    return it == m_groups.end() ? none : *it;
}

void SceneWindow::bindWidgets(IMemAPI* model)
{
    if (QWidget* page = fadePage())
        model->MAPI_connectWidgetTree(page, 0);
}

void SceneWindow::attached(IMemAPI* model)
{
    // Inputs 33-48 exist on the wide consoles only.
    if (!NSGridCommon::isWideConsole(model))
        for (int n = kNarrowFirst; n <= kNarrowLast; ++n)
            if (QWidget* b = control(QStringLiteral("input_Fade%1").arg(n)))
                b->hide();
}

bool SceneWindow::closeCheck(NSTabCommon::CTabDialog& dialog)
{
    return NSLibraryCommon::confirmCloseWithUnsaved(dialog, kScenes, tr("Scene is not saved yet !"));
}

void SceneWindow::switchSide(const QStringList& groups, bool on)
{
    // The pointers lead into m_groups, which is not changed after the constructor. Collecting all
    // three groups before the one switchButtons call keeps a side a single undo step; a call for
    // each group would split it.
    QList<const NSButtonUndo::ButtonGroup*> buttons;
    for (const QString& g : groups)
        buttons << &group(g);
    NSButtonUndo::switchButtons(attachedModel(), buttons, on, true);
}

void SceneWindow::setAllInput() { switchSide(kInputSide, true); }
void SceneWindow::clearAllInput() { switchSide(kInputSide, false); }
void SceneWindow::setAllOutput() { switchSide(kOutputSide, true); }
void SceneWindow::clearAllOutput() { switchSide(kOutputSide, false); }

bool SceneWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A press never reaches the fade-time text; its double-click does.
    if (event->type() == QEvent::MouseButtonPress && watched == control(QStringLiteral("tsFadeTime")))
        return true;
    return CTabDialog::eventFilter(watched, event);
}
