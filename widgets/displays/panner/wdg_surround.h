#pragma once
// CSurround_qarn3: the two-dimensional surround panner. A puck image is
// dragged over a background image; the panner is bound to the left-right and
// front-rear position of a sound source (parameters 6 and 7 of an input
// channel's surround element, or the bound parameter and the next one of an
// effect), shows the position the model holds, writes the position dragged
// to, leaves a fading trail of ghost pucks and reports the position as a
// point and as a text ("L20 F5").

#include <QBasicTimer>

#include "widgets/displays/dsp/surround_geometry.h"
#include "widgets/displays/wdg_bound_display_widget.h"

class CSurround_qarn3 : public CBoundDisplayWidget_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap m_imageBgnd READ pixmapBgnd WRITE setPixmapBgnd)
    Q_PROPERTY(QPixmap m_imageMain READ pixmapMain WRITE setPixmapMain)
    Q_PROPERTY(QPixmap m_imageGhst READ pixmapGhst WRITE setPixmapGhst)
    Q_PROPERTY(int m_maxGhosts READ ghosts WRITE setGhosts)
    Q_PROPERTY(int interval READ interval WRITE setInterval)
    Q_PROPERTY(surrKind surroundKind READ surroundKind WRITE setSurroundKind)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    enum surrKind { InChSurr = NS_Displays::kSurroundInputChannel, FxSurr = NS_Displays::kSurroundEffect };
    Q_ENUM(surrKind)

    explicit CSurround_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSurround_qarn3() override;

    QPixmap pixmapBgnd() const { return m_bgnd; }
    QPixmap pixmapMain() const { return m_main; }
    QPixmap pixmapGhst() const { return m_ghst; }
    int ghosts() const { return m_trail.maximum(); }
    int interval() const { return m_interval; }
    surrKind surroundKind() const { return m_kind; }
    void setSurroundKind(const surrKind kind) { m_kind = kind; }
    int nSubImages() const { return m_frames; }
    bool userInteractionActive() const { return m_dragging; }
    QPoint position() const { return m_position; }
    const QList<QPoint>& ghostPositions() const { return m_trail.ghosts(); }
    const NS_Displays::SurroundGeometry& geometry() const { return m_geometry; }

    void emitValueChanged(bool trail);
    // The two parameters written (px, py).
    void getXYMemIndex(short& x, short& y) const;
    QPoint scrnPos2LogicalPos(const QPoint& point) const { return m_geometry.logicalFromScreen(point); }
    QPoint calcOrigin(int index) const;

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void triggerEmitValueChanged() { emitValueChanged(true); }
    void setPixmapBgnd(const QPixmap& image);
    void setPixmapMain(const QPixmap& image);
    void setPixmapGhst(const QPixmap& image) { m_ghst = image; }
    // 1 .. 31 ghosts; 0 switches the trail off.
    void setGhosts(int n);
    void setInterval(int ms);
    void setnSubImages(int n);
    void setXY(int x, int y);

signals:
    void positionChange(const QPoint& position);
    void textualPositionChange(const QString& text);

protected:
    QList<quint32> observedKeys() const override;
    void connected() override;
    bool event(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    static void emitSignals_bridge(QObject* receiver);
    void emitSignals();
    void polishGeometry();
    void writePosition();
    void dragTo(const QPoint& point);

    QPixmap m_bgnd, m_main, m_ghst;
    int m_interval = 50;
    NS_Displays::SurroundGeometry m_geometry;
    NS_Displays::SurroundTrail m_trail;
    QPoint m_position;
    bool m_dragging = false;
    surrKind m_kind = InChSurr;
    int m_frames = 1;
    QBasicTimer m_timer;
};
