#pragma once
// The output ports of the port patch grids (output, direct-out and insert
// patches): blocks of consecutive grid columns, each a run of port
// parameters of one element (instance by instance, parameter by parameter).
// A block knows where its ports stand in the model's list of output port
// names (value list 152) and the largest source its ports may hold before
// the source counts as none in these grids.

#include <QList>

#include "addons/shared/patch/sh_grid_helpers.h"

class CGrid_qarn3;
class IMemAPI;

namespace NSPatchPorts {

struct TPortBlock {
    const char* address; // "kElement/kParameter" of the block's first port
    quint16 firstInstance;
    quint16 instances;
    quint16 parameters;
    int firstName; // the list-152 entry of the block's first port
    int largestSource; // a larger stored source counts as none; 0: any counts
};

// One port of a grid column.
struct TPort {
    int block = -1;
    short element = 0;
    short parameter = 0;
    short instance = 0;
    int name = 0; // its list-152 entry
};

class TPortColumns {
public:
    explicit TPortColumns(const QList<TPortBlock>& blocks) : m_blocks(blocks) { }

    int columnCount() const;
    // The port of a grid column; false outside the blocks or before the
    // block's address was resolved.
    bool port(int column, TPort* out) const;
    // Resolves the blocks' addresses (once per process for a static table).
    void resolve(IMemAPI& model);
    // One grid address per port in column order, each with the value offset.
    int appendAddresses(CGrid_qarn3* grid, quint16 valueOffset) const;
    // The source stored at the column's port; *none (may be null) is set when
    // it counts as no source here (a value above the block's largest), and
    // the result is then 0.
    int source(IMemAPI& model, int column, bool* none) const;
    // The port's name (value list 152 of the console model).
    QString name(IMemAPI& model, int column) const;

private:
    QList<TPortBlock> m_blocks;
    QList<TMemNameTableRec_qarn3> m_names;
};

} // namespace NSPatchPorts
