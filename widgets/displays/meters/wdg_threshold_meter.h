#pragma once
// CThresholdMeter_qarn3: a lamp meter that shows one frame of an image strip
// chosen by where a console meter reading lies against thresholds: with one
// threshold it shows below (1), above (2) and over (3), a gate's lamp; with a
// threshold table of the model a gain-reduction ladder (frames 1 .. n). It is
// dark (frame 0) unless the console is online, the watched state parameter
// is not 0 and the level meters are on in the preferences.

#include <QAtomicInteger>
#include <QWidget>

#include "widgets/displays/wdg_bound_display.h"

class CSimpleNotifier_qarn3;

class CThresholdMeter_qarn3 : public QWidget, public TBoundDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int meterThresholdTableId READ meterThresholdTableId WRITE setMeterThresholdTableId)
    Q_PROPERTY(int thresholdLevel READ thresholdLevel WRITE setThresholdLevel)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(QString stateNamedAddress READ stateNamedAddress WRITE setStateNamedAddress)
    Q_PROPERTY(QString thresholdNamedAddress READ thresholdNamedAddress WRITE setThresholdNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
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

    QString namedAddress() const override { return TMemProxy_qarn3::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy_qarn3::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy_qarn3::numDefaultKind(); }

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void setNamedAddress(const QString& address) override { TMemProxy_qarn3::setNamedAddress(address); }
    void setUndoEnable(bool on) override { TMemProxy_qarn3::setUndoEnable(on); }
    void setNumDefaultKind(int kinds) override { TMemProxy_qarn3::setNumDefaultKind(kinds); }
    void resetMeter();
    void triggerUpdate();
    void changeState(int state);
    void changeThreshold(int threshold);
    void setStateNamedAddress(const QString& address) { m_stateAddress = address; }
    void setThresholdNamedAddress(const QString& address) { m_thresholdAddress = address; }
    void onlineChange(bool online);
    void setThresholdLevel(int level) { m_thresholdLevel = quint16(level); }
    void setMeterThresholdTableId(int id) { m_tableId = id; }
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int n) { m_frames = n; }

protected:
    QList<quint32> observedKeys() const override { return {}; }
    void connected() override;
    void disconnecting() override;
    void paintEvent(QPaintEvent*) override;

private:
    void setupMeterThresholdTable();
    void stopMeterData();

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
    bool m_online = false;
    quint16 m_thresholdLevel = 0;
    int m_tableId = 0;
    const quint16* m_thresholds = &m_thresholdLevel;
    bool m_requesting = false;
    TParamInfo m_requested;
};
