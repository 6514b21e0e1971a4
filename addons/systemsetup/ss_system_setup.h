#pragma once
// SystemSetup: the editor's own preferences in one modal dialog: the MIDI
// ports of the console link, the console model used offline (and the stage
// box data conversion), confirmations, fast synchronisation, window control
// from the console, level meters, the link of channel selection between
// editor and console, and the administrator password. OK stores them into
// the live preferences; "Set Default" also writes them to the settings
// store as the defaults of the next start.
//
// The ports are the editor's one choice of ports: the preference keys 8/9
// (identifiers) and 11/12 (names) that the host bridge selects at connect
// and that travel with the host's session; closing the dialog selects them
// on the console port at once.

#include "addons/shared/window/sh_command_dialog.h"

class IMemAPI;
class IPrefsQuery;
class QButtonGroup;
class QValidator;

class SystemSetup : public CCommandDialog_qarn3 {
    Q_OBJECT
public:
    // The console models of the model selection (ids of its buttons).
    enum { kModel32 = 0, kModel48 = 1, kModel48ES = 2 };

    explicit SystemSetup(QWidget* parent);
    ~SystemSetup() override;

    // Keeps the model when none is kept yet.
    virtual void setMemAPI(IMemAPI* api);
    // Writes the dialog's values into the preferences (nothing for null).
    virtual void storePreferences(IPrefsQuery* prefs);
    IMemAPI* memAPI() const { return m_model; }
    bool isStoring() const { return storing; }

    // The administrator password's characters: letters, digits, the space
    // and the printable ASCII punctuation but "{", "|", "}" and "~".
    static QValidator* makePasswordValidator(QObject* parent);

    // Said when the ports chosen with OK could not be kept for the next start.
    static constexpr const char* kPortsNotKept = "The chosen MIDI ports are used now, but they could not be kept "
                                                 "for the next start.";
    // Said when the model refuses the administrator password of OK.
    static constexpr const char* kPasswordRefused = "The administrator password was not accepted; the password "
                                                    "stored before is kept.";

public slots:
    // Reads the preferences shown from the model (the argument is ignored).
    virtual void reloadPrefsFromMemAPI(int);
    // Fills the dialog, runs it and applies the result (Execute).
    virtual void execute();
    virtual void doStageBoxConversion();
    virtual void languageChange();

protected:
    void attachModel(IMemAPI* model) override { setMemAPI(model); }
    void runCommand() override { execute(); }

    IMemAPI* m_model = nullptr;
    // Set while the dialog writes the preferences: blocks reloading.
    bool storing = false;

private:
    // Whether the port combos hold another choice than when they were filled.
    bool portsChanged() const;
    // Keeps the ports chosen with OK in the settings store, the one home of
    // the console ports that the next start opens.
    void keepChosenPorts(IPrefsQuery* prefs);

    QButtonGroup* m_modelGroup;
    QUuid m_shownPorts[2]; // the combos' choices when they were filled
};

class SystemSetupIEditorExtensions : public SystemSetup {
    Q_OBJECT
public:
    SystemSetupIEditorExtensions(IClientServices* services, QWidget* parent);

    // Keeps the model, connects "Set Default" and selects the saved ports.
    HRESULT Attach(IMemAPI* api) override;

    static constexpr const char* kDefaultsSaved = "Your Default Preferences were changed succesfully.";
    static constexpr const char* kDefaultsFailed = "Unexpected error occured!?\n\nYou Default Preferences may be "
                                                   "incorrect.";

public slots:
    // Stores the dialog's values as the live preferences and as the defaults
    // in the settings store, and says whether that worked.
    void performSetDefault();

private:
    IClientServices* m_services;
};
