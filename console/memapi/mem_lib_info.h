// Library item info objects: one QObject per library entry (and per access
// kind: the console model or a library file), whose properties lib_* the
// library windows edit. "lib_buffer" is the complete data of the stored entry.
//
// This is the part of the library classes that the memory interface and the
// synchronisation rely on; the library windows extend it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRecursiveMutex>

class CLibraryBase;
class IMemAPI;

// Where an info object's data lives.
class CLibAccessBase {
public:
    virtual ~CLibAccessBase() = default;
    virtual QByteArray ReadEntry(int entry) = 0;
    virtual int WriteEntry(int entry, const QByteArray& data) = 0;
    int LibraryNumber() const { return m_library; }

protected:
    int m_library = 0;
    CLibraryBase* m_lib = nullptr;
};

// The console model's library.
class CLibAccessMapi : public CLibAccessBase {
public:
    CLibAccessMapi(IMemAPI* model, int library, CLibraryBase* lib);
    QByteArray ReadEntry(int entry) override;
    int WriteEntry(int entry, const QByteArray& data) override;

private:
    IMemAPI* m_model; // the memory interface the entries belong to
public:
    IMemAPI* Model() const { return m_model; }
};

// A library file's buffer (one byte array per entry).
class CLibAccessFile : public CLibAccessBase {
public:
    CLibAccessFile(IMemAPI* model, int library, CLibraryBase* lib);
    QByteArray ReadEntry(int entry) override;
    int WriteEntry(int entry, const QByteArray& data) override;

private:
    QMap<int, QByteArray> m_entries;
};

class CPellorLibInfoBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QByteArray lib_buffer READ libBuffer WRITE setLibBuffer)
public:
    CPellorLibInfoBase(IMemAPI* model, CLibAccessBase* access, int entry, QRecursiveMutex* modelMutex);
    ~CPellorLibInfoBase() override;

    QByteArray libBuffer() const;
    void setLibBuffer(const QByteArray& data);
    int Entry() const { return m_entry; }
    // The object's mutex: the model mutex it was given (its own without one).
    // It guards the entry and the undo list; the memory interface never holds
    // it while it waits for the console's answer to a library command.
    QRecursiveMutex* Mutex() const { return m_modelMutex ? m_modelMutex : &m_mutex; }
    void ClearUndo();
    int UndoCount() const;

protected:
    IMemAPI* m_model;
    CLibAccessBase* m_access; // owned
    int m_entry;
    QRecursiveMutex* m_modelMutex;
    mutable QRecursiveMutex m_mutex;
    QList<QByteArray> m_undo;
};

// The scene library's info object.
class CPellorLibInfo : public CPellorLibInfoBase {
    Q_OBJECT
public:
    using CPellorLibInfoBase::CPellorLibInfoBase;
};
