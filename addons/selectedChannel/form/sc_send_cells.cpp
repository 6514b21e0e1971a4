/*
 * Builds the send cells from one table row per kind of grid. The constructor passes the row's
 * origin, count and gaps to the base grid class; createWidget then makes one numbered cell,
 * announces it with cellCreated, and only afterwards gives its controls their addresses and links
 * knob and display. The second cell of a mix or matrix pair also gets a sign, announced with
 * pairCreated. cellAddress and pairKnobAddress spell the same level address for the first knob of
 * an unpaired pair, so a change to one must be made in the other.
 */
#include "addons/selectedChannel/form/sc_send_cells.h"

#include "platform/memapi/named_address.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/wdg_dial.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_onoff_button.h"

#include <QFrame>
#include <QLabel>

namespace {

const QSize kCellSize(67, 38);
const int kSendTableId = 3;

struct GridSpec {
    QPoint origin;
    int count;
    int perRow;
    int hGap;
    int vGap;
    const char* frame;
    const char* number;
    const char* numberImage;
    const char* knob;
    const char* display;
};

// Indexed by CSendLayout::Kind, so the rows must stay in the order of that enum. The last two
// grids share one origin and therefore take the same place. In the names %1 becomes the cell
// number: mix 3 gives mixDial_3.
const GridSpec kGrids[] = {
    {{8, 128},
     16,
     2,
     8,
     24,
     "mixDialFrame_%1",
     "mixDialNumber_%1",
     "qarn_slch_txt_ch%1.png",
     "mixDial_%1",
     "mixDialDisplay_%1"},
    {{170, 128},
     8,
     1,
     0,
     24,
     "matrixDialFrame_%1",
     "MatrixDialNumber_%1",
     "qarn_slch_txt_ch%1.png",
     "matrixDial_%1",
     "matrixDialDisplay_%1"},
    {{170, 128},
     3,
     1,
     0,
     24,
     "matrixStMonoDialFrame_%1",
     "MatrixStMonoDialNumber_%1",
     "qarn_slch_txt_lrm_%1.png",
     "matrixStMonoDial_%1",
     "matrixStMonoDialDisplay_%1"},
};

// The cell's widgets: column A (odd mix cells) and B (all others).
struct CellGeometry {
    QRect number, knob, on, pre, display;
};
// Column A has its number at the right edge (x 56 to 67) and column B at the left edge (x 0 to
// 11), so the numbers of a mix pair face each other across the gap.
const CellGeometry kColumnA {{56, 8, 11, 9}, {2, 1, 25, 25}, {31, 14, 46, 20}, {31, 0, 46, 35}, {0, 29, 55, 9}};
const CellGeometry kColumnB {{0, 8, 11, 9}, {14, 1, 25, 25}, {43, 14, 46, 20}, {43, 0, 46, 35}, {12, 29, 55, 9}};

QString knobImage(CSendLayout::Kind kind, int n)
{
    if (kind == CSendLayout::kStMonoSends)
        return n <= 2 ? QStringLiteral("qarn_slch_knob_pan_61.png")
                      : QStringLiteral("qarn_slch_knob_mono_yellow_61.png");
    static const char* const strips[] = {"qarn_slch_knob_mix1_4_61.png", "qarn_slch_knob_mix5_8_61.png",
                                         "qarn_slch_knob_mix9_12_61.png", "qarn_slch_knob_mix13_16_61.png"};
    // Four numbers share a strip: 5 to 8 give (n - 1) / 4 = 1, the second one. Matrices 1 to 8
    // thus use the first two mix strips. qBound keeps other numbers inside the array.
    return QString::fromLatin1(strips[qBound(0, (n - 1) / 4, 3)]);
}

// The address of a cell's control: what = "On", "Pos" or "Level".
QString cellAddress(CSendLayout::Kind kind, int n, const char* what)
{
    const QString w = QString::fromLatin1(what);
    switch (kind) {
    case CSendLayout::kMixSends:
        // The first arg fills %1 and the second %2, so n = 3 with "On" gives kMix3On. namedAddress
        // is handed the 0-based n - 1 instead.
        return QStringLiteral("FEkInputToMix/kMix%1%2;10FE;08").arg(n).arg(w) +
               namedAddress(n - 1, QStringLiteral("kMixToMatrix/@kMatrix1%1;03FE;").arg(w));
    case CSendLayout::kMatrixSends:
        return QStringLiteral("FEkInputToMatrix/kMatrix%1%2;10FEkMixToMatrix/kMatrix%1%2;08FE;"
                              "03FEkStereoToMatrix/kMatrix%1%2")
            .arg(n)
            .arg(w);
    case CSendLayout::kStMonoSends:
        return QStringLiteral("FEkInputToMatrix;10FEkMixToMatrix;08") +
               namedAddress(n - 1, QStringLiteral("kStereoToMatrix/@kMatrix1%1").arg(w));
    }
    return QString();
}

QFrame* plainFrame(QWidget* parent, const QString& name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::NoFrame);
    f->setFrameShadow(QFrame::Plain);
    f->setLineWidth(0);
    return f;
}

} // namespace

