#pragma once

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"

#include <cstdint>

// A measure of topological kind: points, faces and loops count 1, edges 2, vertex slots 4.
// log() steps down and exp(n) up by powers of the encoding.
class VxTopoComplexity {
public:
  static const VxTopoComplexity NP;
  static const VxTopoComplexity NF;
  static const VxTopoComplexity NL;
  static const VxTopoComplexity NE;
  static const VxTopoComplexity NV;

  VxTopoComplexity() = default;
  VxTopoComplexity(const VxTopoComplexity&) = default;
  VxTopoComplexity& operator=(const VxTopoComplexity&) = default;

  // -1, 0 or 1, comparing the values as unsigned integers.
  static int comp(const VxTopoComplexity& a, const VxTopoComplexity& b) {
    return a.m_value < b.m_value ? -1 : a.m_value > b.m_value ? 1 : 0;
  }
  VxTopoComplexity& operator&=(const VxTopoComplexity& b) {
    m_value &= b.m_value;
    return *this;
  }
  VxTopoComplexity& operator|=(const VxTopoComplexity& b) {
    m_value |= b.m_value;
    return *this;
  }
  VxTopoComplexity log() const { return VxTopoComplexity(m_value >> 3); }
  // The value shifted left by 6 n - 6, the count taken modulo 32.
  VxTopoComplexity exp(int n) const {
    const unsigned shift = static_cast<unsigned>(6 * n - 6) & 31u;
    return VxTopoComplexity(m_value << shift);
  }
  uint32_t getValue() const { return m_value; }

  friend VxTopoComplexity operator~(const VxTopoComplexity& a) { return VxTopoComplexity(~a.m_value); }
  friend VxTopoComplexity operator&(const VxTopoComplexity& a, const VxTopoComplexity& b) {
    return VxTopoComplexity(a.m_value & b.m_value);
  }
  friend VxTopoComplexity operator|(const VxTopoComplexity& a, const VxTopoComplexity& b) {
    return VxTopoComplexity(a.m_value | b.m_value);
  }

private:
  explicit VxTopoComplexity(unsigned int value) : m_value(value) {}

  uint32_t m_value = 0;
};

inline int operator<(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) < 0; }
inline int operator<=(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) <= 0; }
inline int operator==(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) == 0; }
inline int operator!=(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) != 0; }
inline int operator>=(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) >= 0; }
inline int operator>(const VxTopoComplexity& a, const VxTopoComplexity& b) { return VxTopoComplexity::comp(a, b) > 0; }

// A holder of the five topology parts of a polygon mesh, in the order and with the bits of the
// face-set topology cache (1 edges, 2 face as edges, 4 point to faces, 8 point to edges, 16 edge
// to faces). It builds nothing: its owner fills the parts and the mask.
class VxTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxTopologyCacheData() = default;
  VxTopologyCacheData(const VxTopologyCacheData&) = default;
  VxTopologyCacheData& operator=(const VxTopologyCacheData&) = default;

  void clear();

  VxEdgesCacheData m_edges;
  VxFaceAsEdgesCacheData m_faceAsEdges;
  VxPoint2FacesCacheData m_point2Faces;
  VxPoint2EdgesCacheData m_point2Edges;
  VxEdge2FacesCacheData m_edge2Faces;
};
