#pragma once
// StrataGEQLinkingIEditorExtensions: the linking dialog of the two sides of
// one branded GEQ unit. Linked, it only asks whether to break the link
// (kGEQLRLink 0); otherwise it links A -> B (1) or B -> A (2), or resets
// both sides (flat, off, no fader assignment) and links A -> B.

#include "addons/shared/geq/sh_geq_linking.h"

class StrataGEQLinkingIEditorExtensions : public CGEQLinkingBase {
    Q_OBJECT
public:
    explicit StrataGEQLinkingIEditorExtensions(QWidget* parent = nullptr);
    void languageChange() override;

protected:
    TGEQLinkPlan plan(int c) const override;
};
