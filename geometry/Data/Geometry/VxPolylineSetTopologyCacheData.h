#pragma once

#include "geometry/Data/Geometry/VxCurveTopologyCacheData.h"

class VxMultiCacheBuilderManager;
class VxPolylineSetData;

// Topology of a polyline set: part 1 the edges of all polylines, every pair smaller-first and
// the list ascending (a closed polyline's closing edge (start, end - 1) comes second, not last
// as in the set's global edge numbering); part 2 (needs 1) the edges at every point.
class VxPolylineSetTopologyCacheData : public VxCurveTopologyCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxPolylineSetTopologyCacheData() = default;
  VxPolylineSetTopologyCacheData(const VxPolylineSetTopologyCacheData&) = default;
  VxPolylineSetTopologyCacheData& operator=(const VxPolylineSetTopologyCacheData&) = default;

  void buildCache(unsigned char mask, const VxPolylineSetData& polylines);

  static bool buildEdges(const VxPolylineSetData* polylines, VxEdgesCacheData* edges);
  static bool buildPoint2Edges(const VxPolylineSetData* polylines, VxPoint2EdgesCacheData* point2Edges,
                               const VxEdgesCacheData* edges);

protected:
  static void initClass(VxDataType* type);
  // Polylines of fewer than two points make no edge.
  static int computeNumEdges(const VxPolylineSetData& polylines);
  // Writes the edges of the polyline [start, end) from out on; returns the end of what it wrote.
  static VxEdgeData* addOnePolylineEdges(VxEdgeData* out, int start, int end, bool closed);

private:
  static VxMultiCacheBuilderManager* m_builders;
};
