#pragma once
// Read-only displays of parameter bits. Both take an off and an on image of
// one size, each a vertical strip of slices, and show the off picture with
// the on slice copied over it for every set bit.
//  - StateDisplayBit_qarn3: the bits of one parameter (or, in multi mode, one
//    bit from each of consecutive parameters), slice i for bit i.
//  - CStateDisplayMulti_qarn3: a fixed layout of items gathered from the
//    primary parameter and up to four extra addresses (xtraInfo), with free
//    vertical positions per group of items; its configuration is shared by
//    equally named displays of one window (TCacheServer).

#include <QFrame>
#include <QMap>
#include <QPixmap>
#include <QWidget>

#include "widgets/controls/wdg_bound_control.h"
#include "widgets/controls/wdg_cache_server.h"

class StateDisplayBit_qarn3 : public QFrame, public TBoundControl_qarn3 {
    Q_OBJECT
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QPixmap combinedOnImage READ combinedOnImage WRITE setCombinedOnImage)
    Q_PROPERTY(QPixmap combinedOffImage READ combinedOffImage WRITE setCombinedOffImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool multiMode READ multiMode WRITE setMultiMode)
public:
    explicit StateDisplayBit_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~StateDisplayBit_qarn3() override;

    QPixmap combinedOnImage() const { return m_on; }
    QPixmap combinedOffImage() const { return m_off; }
    int nSubImages() const { return m_slices; }
    bool multiMode() const { return m_multi; }
    int value() const { return m_value; }
    const QPixmap& picture() const { return m_picture; }

    // TMemProxy_qarn3
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* payload, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    void setValue(int value);
    void setCombinedOnImage(const QPixmap& image);
    void setCombinedOffImage(const QPixmap& image);
    void setnSubImages(int count);
    void setMultiMode(bool on) { m_multi = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void applyModelValue(int, int, bool) override { }

private:
    int readValue() const;
    void compose();
    int m_slices = 1;
    QPixmap m_on, m_off, m_picture;
    bool m_multi = false;
    int m_value = int(0x80000001u);
    QList<quint32> m_extraKeys;
};

class CStateDisplayMulti_qarn3 : public QWidget, public TBoundControl_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixImgOnList READ imgOnList WRITE setImgOnList)
    Q_PROPERTY(QPixmap pixImgOffList READ imgOffList WRITE setImgOffList)
    Q_PROPERTY(int iTtlNumber READ ttlNumber WRITE setTtlNumber)
    Q_PROPERTY(QString strItemGroups READ itemGroups WRITE setItemGroups)
    Q_PROPERTY(QString strItemStarts READ itemStarts WRITE setItemStarts)
    Q_PROPERTY(int iImageHeight READ imageHeight WRITE setImageHeight)
    QARN_BOUND_CONTROL_PROPERTIES
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    // The configuration, shared by equally named displays of one window.
    class CStateDisplayMulti_PD : public TCachedData {
    public:
        QString groups, starts;
        QMap<int, int> groupTable;
        int total = 0;
        QPixmap on, off;
        int imageHeight = 0;
        TMemAddressRecord_qarn3 extra;
        QString xtraInfo;
        ~CStateDisplayMulti_PD() override { extra.clear(); }
    };

    explicit CStateDisplayMulti_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CStateDisplayMulti_qarn3() override;

    QPixmap imgOnList() const { return m_pd->on; }
    QPixmap imgOffList() const { return m_pd->off; }
    int ttlNumber() const { return m_pd->total; }
    QString itemGroups() const { return m_pd->groups; }
    QString itemStarts() const { return m_pd->starts; }
    int imageHeight() const { return m_pd->imageHeight; }
    QString xtraInfo() const { return m_pd->xtraInfo; }
    const QMap<int, int>& groupTable() const { return m_pd->groupTable; }
    const CStateDisplayMulti_PD* record() const { return m_pd; }
    // The y position of item i.
    int itemTop(int item) const;
    const QPixmap& picture() const { return m_picture; }

    // TMemProxy_qarn3
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void setImgOnList(const QPixmap& image);
    void setImgOffList(const QPixmap& image);
    void setTtlNumber(const int total);
    void setItemGroups(const QString& text);
    void setItemStarts(const QString& text);
    void setImageHeight(const int height);
    void process(const quint8* payload, int type, quint32 flags) override;
    QARN_BOUND_CONTROL_SETTER_SLOTS
    void setXtraInfo(const QString& text);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void applyModelValue(int, int, bool) override { }

private:
    void rebuildGroups();
    void resolveExtra();
    bool itemBit(int item) const;
    int sliceHeight() const;
    void compose();
    void share();

    CStateDisplayMulti_PD* m_pd;
    bool m_ownsRecord = true;
    QPixmap m_picture;
    QList<quint32> m_keys;
};
