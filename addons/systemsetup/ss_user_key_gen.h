#pragma once
// UserKeyGen: the console user key dialog. It edits the "create" set of the
// console's user key parameters in the model: the key's user name, comment
// and password, its access permissions per channel (HA or send, processing,
// fader and on) and per function, and POWER USER; "Create" writes them to
// the model and saves the user key file (".QAU") through the console
// library, with the administrator password given for the file.
//
// A channel's flags are written as soon as they change; the function
// permissions and the texts when the key is created. The permission values
// are sent, so that a connected console follows them.

#include "addons/shared/window/sh_command_dialog.h"
#include "addons/systemsetup/ss_user_key_tables.h"

#include <QMap>

class QButtonGroup;
class QLineEdit;
class QPushButton;

class UserKeyGen : public CCommandDialog_qarn3 {
    Q_OBJECT
public:
    explicit UserKeyGen(QWidget* parent);
    ~UserKeyGen() override;

    // Keeps the first model given, reads the key from it and shows INPUT 1.
    virtual void attachModel(IMemAPI* api) override;
    IMemAPI* memAPI() const { return m_model; }
    int currentPermissionChannel() const { return currentChannel; }
    // The flag of a permission channel as the dialog holds it.
    int flag(int index, int flag) const;

    static constexpr const char* kWrongPassword = "Wrong Password!";
    static constexpr const char* kNoPasswordQuestion = "The key has no password: anyone may log in with it.\n\nCreate "
                                                       "the key without a password?";
    static constexpr const char* kCodeRefused = "The password could not be stored, so the key was not saved.\n\nPlease "
                                                "check the passwords and create the key again.";

public slots:
    virtual void execute();
    virtual void handle_chChanged(int index);
    virtual void createKey();
    virtual void handle_ha_clicked();
    virtual void handle_processing_clicked();
    virtual void handle_fad_on_clicked();
    virtual void set_by_one_click();
    virtual void setAllClicked();
    virtual void clearAllClicked();
    virtual void languageChange();

protected:
    void runCommand() override { execute(); }
    virtual void loadFromModel();
    virtual void writeToModel();
    virtual void readAllChannelFlags();
    virtual void loadTexts();
    // False when the console library refused a password.
    virtual bool storeTexts();

private:
    void readChannelFlags(int index);
    void writeChannel(int index);
    void flagClicked(int flag);
    void showChannelFlags();
    QPushButton* flagButton(int flag) const;
    QLineEdit* text(const char* name) const;

    int m_flags[NS_UserKey::kFlags][NS_UserKey::kPermissionChannels] = {};
    int currentChannel = 0;
    // Each function permission's toggle button and its row of the table.
    QMap<QPushButton*, int> functionButtons;
    QButtonGroup* m_channels;
    IMemAPI* m_model = nullptr;
};

class UserKeyGenIEditorExtensions : public UserKeyGen {
    Q_OBJECT
public:
    UserKeyGenIEditorExtensions(IClientServices* services, QWidget* parent) : UserKeyGen(parent), m_services(services)
    {
    }

private:
    IClientServices* m_services;
};
