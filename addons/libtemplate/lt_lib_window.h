#pragma once
// CLibTemplate: the window of one console library other than the scenes. A
// library file's list on the left, the console's library on the right, one
// column of Store, Recall, Clear and Undo buttons acting on whichever list
// has the keyboard focus, the file buttons above the file list and, for the
// dynamics, GEQ and effect libraries, a target selector above the console
// list: the processor (Dynamics 1 or 2) or the rack (1-8) that store and
// recall act on. The GEQ and effect selectors follow the console's GEQ and
// effect key-select and set it; storing an effect keeps the rack's title and
// gives it to the new entry.
//
// The window reaches the model only through memApi(), which the editor class
// (lt_extensions.h) answers with the attached interface.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "addons/libtemplate/lt_library_file.h"
#include "addons/libtemplate/lt_predicates.h"
#include "addons/shared/library/sh_lib_rows.h"
#include "platform/memapi/mem_notifier.h"

class CFrame_qarn3;
class CLabelDisplay_qarn3;
class CListWidge_qarn3;
class CListWidgeItem_qarn3;
class COnOffButton_qarn3;
class CPixmapSwitcher_qarn3;
class IMemAPI;
class QScrollBar;
class QStackedWidget;

class CLibTemplate : public QWidget, public NSLibTemplate::ILibTargetSource {
    Q_OBJECT
public:
    explicit CLibTemplate(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CLibTemplate() override;

    virtual void hook() { }
    IMemAPI* memApi() const override { return nullptr; }
    bool hasTarget() const override;
    int targetValue() const override;
    virtual void connectToModel();
    virtual void goSetupWindow(IMemAPI* mem, int library, QString fileTitles, QString fileWidths, QString consoleTitles,
                               QString consoleWidths, bool fixedWidth, bool protectFlag);

public slots:
    void updateWidgets();
    void rackNoChanged(int no);
    void effectChanged(int no);
    void geqChanged(int no);
    void synchronized();
    void FileOpenEvent();
    void FileCloseEvent();
    void FileSaveEvent();
    void FileSaveAsEvent();
    void effectNameChanged(const QString& name);
    void storing(CListWidgeItem_qarn3* item);
    void stored(CListWidgeItem_qarn3* item);
    void MainStoreEvent();
    void MainRecallEvent();
    void MainClearEvent();
    void MainUndoEvent();
    void MainProtectEvent();

public:
    // Rack button i (0-7), else null.
    virtual COnOffButton_qarn3* rackButton(int i) const;
    // 0 while Dynamics 1 is chosen, else 1.
    virtual int dynamicsId() const;
    // 0 chooses Dynamics 1, 1 Dynamics 2; other values do nothing.
    virtual void setDynamicsId(int n);

    // "W_READY_FOR_CLOSE": the close check of the library file.
    bool setProperty(const char* name, const QVariant& value);

    int library() const { return m_file.library(); }
    CListWidge_qarn3* fileList() const { return m_fileList; }
    CListWidge_qarn3* consoleList() const { return m_consoleList; }
    CLibTemplateFile& libraryFile() { return m_file; }
    CValueRangeProxy_qarn3* targetSelector() const { return m_selector; }
    QString rememberedEffectTitle() const { return m_effectTitle; }
    QWidget* targetStack() const;
    QWidget* conflictIndicatorWidget() const;
    // The message shown after a recall that took an input channel out of its link group.
    static const char kChannelLinkNote[];

public slots:
    void closeEvent(QCloseEvent* e) override;

protected slots:
    virtual void languageChange();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void copyScrollRanges();
    void makeTargetSelector(IMemAPI* model);
    // The list with the keyboard focus, or null.
    CListWidge_qarn3* focusedList() const;
    void afterFileListCommand();
    // Library 7: the chosen processor becomes the lists' source value; false
    // (nothing to do) when the selector holds no processor.
    bool takeDynamicsSource(bool bothLists);
    void fileCommand(void (CLibTemplateFile::*command)(), COnOffButton_qarn3* button);
    int selectedChannel() const;

    CListWidge_qarn3* m_fileList = nullptr;
    CListWidge_qarn3* m_consoleList = nullptr;
    QScrollBar* m_fileBar = nullptr;
    QScrollBar* m_consoleBar = nullptr;
    CLabelDisplay_qarn3* m_label = nullptr;
    QStackedWidget* m_stack = nullptr;
    COnOffButton_qarn3* m_fileOpen = nullptr;
    COnOffButton_qarn3* m_fileClose = nullptr;
    COnOffButton_qarn3* m_fileSave = nullptr;
    COnOffButton_qarn3* m_fileSaveAs = nullptr;
    COnOffButton_qarn3* m_store = nullptr;
    COnOffButton_qarn3* m_recall = nullptr;
    COnOffButton_qarn3* m_clear = nullptr;
    COnOffButton_qarn3* m_undo = nullptr;
    COnOffButton_qarn3* m_dynamics[2] = {};
    COnOffButton_qarn3* m_racks[8] = {};
    CPixmapSwitcher_qarn3* m_conflict = nullptr;
    bool m_showStack = false;

    QPointer<CValueRangeProxy_qarn3> m_selector;
    QString m_effectTitle;
    QPointer<TNameObserver_qarn3> m_titleObserver;
    CLibTemplateFile m_file;
    LibraryListFiller m_filler;
};
