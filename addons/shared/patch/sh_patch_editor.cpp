/*
 * Builds one scrollable patch grid with its picture headers inside a host frame, and keeps the
 * headers and cursor strip in step with it. The constructor creates the parts in layout order and
 * then wires the grid and the scroll bars: scroll bar movement goes through scroll() to shift the
 * headers, cursor movement goes to the strip, and a pending value change is turned into row and
 * column and emitted as aboutToPatch. The row header builders make one cell per row with a caption
 * and a name editor. Name editors made without a model wait until connectHeaderNames passes one
 * on.
 */
#include "addons/shared/patch/sh_patch_editor.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include "addons/shared/patch/sh_cursor_label.h"
#include "addons/shared/form/sh_form_builder.h"
#include "addons/shared/patch/sh_grid_helpers.h"
#include "utilities/utl_helpers.h"
#include "widgets/controls/patchgrid/wdg_grid.h"
#include "widgets/controls/wdg_label_display.h"
#include "widgets/controls/wdg_name_editor.h"

// The shared add-on library's forms are registered by its first user.
static void initSharedForms() { Q_INIT_RESOURCE(sh_forms); }

namespace {

constexpr const char* kGridFont = "Vandral Dot Font 3";
constexpr int kGridFontPoints = 8;
constexpr const char* kRowForm = ":/qarn/forms/sh_patch_row.tsv";

const QColor kInputCaption(102, 204, 255);
const QColor kOutputCaption(255, 153, 0);
const QColor kMonitorCaption(255, 255, 255);

// A picture as the widget's background, drawn from its own origin.
void setBackgroundPicture(QWidget* w, const QPixmap& picture)
{
    if (picture.isNull())
        return;
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, QBrush(picture));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFrame* plainFrame(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameStyle(QFrame::NoFrame | QFrame::Plain);
    f->setLineWidth(0);
    return f;
}

} // namespace

