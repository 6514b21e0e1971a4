// The scene add-on: the scene window, reached by three menu items that bring
// their page to the front (Scene Memory, Recall Safe, Fade Time). The
// current page is kept with the window.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_guids.h"
#include "addons/scene/sc_scene_window.h"

namespace {

using NSTabCommon::TTabForm;
using NSTabCommon::TTabPage;

constexpr TTabPage kScenePages[] = {
    {.editor = LibraryTemplateEditorGuid, .title = "SCENE MEMORY", .name = "page_SceneMemory"},
    {.editor = RecallSafeEditorGuid, .title = "RECALL SAFE", .name = "page_RecallSafe"},
    {.editor = {}, .title = "FADE TIME", .name = "page_FadeTime"},
};

constexpr TTabForm kSceneTab = {.name = "Scene",
                                .pages = kScenePages,
                                .minimumSize = {1024, 640},
                                .disabledFont = QColor(102, 102, 102),
                                .disabledTab = QColor(0, 0, 0),
                                .page = QColor(51, 51, 51),
                                .tab = QColor(102, 102, 102),
                                .pageStack = {8, 26, 985, 586},
                                .closeCheck = SceneWindow::closeCheck};

QWidget* createScene(CAddOnEntry_qarn3& addOn, unsigned kind)
{
    auto* window = new SceneWindow(&addOn, kSceneTab);
    window->setObjectName(QStringLiteral("SceneWindow"));
    window->showPage(int(kind) - 1);
    return window;
}

constexpr TAddOnKind_qarn3 sceneKind(unsigned page, const char* menuPath, const char* shortcut)
{
    TAddOnKind_qarn3 kind =
        NSTabCommon::tabKind<kSceneTab>(page, "Scene", menuPath, shortcut, "SCENE___", 300, uint16_t(1001 + page));
    kind.create = createScene;
    return kind;
}

const TAddOnKind_qarn3 kSceneKinds[] = {
    sceneKind(0, "&Windows[/]Scene[/]Scene Memory", "Ctrl+9"),
    sceneKind(1, "&Windows[/]Scene[/]Recall Safe", nullptr),
    sceneKind(2, "&Windows[/]Scene[/]Fade Time", nullptr),
};

// Every kind opens the one window; the scene window answers no host notification.
constexpr TAddOnPolicy_qarn3 kScenePolicy = {.unknownKind = EUnknownKind_qarn3::FirstKind,
                                             .hostNotify = E_NOTIMPL,
                                             .selectInstance = NSTabCommon::selectTabPage};

} // namespace

QARN_ADDON_FACTORY("SceneAddOn", SceneEditorGuid, kSceneKinds, kScenePolicy)
