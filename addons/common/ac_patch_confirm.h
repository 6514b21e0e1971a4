#pragma once
// The patch-change confirmations of the NSPatchCommon family.
//
// A patch popup asks one of these objects before it commits a new selection
// (CPopup_qarn3::setSelectionConfirm). Each builds a "Change patch?" question
// from the names of the channel and of the old and new ports, finds out
// whether the new port already has a source (its occupant), and asks Yes/No,
// but only as the preferences say: preference 5 on asks every change,
// preference 13 on asks when the class's steal condition holds, both off
// never asks. 0 lets the change go on, 0x80000008 cancels it.
//
// The common steps live in CPatchConfirmBase; each class says how it names
// the channel and the ports, where it finds the occupant, when a change
// steals a port and which message it shows.

#include "addons/common/ac_searchable_popup.h"
#include "widgets/controls/wdg_confirm_user_action.h"
#include "widgets/controls/wdg_popup.h"
#include "widgets/controls/wdg_popup_list.h"

#include <QObject>
#include <QPointer>
#include <QString>

class IMemAPI;
class QWidget;

namespace NSPatchCommon {

// The texts of one question.
struct PatchQuestion {
    QString label; // the channel or unit
    QString current; // the text of the current value c
    QString proposed; // the text of the proposed value n
    int occupant = 0; // the source that the port n holds now (0: none)
    QString occupantText;
};

// Where a class looks for the occupant of port n.
enum class OccupantMap { None, Output, DirectOut, InsertOut, Input, StrataInput };

// The occupant of port p in the map (0 outside its ranges); model 2 caps at
// 153, the others at 78, where the map says so.
int occupantOf(IMemAPI& model, OccupantMap map, int port);
// The monitor labels of the output patch (channels 83, 84, 85), the
// oscillator and the talkback.
const QString& monitorName(int index);

class CPatchConfirmBase : public NS_Utilities::IConfirmUserAction {
public:
    long confirmUserAction(QObject* sender, int currentValue, int newValue) override;

    // The question for the values and whether it would be asked, without the
    // box: for the tests and for windows that show the text elsewhere.
    struct Decision {
        bool ask = false;
        QString message;
    };
    Decision decide(int currentValue, int newValue);

protected:
    explicit CPatchConfirmBase(IMemAPI* model) : m_model(model) { }

    // Fills the label, both texts and the occupant.
    virtual void describe(int c, int n, PatchQuestion& q) = 0;
    virtual bool steals(int c, int n, const PatchQuestion& q) = 0;
    virtual QString message(int c, int n, const PatchQuestion& q) const = 0;
    // The box: the parent and the closing object (both may be null); a
    // standard box has no closing object.
    virtual QWidget* boxParent() const = 0;
    virtual QObject* closingObject() const = 0;
    virtual bool translated() const { return true; }

    QString text(int channel, int table, int value) const;
    QString texts(const char* source) const;
    // The texts of the current value c and the proposed value n in a table.
    void nameValues(PatchQuestion& q, int channel, int table, int c, int n) const;
    // The occupant of port n in the map and, when there is one, its text in a table.
    void nameOccupant(PatchQuestion& q, int channel, OccupantMap map, int n, int table) const;
    // The question of a port patch: freePort (label, current, proposed,
    // label) unless port n has an occupant, then takenPort (label, current,
    // proposed, occupant, proposed, label).
    QString portMessage(int n, const PatchQuestion& q, const char* freePort, const char* takenPort) const;
    int channelValue(short element, short parameter, short channel) const;

    IMemAPI* m_model;
};

// The value source's value: the channel (or unit) of a CSearchablePopup.
class CSearchSourceConfirm : public QObject, public CPatchConfirmBase {
public:
    // closable: the question is withdrawn when the parent asks (closePatchConfirmDialog).
    CSearchSourceConfirm(IMemAPI* model, QObject* parent, CSearchablePopup* source, bool closable = true);

protected:
    int sourceValue() const;
    QWidget* boxParent() const override;
    QObject* closingObject() const override;
    QPointer<CSearchablePopup> m_source;
    bool m_closable;
};

// The guarded popup's channel and bound parameter.
class CPopupConfirm : public QObject, public CPatchConfirmBase {
public:
    CPopupConfirm(IMemAPI* model, QObject* parent, CPopup_qarn3* popup);

protected:
    int popupChannel() const;
    QWidget* boxParent() const override;
    QObject* closingObject() const override;
    QPointer<CPopup_qarn3> m_popup;
};

class OutPatchIConfirmUserAction : public CSearchSourceConfirm {
public:
    OutPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

class InPatchIConfirmUserAction : public CPopupConfirm {
public:
    InPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CPopup_qarn3* popup);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

class DirectOutIConfirmUserAction : public CSearchSourceConfirm {
public:
    DirectOutIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

class InsertInIConfirmUserAction : public CSearchSourceConfirm {
public:
    InsertInIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

class InsertOutIConfirmUserAction : public CSearchSourceConfirm {
public:
    InsertOutIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

// The GEQ's input patch (GEQPatch) and the branded GEQ's insert-out patch
// (StrataGEQPatchInsertOut) differ only in the map of their occupants.
class GEQPatchIConfirmUserAction : public CSearchSourceConfirm {
public:
    GEQPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);

protected:
    GEQPatchIConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source, OccupantMap map);
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;

private:
    OccupantMap m_map;
};

class StrataGEQPatchInsertOutConfirmUserAction : public GEQPatchIConfirmUserAction {
public:
    StrataGEQPatchInsertOutConfirmUserAction(IMemAPI* model, QObject* parent, CSearchablePopup* source);
};

// The GEQ's insert-in patch; the branded GEQ's insert input is the same.
class GEQPatchInsInConfirmUserAction : public CPopupConfirm {
public:
    GEQPatchInsInConfirmUserAction(IMemAPI* model, QObject* parent, CPopup_qarn3* popup);

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
};

class StrataGEQPatchInsertInputConfirmUserAction : public GEQPatchInsInConfirmUserAction {
public:
    StrataGEQPatchInsertInputConfirmUserAction(IMemAPI* model, QObject* parent, CPopup_qarn3* popup);
};

// The effect window's confirmations: plain objects that the window fills.
class EffectInPatchConfirm : public CPatchConfirmBase {
public:
    EffectInPatchConfirm() : CPatchConfirmBase(nullptr) { }
    void setMemAPI(IMemAPI* model) { m_model = model; }
    void setPopup(CPopup_qarn3* popup) { m_popup = popup; }
    void setClosingObject(QObject* closer) { m_closer = closer; }

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
    QWidget* boxParent() const override;
    QObject* closingObject() const override { return m_closer; }
    bool translated() const override { return false; }

private:
    QPointer<CPopup_qarn3> m_popup;
    QPointer<QObject> m_closer;
};

class EffectOutPatchConfirm : public CPatchConfirmBase {
public:
    EffectOutPatchConfirm() : CPatchConfirmBase(nullptr) { }
    void setMemAPI(IMemAPI* model) { m_model = model; }
    void setSearchSource(CSearchablePopup* source) { m_source = source; }
    void setClosingObject(QObject* closer) { m_closer = closer; }

protected:
    void describe(int c, int n, PatchQuestion& q) override;
    bool steals(int c, int n, const PatchQuestion& q) override;
    QString message(int c, int n, const PatchQuestion& q) const override;
    QWidget* boxParent() const override { return nullptr; }
    QObject* closingObject() const override { return m_closer; }
    bool translated() const override { return false; }

private:
    QPointer<CSearchablePopup> m_source;
    QPointer<QObject> m_closer;
};

} // namespace NSPatchCommon
