#pragma once

#include "core/QsArray.h"

class QsBoolArray;

// The renumbering shared by the cleaning of points and of texture entries. Values are first
// classified with tolerantLexOrder (order and classes of its result): one class is one run of
// equal values, a chain of near-equal values included whatever the index order of its members,
// and the run is kept at its lowest index. Neighbours of the sorted order are never compared
// again, so the result depends on the classes only.

// Merges every run (with only: only the runs holding a flagged value; values flagged in except
// never merge and stand for themselves), keeps the runs that some slot (entry >= 0 of slots)
// reaches and drops the others. map receives one entry per value (its new index, -1 when
// dropped); kept receives the old index of every kept value, in increasing order, so that the
// kept values stay in their relative order. Slot entries outside [0, n) are ignored.
void mergeEqualRuns(int n, const QsArray<int>& order, const QsArray<int>& classes, const QsBoolArray* only,
                    const QsBoolArray* except, const int* slots, int numSlots, QsArray<int>& map,
                    QsArray<int>& kept);

// The cleaning of listed values: unlisted values that some slot uses are compacted to the front
// in index order, unlisted unused ones dropped; the listed values follow in the order given by
// asideOrder/asideClasses (tolerantLexOrder over the listed values in increasing index order),
// one value per run. map and kept as above (kept here in the new order). Returns true when
// two listed values merged.
bool mergeSpecifiedRuns(int n, const QsBoolArray& listed, const int* slots, int numSlots,
                        const QsArray<int>& aside, const QsArray<int>& asideOrder,
                        const QsArray<int>& asideClasses, QsArray<int>& map, QsArray<int>& kept);

// Every slot entry other than -1 becomes map[entry] (-1 when the entry is outside the map).
void renumberSlots(int* slots, int numSlots, const QsArray<int>& map);
