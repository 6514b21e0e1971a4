#pragma once
// The linking dialog of the graphic equalizers: Linking is its form (a
// group "Make Link?" with two copy directions, "Reset Both" and "Cancel"),
// CGEQLinkingBase the command editor around it.
//
// Whoever opens it (kind 10 of a GEQ add-on, through the host) sets its
// "channel" (the unit) and calls Execute: a linked unit is only asked
// whether the link is to be broken (every link value 0), an unlinked one gets
// the dialog; which link values, values and resets are written is the
// add-on's own (its TGEQLinkPlan). The dialog deletes itself
// afterwards, and writes nothing when it is rejected (Cancel, its close box,
// the opener) or destroyed while it runs.

#include <QDialog>
#include <QList>
#include <QPointer>

#include "platform/sdk/addon_interface.h"
#include "platform/sdk/result_codes.h"

class CSimpleNotifier_qarn3;
class IMemAPI;
class QPushButton;

class Linking : public QDialog {
    Q_OBJECT
public:
    enum Mode { kNone = 0, kLeftToRight = 1, kRightToLeft = 2, kResetBoth = 3 };
    static constexpr QSize kMinimumSize {287, 137};

    explicit Linking(QWidget* parent = nullptr);

    int linkMode() const { return m_linkMode; }
    QPushButton* left2right_button = nullptr;
    QPushButton* right2left_button = nullptr;
    QPushButton* resetBoth_button = nullptr;
    QPushButton* cancel_button = nullptr;

public slots:
    void setLeft2Right() { choose(kLeftToRight); }
    void setRight2Left() { choose(kRightToLeft); }
    void setResetBoth() { choose(kResetBoth); }
    virtual void languageChange();

private:
    void choose(int mode);
    int m_linkMode = kNone;
};

// What one linking writes for a unit: the channels of its link values (set
// in this order, from right to left in reverse), the link value of each
// direction, the writes of "Reset Both" (before it links from left to right)
// and the question of a linked unit. Texts given are set on the direction
// buttons before the dialog shows.
struct TGEQLinkPlan {
    struct TWrite {
        short element;
        short parameter;
        int channel;
        int value;
    };
    QList<int> linkChannels;
    int leftToRight = 0;
    int rightToLeft = 0;
    QList<TWrite> reset;
    QString breakQuestion;
    QString leftToRightText;
    QString rightToLeftText;
};

class CGEQLinkingBase : public Linking, public IEditorExtensions_qarn3 {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(int chNameTableOffs READ chNameTableOffs WRITE setchNameTableOffs)
public:
    CGEQLinkingBase(const QString& address, QWidget* parent = nullptr);

    int channel() const { return m_channel; }
    QString address() const { return m_address; }
    int chNameTableOffs() const { return m_chNameTableOffs; }
    IMemAPI* memAPI() const { return m_model; }

    HRESULT SavePrivateData(QVariant&) override { return E_FAIL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_FAIL; }
    HRESULT Attach(IMemAPI* model) override;
    HRESULT Execute() override;
    HRESULT GetAddOn(IGenericEditorPluginInterface_qarn3** out) override;

public slots:
    void setChannel(int c) { m_channel = c; }
    void setAddress(const QString& a) { m_address = a; }
    void setchNameTableOffs(int o) { m_chNameTableOffs = o; }

protected:
    // What the dialog writes for a valid unit c.
    virtual TGEQLinkPlan plan(int c) const = 0;

private:
    // The dialog's work for a valid unit c on the GUI thread. guard goes
    // null when the dialog is destroyed meanwhile.
    void run(IMemAPI& model, int c, const QPointer<QDialog>& guard);
    // A notifier on the link address at channel c (deleted by the caller).
    CSimpleNotifier_qarn3* linkNotifier(IMemAPI& model, int c);
    // "CONFIRMATION" with Yes and No (No the default); true for Yes.
    bool askBreak(const QString& text);
    // Writes value to the parameter of the GEQ element at channel c (every
    // client, sent).
    static void write(IMemAPI& model, short element, short parameter, int c, int value);

    IMemAPI* m_model = nullptr;
    int m_channel = 0;
    QString m_address;
    int m_chNameTableOffs = 0;
};
