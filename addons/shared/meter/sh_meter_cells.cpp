/*
 * Builds the meter cells and works out where each one sits in its group frame. A layout's build
 * runs the inherited grid code, which comes back through createWidget for each cell; that takes x
 * and kind from the derived class, makes the cell and emits it. Later users hold only the cell
 * widget and find its parts again through cellMeter and cellText, which rely on the child order
 * set up in createMeterCell.
 */
#include "addons/shared/meter/sh_meter_cells.h"

#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_text_slider.h"
#include "widgets/displays/meters/wdg_meter.h"

namespace NS_Meter {

namespace {
constexpr QRect kLevelMeter {9, 9, 6, 136};
constexpr QRect kOutputSigma {9, 1, 6, 3};
constexpr QRect kInputSigma {9, 1, 6, 10};
constexpr QRect kFaderText {0, 149, 24, 11};
constexpr int kCellPitch = 25;
constexpr int kBlockGap = 11; // after every eighth cell of a row
constexpr int kCellsPerBlock = 8;

// The integer division adds one gap per full block before cell k: k = 7 gives 175, k = 8 gives 200
// + 11 = 211.
int blockX(int k) { return kCellPitch * k + kBlockGap * (k / kCellsPerBlock); }

CMeter_qarn3* addMeter(QFrame* cell, const QRect& r, const char* lit, const char* unlit,
                       CMeter_qarn3::EMeterSelector selector)
{
    // A meter takes the size of its images: the input sigma meter, taller than
    // the sigma images, gets them stretched to its height.
    auto film = [&r](const char* name) {
        const QPixmap image = NS_Utilities::loadPixmap(QLatin1String(name));
        // A null image is passed on as it is, since there is nothing to scale.
        return image.isNull() || image.size() == r.size() ? image : image.scaled(r.size());
    };
    auto* m = new CMeter_qarn3(cell);
    m->setMeterImage(film(lit));
    m->setMeterBgndImage(film(unlit));
    m->setMeterSelector(selector);
    m->setGeometry(r);
    return m;
}
} // namespace

QFrame* createMeterCell(QWidget* parent, const QPoint& position, ECellKind kind)
{
    auto* cell = new QFrame(parent);
    cell->setGeometry(QRect(position, kCellSize));
    // Drawn over the window's own background.
    cell->setAutoFillBackground(false);
    // The level meter must be created before the sigma meter, because cellMeter tells them apart
    // by child order alone.
    addMeter(cell, kLevelMeter, "qarn_metr_lmt_on.png", "qarn_metr_lmt_off.png", CMeter_qarn3::eMtr_Normal);
    if (kind == ECellKind::LevelOnly)
        return cell;
    addMeter(cell, kind == ECellKind::Input ? kInputSigma : kOutputSigma, "qarn_metr_lmt_sigma_on.png",
             "qarn_metr_lmt_sigma_off.png", CMeter_qarn3::eMtr_Sigma);
    auto* text = new CTextSlider_qarn3(cell);
    text->setGeometry(kFaderText);
    QPalette p = text->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Window, Qt::black);
    text->setPalette(p);
    text->setAutoFillBackground(true);
    return cell;
}

CMeter_qarn3* cellMeter(QWidget* cell, int which)
{
    if (!qobject_cast<QFrame*>(cell))
        return nullptr;
    int n = 0;
    // Only meters are counted, so other children do not shift the numbering. Raising or lowering a
    // meter would, as Qt reorders the children list then.
    for (QObject* child : cell->children())
        if (auto* m = qobject_cast<CMeter_qarn3*>(child))
            if (n++ == which)
                return m;
    return nullptr;
}

CTextSlider_qarn3* cellText(QWidget* cell)
{
    return cell ? cell->findChild<CTextSlider_qarn3*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

CMeterLayout_qarn3::CMeterLayout_qarn3(QWidget* parent, const QPoint& origin_, int count_, int perRow)
    : CGridLayout_qarn3(parent, origin_, 0, count_, perRow, 0, kRowGap, true, QPoint(0, 0))
{
}

QFrame* CMeterLayout_qarn3::build()
{
    // Must not be called from a base constructor, where the pure virtual cellX and cellKind are
    // not yet available. Connect the created signal beforehand, or the cells emitted during the
    // build are missed.
    QFrame* group = createGroup(nullptr);
    // The rows are wider than the plain grid of cells (the gaps between blocks).
    group->resize(group->childrenRect().bottomRight().x() + 1, group->childrenRect().bottomRight().y() + 1);
    return group;
}

QWidget* CMeterLayout_qarn3::createWidget(QWidget* frame, const QPoint& position, int number, int)
{
    // Only y is taken from the grid position; its x knows nothing of the block gaps. The signal
    // follows once the cell is complete, so a receiver can look up its meters at once.
    QFrame* cell = createMeterCell(frame, QPoint(cellX(number), position.y()), cellKind(number));
    emitCreated(cell);
    return cell;
}

int meterLayoutOut1::cellX(int index) const { return blockX(index <= 16 ? index - 1 : index - 17); }

int meterLayoutOut2::cellX(int index) const
{
    static constexpr int kX[] = {0, 25, 75, 160, 185, 210, 300, 325};
    return index >= 1 && index <= 8 ? kX[index - 1] : 0;
}

int meterLayout1::cellX(int index) const
{
    if (index <= 32)
        return blockX(index - 1);
    if (index <= 48)
        return blockX(index - 33);
    // Places the last eight under channels 25-32: index 49 gives 1225 - 592 = 633, the same as
    // blockX(24).
    return kCellPitch * index - 592;
}

} // namespace NS_Meter
