#pragma once

#include "core/BoundingBox.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCacheData.h"

// The bounding box and centre of a point array, and those of its visible points, each built
// once and kept until cleared. While the renderer redraws parts interactively (part redraw
// supported and on) and the array holds 10010 points or more, the box is started from 100
// sample points (the runs 0-9, 1000-1009, ..., 9000-9009) and then grown by every other point
// it must bound.
class VxBBoxCacheData : public VxCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxBBoxCacheData();
  VxBBoxCacheData(const VxBBoxCacheData& other) = default;
  VxBBoxCacheData& operator=(const VxBBoxCacheData& other) = default;

  bool isValid() const { return m_valid; }
  bool buildCache(const QsArray<Vector3f>& points);
  // The box of the points named by visibleIndices (all points when null or as many as the
  // points).
  bool buildVisibleCache(const QsArray<Vector3f>& points, const QsArray<int>* visibleIndices);
  // Empties the box; both flags false. The visible box keeps its values until rebuilt.
  void clear();

  BoundingBox m_box;
  Vector3f m_center;
  bool m_valid = false;
  BoundingBox m_visibleBox;
  Vector3f m_visibleCenter;
  bool m_visibleValid = false;
};