CPatchEditor::CPatchEditor(QWidget* host, const char* name, const QString& address, quint16 rows, quint16 columns,
                           const TPatchImages& images, const QString& rowGapPattern, const QString& columnGapPattern,
                           NS_Utilities::CGridLayout_qarn3* rowLayout, NS_Utilities::CGridLayout_qarn3* columnLayout,
                           bool noScrollBarFiller)
    : QObject(host), hostFrame(host), rowHeaderLayout(rowLayout), columnHeaderLayout(columnLayout), rowCount(rows),
      columnCount(columns)
{
    if (!host)
        return;
    // The static local runs the registration once, with the first editor. It has to come before
    // the row header is built, because the row cells load kRowForm from the resources.
    static const bool formsRegistered = (initSharedForms(), true);
    Q_UNUSED(formsRegistered);

    outerFrame = plainFrame(host);
    const bool withRowHeader = !images.rowHeader.isEmpty();
    const int layoutColumns = withRowHeader ? 2 : 1;
    auto* outer = new QGridLayout(outerFrame);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // With a row header there are two layout columns, so corner, column header, row header and
    // scroll view land at (0,0), (0,1), (1,0) and (1,1). Without one everything stacks in a single
    // column. Changing the order of the place calls therefore moves the parts.
    int placed = 0;
    // The parts fill the layout's cells in creation order, row by row.
    auto place = [&](QWidget* w) {
        outer->addWidget(w, placed / layoutColumns, placed % layoutColumns);
        ++placed;
    };
    QFont font = host->font();
    font.setFamily(QLatin1String(kGridFont));
    font.setPointSize(kGridFontPoints);
    outerFrame->setFont(font);
    if (host->layout())
        host->layout()->addWidget(outerFrame);

    if (!images.corner.isEmpty()) {
        auto* corner = plainFrame(outerFrame);
        corner->setObjectName(QStringLiteral("corner"));
        const QPixmap picture = NS_Utilities::loadPixmap(images.corner);
        setBackgroundPicture(corner, picture);
        if (!picture.isNull())
            corner->setFixedSize(picture.size());
        place(corner);
    }

    // A header strip: a frame holding, in a box, an inner frame with the
    // header (a group of its layout where it has one) showing its picture.
    struct THeaderStrip {
        QFrame* frame;
        QBoxLayout* box;
        QFrame* inner;
        QWidget* header;
        QPixmap picture;
    };
    auto headerStrip = [this](QBoxLayout::Direction direction, NS_Utilities::CGridLayout_qarn3* layout,
                              const QString& name, const QString& image) {
        THeaderStrip strip;
        strip.frame = plainFrame(outerFrame);
        strip.box = new QBoxLayout(direction, strip.frame);
        strip.box->setContentsMargins(0, 0, 0, 0);
        strip.box->setSpacing(0);
        strip.inner = plainFrame(strip.frame);
        strip.box->addWidget(strip.inner);
        // The inner frame has no layout, so scroll() can move the header to negative positions
        // while the inner frame clips it. In a layout it would be put back at the next relayout.
        strip.header = layout ? layout->createGroup(strip.inner) : plainFrame(strip.inner);
        strip.header->setObjectName(name);
        strip.picture = NS_Utilities::loadPixmap(image);
        setBackgroundPicture(strip.header, strip.picture);
        return strip;
    };

    if (!images.columnHeader.isEmpty()) {
        const THeaderStrip strip =
            headerStrip(QBoxLayout::LeftToRight, columnLayout, QStringLiteral("columnHeader"), images.columnHeader);
        auto* frame = strip.frame;
        columnHeader = strip.header;
        const QPixmap& picture = strip.picture;
        strip.inner->setFixedHeight(picture.height());
        columnHeader->setGeometry(0, 0, picture.width(), picture.height());
        cursorLabel = new CCursorLabel(columnHeader, "cursolLabel", images.cursorOff, images.cursorOn, columns,
                                       kHeaderCell, kHeaderCell, QLatin1String(kColumnPitches), true, 0, 0);
        cursorLabel->setGeometry(0, kCursorStripY, picture.width(), kHeaderCell);
        place(frame);
    }

    if (withRowHeader) {
        const THeaderStrip strip =
            headerStrip(QBoxLayout::TopToBottom, rowLayout, QStringLiteral("rowHeader"), images.rowHeader);
        auto* frame = strip.frame;
        rowHeader = strip.header;
        const QPixmap& picture = strip.picture;
        strip.inner->setFixedWidth(picture.width());
        rowHeader->setGeometry(0, 0, picture.width(), picture.height());
        // The horizontal scroll bar takes its extent off the bottom of the viewport. The filler
        // takes the same height off the row header strip, so that no row cell shows beside the
        // bar.
        if (!noScrollBarFiller) {
            scrollBarFiller = plainFrame(frame);
            scrollBarFiller->setObjectName(QStringLiteral("scrollBarFiller"));
            QPalette p = scrollBarFiller->palette();
            p.setColor(QPalette::Window, strip.inner->palette().color(QPalette::Window));
            scrollBarFiller->setPalette(p);
            scrollBarFiller->setAutoFillBackground(true);
            scrollBarFiller->setFixedSize(picture.width(), host->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            strip.box->addWidget(scrollBarFiller);
        }
        place(frame);
    }

    scrollView = new QScrollArea(outerFrame);
    scrollView->setFrameStyle(QFrame::NoFrame);
    scrollView->setLineWidth(0);
    scrollView->setWidgetResizable(false);
    grid = new CGrid_qarn3(scrollView->viewport(), name);
    grid->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The horizontal count takes the rows and the vertical count the columns; swapping them would
    // transpose the grid.
    grid->setHorCount(rows);
    grid->setVerCount(columns);
    grid->setOrientation(CGrid_qarn3::ChannelsDown);
    grid->setValueAsBitMask(false);
    if (!rowGapPattern.isEmpty())
        grid->setGridHeights(expandGapPattern(rowGapPattern, rows));
    if (!columnGapPattern.isEmpty())
        grid->setGridWidths(expandGapPattern(columnGapPattern, columns));
    grid->setBallImg(NS_Utilities::loadPixmap(images.ball));
    grid->setNamedAddress(address);
    grid->setFocusPolicy(Qt::ClickFocus);
    scrollView->setWidget(grid);
    place(scrollView);

    connect(grid, &CGrid_qarn3::aboutToChangeValue, this, &CPatchEditor::gridValueAboutToChange);
    connect(grid, &CGrid_qarn3::cursorMoved, this, &CPatchEditor::cursorMoved);
    connect(grid, &CGrid_qarn3::cursorOff, this, &CPatchEditor::cursorOff);
    auto moved = [this] {
        scroll(scrollView->horizontalScrollBar()->value(), scrollView->verticalScrollBar()->value());
    };
    connect(scrollView->horizontalScrollBar(), &QScrollBar::valueChanged, this, moved);
    connect(scrollView->verticalScrollBar(), &QScrollBar::valueChanged, this, moved);
    if (scrollBarFiller) {
        watchedScrollBar = scrollView->horizontalScrollBar();
        watchedScrollBar->installEventFilter(this);
        // The Show and Hide events keep this in step later on; here the filler takes over the
        // state the bar has before the first event.
        scrollBarFiller->setVisible(watchedScrollBar->isVisible());
    }
}

// The pattern repeats over the count: "2224" with count 6 gives "2,2,2,4,2,2,", the last gap also
// followed by a comma.
QString CPatchEditor::expandGapPattern(const QString& pattern, int count)
{
    QString out;
    if (pattern.isEmpty())
        return out;
    for (int i = 0; i < count; ++i)
        out += pattern.at(i % pattern.size()) + QLatin1Char(',');
    return out;
}

void CPatchEditor::connectHeaderNames(IMemAPI* api, bool input)
{
    if (!api)
        return;
    // Both layouts are tried, since the cast gives null for a missing layout or for a builder of
    // the other kind. A call with input true thus leaves output rows unbound.
    for (NS_Utilities::CGridLayout_qarn3* layout : {rowHeaderLayout, columnHeaderLayout}) {
        CPatchRowHeader* header = nullptr;
        if (input)
            header = qobject_cast<inputPatchRowHeader*>(layout);
        else
            header = qobject_cast<outputPatchRowHeader*>(layout);
        if (header)
            header->setMemAPI(api);
    }
}

int CPatchEditor::columnOfField(int field) const
{
    if (!grid)
        return -1;
    // A linear search through the grid's own mapping: if fieldToValue(2) is 4 because fields 2 and
    // 3 are removed, field 4 gives column 2.
    for (int c = 0; c < grid->cols(); ++c)
        if (grid->fieldToValue(c) == field)
            return c;
    return -1;
}

void CPatchEditor::scroll(int x, int y)
{
    // Each header moves along one axis and keeps its other coordinate. At bar values 30 and 45 the
    // column header goes to x -30 and the row header to y -45.
    if (columnHeader)
        columnHeader->move(-x, columnHeader->y());
    if (rowHeader)
        rowHeader->move(rowHeader->x(), -y);
}

// In a channel-down grid, a field from this editor's own grid goes through columnOfField, so
// removed ranges do not shift the reported column; -1 is passed on when no column shows the field.
// For another grid the field is passed unchanged.
void CPatchEditor::gridValueAboutToChange(CGrid_qarn3* g, int channel, int field, int value)
{
    if (!g)
        return;
    // A channel-down grid's rows are its channels and its columns show the
    // fields (less any removed range); a channel-across grid the other way.
    if (g->orientation() == CGrid_qarn3::ChannelsDown)
        emit aboutToPatch(g, channel, g == grid ? columnOfField(field) : field, value);
    else
        emit aboutToPatch(g, field, channel, value);
}

void CPatchEditor::cursorMoved(int column, int)
{
    if (cursorLabel)
        cursorLabel->setCursorIndex(column);
}

void CPatchEditor::cursorOff()
{
    if (cursorLabel)
        cursorLabel->hideCursor();
}

// Qt sends Show and Hide to the bar when it appears by itself and also when its window is shown or
// hidden, so the filler follows both. The events still reach the bar, because the base
// implementation returns false.
bool CPatchEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedScrollBar && scrollBarFiller) {
        if (event->type() == QEvent::Show)
            scrollBarFiller->show();
        else if (event->type() == QEvent::Hide)
            scrollBarFiller->hide();
    }
    return QObject::eventFilter(watched, event);
}

