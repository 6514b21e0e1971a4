#pragma once
// SceneWindow: the scene window, a tab window of three pages: SCENE MEMORY
// (the scene memory editor of the library-template add-on), RECALL SAFE (the
// recall safe editor) and FADE TIME, the window's own page. The hosted
// editors are opened the first time their tab is shown.
//
// The FADE TIME page (form sc_fade_page.tsv) shows for every channel whether
// its levels fade on a scene recall, and the fade time with its enable. Two
// pairs of side buttons switch the input side (inputs, ST IN, DCA) or the
// output side (mix, matrix, stereo) on or off as one undo step. On a
// 32-channel console the buttons of inputs 33-48 are hidden (the side
// buttons still switch them).

#include "addons/shared/window/sh_button_undo.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/window/sh_tab_dialog.h"

class SceneWindow : public NSTabCommon::CTabDialog {
    Q_OBJECT
public:
    SceneWindow(CAddOnEntry_qarn3* addOn, const NSTabCommon::TTabForm& form);
    ~SceneWindow() override;

    static constexpr int kFadePage = 2;

    QWidget* fadePage() const;
    template <class W = QWidget> W* control(const QString& name) const
    {
        return qobject_cast<W*>(m_form.controls.value(name));
    }
    QStringList formErrors() const { return m_form.errors; }
    // The buttons of a group frame of the page, in the order of their ids.
    const NSButtonUndo::ButtonGroup& group(const QString& name) const;

    // The close check: while the system closes its windows, unsaved scenes
    // ask whether to close.
    static bool closeCheck(NSTabCommon::CTabDialog& dialog);

public slots:
    void setAllInput();
    void clearAllInput();
    void setAllOutput();
    void clearAllOutput();

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

public:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void switchSide(const QStringList& groups, bool on);

    NS_Form::TFormResult m_form;
    QHash<QString, NSButtonUndo::ButtonGroup> m_groups;
};
