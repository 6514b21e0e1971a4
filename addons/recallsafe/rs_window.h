#pragma once
// RecallSafe: the recall safe window. Three sections show and set which
// parts of the console a scene recall leaves alone: the input and the
// output channel grids (a row per channel, a column per item, a ball where
// the item is safe; beside each row the caption, the short name and the
// channel safe; under the grid a set-all and a clear-all button per column)
// and the global safes (patch and name, the DCA groups and the racks). All
// of it lives in the console's recall safe setup parameters.
//
// The frame, the grids and the buttons are the form rs_window.tsv; the row
// widgets are made when the window attaches, since their number depends on
// the console (a 32-channel console has no channel-safe button or short
// name for inputs 33-48, and the grid refuses their first twelve items).

#include <QList>
#include <QPixmap>

#include "addons/common/ac_editor_window.h"
#include "addons/shared/window/sh_button_undo.h"
#include "addons/shared/form/sh_form_builder.h"

class CGrid_qarn3;
class CPixmapSwitcher_qarn3;
class QLabel;
class QScrollArea;

class RecallSafe : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    explicit RecallSafe(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);
    ~RecallSafe() override;

    static constexpr QSize kSize {985, 584};
    static constexpr int kInputRows = 56;
    static constexpr int kOutputRows = 27;
    // The 32-channel console's inputs without most recall safes.
    static constexpr int kNarrowFirst = 32, kNarrowCount = 16, kNarrowColumns = 12;

    // The caption of output row r: "MIX 1".."MIX16", "MATRIX1".."MATRIX8",
    // "ST L", "ST R", "MONO(C)".
    static QString outputCaption(int row);
    // The y of row r in the labels frames (the grids' row pitch).
    static int rowY(int row) { return 15 * row + 2 * (row / 4); }

    template <class W = QWidget> W* control(const QString& name) const
    {
        return qobject_cast<W*>(m_form.controls.value(name));
    }
    CGrid_qarn3* inputGrid() const { return m_inputGrid; }
    CGrid_qarn3* outputGrid() const { return m_outputGrid; }
    const QList<QLabel*>& inputCaptions() const { return m_inputCaptions; }
    const QList<QLabel*>& outputCaptions() const { return m_outputCaptions; }
    const NSButtonUndo::ButtonGroup& inputSafes() const { return m_inputSafes; }
    const NSButtonUndo::ButtonGroup& outputSafes() const { return m_outputSafes; }
    const NSButtonUndo::ButtonGroup& globalGroup() const { return m_globalGroup; }
    const NSButtonUndo::ButtonGroup& dcaLevelGroup() const { return m_dcaLevelGroup; }
    QScrollArea* inputView() const { return m_inputView; }
    QScrollArea* outputView() const { return m_outputView; }
    QStringList formErrors() const { return m_form.errors; }

public slots:
    void postInitialize(int);
    void inputCursorMoved(int column, int row);
    void outputCursorMoved(int column, int row);
    void inputGridKbCursorMoved(int column, int row);
    void outputGridKbCursorMoved(int column, int row);
    void updateInputGrid(int);
    void updateOutputGrid(int);
    void slotPairModeChange();
    // Every item of the global section on (one undo step).
    void other_set_all_clicked();
    // Every item of the global section off, the DCA level-on safes too, as
    // one undo step.
    void other_clr_all_clicked();
    void languageChange();

protected:
    // The row widgets are made on the first attach, then the whole tree is bound.
    void bindWidgets(IMemAPI* model) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Section;
    void makeScrollView(const char* frame, const char* contents, QScrollArea** view);
    void connectSetClear();
    void makeRows(IMemAPI* model);
    QString inputCaption(int row) const;
    bool pairMode() const;
    void cursorMoved(Section& s, int column, int row);
    void highlight(Section& s, bool on);
    static void ensureCellVisible(CGrid_qarn3* grid, QScrollArea* view, int column, int row);

    NS_Form::TFormResult m_form;
    CGrid_qarn3* m_inputGrid = nullptr;
    CGrid_qarn3* m_outputGrid = nullptr;
    QScrollArea* m_inputView = nullptr;
    QScrollArea* m_outputView = nullptr;
    QList<QLabel*> m_inputCaptions, m_outputCaptions;
    NSButtonUndo::ButtonGroup m_inputSafes, m_outputSafes, m_globalGroup, m_dcaLevelGroup;
    QPixmap m_safeStrip;
    bool m_initialised = false;
    short m_pairElement = -1, m_pairParameter = -1;
    // The cursor column and row each grid reported last.
    struct Section {
        CGrid_qarn3* grid = nullptr;
        CPixmapSwitcher_qarn3* heading = nullptr;
        QList<QLabel*>* captions = nullptr;
        QColor foreground;
        int column = 0, row = 0;
    } m_input, m_output;
};

using RecallSafeIEditorExtensions = RecallSafe;
