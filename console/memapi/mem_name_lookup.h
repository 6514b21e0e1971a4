#pragma once
// The name lookup of named addresses: one map shared by every memory
// interface, from an element key to the element's list of parameter records,
// built from the model's name table on first acquisition and freed when the
// last memory interface releases it.

#include <QByteArray>

struct ParamNameRec;

namespace MemNameLookup {
void acquire();
void release();
// Element key and parameter key (null or empty: the first record of the list).
// False when not found (element and parameter then 0).
bool lookup(const QByteArray& elementKey, const QByteArray* parameterKey, int* element, int* parameter);
// Keys of an element number and a parameter position; false when not found.
bool reverse(int element, int parameter, QByteArray* elementKey, QByteArray* parameterKey);
} // namespace MemNameLookup
