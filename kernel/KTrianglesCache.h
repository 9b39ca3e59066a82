#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "kernel/KGLTrianguler.h"

#include <cstdint>

// One extra element array of a triangle store: indices into elements that are either the
// store's own storage or an array outside it (borrowed: its owner keeps it alive while it is
// in use). While unused, only the own storage counts.
template <class T>
class KTriangleElements {
public:
  bool isUsed() const { return m_used != 0; }
  // Marks the array used; the elements are the outside array, or the own storage when null.
  void use(const QsArray<T>* outside) {
    m_used = 1;
    m_outside = outside;
  }
  // The elements in use when used, else the own storage.
  const QsArray<T>& getElements() const { return m_used && m_outside ? *m_outside : m_storage; }
  bool usesOutsideArray() const { return m_used && m_outside; }
  QsArray<int>& getIndices() { return m_indices; }
  const QsArray<int>& getIndices() const { return m_indices; }
  QsArray<T>& getStorage() { return m_storage; }
  const QsArray<T>& getStorage() const { return m_storage; }

private:
  friend class KTrianglesCache;

  int32_t m_used = 0;
  QsArray<int> m_indices;
  // Null designates the own storage.
  const QsArray<T>* m_outside = nullptr;
  QsArray<T> m_storage;
};

// Storage for a triangulated form of a face set: per face where its triangles start (with a
// final total), three corners per triangle, the records of tessellator-made vertices, and three
// extra element arrays (3-D, 2-D, 3-D). The kernel only creates, clears, copies and swaps it;
// the application fills it. Copies and swaps take outside element arrays into own storage.
class KTrianglesCache {
public:
  KTrianglesCache() { init(); }
  KTrianglesCache(const KTrianglesCache& other) { copy(other); }
  KTrianglesCache& operator=(const KTrianglesCache& other) {
    copy(other);
    return *this;
  }
  ~KTrianglesCache() { clear(); }

  // Forgets the triangles; the own storage of the extra arrays keeps its contents.
  void clear();
  void copy(const KTrianglesCache& other);
  void swap(KTrianglesCache& other);

  bool isBuilt() const { return m_built != 0; }
  void setBuilt(bool built) { m_built = built ? 1 : 0; }
  QsArray<int>& getFaceStarts() { return m_faceStarts; }
  const QsArray<int>& getFaceStarts() const { return m_faceStarts; }
  QsArray<int>& getTriangleCorners() { return m_triangleCorners; }
  const QsArray<int>& getTriangleCorners() const { return m_triangleCorners; }
  QsArray<KTriangulerIntersection>& getIntersections() { return m_intersections; }
  const QsArray<KTriangulerIntersection>& getIntersections() const { return m_intersections; }
  KTriangleElements<Vector3f>& getFirstExtra() { return m_extra1; }
  const KTriangleElements<Vector3f>& getFirstExtra() const { return m_extra1; }
  KTriangleElements<Vector2f>& getSecondExtra() { return m_extra2; }
  const KTriangleElements<Vector2f>& getSecondExtra() const { return m_extra2; }
  KTriangleElements<Vector3f>& getThirdExtra() { return m_extra3; }
  const KTriangleElements<Vector3f>& getThirdExtra() const { return m_extra3; }

protected:
  // The four flags 0, the face starts [0], the extra arrays on their own storage.
  void init();

private:
  int32_t m_built = 0;
  QsArray<int> m_faceStarts;
  QsArray<int> m_triangleCorners;
  QsArray<KTriangulerIntersection> m_intersections;
  KTriangleElements<Vector3f> m_extra1;
  KTriangleElements<Vector2f> m_extra2;
  KTriangleElements<Vector3f> m_extra3;
};
