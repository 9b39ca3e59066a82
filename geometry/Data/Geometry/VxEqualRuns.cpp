/*
 * Turns classes of equal values into a renumbering: each function fills map (old index to new) and
 * kept (new index to old), and renumberSlots then applies map to the slots. Both merging functions
 * read the slots with their old numbers, so renumbering must come last.
 */
#include "geometry/Data/Geometry/VxEqualRuns.h"

#include "core/QsBoolArray.h"

void mergeEqualRuns(int n, const QsArray<int>& order, const QsArray<int>& classes, const QsBoolArray* only,
                    const QsBoolArray* except, const int* slots, int numSlots, QsArray<int>& map,
                    QsArray<int>& kept) {
  // survivor[i]: the value i stands for after merging. Kept per thread, like the order's own
  // work arrays, so that cleaning large meshes repeatedly does not pay for fresh pages.
  static thread_local QsArray<int> survivor;
  // Only grows, so old contents may remain; order must therefore name every index below n, for
  // each entry to be overwritten.
  if (survivor.size() < n) survivor.resize(n);
  for (int start = 0; start < n;) {
    int end = start + 1;
    while (end < n && classes[order[end]] == classes[order[start]]) ++end;
    bool merge = true;
    // One flagged member is enough to merge the whole run.
    if (only) {
      merge = false;
      for (int k = start; k < end && !merge; ++k) merge = only->get(order[k]);
    }
    // Within a class the order is by index, so the first mergeable member is the lowest.
    int first = -1;
    for (int k = start; k < end; ++k) {
      const int i = order[k];
      if (!merge || (except && except->get(i))) {
        survivor[i] = i;
      } else {
        if (first < 0) first = i;
        survivor[i] = first;
      }
    }
    start = end;
  }

  // Use is credited to the survivor, so a run stays when only a merged duplicate is referenced.
  QsBoolArray used(n, false);
  for (int s = 0; s < numSlots; ++s)
    if (slots[s] >= 0 && slots[s] < n) used.set(survivor[slots[s]]);

  map.assign(n, -1);
  kept.clear();
  for (int i = 0; i < n; ++i) {
    if (survivor[i] != i || !used.get(i)) continue;
    map[i] = kept.size();
    kept.push_back(i);
  }
  // Needs the survivors' new indices from the loop above: survivors {0, 0, 2, 0} with slots {3, 2}
  // give map {0, 0, 1, 0} and kept {0, 2}.
  for (int i = 0; i < n; ++i)
    if (survivor[i] != i) map[i] = map[survivor[i]];
}

bool mergeSpecifiedRuns(int n, const QsBoolArray& listed, const int* slots, int numSlots,
                        const QsArray<int>& aside, const QsArray<int>& asideOrder,
                        const QsArray<int>& asideClasses, QsArray<int>& map, QsArray<int>& kept) {
  QsBoolArray used(n, false);
  for (int s = 0; s < numSlots; ++s)
    if (slots[s] >= 0 && slots[s] < n) used.set(slots[s]);
  map.assign(n, -1);
  kept.clear();
  for (int i = 0; i < n; ++i) {
    if (listed.get(i) || !used.get(i)) continue;
    map[i] = kept.size();
    kept.push_back(i);
  }
  bool merged = false;
  // Listed values are kept even when no slot uses them.
  for (int k = 0; k < asideOrder.size(); ++k) {
    const int a = asideOrder[k];
    if (k > 0 && asideClasses[a] == asideClasses[asideOrder[k - 1]])
      merged = true;
    else
      kept.push_back(aside[a]);
    map[aside[a]] = kept.size() - 1;
  }
  return merged;
}

void renumberSlots(int* slots, int numSlots, const QsArray<int>& map) {
  for (int s = 0; s < numSlots; ++s)
    if (slots[s] != -1) slots[s] = slots[s] >= 0 && slots[s] < map.size() ? map[slots[s]] : -1;
}
