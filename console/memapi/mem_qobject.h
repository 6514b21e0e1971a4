#pragma once
// PellorIMemAPIQObject: the QObject companion of PellorIMemAPI.
//
// It is the receiver of every event the memory interface posts to the GUI
// thread, the owner of the console response timer, the emitter of the
// model's signals, the event filter of every bound control (undo snapshots and
// the reset-to-default gesture) and, through the console link's files, the
// editor document.

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <atomic>

#include "platform/memapi/mem_clock.h"
#include "utilities/utl_docu_save_load.h"

class PellorIMemAPI;

class PellorIMemAPIQObject : public QObject, public NS_Utilities::TDocuSaveLoad_qarn3 {
    Q_OBJECT
public:
    explicit PellorIMemAPIQObject(PellorIMemAPI* owner);
    ~PellorIMemAPIQObject() override;

    PellorIMemAPI* owner() const { return m_owner.load(std::memory_order_acquire); }
    // False once the memory interface has shut the object down.
    bool inService() const { return owner() != nullptr && !m_shutDown; }
    // Forgets the memory interface (any thread; the interface is going away).
    void detachOwner() { m_owner.store(nullptr, std::memory_order_release); }
    // Teardown on the GUI thread: stops and deletes the response timer, sets the
    // shut-down flag and forgets the owner (late posted events then do nothing).
    void shutDown();
    // (Re)starts the response timer (GUI thread).
    void restartResponseTimer(int ms);
    bool responseTimerActive() const;

    // Document state: modified and untouched flags.
    void markModified(bool modified);
    bool isModified() const { return m_modified; }
    bool isUntouched() const { return m_untouched; }
    void setUntouched(bool untouched) { m_untouched = untouched; }

    bool eventFilter(QObject* watched, QEvent* event) override;

    // ---- link: document ----
    // The editor document: ".WSE" (kind 0), ".QAR" (kind 1), the host stream (2).
    QString DSL_applicationName() const override;
    const char* DSL_applicationKey() const override;
    void DSL_newDocument() override;
    long DSL_load(QWidget* parent, int kind) override;
    void DSL_setDocumentDirty(bool dirty) override;
    long DSL_saveDocument(QDataStream& stream, int kind) override;
    long DSL_loadDocument(QDataStream& stream, int kind) override;
    long DSL_loadTest(QDataStream& stream, int kind) override;
    QString DSL_loadRefusal(long code) const override;
    void DSL_beginLoad(int kind) override;
    void DSL_setDocumentName(const QString& path) override;
    // Registers the document kinds (called once by the memory interface's set-up).
    void linkInitDocument();
    // The document after a host stream was read: not modified, not named, no path.
    void linkResetDocument();
    // The question before a library file's changes are dropped: 0 to go on, 0x80000007 to stop.
    long linkLibraryQuestion(QWidget* parent);
    // ---- end of link block ----

signals:
    void effectChanged();
    void onlineChanged(bool onOffState);
    void frequentServiceEvent();
    void synchronized();
    void startSynchronize();
    void libRecalled(int libKind, int libIndex, int ch);
    void libAttrChanged(int libKind, int libIndex, int ch);
    void selChLinkChanged();
    // The shared blinking phase turned (by the clock, or toggled); emitted on
    // the GUI thread inside a delivery of the repaint limit, so that what the
    // receivers update repaints each window once. Its timer runs only while
    // something is connected to it.
    void blinkOnOffStateChanged(bool on);

public slots:
    void toggleBlinkOnOffState();
    void consoleNotResponding();
    void doKillUndo(int);
    void doFrequencyChangedNotifications(int);
    void doModelNameChange(int);
    void doUpdateModel();
    void doReleaseSelf();
    void startSelectiveBulkReception();

protected:
    // A first receiver of the blinking signal starts its timer; once none is
    // left, the timer stops at its next turn (a receiver's deletion tells
    // its sender while the connections are locked, so it is not asked then).
    void connectNotify(const QMetaMethod& signal) override;

private:
    // The blinking phase's turns, announced while a receiver listens: the
    // timer ends at the clock's next turn, never between.
    void followBlinkState();
    void scheduleBlinkTurn();
    void announceBlinkState();
    bool blinkListened() const;

    std::atomic<PellorIMemAPI*> m_owner;
    QTimer* m_responseTimer = nullptr;
    TClockTimer* m_blinkTimer = nullptr; // on TClock, as the phase
    quint8 m_announcedBlink = 0; // the phase last announced
    bool m_shutDown = false;
    // Written on the host thread at a save, read on the GUI thread.
    std::atomic<bool> m_modified {false};
    std::atomic<bool> m_untouched {true};
    QString m_refusal; // why the last test or load refused its document
    // From the start of an editor file's load to its end: the file brings its
    // window list, which is reopened once the load is done.
    bool m_loadingEditorFile = false;
};
