#pragma once
// The patch list: every input channel with its short name and input patch
// source, every output with its short name and the first output port it
// feeds, in two panels of compact rows; and the import and export of the CSV
// name and patch list files (pl_csv.h).

#include <QDialog>
#include <QList>
#include <QString>

#include "addons/common/ac_editor_window.h"
#include "utilities/utl_grid_layout.h"

class CPopup_qarn3;
class CSearchablePopup;
class QFrame;

// The overwrite question of the export: Yes 1, Yes to All 2, No 3, Cancel 4
// (closing the dialog answers 0).
class export_confirm : public QDialog {
    Q_OBJECT
public:
    enum Answer { Closed = 0, Yes = 1, YesToAll = 2, No = 3, Cancel = 4 };
    export_confirm(QWidget* parent, const QString& text);
};

// The rows of one panel, placed in columns: inputs 24 a column (the
// 32-channel console's stereo inputs in a column of their own), outputs 16.
class patchLayout : public NS_Utilities::CGridLayout_qarn3 {
    Q_OBJECT
public:
    patchLayout(QObject* parent, bool outputs, bool narrowConsole, int count);
    QWidget* createWidget(QWidget* frame, const QPoint& position, int number, int tag) override;
    // The place of row ordinal (from 1) in its panel.
    QPoint rowPosition(int ordinal) const;

signals:
    void inPatchCreated(QWidget* row);
    void outPatchCreated(QWidget* row);

private:
    bool m_outputs;
    bool m_narrow;
};

class PatchListIEditorExtensions : public CEditorWindow_qarn3 {
    Q_OBJECT
public:
    static constexpr int kOutputRows = 30;
    static constexpr int kBusRows = 27; // the monitor rows follow

    explicit PatchListIEditorExtensions(IGenericEditorPluginInterface_qarn3* addOn, QWidget* parent = nullptr);

    IMemAPI* memAPI() const { return attachedModel(); }
    const QList<QWidget*>& inputRows() const { return m_inputs; }
    const QList<QWidget*>& outputRows() const { return m_outputs; }
    // The overwrite question of file index in folder (an export_confirm answer).
    virtual int askOverwrite(const QString& folder, int index);
    // Exports into folder and imports from it, as the commands do after the
    // folder was chosen.
    void exportFolder(const QString& folder);
    void importFolder(const QString& folder);

public slots:
    void inWidgetCreated(QWidget* row);
    void outWidgetCreated(QWidget* row);
    void postInitialize();
    void importEvent();
    void exportEvent();
    void handle_VerticalChange(int mode);

protected:
    void bindWidgets(IMemAPI* model) override;
    void attached(IMemAPI* model) override;

private:
    CPopup_qarn3* inputPopup(int row) const;
    void buildRows(IMemAPI* model);

    QFrame* m_inputFrame = nullptr;
    QFrame* m_outputFrame = nullptr;
    QList<QWidget*> m_inputs;
    QList<QWidget*> m_outputs;
    QList<CSearchablePopup*> m_searches;
    QString m_importFolder;
    QString m_exportFolder;
    bool m_narrow = false;
};
