#pragma once
// The sends-on-fader palette: 16 mix and 8 matrix buttons that pick the mix
// or matrix the console's faders send to and switch the mode on. The
// buttons show the console's choice: the selected target on, the mode's
// colour strips (by target number: reddish, blue, sky, purple in fours) or
// grey strips while it is off, a pair as one button of double width named
// "first/second" with its second button hidden, and each target's short
// name. Everything shown comes from notifiers and name observers; the
// choice is written straight to the model.
//
// The add-on (SendsOnFaderAddOn) remembers whether its last window still
// stayed on top when it was destroyed; a later window then drops the style
// when it attaches, and such a window closes itself when the mode goes off.

#include <QList>
#include <QPointer>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"
#include "platform/memapi/memapi_types.h"

class CNameEditor_qarn3;
class CSendsOnFaderButton;
class CSimpleNotifier_qarn3;
class TNameObserver_qarn3;

class SendsOnFaderAddOn : public CAddOnEntry_qarn3 {
public:
    SendsOnFaderAddOn();
    HRESULT Initialise(IMemAPI* model, IClientServices* services) override;
    bool stayOnTop = true;
};

class SendsOnFaderIEditorExtensions : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kMixes = 16, kMatrices = 8;
    static constexpr QSize kSize {140, 238};

    explicit SendsOnFaderIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);
    ~SendsOnFaderIEditorExtensions() override;

    HRESULT Attach(IMemAPI* model) override;

    IMemAPI* memAPI() const { return attachedModel(); }
    CSendsOnFaderButton* button(bool isMix, int index) const;
    // The picture a button shows: by on and the pairing.
    static QString buttonImage(int index, bool on, bool paired);

public slots:
    void sendsOnFaderOnOffChanged(int v);
    void selEncMixChanged(int selectedMix) { processSelEncChanged(true, selectedMix); }
    void selEncMatrixChanged(int selectedMatrix) { processSelEncChanged(false, selectedMatrix); }
    void processSelEncChanged(bool isMix, int enc);
    void faderFlipSelChanged(int v) { processFaderFlipSelChanged(v == 0); }
    void processFaderFlipSelChanged(bool isMix);
    void mixPairChanged(int isPaired) { processPairChanged(true, isPaired); }
    void matrixPairChanged(int isPaired) { processPairChanged(false, isPaired); }
    void processPairChanged(bool isMix, int isPaired);
    void mixNameChanged(const QString& name) { processNameChanged(true, name); }
    void matrixNameChanged(const QString& name) { processNameChanged(false, name); }
    void processNameChanged(bool isMix, const QString& name);
    void mixButtonClicked();
    void matrixButtonClicked();

protected:
    void bindWidgets(IMemAPI* model) override;

private:
    struct TKind {
        QList<CSendsOnFaderButton*> buttons;
        QList<QPointer<TNameObserver_qarn3>> observers;
        QList<QPointer<CNameEditor_qarn3>> editors;
        QList<QPointer<CSimpleNotifier_qarn3>> pairs;
    };
    TKind& kind(bool isMix) { return isMix ? m_mixes : m_matrices; }
    const TKind& kind(bool isMix) const { return isMix ? m_mixes : m_matrices; }
    void postInitialize(IMemAPI& model);
    void updateButtonImage(bool isMix, int index, bool on);
    void select(bool isMix, CSendsOnFaderButton* button);
    void switchModeOn();
    int read(int key) const;
    void write(int key, int value);
    bool paired(bool isMix, int index) const;
    QString nameOf(bool isMix, int index) const;
    // Whether the console's selection is of this kind.
    bool kindSelected(bool isMix) const;

    TKind m_mixes, m_matrices;
    QList<QPointer<CSimpleNotifier_qarn3>> m_selectNotifiers;
    bool ownWriteInProgress = false;
};
