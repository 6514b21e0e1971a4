#pragma once
// The session commands behind the File, Edit and Help items of the saveload
// add-on, and the View menu of layers.
//
// SaveLoadHelper carries one file command (new, open, save, save as) from
// the menu choice to its run 50 ms later: the model stays locked in between,
// so that no console data, window opening or other model work comes between
// the choice and the command; the command itself runs unlocked. The lock is
// given back on every path: when the command starts, and when the helper goes
// before that (the add-on ending, say).
//
// SaveLoadQObject fills the host's "&View" menu, each time it opens, with the
// layers of the active overview window.

#include <QObject>
#include <QPointer>
#include <QTimer>

class IClientServices;
class IMemAPI;
class QWidget;

namespace NS_Utilities {
class TDocuSaveLoad_qarn3;
}

// The file commands, by the add-on's kind numbers.
enum ESessionCommand_qarn3 {
    kSessionNew = 1,
    kSessionOpen = 2,
    kSessionSave = 3,
    kSessionSaveAs = 4,
};

// The help document of the editor.
inline constexpr const char kSessionHelpTopic[] = "VD_QARN_V3";
// The delay between the menu choice and a file command.
inline constexpr int kSessionCommandDelayMs = 50;

// The editor document of the model (its QObject side), or null.
NS_Utilities::TDocuSaveLoad_qarn3* sessionDocument(IMemAPI* model);

class SaveLoadHelper : public QObject {
    Q_OBJECT
public:
    // services may be null (no window list is reopened then).
    SaveLoadHelper(IMemAPI* model, IClientServices* services, QWidget* parent, int command);
    // Gives the model lock back when the command never ran.
    ~SaveLoadHelper() override;

    bool locked() const { return m_locked; }
    int command() const { return m_command; }

public slots:
    void performAction();

private:
    void unlock();
    // Shows a warning box over the parent.
    void warn(const QString& text) const;

    IMemAPI* m_model;
    IClientServices* m_services;
    QPointer<QWidget> m_parent;
    int m_command;
    bool m_locked = false;
    QTimer m_timer;
};

class SaveLoadQObject : public QObject {
    Q_OBJECT
public:
    explicit SaveLoadQObject(IClientServices* services) : m_services(services) { }

public slots:
    void layerMenuAboutToShow();

private:
    IClientServices* m_services;
};
