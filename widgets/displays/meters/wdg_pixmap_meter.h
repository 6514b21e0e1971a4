#pragma once
// CPixmapMeter_qarn3: a segment meter drawn from one image that holds every
// frame: it shows the frame whose index is the number of thresholds a console
// meter reading has reached. The thresholds come from a threshold table of
// the model (by id) or from the meter's own bound list, ";"-separated
// hexadecimal numbers. Along the other direction of the image lie categories,
// of which setCurrentImage() chooses the one shown.
//
// A gain-reduction meter's reading falls as the reduction grows: the
// console's reading, and the model's at rest, stand above every threshold
// when nothing is reduced. Such a meter (fallingReading) shows the number of
// thresholds the reading stays below, so that frame 0 is the meter at rest
// for both kinds, as it is after a reset.

#include <QAtomicInteger>
#include <QVector>

#include "widgets/displays/meters/wdg_meter_display.h"

class CPixmapMeter_qarn3 : public CMeterDisplay_qarn3 {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(SubDirection subDirection READ subDirection WRITE setSubDirection)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QString boundList READ boundList WRITE setBoundList)
    Q_PROPERTY(int meterTableId READ meterTableId WRITE setMeterTableId)
    Q_PROPERTY(bool fallingReading READ fallingReading WRITE setFallingReading)
public:
    enum SubDirection { ColImages = 0, RowImages = 1 };
    Q_ENUM(SubDirection)

    explicit CPixmapMeter_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPixmapMeter_qarn3() override;

    QPixmap combinedImage() const { return m_image; }
    SubDirection subDirection() const { return m_direction; }
    int nSubImages() const { return m_frames; }
    int nImageCategories() const { return m_categories; }
    QString boundList() const { return m_boundList; }
    int meterTableId() const { return m_tableId; }
    bool fallingReading() const { return m_falling; }
    void setFallingReading(bool on) { m_falling = on; }
    int shownIndex() const { return m_shown; }
    int category() const { return m_category; }
    void adjustParams();
    bool disableAutoHide() const override { return m_disableAutoHide; }
    void setDisableAutoHide(bool on) { setDisableAutoHideFlag(on); }

    void repaintScreenPrimitive(QPainter& painter) override;

public slots:
    void process(const quint8* bytes, int type, quint32 flags) override;
    void setCurrentImage(int id);
    void resetMeter();
    void setBoundList(const QString& list);
    void setMeterTableId(int id) { m_tableId = id; }
    void setSubDirection(SubDirection direction);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setCombinedImage(const QPixmap& image);

protected:
    void applyOnline(bool online) override;
    void connected() override;

private:
    void setupMeterTable();
    void setupBoundTable();

    QPixmap m_image;
    QVector<quint16> m_bounds {0};
    const quint16* m_thresholds = nullptr;
    int m_searchLength = 0;
    QAtomicInteger<int> m_readingIndex {0};
    int m_category = 0;
    int m_shown = 0;
    int m_frames = 1;
    int m_categories = 1;
    int m_tableId = 0;
    bool m_falling = false;
    SubDirection m_direction = ColImages;
    QString m_boundList;
};
