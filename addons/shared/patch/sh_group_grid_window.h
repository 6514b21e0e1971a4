#pragma once
// CGroupGridWindow_qarn3: the base of the group assignment windows (mute
// groups, DCA groups). A window holds one or more assignment grids whose
// eight rows are the groups and whose columns are channels; each grid is
// one row of its table (TGroupGrid), its controls come from the window's
// form file:
//  - the grid's panel: a title over the group header, the grid's area
//    (channel header picture, the grid, and any row of buttons under it)
//    and the frame of the clear buttons, side by side; an area wider than
//    the window sits in a scroll view that keeps the keyboard cursor in view;
//  - a cursor strip over the channel header and one over the group header
//    follow the grid cursor; name editors at the row heads, where the table
//    names them, are highlighted with the cursor's row;
//  - clear button n asks the table's question and, on Yes, clears row n - 1
//    (one undo step, disabled cells kept);
//  - the grid repaints on every change of its parameters: the form's
//    notifier rows whose group is the grid's name report to it; a new model
//    replaces the notifiers of the old one;
//  - on the 32-channel console the grid's columns of inputs 33-48 are
//    disabled, and so are the buttons the table names for those inputs;
//  - while the window is (in) the active editor, the keyboard focus follows
//    the mouse into a grid and back to the active editor when it leaves.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QSize>

#include <span>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/form/sh_form_builder.h"

class CCursorLabel;
class CGrid_qarn3;
class CNameEditor_qarn3;
class QScrollArea;

// The row of a grid in its window's table; every name is a control of the
// window's form ("%1" in a name stands for 1..8 or the channel number).
struct TGroupGrid {
    const char* frame; // the rounded panel holding the parts below
    const char* title; // its title label
    const char* group; // the group header frame, left of the area
    const char* area; // the grid's area: channel header, grid, buttons
    const char* right; // right of the area, holding the clear buttons
    const char* grid;
    const char* header; // the channel header picture the channel strip lies on
    const char* clearButton; // "%1": clear buttons 1..8 of groups 1..8
    const char* question; // the clear question, "%1" the group number
    const char* channelsOff; // the channel strip's pictures
    const char* channelsOn;
    const char* groupsOff; // the group strip's pictures
    const char* groupsOn;
    int channels; // columns of the grid and cells of the channel strip
    int scrollTrim = -1; // -1: no scroll view; else the area's height less this
    const char* rowHead = nullptr; // "%1": name editors of rows 1..8, or null
    const char* rowHeadName = nullptr; // the keys of their names; the instance is the row
    bool inputs = false; // the columns are input instances (32-channel console: 33-48 disabled)
    const char* inputButton = nullptr; // "%1": a button per input channel 1..48, disabled with its column
};

struct TGroupGridForm {
    const char* name; // the window's object name
    const char* caption;
    const char* form; // the form file
    QSize size; // the designed size
    std::span<const TGroupGrid> grids;
};

class CGroupGridWindow_qarn3 : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr QColor kBackground {51, 51, 51};
    static constexpr QSize kMinimumSize {530, 550}, kMaximumSize {1117, 550};
    static constexpr int kGroups = 8;
    static constexpr const char* kDisabledInputs = "(32, 0, 16, 8)";
    // Row heads highlighted with the cursor row and not: label and name
    // editor text and background.
    static constexpr QColor kHeadHighlightText {51, 51, 51}, kHeadHighlight {227, 224, 10};
    static constexpr QColor kHeadLabelText {255, 153, 0}, kHeadLabelBackground {51, 51, 51};
    static constexpr QColor kHeadNameText {255, 255, 0}, kHeadNameBackground {0, 0, 0};

    CGroupGridWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const TGroupGridForm& form,
                           QWidget* parent = nullptr);
    ~CGroupGridWindow_qarn3() override;

    // The group windows keep no private data.
    HRESULT SavePrivateData(QVariant&) override { return E_NOTIMPL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_NOTIMPL; }

    IMemAPI* memAPI() const { return attachedModel(); }
    int gridCount() const { return int(m_grids.size()); }
    CGrid_qarn3* grid(int n) const;
    CCursorLabel* channelStrip(int n) const;
    CCursorLabel* groupStrip(int n) const;
    QScrollArea* scrollView(int n) const;
    QWidget* control(const QString& name) const { return m_form.controls.value(name); }
    // The row heads of grid n (empty where it has none) and its highlighted row (-1: none).
    const QList<CNameEditor_qarn3*>& rowHeads(int n) const;
    int highlightedRow(int n) const;

    // Colours row head `row` of grid n as highlighted or not; false for a
    // row outside 0-7 (or a grid without row heads).
    bool setHeaderSelected(int n, int row, bool select);
    // Asks about clearing group `group` (0-7) of grid n and clears it on Yes.
    void clearGroup(int n, int group);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TGridParts {
        const TGroupGrid* table = nullptr;
        CGrid_qarn3* grid = nullptr;
        CCursorLabel* channelStrip = nullptr;
        CCursorLabel* groupStrip = nullptr;
        QScrollArea* scrollView = nullptr;
        QList<CNameEditor_qarn3*> rowHeads;
        int highlighted = -1;
        // The notifiers of the attached model, as children of their refresher.
        QPointer<QObject> refresher;
    };
    int gridOf(const QObject* grid) const;
    void cursorMoved(int n, int column, int row);
    void cursorOff(int n);
    void kbCursorMoved(int n, int column, int row);
    void buildPanel(TGridParts& parts, QWidget* page);

    NS_Form::TFormResult m_form;
    QByteArray m_name;
    std::vector<TGridParts> m_grids;
    // The name observers of the attached model.
    QList<QPointer<QObject>> m_nameObservers;
};
