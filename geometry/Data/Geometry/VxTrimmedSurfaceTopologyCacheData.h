/*
 * Declares a cache of eight topology parts for a trimmed surface, each tied to one bit of a mask.
 * A request passes through buildCache, which drops the bits already valid and hands the rest to
 * the builders registered in initClass. The builders are static and receive the surface and the
 * part to fill, so they hold no state of their own.
 */
#pragma once

#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFacesCacheData.h"
#include "geometry/Data/Geometry/VxLoopsCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxVerticesCacheData.h"

class VxMultiCacheBuilderManager;
class VxTrimmedSurfaceData;

// The topology record of a trimmed surface: 1 edges, 2 faces, 4 loops, 8 vertices, 16 face as
// edges, 32 point to faces, 64 point to edges, 128 edge to faces. Nothing is derived from the
// surface yet: the first four builders accept the parts as they stand, the relations are never
// built.
class VxTrimmedSurfaceTopologyCacheData : public VxMultiCacheData {
  VX_DATA_TYPE_DECLARATIONS

  VxTrimmedSurfaceTopologyCacheData() = default;
  VxTrimmedSurfaceTopologyCacheData(const VxTrimmedSurfaceTopologyCacheData&) = default;
  VxTrimmedSurfaceTopologyCacheData& operator=(const VxTrimmedSurfaceTopologyCacheData&) = default;

  void buildCache(unsigned char mask, const VxTrimmedSurfaceData& surface);
  // Call this when the surface has changed: the cache keeps no reference to the surface it was
  // built from, and buildCache skips parts already marked valid.
  void clear();

  // Neither argument is read, so the result does not depend on the surface or on what the part
  // holds.
  static bool buildEdges(const VxTrimmedSurfaceData*, VxEdgesCacheData*) { return true; }
  static bool buildFaces(const VxTrimmedSurfaceData*, VxFacesCacheData*) { return true; }
  static bool buildLoops(const VxTrimmedSurfaceData*, VxLoopsCacheData*) { return true; }
  static bool buildVertices(const VxTrimmedSurfaceData*, VxVerticesCacheData*) { return true; }
  // Returns false without touching the part, so its contents stay as they were before the request.
  static bool buildFaceAsEdges(const VxTrimmedSurfaceData*, VxFaceAsEdgesCacheData*) { return false; }
  static bool buildPoint2Faces(const VxTrimmedSurfaceData*, VxPoint2FacesCacheData*) { return false; }
  static bool buildPoint2Edges(const VxTrimmedSurfaceData*, VxPoint2EdgesCacheData*) { return false; }
  static bool buildEdge2Faces(const VxTrimmedSurfaceData*, VxEdge2FacesCacheData*) { return false; }

  VxEdgesCacheData m_edges;
  VxFacesCacheData m_faces;
  VxLoopsCacheData m_loops;
  VxVerticesCacheData m_vertices;
  VxFaceAsEdgesCacheData m_faceAsEdges;
  VxPoint2FacesCacheData m_point2Faces;
  VxPoint2EdgesCacheData m_point2Edges;
  VxEdge2FacesCacheData m_edge2Faces;

protected:
  static void initClass(VxDataType* type);

private:
  static void** addParameters(VxMultiCacheData* cache, void** out, unsigned char mask);

  // Created once in initClass and used by every cache of this type; null before that.
  static VxMultiCacheBuilderManager* m_builders;
};
