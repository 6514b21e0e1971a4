#pragma once
// MixerSetup: the bus configuration of the eight mix pairs and the four
// matrix pairs (signal type, bus type or send point, pan link of a stereo
// bus), read from the console when the dialog opens and written, all 36
// values, when the user presses OK. Cancel writes nothing.
//
// While the dialog is open, console changes refresh it 100 ms after the
// first change of a burst; a control that the user has changed keeps the
// user's choice until OK or Cancel.

#include "addons/shared/window/sh_command_dialog.h"

#include <QList>
#include <QSet>

class QCheckBox;
class QComboBox;
class QTimer;

class MixerSetup : public CCommandDialog_qarn3 {
    Q_OBJECT
public:
    explicit MixerSetup(QWidget* parent);

    static constexpr int kMixPairs = 8;
    static constexpr int kMatrixPairs = 4;
    static constexpr int kRefreshDelayMs = 100;

    void attachModel(IMemAPI* model) override;
    IMemAPI* memAPI() const { return m_model; }
    int pendingConsoleChanges() const { return pendingRefreshes; }

public slots:
    // Reads every control from the console, or (toConsole) writes them all.
    virtual void doRecalc_ui(bool toConsole);
    virtual void recalc_ui();
    virtual void execute();
    virtual void handle_consoleChanges(int);
    // A pair's pan link is offered for a stereo bus that is not FIXED.
    virtual void updateCheckBox(int);

protected slots:
    virtual void languageChange();

protected:
    void runCommand() override { execute(); }

private:
    // One control of the dialog and the parameter it shows.
    struct TControl {
        QWidget* widget;
        int table; // row of the name table
        short channel;
        QStringList items; // a combo box's entries; empty for a check box
    };
    QList<TControl> m_controls; // in the order of reading and writing
    struct TRow {
        QComboBox* signal;
        QComboBox* bus;
        QCheckBox* panLink;
    };
    QList<TRow> m_rows;
    QSet<QWidget*> m_edited; // changed by the user since the console was read
    IMemAPI* m_model = nullptr;
    int pendingRefreshes = 0;
    // The coalesced re-read; a child, so that a pending one goes with the window.
    QTimer* m_refreshTimer = nullptr;
    bool m_refreshing = false;
};

using MixerSetupIEditorExtensions = MixerSetup;
