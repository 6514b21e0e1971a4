#pragma once
// RackAddOn: the entry object of the rack add-on, and the base of its
// windows.
//
// The add-on publishes five window kinds under one class id
// (RackEditorGuid): 1 the rack window (the only one in the host's menus),
// 2 its GEQ / EFFECT page, 3 one rack slot of that page, 4 its EXTERNAL HA
// page, 5 one head-amp unit strip of that page. The pages and their slots
// and strips are opened through the host like any other editor, so that
// the host attaches each to the model.

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"

class RackAddOn : public CAddOnEntry_qarn3 {
public:
    // The window kinds.
    enum Kind : unsigned { kRackWindow = 1, kGEQEffectPage = 2, kRackSlot = 3, kHeadAmpPage = 4, kHeadAmpStrip = 5 };

    RackAddOn();

    // A record for any kind asked: the kinds outside the table get the
    // record's defaults under the add-on's class id and title.
    EditorInfo* GetEditorInfo(unsigned kind, int* hr) override;
    // Null and 0x80000008 for a kind outside 1-5.
    QWidget* CreateEditor(unsigned kind, int* hr) override;
};

// The base of the rack add-on's windows: the model once attached, the add-on
// that made the window and its client services. A window of this add-on
// keeps no private data unless it says otherwise.
class CRackWindow : public CEditorWindow_qarn3 {
public:
    using CEditorWindow_qarn3::CEditorWindow_qarn3;

    HRESULT SavePrivateData(QVariant&) override { return E_FAIL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_FAIL; }

    IMemAPI* memAPI() const { return attachedModel(); }
    RackAddOn* rackAddOn() const { return dynamic_cast<RackAddOn*>(addOn()); }
    IClientServices* clientServices() const { return rackAddOn() ? rackAddOn()->clientServices() : nullptr; }
};
