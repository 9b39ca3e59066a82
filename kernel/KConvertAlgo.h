#pragma once

#include "core/QsArray.h"

class DirIndex;
class QsBoolArray;

// Conversion between two numberings of mesh elements, A and B (points and edges, faces and
// points...). A map from A to B is an offset table `starts` (numA + 1 entries) into `list`: the B
// elements of A element a are list[starts[a]] .. list[starts[a + 1]] - 1, each once, in the order
// of their first pair. Builds are linear in the pairs apart from the ordered set of seen pairs.
class KConvertAlgo {
public:
  KConvertAlgo& operator=(const KConvertAlgo&) { return *this; }

  // The A-to-B map of the n pairs (a[k], b[k]); every a[k] lies in 0 .. numA - 1. numB is not
  // used. No pair gives starts [1] and an empty list.
  static void buildA2B(int numA, int numB, int n, const int* a, const int* b, QsArray<int>& starts,
                       QsArray<int>& list);

  // The same over the element numbers of directed indices (direction bits dropped).
  static void buildA2B(int numA, int numB, int n, const DirIndex* a, const DirIndex* b, QsArray<int>& starts,
                       QsArray<int>& list);

  // num when it is not -1; otherwise num becomes the largest value + 1 (0 for no value).
  static int validateNumElements(const QsArray<int>& values, int& num);

  // selB: every B element related to a selected A element. An empty list leaves selB untouched.
  static void convertA2B(const QsBoolArray& selA, const QsArray<int>& starts, const QsArray<int>& list,
                         QsBoolArray& selB, int numB);
  // selB: the B elements all of whose A elements (startsB/listB, the B-to-A map) are selected.
  static void convertA2B(const QsBoolArray& selA, const QsArray<int>& starts, const QsArray<int>& list,
                         const QsArray<int>& startsB, const QsArray<int>& listB, QsBoolArray& selB,
                         int numB);
};
