#pragma once
// UserDefinedKeysSetup: the twelve user-defined keys of the console for one
// user level. A popup chooses whose keys are edited (administrator, guest or
// external user); a label shows the level logged in at the console. Each
// key row (WidgetGroup) shows its function and parameters by name and
// opens the parameter list to choose them; the choice goes to the console.
//
// The keys of the level logged in (and the external user's) are the
// console's kSetupUserDefine; the administrator's and the guest's while
// another level is logged in are kept in their backup elements.

#include "addons/common/ac_editor_window.h"
#include "addons/userdefinedkeyssetup/udk_param_name_table.h"

#include <QPixmap>
#include <QRect>

class CPopup_qarn3;
class CSimpleNotifier_qarn3;
class IMemAPIxtnd;
class QLabel;

class WidgetGroup : public QWidget {
    Q_OBJECT
public:
    explicit WidgetGroup(QWidget* parent);

    virtual void init();
    virtual void bind(int keyIndex, IMemAPI* api);
    virtual int keyIndex() const { return m_keyIndex; }
    virtual int userLevel() const { return m_level; }
    virtual void updateLabels(int function, int param1, int param2);

    // The element key of a level's keys while the console is at current.
    static QString elementKey(int level, int current);
    // The table entry of a key's first parameter for the console model, or none.
    static const ParamNameTable::Item* firstParameterEntry(int function, int param1, int model);
    static bool isPageBookmark(const ParamNameTable::Item* first);
    QLabel* label(int n) const { return m_labels[n]; }
    CSimpleNotifier_qarn3* notifier(int n) const { return m_notifiers[n]; }
    // The geometry of the last parameter list, shared by every row.
    static QRect& lastDialogGeometry();

public slots:
    virtual void editUserLevelChanged(int level);
    virtual void functionChanged(int);
    virtual void openParameterListDlg();
    virtual void languageChange();

private:
    IMemAPIxtnd* m_xtnd = nullptr;
    IMemAPI* m_model = nullptr;
    int m_keyIndex = 0;
    int m_level = 0;
    CSimpleNotifier_qarn3* m_notifiers[3] = {};
    QLabel* m_labels[3] = {};
    bool m_suspend = false;
};

class UserDefinedKeysSetup : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kKeys = 12;
    explicit UserDefinedKeysSetup(IGenericEditorPluginInterface_qarn3* addOn);

    HRESULT SavePrivateData(QVariant&) override { return E_FAIL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_FAIL; }
    HRESULT Attach(IMemAPI* api) override;

    virtual void attachUserLevel();
    IMemAPI* memAPI() const { return attachedModel(); }
    WidgetGroup* row(int keyIndex) const { return m_rows.value(keyIndex); }
    CPopup_qarn3* popup() const { return m_popup; }
    QLabel* currentUserLabel() const { return m_currentUser; }
    QLabel* editLevelLabel() const { return m_editLevel; }

public slots:
    virtual void userLevelChanged(int level);
    virtual void popupEditUserLevelChanged(int);
    virtual void languageChange();

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QList<WidgetGroup*> m_rows;
    CPopup_qarn3* m_popup = nullptr;
    QLabel* m_editLevel = nullptr;
    QLabel* m_currentUser = nullptr;
    QWidget* m_places[kKeys] = {};
    QPixmap m_background;
};

using UserDefinedKeysSetupIEditorExtensions = UserDefinedKeysSetup;