QStringList CSendLayout::images()
{
    QStringList names {QStringLiteral("qarn_slch_btn_on.png"), QStringLiteral("qarn_slch_btn_pre.png"),
                       QStringLiteral("qarn_slch_txtbox_l.png"), QStringLiteral("qarn_slch_txt_slash.png")};
    // The matrix numbers and strips repeat those of mixes 1 to 8, hence the removal of duplicates
    // below.
    for (const Kind kind : {kMixSends, kMatrixSends, kStMonoSends})
        for (int n = 1; n <= kGrids[kind].count; ++n)
            names << QString::fromLatin1(kGrids[kind].numberImage).arg(n) << knobImage(kind, n);
    names.removeDuplicates();
    return names;
}

// The base is initialised before the members, so the row is looked up through the parameter and
// not through m_kind. The kind is used as an index unchecked.
CSendLayout::CSendLayout(QObject* parent, Kind kind)
    : CGridLayout_qarn3(parent, kGrids[kind].origin, 0, kGrids[kind].count, kGrids[kind].perRow, kGrids[kind].hGap,
                        kGrids[kind].vGap, true, QPoint(0, 0)),
      m_kind(kind), m_count(kGrids[kind].count), m_hGap(kGrids[kind].hGap)
{
}

QString CSendLayout::pairKnobAddress(bool mix, int k, bool paired)
{
    // Pair k = 1 covers buses 3 and 4, so first is 3. Paired, the pan names carry both numbers
    // with two digits, as in kMix0304Pan; unpaired, the name is that of the single bus,
    // kMix3Level.
    const int first = 2 * k + 1;
    // For a mix only the input part switches between pan and level. The part made by namedAddress
    // stays the level in both states, whereas a matrix pair switches all three of its parts.
    if (mix)
        return (paired ? QString::asprintf("FEkInputToMixPan/kMix%02d%02dPan", first, first + 1)
                       : QStringLiteral("FEkInputToMix/kMix%1Level").arg(first)) +
               QStringLiteral(";10FE;08") + namedAddress(2 * k, QStringLiteral("kMixToMatrix/@kMatrix1Level;03FE;"));
    if (paired)
        return QString::asprintf("FEkInputToMatrixPan/kMatrix%02d%02dPan;10FEkMixToMatrixPan/kToMatrixPan%02d%02d;08FE;"
                                 "03FEkStereoToMatrixPan/kToMatrixPan%02d%02d",
                                 first, first + 1, first, first + 1, first, first + 1);
    return QStringLiteral("FEkInputToMatrix/kMatrix%1Level;10FEkMixToMatrix/kMatrix%1Level;08FE;"
                          "03FEkStereoToMatrix/kMatrix%1Level")
        .arg(first);
}

