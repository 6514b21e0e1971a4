#pragma once
// CUserInterfaceServer: the editor windows inside the host's workspace. It
// opens an add-on's window from its editor record, attaches it to the model,
// places it, keeps it under its window key ("%1;%2": kind number and class
// id), closes, cascades and tiles windows, writes and reads the window list,
// builds the menus, and offers the add-ons IClientServices.
//
// Its sources: ge_ui_server.cpp (IClientServices), ge_ui_server_open.cpp
// (opening windows), ge_ui_server_close.cpp (closing windows, the workspace's
// actions), ge_ui_server_menus.cpp (the menus) and ge_ui_server_window_list.cpp
// (the window list).
//
// The window list in a QDataStream: per window four QVariants (key, rect,
// private data, window state), then two invalid QVariants. The reader stops
// at the terminator; it never reads past it.
//
// The host saves the session on its own thread while the GUI thread opens,
// moves and closes windows. So the GUI thread keeps a copy of the list's
// records (m_windowSnapshot, under m_snapshotMutex), taken again after every
// window event, and a save on another thread writes that copy; the GUI
// thread is never waited for (it may be waiting for the model lock the save
// holds).

#include "platform/sdk/client_services.h"

#include <QBuffer>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariant>

#include <atomic>
#include <functional>

class CompIMPInitialise;
class QMdiArea;
class QMdiSubWindow;
class TModalDialogObserver_qarn3;
struct TAddOnDescriptor;

class CUserInterfaceServer : public QObject, public IClientServices {
    Q_OBJECT
public:
    struct MenuRecord {
        QPointer<QMenu> menu;
        int id = -1;
        bool inserted = false;
    };

    explicit CUserInterfaceServer(CompIMPInitialise* owner);
    ~CUserInterfaceServer() override;

    // IClientServices
    HRESULT GetMainWindow(QWidget** out) override;
    HRESULT GetAddOnDirectory(IGenericEditorPluginInterface_qarn3* addOn, QString* out) override;
    HRESULT FindAddOn(const W_GUID_qarn3* classId, IGenericEditorPluginInterface_qarn3** out) override;
    HRESULT FindEditor(const QUuid& classId, int number, QWidget** out) override;
    HRESULT ReparentEditor(QWidget* editor, QWidget* parent, const QPoint& pos, bool show) override;
    HRESULT OpenEditor(const QUuid& classId, int number, QWidget** out, const QRect* rect, int show) override;
    HRESULT CloseEditor(QWidget* editor) override;
    HRESULT ReopenSavedEditors(bool restore) override;
    HRESULT GetMenu(const QString& title, QMenu** out) override;
    HRESULT GetMenuById(int id, QMenu** out) override;
    HRESULT GetActiveEditor(QWidget** out) override;
    HRESULT UpdatePortInformation() override;
    HRESULT CloseMainWindow() override;
    HRESULT ShowHelp(const QString& topic) override;
    HRESULT SaveEditorWindows(QDataStream& stream) override;
    HRESULT LoadEditorWindows(QDataStream& stream) override;
    HRESULT CheckEditorWindows(QDataStream& stream) override;
    IUnknown* GetFrameworkObject() override;
    IUnknown* QueryAddOns(const CFUUIDBytes* id) override;

    virtual int StreamEditorWindows(bool load, QDataStream& stream);
    // Reads a whole window list; false when it is damaged (windows is then partial).
    static bool ReadWindowList(QDataStream& stream, QList<QVariant>* windows);
    virtual int KeepEditorWindows();
    virtual int RestoreKeptEditorWindows();
    virtual bool ScheduleReopen(bool force);
    virtual void SetWorkspace(QMenuBar* menuBar, QMdiArea* workspace);
    virtual void BuildWindowsMenu();
    // A workspace window's frame has items of its own (its system menu),
    // whose Close has the platform's close keys (Ctrl+W on X; Ctrl+F4 too
    // where the platform's key scheme has it), and the toolkit makes them
    // keys of the frame while the focus is inside it, beside the menus'
    // keys. A key that both hold is ambiguous and runs neither, so the frame
    // (null: each frame of the workspace) gives up the keys that the menus'
    // items hold and keeps the others.
    void YieldMenuKeys(QMdiSubWindow* frame = nullptr);
    virtual MenuRecord* FindOrCreateMenu(const QString& title);
    virtual MenuRecord* FindOrCreateMenuWithId(const QString& title, int id);

