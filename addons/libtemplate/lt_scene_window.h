#pragma once
// CLibTemplate2: the scene memory window. Each side is a pair of lists that
// act as one wide list (number and title on the left, comment, recall focus,
// time stamp, fading and fade time on the right, which scrolls sideways):
// file A and B over the scene file, console 1 and 2 over the console's
// scenes. Store, Recall, Clear, Undo and Protect act on whichever of the four
// lists has the keyboard focus; the file buttons act on file A and keep B's
// modified flag equal to A's. Left and Right pressed in a left list scroll
// its right partner.

#include <QString>
#include <QWidget>

#include "addons/libtemplate/lt_library_file.h"
#include "addons/shared/library/sh_lib_rows.h"

class CLabelDisplay_qarn3;
class CListWidge_qarn3;
class COnOffButton_qarn3;
class CPairedListWidge_qarn3;
class IMemAPI;
class QScrollBar;
class QSpacerItem;

class CLibTemplate2 : public QWidget {
    Q_OBJECT
public:
    explicit CLibTemplate2(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~CLibTemplate2() override;

    virtual void hook() { }
    virtual void connectToModel();
    virtual IMemAPI* memApi() const { return nullptr; }

public slots:
    virtual void goSetupWindow(IMemAPI* pMemApi, const int iLib, QString strTitle, QString strTitle2,
                               QString strColWidths, QString strColWidths2, bool bFixedWidth, bool bShowProtectButton);
    void FileOpenEvent();
    void FileCloseEvent();
    void FileSaveEvent();
    void FileSaveAsEvent();
    void MainStoreEvent();
    void MainRecallEvent();
    void MainClearEvent();
    void MainUndoEvent();
    void MainProtectEvent();
    void libAttrChanged(int libKind, int libIndex, int ch);
    void libRecalled(int libKind, int libIndex, int ch);
    void synchronized();
    void closeEvent(QCloseEvent* e) override;

public:
    bool eventFilter(QObject* object, QEvent* event) override;
    // "W_READY_FOR_CLOSE": the close check of file A.
    bool setProperty(const char* name, const QVariant& value);

    CPairedListWidge_qarn3* fileList() const { return m_fileA; }
    CPairedListWidge_qarn3* fileList2() const { return m_fileB; }
    CPairedListWidge_qarn3* consoleList() const { return m_console1; }
    CPairedListWidge_qarn3* consoleList2() const { return m_console2; }
    CLibTemplateFile& fileA() { return m_docA; }
    CLibTemplateFile& fileB() { return m_docB; }

protected slots:
    virtual void languageChange();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void copyScrollRanges();
    // The focused list in the order console 1, console 2, file A, file B.
    CListWidge_qarn3* focusedList() const;
    CLibTemplateFile* fileOf(CListWidge_qarn3* list);
    void markAFromData();
    // File A's closeLibraryFile, its rows paired with file B's again after it.
    bool closeFileA(bool clear);
    void fileCommand(void (CLibTemplateFile::*command)(), COnOffButton_qarn3* button);
    void repaintConsole();

    CPairedListWidge_qarn3* m_fileA = nullptr;
    CPairedListWidge_qarn3* m_fileB = nullptr;
    CPairedListWidge_qarn3* m_console1 = nullptr;
    CPairedListWidge_qarn3* m_console2 = nullptr;
    QScrollBar* m_fileBar = nullptr;
    QScrollBar* m_consoleBar = nullptr;
    QSpacerItem* m_fileSpacer = nullptr;
    QSpacerItem* m_consoleSpacer = nullptr;
    CLabelDisplay_qarn3* m_label = nullptr;
    COnOffButton_qarn3* m_fileOpen = nullptr;
    COnOffButton_qarn3* m_fileClose = nullptr;
    COnOffButton_qarn3* m_fileSave = nullptr;
    COnOffButton_qarn3* m_fileSaveAs = nullptr;
    COnOffButton_qarn3* m_store = nullptr;
    COnOffButton_qarn3* m_recall = nullptr;
    COnOffButton_qarn3* m_clear = nullptr;
    COnOffButton_qarn3* m_undo = nullptr;
    COnOffButton_qarn3* m_protect = nullptr;

    CLibTemplateFile m_docA;
    CLibTemplateFile m_docB;
    LibraryListFiller m_filler1;
    LibraryListFiller m_filler2;
};
