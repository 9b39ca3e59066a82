/*
 * Turns relations between two element numberings into offset tables and carries selections across
 * them. Both buildA2B forms pass buildMap an accessor, which hides whether the pairs are plain or
 * directed indices. The convertA2B methods then read such tables: the first selects all that is
 * reached, the second runs the first and drops elements that are only partly covered.
 */
#include "kernel/KConvertAlgo.h"

#include "core/QsBoolArray.h"
#include "kernel/DirIndex.h"

#include <set>
#include <utility>

namespace {

// Both forms of buildA2B: element(p, k) reads the element number of entry k of p.
template <class T, class Element>
void buildMap(int numA, int n, const T* a, const T* b, QsArray<int>& starts, QsArray<int>& list,
              Element element) {
  starts.clear();
  list.clear();
  if (n == 0 || !a || !b) {
    // The map of no pair is a single start of 1, which callers rely on.
    starts.push_back(1);
    return;
  }
  // Pairs (0,5), (1,7), (0,6), (0,5) with numA 2 count to starts [0,2,1], since the repeated pair
  // is refused by the set. The summing loop turns that into [0,0,2], and filling list with 5, 6, 7
  // moves it on to [0,2,3].
  starts.assign(numA + 1, 0);
  std::set<std::pair<int, int>> seen;
  for (int k = 0; k < n; ++k)
    if (seen.emplace(element(a, k), element(b, k)).second) ++starts[element(a, k) + 1];
  // The fill pass must accept the same first occurrences again; with the set still full, nothing
  // would be written.
  seen.clear();
  int sum = 0;
  for (int i = 0; i < numA; ++i) {
    const int v = starts[i + 1];
    starts[i + 1] = sum;
    sum += v;
  }
  list.resize(sum);
  // starts[a + 1] is the fill position of group a and ends up at the group's end.
  for (int k = 0; k < n; ++k)
    if (seen.emplace(element(a, k), element(b, k)).second) list[starts[element(a, k) + 1]++] = element(b, k);
}

}  // namespace

void KConvertAlgo::buildA2B(int numA, int /*numB*/, int n, const int* a, const int* b, QsArray<int>& starts,
                            QsArray<int>& list) {
  buildMap(numA, n, a, b, starts, list, [](const int* p, int k) { return p[k]; });
}

void KConvertAlgo::buildA2B(int numA, int /*numB*/, int n, const DirIndex* a, const DirIndex* b,
                            QsArray<int>& starts, QsArray<int>& list) {
  buildMap(numA, n, a, b, starts, list, [](const DirIndex* p, int k) { return p[k].getIndex(); });
}

int KConvertAlgo::validateNumElements(const QsArray<int>& values, int& num) {
  if (num != -1) return num;
  int largest = -1;
  for (int v : values)
    if (v > largest) largest = v;
  num = largest + 1;
  return num;
}

void KConvertAlgo::convertA2B(const QsBoolArray& selA, const QsArray<int>& starts, const QsArray<int>& list,
                              QsBoolArray& selB, int numB) {
  // A map of no pair has the single entry starts [1], too short for the lookups below, so it has
  // to stop here.
  if (list.empty()) return;
  validateNumElements(list, numB);
  // Shrinking to 0 first discards old bits, so every element starts unselected. selA must
  // therefore be a different object from selB.
  selB.resize(0, false);
  selB.resize(numB, false);
  const int sizeA = selA.size();
  int end = 0;
  for (int c = selA.findFirst(true, 0); c != -1; c = selA.findFirst(true, end)) {
    end = selA.findFirst(false, c);
    if (end == -1) end = sizeA;
    // Selected A elements c to end - 1 are neighbours, so their B elements form one stretch of
    // list and are set in a single call. selA may not have more elements than the map's numA, or
    // starts[end] runs past the table.
    const int count = starts[end] - starts[c];
    if (count > 0) selB.set(count, list.begin() + starts[c]);
    if (end >= sizeA) break;
  }
}

void KConvertAlgo::convertA2B(const QsBoolArray& selA, const QsArray<int>& starts, const QsArray<int>& list,
                              const QsArray<int>& startsB, const QsArray<int>& listB, QsBoolArray& selB,
                              int numB) {
  if (list.empty()) return;
  validateNumElements(list, numB);
  convertA2B(selA, starts, list, selB, numB);
  // Only elements reached from a selected A element are tested, so a B element without any A
  // element stays unselected. Clearing c does not disturb the scan, which resumes at c + 1.
  for (int c = selB.findFirst(true, 0); c != -1; c = selB.findFirst(true, c + 1)) {
    for (int k = startsB[c]; k < startsB[c + 1]; ++k) {
      if (!selA.get(listB[k])) {
        selB.clear(c);
        break;
      }
    }
  }
}
