#pragma once

#include "geometry/Data/Geometry/VxCacheData.h"

#include <cstdint>

class VxMultiCacheBuilderManager;

// The base of the caches made of several parts, each built on request. The valid mask has one
// bit per part (1, 2, 4, ...) that is built and current; the builder tables work on the low 8
// bits, and a cache may keep a part it builds itself in a higher bit.
//
// A derived cache builds the requested parts with buildParts(), after any combined builders of
// its own, giving it a function that appends the addresses of the parts of a mask in increasing
// bit order.
class VxMultiCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxMultiCacheData() = default;
  VxMultiCacheData(const VxMultiCacheData& other) : VxCacheData(other), m_validMask(other.m_validMask) {}
  VxMultiCacheData& operator=(const VxMultiCacheData&) = default;

  uint16_t m_validMask = 0;

protected:
  using AddParametersFunction = void** (*)(VxMultiCacheData* cache, void** out, unsigned char mask);

  // Runs the table's builders for the requested parts that are not valid, each only if the parts
  // it needs are valid now; a builder's parts are marked valid when it succeeds, and stay clear
  // (to be asked again by a later call) when it fails.
  void buildParts(const VxMultiCacheBuilderManager& builders, unsigned char requested, const void* source,
                  AddParametersFunction addParameters);

private:
  static void multiplexer(void* builder, unsigned char produced, unsigned char needed, void* context);
};

// The eight parts of a structured surface's topology cache (edges, faces, loops, vertices, face
// as edges, point to faces, point to edges, edge to faces: bits 1 to 128), handed to the builders
// whose bits are set in mask, lowest bit first. Shared by the quad-mesh and trimmed-surface caches.
template <class Cache>
void** addStructuredTopologyParts(Cache& c, void** out, unsigned char mask) {
  void* parts[8] = {&c.m_edges,       &c.m_faces,       &c.m_loops,       &c.m_vertices,
                    &c.m_faceAsEdges, &c.m_point2Faces, &c.m_point2Edges, &c.m_edge2Faces};
  for (int bit = 0; bit < 8; ++bit)
    if (mask & (1 << bit)) *out++ = parts[bit];
  return out;
}
