#pragma once
// GEQ: the 31-band GEQ editor of one rack unit (the L side of the unit's
// GEQ element): the 31 band gains with their curve, on and flat, the
// rack's input source and output destination with the names of their
// channels and the rack meters, the library button, and the link button of
// the unit pair 2k / 2k + 1, shown only while the partner unit holds a
// 31-band GEQ too.
//
// GEQIEditorExtensions is the window as the add-on makes it (kinds 1-8
// locked, 9 following the key selection).

#include "addons/shared/geq/sh_geq_editor.h"
#include "addons/shared/geq/sh_geq_fader_bank.h"

class GEQ : public CGEQEditorBase {
    Q_OBJECT
public:
    GEQ(bool locked, IGenericEditorPluginInterface_qarn3* addOn);
    ~GEQ() override;

    CGEQFaderBank& faderBank() { return m_bank; }
    CSearchablePopup* outputSearcher() const { return m_searcher; }
    CSimpleNotifier_qarn3* flatNotifier() const { return m_flatNotifier; }
    int pendingFaderUpdates() const { return m_faderRefresh.pending(); }

public slots:
    void postInitialize(int skip) override;
    void setupNameEdit();
    void setLabelColor(int, CPopup_qarn3*) { }
    void setInLabelColor(int, CPopup_qarn3* popup);
    void setOutLabelColor(int, CPopup_qarn3* popup);
    void setInsertSelection(int) { }
    void setInsertInSelection(int a);
    void setInsertOutSelection(int a);
    void doSetInsertSelection() { }
    void doEQFlatDialog();
    void performUnitChange() override;
    void doUpdateGainFaders();
    void updateGainFaders(int);
    void handle_mountType(int);
    void undoGEQFlat();

protected:
    QString linkAddress() const override;
    QUuid linkingClassId() const override;
    QList<int> linkingUnits() const override;

private:
    CGEQFaderBank m_bank;
    TDeferredRefresh m_faderRefresh;
    CSearchablePopup* m_searcher = nullptr;
    CSimpleNotifier_qarn3* m_flatNotifier = nullptr;
    TNameObserver_qarn3* m_inputObserver = nullptr;
    TNameObserver_qarn3* m_outputObserver = nullptr;
};

class GEQIEditorExtensions : public GEQ {
    Q_OBJECT
public:
    GEQIEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn) : GEQ(locked, addOn) { }
};
