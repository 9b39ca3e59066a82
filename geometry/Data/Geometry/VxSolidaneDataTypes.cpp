/*
 * Registers the library's record and cache types by calling initDataType on each class once, in
 * one fixed sequence. C++ leaves the order of initialisation between source files unspecified,
 * whereas the calls in one function body run from top to bottom, so this list alone settles the
 * order. VxSolidaneGlobals.cpp runs it from a static initialiser, after the kit context and the
 * default debug configuration exist and before registerSolidaneEntityInfos. A new class needs both
 * its include and a call here, placed below the class it derives from.
 */
#include "geometry/Data/Geometry/VxSolidaneDataTypes.h"

#include "geometry/Data/Geometry/VxBBoxCacheData.h"
#include "geometry/Data/Geometry/VxCacheData.h"
#include "geometry/Data/Geometry/VxChaikinData.h"
#include "geometry/Data/Geometry/VxColoredFaceSetData.h"
#include "geometry/Data/Geometry/VxCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxData.h"
#include "geometry/Data/Geometry/VxDelaunayTriCacheData.h"
#include "geometry/Data/Geometry/VxEdge2FacesCacheData.h"
#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Data/Geometry/VxEdgeIndicesData.h"
#include "geometry/Data/Geometry/VxEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceAsEdgesCacheData.h"
#include "geometry/Data/Geometry/VxFaceIndicesData.h"
#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxFacesCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetWithEdgesData.h"
#include "geometry/Data/Geometry/VxFlagsCacheData.h"
#include "geometry/Data/Geometry/VxFSCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxGeometryData.h"
#include "geometry/Data/Geometry/VxIndexedPolylineData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxIwPolyBrepData.h"
#include "geometry/Data/Geometry/VxLineStripCacheData.h"
#include "geometry/Data/Geometry/VxLoopsCacheData.h"
#include "geometry/Data/Geometry/VxMultiCacheData.h"
#include "geometry/Data/Geometry/VxNormalsCacheData.h"
#include "geometry/Data/Geometry/VxNormalsData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveTopologyCacheData.h"
#include "geometry/Data/Geometry/VxNurbsData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxNurbsVolumeData.h"
#include "geometry/Data/Geometry/VxPoint2EdgesCacheData.h"
#include "geometry/Data/Geometry/VxPoint2FacesCacheData.h"
#include "geometry/Data/Geometry/VxPointIndicesData.h"
#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"
#include "geometry/Data/Geometry/VxPolyhedricData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxPolylineTopologyCacheData.h"
#include "geometry/Data/Geometry/VxProjectorUVData.h"
#include "geometry/Data/Geometry/VxQMCoordsUVWCacheData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxQuadMeshTopologyCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireCacheData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"
#include "geometry/Data/Geometry/VxSmoothNormalsCacheData.h"
#include "geometry/Data/Geometry/VxTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTriangleData.h"
#include "geometry/Data/Geometry/VxTrianglesCacheData.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Data/Geometry/VxTrianglesTopoCacheData.h"
#include "geometry/Data/Geometry/VxTrimmedSurfaceTopologyCacheData.h"
#include "geometry/Data/Geometry/VxTSBCacheData.h"
#include "geometry/Data/Geometry/VxVerticesCacheData.h"

// A parent registers before its child, so each class registering its own type in this order
// leaves the registry in this order as well.
void registerSolidaneDataTypes() {
  // VxData leads, and the eleven calls after it, up to VxTrianglesData, are in alphabetical order.
  // A call inserted here moves every later type one place down the registry, so anything that
  // relies on a type's position would shift with it.
  VxData::initDataType();
  VxCoordsUVWData::initDataType();
  VxEdgeData::initDataType();
  VxEdgeIndicesData::initDataType();
  VxFaceIndicesData::initDataType();
  VxFaceSetDesc::initDataType();
  VxIndexedPolylineData::initDataType();
  VxNormalsData::initDataType();
  VxPointIndicesData::initDataType();
  VxProjectorUVData::initDataType();
  VxTriangleData::initDataType();
  VxTrianglesData::initDataType();
  // The cache classes run from here to VxVerticesCacheData. They are only roughly alphabetical, so
  // sorting them would change the order of the registry.
  VxCacheData::initDataType();
  VxBBoxCacheData::initDataType();
  VxCoordsUVWCacheData::initDataType();
  VxDelaunayTriCacheData::initDataType();
  VxEdge2FacesCacheData::initDataType();
  VxEdgesCacheData::initDataType();
  VxFaceAsEdgesCacheData::initDataType();
  // This is the base class of VxSmoothNormalsCacheData, so the call has to stay above that one;
  // swapping the two would put a child ahead of its parent.
  VxFaceNormalsCacheData::initDataType();
  VxFacesCacheData::initDataType();
  // Comes before VxFaceSetTopologyCacheData, although the alphabet would put it after
  // VxLoopsCacheData. Tidying it into that place would reorder the registry.
  VxMultiCacheData::initDataType();
  VxFaceSetTopologyCacheData::initDataType();
  VxFacesAroundPointCacheData::initDataType();
  VxFlagsCacheData::initDataType();
  VxFSCoordsUVWCacheData::initDataType();
  VxLineStripCacheData::initDataType();
  VxLoopsCacheData::initDataType();
  VxNurbsCurveTopologyCacheData::initDataType();
  VxNormalsCacheData::initDataType();
  VxPolylineSetTopologyCacheData::initDataType();
  VxPolylineTopologyCacheData::initDataType();
  VxPoint2EdgesCacheData::initDataType();
  VxPoint2FacesCacheData::initDataType();
  VxPointNormalsCacheData::initDataType();
  VxQMCoordsUVWCacheData::initDataType();
  VxQuadMeshTopologyCacheData::initDataType();
  VxQuadWireCacheData::initDataType();
  VxSmoothNormalsCacheData::initDataType();
  // Follows several classes with similar names, such as VxFaceSetTopologyCacheData and
  // VxPolylineTopologyCacheData, so the name alone does not tell where a call belongs; check the
  // class declaration before moving one.
  VxTopologyCacheData::initDataType();
  VxTrianglesCacheData::initDataType();
  VxTrianglesTopoCacheData::initDataType();
  VxTSBCacheData::initDataType();
  VxTrimmedSurfaceTopologyCacheData::initDataType();
  VxVerticesCacheData::initDataType();
  // Opens the last group, the seventeen types that are not caches. Here too the order is not
  // purely alphabetical: VxFaceSetData precedes VxColoredFaceSetData, and VxNurbsData precedes the
  // curve, surface and volume types.
  VxGeometryData::initDataType();
  VxPolyhedricData::initDataType();
  VxChaikinData::initDataType();
  VxFaceSetData::initDataType();
  VxColoredFaceSetData::initDataType();
  VxFaceSetWithEdgesData::initDataType();
  VxIwBrepData::initDataType();
  VxIwPolyBrepData::initDataType();
  VxNurbsData::initDataType();
  VxNurbsCurveData::initDataType();
  VxNurbsCurveSetData::initDataType();
  VxNurbsSurfaceData::initDataType();
  VxNurbsVolumeData::initDataType();
  VxPolylineData::initDataType();
  VxPolylineSetData::initDataType();
  VxQuadMeshData::initDataType();
  // Once this last call returns the list is complete, and the static initialisers in
  // VxSolidaneGlobals.cpp go on to the entity and item descriptions, which are registered after
  // the types.
  VxQuadWireData::initDataType();
}
