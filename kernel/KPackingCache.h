#pragma once

#include "core/QsArray.h"

class Vector2f;
class Vector3f;

// One per-corner index array registered for packing: `indices` (not owned) holds one element
// number in [0, count) per corner.
class KPackingArray {
public:
  KPackingArray() = default;
  KPackingArray(int count, const int* indices) : m_indices(indices), m_count(count) {}

  // Same count and either the same address or equal first n entries.
  static bool areSame(const KPackingArray& a, const KPackingArray& b, int n);

  const int* m_indices = nullptr;
  int m_count = 0;
};

// Packs several parallel per-corner index arrays (points, texture coordinates, normals...) into
// one index per corner for vertex arrays: corners with equal numbers in every array share one
// packed element. Packed numbers are dense and follow the lexicographic order of the tuples;
// packing costs one counting-sort pass per array.
class KPackingCache {
public:
  KPackingCache() { clear(); }
  // A copy owns its packed numbers; registered arrays stay borrowed from their owners.
  KPackingCache(const KPackingCache& other);
  KPackingCache& operator=(const KPackingCache& other);

  // Forgets the packing; the registered arrays stay.
  void clear();
  // clear, then the number of corners becomes n.
  void init(int n);

  // Registers an array and returns its position: an equal array already registered is reused;
  // -1 for a count of 0 or null indices.
  int addArray(const KPackingArray& a);
  int addArray(int count, const int* indices) { return addArray(KPackingArray(count, indices)); }

  // Gives every corner its packed number. packed is false when fewer than two arrays are
  // registered (a single array is its own packing); false without any array.
  bool packIndices(bool& packed);
  bool packIndices() {
    bool packed;
    return packIndices(packed);
  }

  // For registered array i, the packed elements that each of its elements became (an A-to-B map of
  // KConvertAlgo). With simplify, starts is emptied when it is the identity (every element became
  // exactly one packed element) and list when it is the identity. False with starts [0] when
  // nothing was packed or i is not registered.
  bool buildOriginalToPacked(int arrayIndex, QsArray<int>& starts, QsArray<int>& list, bool simplify);

  // Writes per-element data of one array in packed order from the map of buildOriginalToPacked
  // (null for a list emptied by simplification). packed holds the number of packed elements.
  void fillPackedElements(Vector3f* packed, const Vector3f* original, const QsArray<int>* starts,
                          const QsArray<int>* list) const;
  void fillPackedElements(Vector2f* packed, const Vector2f* original, const QsArray<int>* starts,
                          const QsArray<int>* list) const;

  int getNumIndices() const { return m_numIndices; }
  const int* getIndices() const { return m_packedIndices; }
  int getNumPackedElements() const { return m_numPackedElements; }

private:
  template <class T>
  void fill(T* packed, const T* original, const QsArray<int>* starts, const QsArray<int>* list) const;

  QsArray<KPackingArray> m_arrays;
  QsArray<int> m_packedStorage;
  const int* m_packedIndices = nullptr;  // m_packedStorage, the only array's indices, or null
  int m_numIndices = 0;
  int m_numPackedElements = 0;
};
