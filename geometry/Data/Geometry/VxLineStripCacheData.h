#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"

class VxPoint2EdgesCacheData;

// The edges of an edge list chained into line strips for drawing: strip k is
// m_stripPoints[m_stripOffsets[k]] ... m_stripPoints[m_stripOffsets[k + 1] - 1], consecutive
// points joined by an edge. A strip starts at the lowest remaining edge and at every point turns
// onto the remaining edge of the sharpest turn (smallest cosine with the direction of travel);
// it never grows backwards from its first point.
class VxLineStripCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxLineStripCacheData() = default;
  VxLineStripCacheData(const VxLineStripCacheData&) = default;
  VxLineStripCacheData& operator=(const VxLineStripCacheData&) = default;

  // Builds the strips unless the cache is valid.
  void build(const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
             const VxPoint2EdgesCacheData& point2Edges);
  // Appends the strips to the cache's arrays (a cleared cache starts them right); logs a
  // mismatch between edges and strip points. Edges naming points outside the arrays are left
  // out. Always true.
  static bool buildLineStrips(VxLineStripCacheData& cache, const QsArray<Vector3f>& points,
                              const QsArray<VxEdgeData>& edges, const VxPoint2EdgesCacheData& point2Edges);

  bool isValid() const { return m_valid; }
  void clear() {
    m_valid = false;
    m_stripPoints.clear();
    m_stripOffsets.assign(1, 0);
  }

  bool m_valid = false;
  QsArray<int> m_stripOffsets = QsArray<int>(1, 0);
  QsArray<int> m_stripPoints;
};
