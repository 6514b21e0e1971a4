#pragma once
// CMeterDisplay_qarn3: what the meters share. A meter follows no parameter
// values: on binding it asks the model's meter service for the readings of
// its bound address (startMeterData) and follows the console's online state
// (followOnline); readings reach process() as wdg_meter_reading.h describes.
// A meter takes no edits.

#include "widgets/displays/wdg_bound_display_widget.h"

class CMeterDisplay_qarn3 : public CBoundDisplayWidget_qarn3 {
    Q_OBJECT
public:
    ~CMeterDisplay_qarn3() override;

    bool isOnline() const { return m_online; }

public slots:
    // A change of the online state goes on to applyOnline().
    void onlineChange(bool online);

protected:
    explicit CMeterDisplay_qarn3(QWidget* parent);

    QList<quint32> observedKeys() const override { return {}; }
    // Stops the readings and the following of the online state.
    void disconnecting() override;
    virtual void applyOnline(bool online) = 0;

    // Asks for the bound address's readings, after stopping an earlier request.
    void startMeterData();
    // Stops the request for readings, if any.
    void stopMeterData();
    // The same while the meter goes away (only while the model still lives).
    void releaseMeterData();
    bool requestsMeterData() const { return m_requesting; }
    // Connects (or disconnects) the model's online signal to onlineChange().
    void followOnline(bool on);
    // Off the GUI thread a reading is posted to run again on it: true when
    // the caller may go on.
    bool onGuiThreadOrRepostReading();

    bool m_online = false;

private:
    bool m_requesting = false;
    TParamInfo m_requested; // the address whose meter data is requested
};
