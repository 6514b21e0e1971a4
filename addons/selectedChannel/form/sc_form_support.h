#pragma once
// Small helpers of the Selected Channel form.
//
// CValueRangeProxyEx: the channel selector. It writes the console's selected
// channel only from the GUI thread and only in active mode (the main view),
// and a repeated set of the value it already holds stays silent unless a
// read since the last set saw the console's value differ from it.
//
// ParentPair / Pair<T>: find the one control of a class and object-name
// pattern inside a send cell and show or hide it.
//
// Serch<T>: picks the entry of a four-entry table (input kinds, mix, matrix,
// stereo and mono) for a channel kind.

#include "platform/memapi/mem_notifier.h"

#include <QObject>
#include <QString>
#include <QWidget>

class CDial_qarn3;
class COnOffButton_qarn3;
class CLabelDisplay_qarn3;

class CValueRangeProxyEx : public CValueRangeProxy_qarn3 {
public:
    explicit CValueRangeProxyEx(QObject* parent = nullptr, const char* name = nullptr);

    // The read: the console's value in active mode, the held one otherwise;
    // notes when it differs from the value last set.
    int value() const override;
    void setValue(int value) override;
    bool changedSinceSet() const { return m_changedSinceSet; }

private:
    mutable bool m_changedSinceSet = false;
};

// The classes a send cell holds, by class index.
enum PairClass { kPairDial, kPairOnOffButton, kPairLabelDisplay, kPairClassCount };
// The class name and object-name pattern ("%1" the send number) of an index.
const char* pairClassName(int classIndex);
QString pairNamePattern(int classIndex);

class ParentPair {
public:
    virtual ~ParentPair() = default;
    // Shows or hides the one control of classIndex below cell whose name
    // matches the pattern for send member + firstIndex + 1; nothing when
    // there is none or more than one.
    virtual void showChild(QObject* cell, int member, int classIndex, unsigned char firstIndex, bool shown) = 0;
};

template <class T> class Pair : public ParentPair {
public:
    void showChild(QObject* cell, int member, int classIndex, unsigned char firstIndex, bool shown) override
    {
        if (!cell || classIndex < 0 || classIndex >= kPairClassCount)
            return;
        QString name = pairNamePattern(classIndex);
        if (name.contains(QLatin1Char('%')))
            name = name.arg(member + firstIndex + 1);
        // The patterns are plain names: a part of the object name, matched
        // as text. A regular expression here was compiled on every call, and
        // a channel change makes dozens of them.
        QObject* found = nullptr;
        int count = 0;
        for (QObject* o : cell->findChildren<QObject*>())
            if (o->objectName().contains(name) && o->inherits(pairClassName(classIndex))) {
                found = o;
                ++count;
            }
        if (count != 1)
            return;
        if (T* t = qobject_cast<T*>(found))
            t->setVisible(shown);
    }
};

template <class T> class Serch {
public:
    virtual ~Serch() = default;
    // out = the entry of the kind; false (out the character 0xFF) for a kind
    // of none of the four groups.
    bool select(const T table[4], T& out, int kind) const
    {
        out = QString(QChar(0xFF));
        const int entry = (kind & 0x07) ? 0 : (kind & 0x08) ? 1 : (kind & 0x10) ? 2 : (kind & 0x60) ? 3 : -1;
        if (entry < 0)
            return false;
        out = table[entry];
        return true;
    }
};
