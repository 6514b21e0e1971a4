#pragma once
// CDialListGuard: the knobs whose value tables a handler changed, refreshed
// when the handler is left. A handler gives each knob its new table through
// setTableIdAndAppend; when the guard goes out of scope (the handler returns
// or leaves by an exception) every knob it holds re-makes its text with its
// new table, in the order they were given, without writing anything to the
// console. The guard does not own the knobs; a knob destroyed meanwhile is
// skipped.

#include <QList>
#include <QPointer>

class CDial_qarn3;

class CDialListGuard {
public:
    CDialListGuard() = default;
    ~CDialListGuard();
    CDialListGuard(const CDialListGuard&) = delete;
    CDialListGuard& operator=(const CDialListGuard&) = delete;

    // Gives dial the value table id and remembers it (a null dial is skipped).
    void setTableIdAndAppend(CDial_qarn3* dial, int tableId);
    int count() const { return int(m_dials.size()); }

private:
    QList<QPointer<CDial_qarn3>> m_dials;
};
