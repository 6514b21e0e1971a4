#pragma once
// CTimeDisplay_qarn3: the console's time-code counter as hours, minutes,
// seconds and frames. It observes no parameter: it asks the model to deliver
// the counter (and renews the request every 8 s), takes the four bytes in
// process(), and repaints at most updateFrequency times a second (by TClock),
// driven by the model's frequent-service signal. The frame-rate parameter
// chooses the text form (a trailing full stop for formats 1 and 3).

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <array>

#include "widgets/controls/wdg_bound_control.h"

class CSimpleNotifier_qarn3;

class CTimeDisplay_qarn3 : public QWidget, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(int updateFrequency READ updateFrequency WRITE setUpdateFrequency)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
public:
    static constexpr int kRequestIntervalMs = 8000;
    static constexpr int kDefaultFrequency = 20;

    explicit CTimeDisplay_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CTimeDisplay_qarn3() override;

    int updateFrequency() const { return m_frequency > 0 ? m_frequency : kDefaultFrequency; }
    int timeCodeFormat() const { return m_format; }
    QString text() const { return m_text; }
    bool isDirty() const { return m_dirty; }
    // The text of a counter in a format.
    static QString formatText(const std::array<quint8, 4>& code, int format);
    QSize sizeHint() const override;

    // TMemProxy_qarn3
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* payload, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    void setUpdateFrequency(int frequency) { m_frequency = frequency; }
    void updateIfNeeded();
    void postTimecodeRequest();
    void setTimeCodeFormat(int format);

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyModelValue(int, int, bool) override { }

private:
    std::array<quint8, 4> m_code {0, 0, 0, 0};
    QString m_text = QStringLiteral("00:00:00.00");
    bool m_dirty = false;
    int m_frequency = kDefaultFrequency;
    int m_format = 0;
    mutable int m_baseline = 0;
    qint64 m_lastPaintNs = 0; // on TClock
    QTimer m_requestTimer;
    QPointer<CSimpleNotifier_qarn3> m_formatNotifier;
};
