#pragma once
// StrataGEQ: the branded GEQ editor of one rack unit: two sides, A (the L
// side of the unit's GEQ element, rack input 1, output L) and B (the R
// side, input 2, output R), each with 31 bands of which only so many may be
// in use at once. Each side shows the number of bands still free (white,
// amber from 3 down), its own on and flat, and, once no band is free, the
// faders of the unused bands disabled. The link button runs the dialog that
// links the two sides.
//
// StrataGEQIEditorExtensions is the window as the add-on makes it (kinds
// 1-8 locked, 9 following the key selection).

#include <QFrame>

#include <array>

#include "addons/shared/geq/sh_geq_editor.h"
#include "addons/shared/geq/sh_geq_fader_bank.h"

class StrataGEQ : public CGEQEditorBase {
    Q_OBJECT
public:
    enum Side { kA = 0, kB = 1 };
    static constexpr int kFewBands = 3;

    StrataGEQ(bool locked, IGenericEditorPluginInterface_qarn3* addOn);
    ~StrataGEQ() override;

    CGEQFaderBank& faderBank(int side) { return m_sides[side].bank; }
    CSearchablePopup* outputSearcher(int side) const { return m_sides[side].searcher; }
    int pendingSideRefreshes(int side) const
    {
        return m_sides[side].gainRefresh.pending() + m_sides[side].availableRefresh.pending();
    }

public slots:
    void postInitialize(int) override;
    void setupNameEdit();
    void setLabelColor(int, CPopup_qarn3*) { }
    void setInLabelColor(int, CPopup_qarn3* popup);
    void setOutLabelColor(int, CPopup_qarn3* popup);
    void performUnitChange() override;
    void updateAvailableFadersA(int) { requestAvailable(kA); }
    void updateAvailableFadersB(int) { requestAvailable(kB); }
    void setInsertSelectionA(int) { }
    void setInsertSelectionInA(int a) { showSource(kA, a); }
    void setInsertSelectionB(int) { }
    void setInsertSelectionInB(int a) { showSource(kB, a); }
    void setInsertSelectionOutA(int a) { showDestination(kA, a); }
    void setInsertSelectionOutB(int a) { showDestination(kB, a); }
    void doSetInsertSelectionA() { }
    void doSetInsertSelectionB() { }
    void updateGainFadersA(int) { requestGain(kA); }
    void updateGainFadersB(int) { requestGain(kB); }
    void doUpdateGainFadersA();
    void doUpdateGainFadersB();
    void doEQFlatADialog() { flatDialog(kA); }
    void doEQFlatBDialog() { flatDialog(kB); }
    void doUpdateAvailableFadersA();
    void doUpdateAvailableFadersB();
    void undoGEQFlat(QFrame* frame);

public:
    virtual void refreshSideA() { refreshSide(kA); }
    virtual void refreshSideB() { refreshSide(kB); }

protected:
    QString linkAddress() const override;
    QUuid linkingClassId() const override;
    QList<int> linkingUnits() const override { return {unit()}; }

private:
    struct TSide {
        CGEQFaderBank bank;
        TDeferredRefresh gainRefresh, availableRefresh;
        CSearchablePopup* searcher = nullptr;
        CSimpleNotifier_qarn3* flat = nullptr;
        CSimpleNotifier_qarn3* available = nullptr;
        TNameObserver_qarn3* inputObserver = nullptr;
        TNameObserver_qarn3* outputObserver = nullptr;
    };
    static QString name(const char* pattern, int side);
    void requestGain(int side);
    void requestAvailable(int side);
    void refreshSide(int side);
    void flatDialog(int side);
    void showSource(int side, int raw);
    void showDestination(int side, int entry);
    std::array<TSide, 2> m_sides;
};

class StrataGEQIEditorExtensions : public StrataGEQ {
    Q_OBJECT
public:
    StrataGEQIEditorExtensions(bool locked, IGenericEditorPluginInterface_qarn3* addOn) : StrataGEQ(locked, addOn) { }
};