// Returns the new cell, or nullptr without any signal when there is no container. The cell and the
// sign are children of the container, which deletes them.
QWidget* CSendLayout::createWidget(QWidget* container, const QPoint& pos, int index, int firstIndex)
{
    if (!container)
        return nullptr;
    const GridSpec& g = kGrids[m_kind];
    const int n = index + firstIndex;
    const CellGeometry& geo = (m_kind == kMixSends && n % 2 == 1) ? kColumnA : kColumnB;

    QFrame* cell = plainFrame(container, QString::fromLatin1(g.frame).arg(n));
    cell->setGeometry(QRect(pos, kCellSize));
    QFrame* number = plainFrame(cell, QString::fromLatin1(g.number).arg(n));
    number->setGeometry(geo.number);
    QPalette p = number->palette();
    p.setBrush(QPalette::Window, NS_Utilities::loadPixmap(QString::fromLatin1(g.numberImage).arg(n)));
    number->setPalette(p);
    // Without this the child frame would not paint its own Window brush, and the number picture
    // would not show.
    number->setAutoFillBackground(true);

    auto button = [cell](const QString& name, const char* image, const QRect& r) {
        auto* b = new COnOffButton_qarn3(cell, name.toLatin1().constData());
        b->setHasDisableImage(true);
        b->setCombinedImage(NS_Utilities::loadPixmap(QLatin1String(image)));
        b->setProperty("nSubImages", 3);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(r);
        b->setText(QString());
        return b;
    };
    COnOffButton_qarn3* on = button(QStringLiteral("onButton_%1").arg(n), "qarn_slch_btn_on.png", geo.on);
    COnOffButton_qarn3* pre = button(QStringLiteral("preButton_%1").arg(n), "qarn_slch_btn_pre.png", geo.pre);
    auto* knob = new CDial_qarn3(cell, QString::fromLatin1(g.knob).arg(n).toLatin1().constData());
    knob->setTableId(kSendTableId);
    knob->setProperty("nSubImages", 61);
    knob->setProperty("disabledImageIndex", -1);
    knob->setDisableAutoHide(true);
    knob->setFocusPolicy(Qt::ClickFocus);
    knob->setGeometry(geo.knob);
    auto* display = new CLabelDisplay_qarn3(cell, QString::fromLatin1(g.display).arg(n).toLatin1().constData());
    QPalette dp = display->palette();
    dp.setColor(QPalette::WindowText, QColor(255, 255, 255));
    display->setPalette(dp);
    display->setProperty("combinedImage", NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_txtbox_l.png")));
    display->setEditable(true);
    display->setEditFormat(QStringLiteral("%.2f"));
    display->setGeometry(geo.display);
    // Slots connected directly run here, when the controls have names and places but no addresses
    // or knob picture yet.
    emit cellCreated(cell);

    on->setNamedAddress(cellAddress(m_kind, n, "On"));
    pre->setNamedAddress(cellAddress(m_kind, n, "Pos"));
    knob->setNamedAddress(cellAddress(m_kind, n, "Level"));
    if (index <= m_count)
        knob->setCombinedImage(NS_Utilities::loadPixmap(knobImage(m_kind, n)));
    display->setText(QString());
    // The link runs both ways: the knob's text goes to the display, and a number typed there goes
    // back to the knob.
    QObject::connect(knob, &CDial_qarn3::textualValueChange, display, &CLabelDisplay_qarn3::setText);
    QObject::connect(display, &CLabelDisplay_qarn3::valueChanged, knob, &CDial_qarn3::acceptNum);

    if (m_kind != kStMonoSends && n % 2 == 0) {
        auto* sign = new QLabel(container);
        sign->setPixmap(NS_Utilities::loadPixmap(QStringLiteral("qarn_slch_txt_slash.png")));
        // The sign belongs to the container because it lies in the gap outside the cells. A mix
        // cell at (75, 0) puts it at x = 75 - 4 - 3 = 68, between 67 and 75; a matrix cell at y =
        // 62 puts it at 62 + 19 - 42 = 39, just below the cell above.
        if (m_kind == kMixSends)
            sign->setGeometry(pos.x() - m_hGap / 2 - 3, pos.y() + kCellSize.height() / 2 - 11, 7, 9);
        else
            sign->setGeometry(pos.x() + 3, pos.y() + kCellSize.height() / 2 - 42, 7, 9);
        emit pairCreated(sign);
    }
    return cell;
}
