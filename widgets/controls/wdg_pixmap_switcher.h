/*
 * Keeps a strip, its row and column counts and a current row, and offers them as Qt properties and
 * slots. Changing a count or the palette mode recomputes the fixed size, as does the polish event.
 * Code that needs the size to follow a new strip later can call updateDimensions or adjustParams.
 */
#pragma once
// CPixmapSwitcher_qarn3: an unbound label that shows one row of a film strip
// chosen by its own index; in tabbed mode a click into its tab area picks
// the row under the pointer.

#include <QLabel>
#include <QPixmap>

class CPixmapSwitcher_qarn3 : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(bool usesPalleteBitmap READ usesPalleteBitmap WRITE setUsesPalleteBitmap)
    Q_PROPERTY(bool tabbed READ tabbed WRITE setTabbed)
    Q_PROPERTY(QRect tabArea READ tabArea WRITE setTabArea)
public:
    explicit CPixmapSwitcher_qarn3(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPixmapSwitcher_qarn3() override;

    QPixmap combinedImage() const { return m_strip; }
    int nSubImages() const { return m_subImages; }
    int nImageCategories() const { return m_categories; }
    bool usesPalleteBitmap() const { return m_palette; }
    bool tabbed() const { return m_tabbed; }
    QRect tabArea() const { return m_tabArea; }
    int getCurrentImageID() const { return m_current; }
    void adjustParams() { updateDimensions(); }

public slots:
    // Stores the strip and repaints if visible; the size is left alone.
    void setCombinedImage(const QPixmap& strip);
    void setnSubImages(int n);
    void setnImageCategories(int n);
    void setUsesPalleteBitmap(bool on);
    void setTabArea(const QRect& area) { m_tabArea = area; }
    void setTabbed(bool on) { m_tabbed = on; }
    void setCurrentImage(int id);
    void toggleImage();
    void toggleVisible();
    void updateDimensions();

signals:
    void indexChanged(int index);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QPixmap m_strip;
    QRect m_tabArea;
    // Zero-based row; setCurrentImage accepts only values from 0 to m_subImages - 1.
    int m_current = 0;
    // Rows in the strip; its height is divided by this.
    int m_subImages = 1;
    int m_categories = 1;
    // True shows the row as a palette brush instead of drawing it in paintEvent.
    bool m_palette = false;
    bool m_tabbed = false;
};
