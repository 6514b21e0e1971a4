// Console version check. When the link comes up the memory interface asks the
// console for its version texts and its compatibility answer and starts a
// 3-second check; a missing or negative answer takes the editor offline with
// a warning.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QTimer>

#include "console/memapi/mem_link_model.h"

constexpr int kVersionCheckMs = 3000;

class FirmVersionInfo : public QObject {
    Q_OBJECT
public:
    explicit FirmVersionInfo(ILinkModel* model, QObject* parent = nullptr);
    // Index 0 or 1 (the unit of the version request); 0 and nothing stored above 1.
    int SetVersionText(int index, const QString& text);
    int VersionText(int index, QString* text) const;

private:
    ILinkModel* m_model;
    QMap<int, QString> m_texts;
};

class MemVersionInfo : public QObject {
    Q_OBJECT
public:
    explicit MemVersionInfo(ILinkModel* model, QObject* parent = nullptr);
    ~MemVersionInfo() override;

    int SetAnswer(quint32 value);
    quint32 Answer() const { return m_answer; }
    void SetReceived(bool received) { m_received = received; }
    bool Received() const { return m_received; }
    bool IsCompatible() const { return m_received && m_answer == 0; }
    void StartCheck(int ms = kVersionCheckMs);
    void StopCheck();
    bool CheckPending() const { return m_timer && m_timer->isActive(); }
    // The texts of the warning.
    static QString FirmwareText();
    static QString NoReplyText();
    // Called on the GUI thread with the warning (the default shows a message box).
    static void ShowWarning(ILinkModel* model, const QString& text);

public slots:
    void checkVersion();

private:
    ILinkModel* m_model;
    bool m_received = false;
    quint32 m_answer = 0;
    QTimer* m_timer = nullptr;
};