// ---- row header builders ----

CPatchRowHeader::CPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count, int perLine,
                                 int hSpacing, int vSpacing, bool lineRunsAcross, const QPoint& start)
    : CGridLayout_qarn3(parent, origin, tag, count, perLine, hSpacing, vSpacing, lineRunsAcross, start), m_api(api)
{
}

// Places one cell and fills it from the row form. Cells 1 to 4 get no extra offset, cells 5 to 8
// get 2 pixels and cell 9 gets 4, on top of the position passed in. Controls are looked up by
// name, and one that the form lacks or that has another type is skipped.
QWidget* CPatchRowHeader::createWidget(QWidget* frame, const QPoint& position, int number, int)
{
    auto* cell = plainFrame(frame);
    cell->setObjectName(QStringLiteral("baseFrameIn"));
    // Every fourth row is followed by the grid's wider line.
    cell->setGeometry(position.x(), position.y() + kGroupGap * ((number - 1) / kRowsPerGroup), kCellWidth, kCellHeight);
    const NS_Form::TFormResult form = NS_Form::buildForm(cell, QLatin1String(kRowForm));
    if (auto* label = qobject_cast<CLabelDisplay_qarn3*>(form.controls.value(QStringLiteral("chDisplay")))) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, captionColour(number));
        label->setPalette(p);
        label->setText(caption(number));
    }
    // An editor without a model is queued in creation order, which setMemAPI relies on to find its
    // channel again.
    if (auto* editor = qobject_cast<CNameEditor_qarn3*>(form.controls.value(QStringLiteral("nameEditor")))) {
        if (m_api)
            NSGridCommon::connectChannelShortName(editor, channelOfCell(number), m_api);
        else
            m_waiting.append(editor);
    }
    return cell;
}

