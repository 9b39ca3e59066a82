#pragma once

#include "core/Vector3f.h"

class VxPolylineData;
class VxPolylineSetData;

// A non-owning view of a run of consecutive points with a closed flag: one polyline, or one
// polyline of a set, handed over without copying its points. It is valid while the array it
// points into is neither freed nor reallocated; copying a view copies its three fields.
class VxPolylineDataPtr {
public:
  VxPolylineDataPtr() = default;
  VxPolylineDataPtr(const VxPolylineDataPtr&) = default;
  VxPolylineDataPtr& operator=(const VxPolylineDataPtr&) = default;
  VxPolylineDataPtr(const Vector3f* begin, const Vector3f* end, bool closed) { set(begin, end, closed); }
  VxPolylineDataPtr(const VxPolylineData& polyline) { set(polyline); }
  // Polyline i of the set; i equal to the number of polylines gives an empty open view.
  VxPolylineDataPtr(const VxPolylineSetData& set, int i) { this->set(set, i); }

  void set(const VxPolylineDataPtr& other) { *this = other; }
  void set(const Vector3f* begin, const Vector3f* end, bool closed) {
    // The points stay writable through the view: some operations rewrite them in place.
    m_begin = const_cast<Vector3f*>(begin);
    m_end = const_cast<Vector3f*>(end);
    m_closed = closed;
  }
  void set(const VxPolylineData& polyline);
  // i outside 0 ... number of polylines gives an empty open view.
  void set(const VxPolylineSetData& set, int i);

  int size() const { return static_cast<int>(m_end - m_begin); }

  // End tangents. An open view gives the first or last edge vector whatever the mode; a closed
  // one blends the two edges at its first or last point: mode 0 the sum of their unit
  // directions, 1 the chord between the two neighbours, 2 as 0 but the arriving direction alone
  // where the edges are nearly parallel (a cusp); another mode leaves t unchanged. Fewer than
  // two points leave t unchanged.
  void tangentBegin(Vector3f& t, int mode) const;
  void tangentEnd(Vector3f& t, int mode) const;
  // The tangent at an inner point i (1 <= i <= size - 2), by the same modes; other i leave t.
  void tangentInside(Vector3f& t, int i, int mode) const;
  // Zero for fewer than two points; the end tangents at and beyond the ends.
  void tangent(Vector3f& t, int i, int mode) const;
  // Rotates the viewed points so that point k comes first, and marks the view closed (not the
  // polyline that owns the points). k = 0 does nothing; false for k outside [0, size).
  bool circularPermutation(int k);

  Vector3f* m_begin = nullptr;
  Vector3f* m_end = nullptr;
  bool m_closed = false;
};
