#pragma once
// ChannelLinkIEditorExtensions: the channel link window. Its link map has a
// cell for each of the 48 input channels and the 4 stereo inputs, showing
// the channel's link group (none, or A-Z; the 32-channel console has no
// inputs 33-48 and groups A-R only); a click on a cell opens the list of
// groups, and a pick writes the channel's group (a stereo input's "none" is
// written as 27-30). Its buttons show and set the bits of the console's two
// selector masks, the kinds of parameters linked channels share.
//
// The map's cells, lists and notifiers are made when the window attaches;
// a new model gets new ones. Every value shown comes from a notifier.

#include <QList>
#include <QPointer>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/form/sh_form_builder.h"

class COnOffButton_qarn3;
class CPopup_qarn3;
class CSimpleNotifier_qarn3;
class StateDisplayWidget_qarn3;

class ChannelLinkIEditorExtensions : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kEntries = 52, kMonoInputs = 48;
    static constexpr int kNoGroup = 0, kLastGroup = 26, kLastValue = 30;
    static constexpr int kStereoNone = 27; // stereo input n (0-3) without a group: 27 + n

    explicit ChannelLinkIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn);
    ~ChannelLinkIEditorExtensions() override;

    // The window keeps no private data.
    HRESULT SavePrivateData(QVariant&) override { return E_NOTIMPL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_NOTIMPL; }

    IMemAPI* memAPI() const { return attachedModel(); }
    // The console instance of link map entry i (0-51): inputs 0-47, then
    // the first channels of the stereo inputs, 48, 50, 52, 54.
    static int instanceOf(int entry) { return entry < kMonoInputs ? entry : 2 * entry - kMonoInputs; }

    const QList<StateDisplayWidget_qarn3*>& linkCells() const { return m_linkCells; }
    const QList<CPopup_qarn3*>& linkPopups() const { return m_linkPopups; }
    const QList<COnOffButton_qarn3*>& param1Buttons() const { return m_param1Buttons; }
    const QList<COnOffButton_qarn3*>& param2Buttons() const { return m_param2Buttons; }
    QWidget* control(const QString& name) const { return m_form.controls.value(name); }

public slots:
    void click_clear_all();
    void updateLinkParam1(int value);
    void updateLinkParam2(int value);
    void clickLinkParam1Btn(int bit);
    void clickLinkParam2Btn(int bit);
    void clickLinkMap(int selection, CPopup_qarn3* popup);
    void updateLinkMap(int value);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    void postInitialize(IMemAPI& model);
    static void showMask(const QList<COnOffButton_qarn3*>& buttons, int value);
    static void writeMaskBit(const QList<COnOffButton_qarn3*>& buttons, CSimpleNotifier_qarn3* mask, int bit);

    NS_Form::TFormResult m_form;
    QList<StateDisplayWidget_qarn3*> m_linkCells;
    QList<CPopup_qarn3*> m_linkPopups;
    QList<COnOffButton_qarn3*> m_param1Buttons;
    QList<COnOffButton_qarn3*> m_param2Buttons;
    QList<CSimpleNotifier_qarn3*> m_linkNotifiers;
    QPointer<CSimpleNotifier_qarn3> m_selectorMaskNotifier;
    QPointer<CSimpleNotifier_qarn3> m_mixMatrixMaskNotifier;
};
