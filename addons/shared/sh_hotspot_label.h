#pragma once
// CHotspotLabel_qarn3: a value label with a double-clickable hot spot (the
// strips' channel labels). EditorOpener_qarn3: opens an editor by class id
// for the channel of a bound control when the label's hot spot is
// double-clicked with the given keyboard modifiers (-1: any), and sets the
// editor's "channel" property to that control's channel plus an offset.

#include <QObject>
#include <QPointer>
#include <QRect>

#include "utilities/utl_guid.h"
#include "widgets/controls/wdg_label_display.h"

class TMemProxy_qarn3;

class CHotspotLabel_qarn3 : public CLabelDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
public:
    explicit CHotspotLabel_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    QRect hotSpot() const { return m_hotSpot; }
    void setHotSpot(const QRect& r) { m_hotSpot = r; }

signals:
    void hotspotDoubleClicked();
    void hotspotDoubleClicked_iMod(int modifiers);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QRect m_hotSpot;
};

class EditorOpener_qarn3 : public QObject {
    Q_OBJECT
public:
    static constexpr int kAnyModifiers = -1;
    // Control modifier state as the label reports it.
    static constexpr int kControlModifier = 512;

    EditorOpener_qarn3(CHotspotLabel_qarn3* label, TMemProxy_qarn3* channelSource, const W_GUID_qarn3& classId,
                       int kind, int modifiers, int offset);

public slots:
    void open(int modifiers);

private:
    TMemProxy_qarn3* m_source;
    W_GUID_qarn3 m_classId;
    int m_kind, m_modifiers, m_offset;
};
