#pragma once
// LinkingIEditorExtensions: the linking dialog of a 31-band GEQ unit pair
// (units 2k and 2k + 1, shown as GEQ2k+1 and GEQ2k+2). Linked, it only asks
// whether to break the link (both link values 0); otherwise it links the
// pair with one of the two as the source (the source's user number in both
// link values), or resets both units (flat, off, no fader assignment) and
// links them with the first as the source.

#include "addons/shared/geq/sh_geq_linking.h"

class LinkingIEditorExtensions : public CGEQLinkingBase {
    Q_OBJECT
public:
    explicit LinkingIEditorExtensions(QWidget* parent = nullptr);

protected:
    TGEQLinkPlan plan(int c) const override;
};
