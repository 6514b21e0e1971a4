#pragma once
// CPatchWindow_qarn3: what the patch grid windows share. A window holds one
// or two patch grid editors; this base keeps their row header cells and
// highlights the one of the grid cursor's row, keeps the keyboard cursor in
// view, renames the input rows when the pair mode changes, moves the
// keyboard focus to a grid under the mouse while the window is the active
// editor, and asks the patch confirmation.
//
// The patch add-ons' entries (TPatchAddOn) make one window kind without a
// menu item; a kind they do not have is a failure.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

#include "addons/common/ac_addon_entry.h"
#include "addons/common/ac_editor_window.h"

class CFrame_qarn3;
class CGrid_qarn3;
class CPatchEditor;
class QFrame;
class QLayout;
class QVBoxLayout;

// The colours of a row header cell: caption label text and background, name
// editor text and background.
struct TRowColours {
    QColor label;
    QColor labelBackground;
    QColor name;
    QColor nameBackground;
};

// Input channel rows (blue) and output rows (orange; the monitor rows'
// captions white), normal and under the cursor.
inline const TRowColours kInputRows {QColor(102, 204, 255), QColor(51, 51, 51), Qt::white, Qt::black};
inline const TRowColours kInputRowHighlight {Qt::white, QColor(10, 109, 255), Qt::white, QColor(10, 109, 255)};
inline const TRowColours kOutputRows {QColor(255, 153, 0), QColor(51, 51, 51), Qt::white, Qt::black};
inline const TRowColours kMonitorRows {Qt::white, QColor(51, 51, 51), Qt::white, Qt::black};
inline const TRowColours kOutputRowHighlight {Qt::white, QColor(255, 102, 0), Qt::white, QColor(255, 102, 0)};

class CPatchWindow_qarn3 : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr QColor kWindowColour {67, 68, 78};
    static constexpr QColor kFrameColour {51, 51, 51};
    static constexpr QColor kSiteColour {102, 102, 102};
    static constexpr QColor kGridLineColour {102, 102, 102};
    static constexpr int kCursorThickness = 13;
    static constexpr const char* kRowGaps = "2224";

    // formName: the window's object name ("I_Patch" and the like), by which
    // the focus handling finds it in the active editor.
    CPatchWindow_qarn3(IGenericEditorPluginInterface_qarn3* addOn, const char* formName, QWidget* parent = nullptr);
    ~CPatchWindow_qarn3() override;

    // The patch windows keep no private data.
    HRESULT SavePrivateData(QVariant&) override { return E_NOTIMPL; }
    HRESULT LoadPrivateData(const QVariant&) override { return E_NOTIMPL; }

    IMemAPI* memAPI() const { return attachedModel(); }
    // The window's first (or only) grid editor; null before the first attach.
    CPatchEditor* patchEditor() const { return m_editors.isEmpty() ? nullptr : m_editors.first(); }
    const QList<QWidget*>& rowHeaders() const { return m_rowHeaders; }
    int highlightedRow() const { return m_highlighted; }

    // The two preferences of the patch confirmations; false, false without
    // a model or preferences.
    struct TConfirmPrefs {
        bool always = false; // "Patch Confirmation": every change asks
        bool steal = false; // "Steal Patch Confirmation": a change of a patched destination asks
        bool any() const { return always || steal; }
    };
    TConfirmPrefs confirmPrefs() const;
    // The text of a value of one of the model's value lists.
    QString valueText(int table, int value, int channel = 0) const;

public slots:
    void onRowHeaderCreate(QWidget* cell);
    // The grid names the column first.
    void cursorMoved(int column, int row);
    void kbCursorMoved(int column, int row);
    void onVerticalPairModeChange(int mode);
    void clearSelectedHeader();

protected:
    // The rounded frame of the patch windows and the site a grid is built in.
    static CFrame_qarn3* makePatchFrame(QWidget* parent, const char* name);
    static QFrame* makePatchSite(QWidget* parent, const char* name);
    // The window's layout (margin 11, spacing 6) and colour.
    QVBoxLayout* makeWindowLayout(const char* layoutName);
    // The form of a one-grid window: in the window's layout the rounded
    // frame "patch_frame", in it a space of topSpace pixels, the row that
    // makeRow (may be null) builds in the frame, and the grid's site
    // "patchSite"; returns the site.
    QFrame* buildGridForm(const char* layoutName, int topSpace,
                          const std::function<QLayout*(CFrame_qarn3*)>& makeRow = nullptr);

    // Adds a grid editor: its grid gets the patch grid colours and cursor,
    // this window as its event filter, and the cursor connections; the first
    // grid is the window's focus proxy.
    void addEditor(CPatchEditor* editor, const QColor& cursorLineColour);
    const QList<CPatchEditor*>& editors() const { return m_editors; }
    void setRowColours(const TRowColours& normal, const TRowColours& highlighted);
    // Rows from firstRow on have their own normal colours (the monitor rows).
    void setLateRowColours(int firstRow, const TRowColours& normal);
    bool selectRowHeader(int row, bool on);

    // Asks the question when ask is set, and tells the grid whether its
    // pending change is cancelled (No, Escape or a closed box cancel).
    void confirmChange(CGrid_qarn3* grid, bool ask, const QString& message);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CPatchEditor* editorOfGrid(const QObject* grid) const;

    QByteArray m_formName;
    QList<CPatchEditor*> m_editors;
    QList<QWidget*> m_rowHeaders;
    int m_highlighted = -1;
    TRowColours m_normal;
    TRowColours m_highlight;
    int m_lateRow = -1;
    TRowColours m_lateNormal;
};

// The entry of a patch add-on: its window kind is made from the table, and
// a kind it does not have fails.
class TPatchAddOn : public CAddOnEntry_qarn3 {
public:
    using CAddOnEntry_qarn3::CAddOnEntry_qarn3;
    QWidget* CreateEditor(unsigned kind, int* hr) override;
};
