#pragma once
// CEventTemplate: the console's time-code events, one row per event (number,
// trigger time, the scene it recalls and that scene's title). The current
// event's row is selected and kept in the middle of the list; rows beyond
// the number of valid events hide their cells. Empty rows above the first
// event and below the last let the centring list bring any event to the
// middle.

#include <QPointer>
#include <QWidget>

#include "addons/shared/library/sh_lib_rows.h"

class CListWidge_qarn3;
class CSimpleNotifier_qarn3;
class IMemAPI;

// A row of the event list: event i, its trigger, its scene and the title.
class CEventListListItem : public CBaseListItem {
public:
    CEventListListItem(int number, CListWidge_qarn3* list, IMemAPI* model);

    QString cellText(int column, int sub) const override;
    QPixmap cellPixmap(int, bool) const override { return QPixmap(); }
    void setupEntry(int entry) override;
    int lastEntry(int) override { return kLastEvent; }
    int firstEntry(int) override { return 0; }
    void sceneNumberChanged(int scene) override;
    // Shows or hides every cell of the row (its number included).
    void setActive(bool active);
    int eventNumber() const { return m_event; }
    bool shown() const { return m_shown; }

    static constexpr int kLastEvent = 999;

private:
    int m_event = -1;
    bool m_shown = false;
};

// Fills the event list and follows the current and the valid events.
class CEventListMemMemApi : public QObject {
    Q_OBJECT
public:
    void setList(CListWidge_qarn3* list) { m_list = list; }
    void setMemApi(IMemAPI* model) { m_model = model; }
    void fillEventList(int library);

    // The number of filler rows above and below the events.
    static constexpr int kFillerRows = 50;
    static constexpr int kBelowNumber = 10000;
    static constexpr int kAboveNumber = -1;

public slots:
    void bringTopItemIntoView();
    void slotCurrItem(int iItem);
    void slotValidStartItem(int iItem);

private:
    IMemAPI* m_model = nullptr;
    CListWidge_qarn3* m_list = nullptr;
    int m_first = 0;
    int m_last = CEventListListItem::kLastEvent;
    QPointer<CSimpleNotifier_qarn3> m_now;
    QPointer<CSimpleNotifier_qarn3> m_valid;
};

class CEventTemplate : public QWidget {
    Q_OBJECT
public:
    explicit CEventTemplate(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CEventTemplate() override;

    CListWidge_qarn3* eventList() const { return m_list; }
    CEventListMemMemApi& events() { return m_events; }

public slots:
    virtual void goSetupWindow(IMemAPI* pMemApi, const int iLib);

protected slots:
    virtual void languageChange();

private:
    CListWidge_qarn3* m_list = nullptr;
    CEventListMemMemApi m_events;
};
