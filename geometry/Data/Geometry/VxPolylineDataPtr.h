#pragma once

#include "core/Vector3f.h"

// A non-owning view of a run of consecutive points with a closed flag: one polyline, or one
// polyline of a set, handed over without copying its points. It is valid while the array it
// points into is neither freed nor reallocated; copying a view copies its three fields.
class VxPolylineDataPtr {
public:
  VxPolylineDataPtr() = default;
  VxPolylineDataPtr(const Vector3f* begin, const Vector3f* end, bool closed) { set(begin, end, closed); }

  void set(const VxPolylineDataPtr& other) { *this = other; }
  void set(const Vector3f* begin, const Vector3f* end, bool closed) {
    // The points stay writable through the view: some operations rewrite them in place.
    m_begin = const_cast<Vector3f*>(begin);
    m_end = const_cast<Vector3f*>(end);
    m_closed = closed;
  }

  int size() const { return static_cast<int>(m_end - m_begin); }

  Vector3f* m_begin = nullptr;
  Vector3f* m_end = nullptr;
  bool m_closed = false;
};