    void OpenAddOnEditors(bool show, int kind, TAddOnDescriptor* descriptor, QWidget** out, const QRect* rect,
                          int openerFlags);
    QWidget* OpenEditorByKey(const QString& key, const QRect* rect, int openerFlags);
    void CloseEditorWindow(QWidget* window);
    QWidget* HiddenParent(bool create);
    static QString MakeWindowKey(int number, const QUuid& classId);

    QMdiArea* Workspace() const { return m_workspace.data(); }
    QMenuBar* MenuBar() const { return m_menuBar.data(); }
    TModalDialogObserver_qarn3* DialogObserver() const { return m_dialogObserver; }
    const QList<QVariant>& SavedWindows() const { return m_savedWindows; }
    const QMap<QString, QObject*>& CreatedEditors() const { return m_createdEditors; }
    int WindowKind(QWidget* w) const { return m_windowKinds.value(w, 0); }
    const QMap<QString, MenuRecord*>& Menus() const { return m_menus; }
    int ItemId(int i) const { return m_itemIds[i]; }
    bool Reopening() const { return m_reopening; }

public slots:
    void editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags);
    void doCloseWindow();
    void window_close(int);
    void doCloseAllWindows();
    void window_closeAll(int not_used);
    void layerMenuAboutToShow();
    void createdEditorsDestroyedHandler(QObject* o);
    void doCascadeWindows();
    void doTileWindows();
    bool UI_reopenSavedEditorWindows();
    void windowsMenuAboutToShow();
    void destroyHiddenWindows();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // GUI thread: the window list's records as a save writes them.
    QList<QVariant> collectWindowList();
    // GUI thread: takes the copy the host thread's saves write, now or (a
    // window event) once the event loop is back, several events at once.
    void refreshWindowSnapshot();
    void scheduleWindowSnapshot();
    // Any thread: the saved windows become the list that saves write until
    // they are reopened (or, with false, the windows open are that list again).
    void holdPendingList(bool pending);
    void clearMenus();
    // The title bar icon of every editor window's frame.
    const QIcon& frameIcon();
    void lockModel(bool on);
    // Under the model lock, once open popups are closed: a workspace action
    // (close all, cascade, tile).
    void arrangeWorkspace(const std::function<void(QMdiArea*)>& action);
    // Closes the window's frame; a frame that is deleted on close leaves the
    // created editors at once.
    void closeFrame(QWidget* window);

    CompIMPInitialise* m_owner;
    QPointer<QMdiArea> m_workspace;
    QPointer<QMenuBar> m_menuBar;
    QWidget* m_hiddenParent = nullptr;
    QList<QVariant> m_savedWindows;
    QBuffer* m_keptBuffer = nullptr;
    QMap<QString, QObject*> m_createdEditors;
    QList<QPointer<QWidget>> m_closingFrames; // closed for good, deletion pending
    QMap<QString, QRect> m_lastGeometry;
    QMap<QWidget*, int> m_windowKinds;
    QMap<QString, MenuRecord*> m_menus;
    std::atomic<bool> m_reopening = false;
    QMutex m_snapshotMutex; // guards m_windowSnapshot and m_listPending
    QList<QVariant> m_windowSnapshot;
    // A list read (or kept at a close of all windows) waits to be reopened:
    // until its reopening is done, saves write that list as it stands.
    bool m_listPending = false;
    bool m_snapshotPending = false; // GUI thread only
    TModalDialogObserver_qarn3* m_dialogObserver;
    long m_reopenRequests = 0;
    int m_itemIds[4] = {-1, -1, -1, -1};
    QList<QPointer<QAction>> m_windowsActions; // Close All, Close, Cascade, Tile
    QIcon m_frameIcon;
};

// Routes a menu item to the user-interface server.
class TSlotRouter : public QObject {
    Q_OBJECT
public:
    TSlotRouter(quint32 id, TAddOnDescriptor* descriptor, CUserInterfaceServer* server);

signals:
    void trigger_editor_helper(quint32 id, TAddOnDescriptor* desc, quint32 modifierFlags);

public slots:
    void menuActionRouter();

private:
    TAddOnDescriptor* m_descriptor;
    quint32 m_id;
};
