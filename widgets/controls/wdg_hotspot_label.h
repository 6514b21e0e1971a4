#pragma once
// CHotspotLabel_qarn3: a value label with a clickable rectangle. Presses and
// double clicks inside it become signals instead of the label's own numeric
// entry. EditorOpener_qarn3, attached to such a label, opens another editor
// window (by class and instance) on a double click in the hotspot with a
// given modifier state and tells that window which channel to show.

#include <QObject>
#include <QRect>

#include "platform/sdk/guid.h"
#include "widgets/controls/wdg_label_display.h"

class TMemProxy_qarn3;

class CHotspotLabel_qarn3 : public CLabelDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QRect hotSpot READ hotSpot WRITE setHotSpot)
    Q_PROPERTY(Qt::MouseButtons hotButtons READ hotButtons WRITE setHotButtons)
public:
    // The name is not passed on: windows reach the label through a member pointer.
    explicit CHotspotLabel_qarn3(QWidget* parent = nullptr, const char* name = nullptr);

    QRect hotSpot() const { return m_hotSpot; }
    Qt::MouseButtons hotButtons() const { return m_hotButtons; }

public slots:
    void setHotSpot(const QRect& rect) { m_hotSpot = rect; }
    void setHotButtons(Qt::MouseButtons buttons) { m_hotButtons = buttons; }

signals:
    void hotspotClicked();
    void hotspotDoubleClicked();
    void hotspotDoubleClicked(Qt::KeyboardModifiers modifiers);
    // The modifiers as button-state bits (NS_Utilities::modifierStateOf).
    void hotspotDoubleClicked_iMod(int i_modifiers);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool inHotSpot(const QPointF& point) const { return m_hotSpot.contains(point.toPoint(), true); }

    QRect m_hotSpot; // null: nothing is hot
    Qt::MouseButtons m_hotButtons = Qt::LeftButton;
};

class EditorOpener_qarn3 : public QObject {
    Q_OBJECT
public:
    // Any modifier state opens the editor.
    static constexpr int kAnyModifiers = -1;

    // A child of the label. With a label and a proxy, the label's double click
    // in the hotspot opens the editor. The proxy is not owned and must outlive
    // the label; the editor is told the proxy's channel plus channelOffset.
    EditorOpener_qarn3(CHotspotLabel_qarn3* label, TMemProxy_qarn3* proxy, const W_GUID_qarn3& classId, int instance,
                       int requiredModifiers, int channelOffset);

public slots:
    void openAnEditor(Qt::KeyboardModifiers modifiers);
    // modifiers: button-state bits (NS_Utilities::modifierStateOf).
    void openAnEditor(int i_modifiers);
    // With the modifiers held now.
    void openAnEditor();

private:
    const W_GUID_qarn3 m_classId;
    const int m_instance;
    const int m_requiredModifiers;
    TMemProxy_qarn3* const m_proxy;
    const int m_channelOffset;
};
