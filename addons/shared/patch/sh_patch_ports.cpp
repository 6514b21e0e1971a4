/*
 * Maps the columns of a port patch grid to parameters in the console model, and reads the source
 * and the name of a column's port. resolve() has to look up the block addresses first; until then
 * port() finds nothing, and source(), name() and appendAddresses() give empty results.
 */
#include "addons/shared/patch/sh_patch_ports.h"

#include "addons/common/ac_patch_elements.h"
#include "platform/memapi/imemapi.h"
#include "widgets/controls/patchgrid/wdg_grid.h"

namespace NSPatchPorts {

int TPortColumns::columnCount() const
{
    int n = 0;
    for (const TPortBlock& b : m_blocks)
        n += b.instances * b.parameters;
    return n;
}

void TPortColumns::resolve(IMemAPI& model)
{
    if (!m_names.isEmpty())
        return;
    // The names run parallel to the blocks, with one entry of a null address closing the table.
    // Element -1 marks an address not yet found, which port() turns away.
    for (const TPortBlock& b : m_blocks)
        m_names.append({b.address, -1, -1});
    m_names.append({nullptr, 0, 0});
    model.MAPI_resolveNameTable(m_names.data());
}

bool TPortColumns::port(int column, TPort* out) const
{
    if (column < 0 || m_names.isEmpty())
        return false;
    int first = 0;
    for (int k = 0; k < m_blocks.size(); ++k) {
        const TPortBlock& b = m_blocks[k];
        const int ports = b.instances * b.parameters;
        if (column < first + ports) {
            // With 4 instances of 2 parameters starting at column 0, column 5 is the second
            // parameter of the third instance: 5 % 2 = 1 and 5 / 2 = 2.
            const int at = column - first;
            if (m_names[k].element <= 0)
                return false;
            out->block = k;
            out->element = m_names[k].element;
            out->parameter = short(m_names[k].parameter + at % b.parameters);
            out->instance = short(b.firstInstance + at / b.parameters);
            out->name = b.firstName + at;
            return true;
        }
        first += ports;
    }
    return false;
}

int TPortColumns::appendAddresses(CGrid_qarn3* grid, quint16 valueOffset) const
{
    if (!grid || m_names.isEmpty())
        return 0;
    QList<NSGridCommon::GridShapeAt> shapes;
    for (const TPortBlock& b : m_blocks)
        shapes.append({b.instances, b.parameters, valueOffset, 0, b.firstInstance});
    return NSGridCommon::appendGridAddressesAt(grid, m_names.data(), shapes.data(), int(shapes.size()));
}

int TPortColumns::source(IMemAPI& model, int column, bool* none) const
{
    if (none)
        *none = false;
    TPort p;
    if (!port(column, &p))
        return 0;
    const int value = model.MAPI_getValue(p.element, p.parameter, p.instance, 0, nullptr);
    // A column without a port also gives 0, but leaves *none false. With a largest source of 40, a
    // stored 41 reads as 0 with *none true, and 40 is returned as it stands.
    const int largest = m_blocks[p.block].largestSource;
    if (largest > 0 && value > largest) {
        if (none)
            *none = true;
        return 0;
    }
    return value;
}

QString TPortColumns::name(IMemAPI& model, int column) const
{
    TPort p;
    QString text;
    if (port(column, &p))
        model.MAPI_valueToText(0, NSPatchCommon::kTableOutputPorts, &text, nullptr, p.name, 0, 0, 0);
    return text;
}

} // namespace NSPatchPorts
