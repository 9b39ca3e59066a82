#pragma once

#include "core/BoundingBox.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"

class VxEdge2FacesCacheData;
class VxFaceSetData;

// The texture coordinates of a face set, generated from its projector list when it has none.
// The cache designates the face set's own coordinates: clearing it clears them.
class VxFSCoordsUVWCacheData : public VxCoordsUVWCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxFSCoordsUVWCacheData() = default;
  VxFSCoordsUVWCacheData(const VxFSCoordsUVWCacheData& other) = default;
  VxFSCoordsUVWCacheData& operator=(const VxFSCoordsUVWCacheData& other) = default;

  // Designates the face set's coordinates and, unless they have UVs or W values already,
  // generates them; the result goes into their has-UV flag.
  void build(VxFaceSetData& faceSet, const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
             const VxEdge2FacesCacheData& edge2Faces);
  // Clears the designated coordinates.
  void clear();

protected:
  bool generateUV(const VxFaceSetData& faceSet, const QsArray<Vector3f>& points, const QsArray<VxEdgeData>& edges,
                  const VxEdge2FacesCacheData& edge2Faces);
  // Generates nothing.
  bool generateUVW(const VxFaceSetData& faceSet, const BoundingBox& box);
};
