#pragma once
// CThresholdMeter_qarn3: a lamp meter that shows one frame of an image strip
// chosen by where a console meter reading lies against thresholds: with one
// threshold it shows below (1), above (2) and over (3), a gate's lamp; with a
// threshold table of the model a gain-reduction ladder (frames 1 .. n). It is
// dark (frame 0) unless the console is online, the watched state parameter
// is not 0 and the level meters are on in the preferences.

#include <QAtomicInteger>

#include "widgets/displays/meters/wdg_meter_display.h"

class CSimpleNotifier_qarn3;

class CThresholdMeter_qarn3 : public CMeterDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int meterThresholdTableId READ meterThresholdTableId WRITE setMeterThresholdTableId)
    Q_PROPERTY(int thresholdLevel READ thresholdLevel WRITE setThresholdLevel)
    Q_PROPERTY(QString stateNamedAddress READ stateNamedAddress WRITE setStateNamedAddress)
    Q_PROPERTY(QString thresholdNamedAddress READ thresholdNamedAddress WRITE setThresholdNamedAddress)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    // The preference that switches the level meters on.
    static constexpr int kLevelMeterPref = 22;

    explicit CThresholdMeter_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CThresholdMeter_qarn3() override;

    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_frames; }
    void adjustParams();
    int thresholdLevel() const { return m_thresholdLevel; }
    int meterThresholdTableId() const { return m_tableId; }
    QString stateNamedAddress() const { return m_stateAddress; }
    QString thresholdNamedAddress() const { return m_thresholdAddress; }
    void setCurrentImage(int frame);
    int currentImage() const { return m_current; }
    int thresholdState() const;
    bool getPreference() const;

    // The frame of a reading: thresholds ascending, n the last threshold index.
    static int ladderFrame(const quint16* thresholds, int n, quint16 level);

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void resetMeter();
    void triggerUpdate();
    void changeState(int state);
    void changeThreshold(int threshold);
    void setStateNamedAddress(const QString& address) { m_stateAddress = address; }
    void setThresholdNamedAddress(const QString& address) { m_thresholdAddress = address; }
    void setThresholdLevel(int level) { m_thresholdLevel = quint16(level); }
    void setMeterThresholdTableId(int id) { m_tableId = id; }
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int n) { m_frames = n; }

protected:
    void applyOnline(bool online) override;
    void connected() override;
    void disconnecting() override;

private:
    void setupMeterThresholdTable();

    QPixmap m_strip;
    QAtomicInteger<quint16> m_level {0};
    int m_current = 0;
    int m_frames = 3;
    QString m_stateAddress, m_thresholdAddress;
    CSimpleNotifier_qarn3* m_stateNotifier = nullptr;
    CSimpleNotifier_qarn3* m_thresholdNotifier = nullptr;
    int m_state = 0;
    quint16 m_thresholdValue = 0;
    quint16 m_lastThresholdIndex = 0;
    quint16 m_thresholdLevel = 0;
    int m_tableId = 0;
    const quint16* m_thresholds = &m_thresholdLevel;
};
