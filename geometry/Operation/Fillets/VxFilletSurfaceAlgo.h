#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Operation/Fillets/VxFilletInfo.h"

class IwBrep;
class VxGeomModifData;
class IwEdge;
class IwEdgeuse;
class VxIwBrepData;

// Rounds chosen edges and points of a polygon mesh, or chosen edges of a b-rep solid through
// the kit's fillet executive. A caller sets the control, the settings and the radii, runs one
// buildFilletSurface and reads getErrorEdges; an object serves one control.
//
// Mesh path: every radius is a point radius (one per control point is required); m_range is the
// number of segments of half an arc and must be set. The output is built in passes: the arc
// points of every point in index order, then the corner patches, the strips of the flagged
// edges in edge order and the copies of the faces onto the new points. Border edges lose their
// flags during a build and keep that. Radii larger than the faces allow are taken as given: the
// result may fold, but every index is valid.
//
// B-rep path: edges and vertices are numbered by their place in the kit's edge and vertex lists.
// m_range chooses the cross-section (0 linear, 3 Eiffel-tower, others circular), m_filletType
// the size law (1 constant (r0 + r1) / 2, 2 constant or linear from r0 to r1, 3 chamfer of
// (r0 + r1) / 2). Edges that cannot be rounded (not manifold, vertices not found, faces meeting
// without a crease, a fillet type outside 1 ... 3) are reported and the others still rounded;
// flagged edges with both radii 0 are left alone. A kit failure leaves out untouched and the
// kit's error id in m_errorId.
class VxFilletSurfaceAlgo {
public:
  VxFilletSurfaceAlgo() = default;
  // Releases the LU solver's shared work storage that the sphere corners fill.
  ~VxFilletSurfaceAlgo();
  VxFilletSurfaceAlgo(const VxFilletSurfaceAlgo&) = delete;
  VxFilletSurfaceAlgo& operator=(const VxFilletSurfaceAlgo&) = delete;

  // The b-rep to round (borrowed, read only); true.
  bool setControl(const VxIwBrepData* brep);
  // The mesh to round, copied, with its topology, fans and vertex normals. False for an
  // incomplete description, a mesh isValid refuses (non-finite points among others) or one whose
  // fans of faces around the points cannot be built (a point on no face, an edge of more than two
  // faces).
  bool setControl(const VxFaceSetDesc& desc);
  void setRange(int range) {
    m_range = range;
    m_hasRange = true;
  }
  void setFilletType(int type) { m_filletType = type; }
  void setFlags(const QsBoolArray& pointFlags, const QsBoolArray& edgeFlags);
  void setEdgeRadii(const QsArray<float>& startRadii, const QsArray<float>& endRadii);
  void setEdgeRadii(const QsArray<float>& radii);
  // x the start radius, y the end radius of each edge.
  void setEdgeRadii(const QsArray<Vector2f>& radii);
  // Kept as point radii; with a b-rep control, also the edge radii: each edge end takes the
  // radius of its vertex (by list place), a radius of -1 leaving that end at 0.
  void setPointRadii(const QsArray<float>& radii);
  void getErrorEdges(QsArray<int>& out) const { out = m_errorEdges; }
  int getErrorId() const { return m_errorId; }

  // Rounds the flagged edges of a copy of the b-rep control and, on success, hands the copy to
  // out. False, out untouched, without a b-rep control or when the kit fails.
  bool buildFilletSurface(VxIwBrepData& out);
  // Rounds the mesh control into out (appended to; the caller passes an empty face set). False,
  // out untouched, without an accepted mesh control, without setRange (or a negative range), or
  // when the point radii are fewer than the points or not finite. modif is left unchanged.
  bool buildFilletSurface(VxFaceSetData& out, VxGeomModifData& modif);
  bool buildFilletSurface(VxFaceSetData& out);

private:
  bool FilletSolid(IwBrep* brep);
  void buildVertexNormals();
  void Init_FILLET_INFO();
  void FilletFaceSet(VxFaceSetData& out, VxGeomModifData& modif);
  void FilletPointsCurves(VxFaceSetData& out);
  void FilletSurfaces(VxFaceSetData& out, VxGeomModifData& modif);
  void GenSurfaceByEdge(VxFaceSetData& out, VxGeomModifData& modif, int edge, VxFilletInfo* first,
                        VxFilletInfo* second);
  void GenFacets(VxFaceSetData& out, VxGeomModifData& modif);

  VxFaceSetData m_faceSet;
  VxFaceSetDesc m_faceSetDesc;
  const VxIwBrepData* m_brepData = nullptr;
  VxFaceSetTopologyCacheData m_topology;
  VxFacesAroundPointCacheData m_facesAroundPoint;
  bool m_isControlValid = false;
  QsArray<Vector3f> m_vertexNormals;
  QsArray<VxFilletInfo> m_filletInfos;
  QsArray<float> m_pointRadii;
  QsArray<float> m_edgeStartRadii;
  QsArray<float> m_edgeEndRadii;
  // Mesh path: segments of half an arc; b-rep path: the kind of cross-section. Circular until set.
  int m_range = 1;
  bool m_hasRange = false;
  QsBoolArray m_pointFlags;
  QsBoolArray m_edgeFlags;
  int m_filletType = 2;
  float m_angleTolerance1 = 0.5235988f;  // pi / 6
  float m_angleTolerance2 = 0.0349066f;  // 2 degrees
  float m_tolerance = 0.001f;
  QsArray<int> m_errorEdges;
  int m_errorId = -1;
};

// The edge use of edge to round: none for a lamina edge or where its two faces meet without a
// crease (within 2 degrees of tangent, tested 34 % along the edge).
IwEdgeuse* my_get_fillet_edgeuse(IwEdge* edge);