void CPatchRowHeader::setMemAPI(IMemAPI* api)
{
    if (!api || api == m_api)
        return;
    m_api = api;
    // The counter stands for the cell number, so the waiting cells must have been made in order
    // from 1. It also advances for an editor deleted in the meantime, which keeps the later ones
    // on their own channels. The exchange empties the list, so an editor is bound from it once.
    int number = 1;
    for (const QPointer<CNameEditor_qarn3>& editor : std::exchange(m_waiting, {}))
        NSGridCommon::connectChannelShortName(editor.data(), channelOfCell(number++), api);
}

inputPatchRowHeader::inputPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count,
                                         int perLine, int hSpacing, int vSpacing, bool lineRunsAcross,
                                         const QPoint& start)
    : CPatchRowHeader(api, parent, origin, tag, count, perLine, hSpacing, vSpacing, lineRunsAcross, start)
{
}

QColor inputPatchRowHeader::captionColour(int) const { return kInputCaption; }

// The window names its input rows when it knows the model and the pair mode.
QString inputPatchRowHeader::caption(int number) const
{
    return NSGridCommon::channelCaption(nullptr, true, static_cast<signed char>(number), 0);
}

outputPatchRowHeader::outputPatchRowHeader(IMemAPI* api, QObject* parent, const QPoint& origin, int tag, int count,
                                           int perLine, int hSpacing, int vSpacing, bool lineRunsAcross,
                                           const QPoint& start)
    : CPatchRowHeader(api, parent, origin, tag, count, perLine, hSpacing, vSpacing, lineRunsAcross, start)
{
}

QColor outputPatchRowHeader::captionColour(int number) const
{
    // Cells 1 to 27 are orange, cell 28 and later ones white.
    return number <= kBuses ? kOutputCaption : kMonitorCaption;
}

QString outputPatchRowHeader::caption(int number) const
{
    return NSGridCommon::channelCaption(nullptr, false, static_cast<signed char>(number), 0);
}
