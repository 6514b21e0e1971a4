#pragma once
// CCurveDisplay_qarn3: what the curve displays that only show (the dynamics
// transfer curves and the graphic equaliser's response) share: they take no
// edits, size themselves by a picture (by default the background picture of
// their palette) and draw over a background fetched once.

#include "widgets/displays/wdg_bound_display_widget.h"

class CCurveDisplay_qarn3 : public CBoundDisplayWidget_qarn3 {
    Q_OBJECT
public:
    ~CCurveDisplay_qarn3() override;

    // The size of sizingPicture(), or a small default while there is none.
    QSize sizeHint() const override;

protected:
    explicit CCurveDisplay_qarn3(QWidget* parent);

    virtual QPixmap sizingPicture() const { return paletteBackground(); }
    // The palette's background picture or, without one, the widget's area in
    // its background colour; taken at the first call and kept.
    const QPixmap& background();

private:
    QPixmap m_background;
};
