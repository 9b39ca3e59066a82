#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxData.h"

#include <cstdint>

class BoundingBox;
class IwBrep;
class IwBSplineCurve;
class IwBSplineSurface;
class IwEdge;
class IwEdgeuse;
class IwFace;
class IwVertex;
class MatAff4f;
class QsLine;
class Vector2f;
class Vector3f;
class VxEdgeData;
class VxFaceSetData;
class VxTrimmedSurfaceData;
struct surface;
struct stacks;
template <class T>
class IwTA;
class VxNurbsCurveData;
class VxNurbsCurveSetData;
class VxNurbsSurfaceData;
class VxPolylineData;

// How a record receives a kit object: Vx_SWAP takes it over (the caller's pointer becomes null),
// any other value copies it.
enum Vx_SWAP_OR_COPY_TYPE : int32_t { Vx_COPY = 0, Vx_SWAP = 1 };

// A boundary representation held as a b-rep of the solid-modelling kit: faces (trimmed
// surfaces) joined by edges and vertices, open or closed. The record owns its kit b-rep and
// copies it deeply. Face, edge and vertex indices are positions in the kit's lists.
//
// Every constructor leaves a kit b-rep in place but the taking one handed a null pointer. A
// record without a b-rep answers empty: counts -1, tests false, an empty box, 1001 from the
// kit-facing operations; clearing or assigning to it gives it an empty b-rep again.
//
// Statuses: 1000 success, 1001 failure, other values the kit's own codes.
class VxIwBrepData : public VxData {
  VX_DATA_TYPE_DECLARATIONS

  // An empty kit b-rep with the creation tolerance.
  VxIwBrepData();
  explicit VxIwBrepData(double tolerance);
  // Vx_SWAP takes brep over and sets the caller's variable to null; otherwise copies *brep (an
  // empty b-rep with the kit's default tolerance for null).
  VxIwBrepData(IwBrep*& brep, Vx_SWAP_OR_COPY_TYPE mode);
  VxIwBrepData(const VxIwBrepData& other);
  // A copy of brep, or an empty b-rep with the kit's default tolerance for null. brep may be
  // the held b-rep itself.
  VxIwBrepData& operator=(const IwBrep* brep);
  VxIwBrepData& operator=(const VxIwBrepData& other);
  ~VxIwBrepData();

  IwBrep* getIwBrep() { return m_brep; }
  const IwBrep* getIwBrep() const { return m_brep; }
  // Null: nothing; else holds a copy of brep.
  void copyData(const IwBrep* brep);
  void copyData(const VxIwBrepData& other) { copyData(other.m_brep); }
  // Null: nothing; else exchanges the held pointer with the caller's variable.
  void swapData(IwBrep*& brep);
  void swapData(VxIwBrepData& other) { swapData(other.m_brep); }
  // An empty b-rep of the same context and tolerance replaces the held one.
  void clearData();

  static double getCreationTolerance() { return m_creationTolerance; }
  static void setCreationTolerance(double tolerance) { m_creationTolerance = tolerance; }

  // Counts, tolerances, tests and properties.
  int getNumFaces() const;
  int getNumEdges() const;
  int getNumPoints() const;
  // -1 and -1 unless face is a face of the b-rep on a B-spline surface.
  void getFaceDegrees(int face, int& degreeU, int& degreeV) const;
  void setBrepTolerance(double tolerance);
  void setAllVerticesTolerance(double tolerance);
  void setAllEdgesTolerance(double tolerance);
  void setAllFacesTolerance(double tolerance);
  // The b-rep's, then every edge's, face's and vertex's.
  void setToleranceForAll(double tolerance);
  bool isSolid() const;
  // Every edge manifold or lamina.
  bool isManifold() const;
  // A face on a B-spline surface one of whose four boundary iso curves collapses to a point.
  bool hasDegenerateBoundaryFace() const;
  // Area and volume from the kit; an open b-rep's area (which the kit counts on both sides) is
  // halved. Both are written in any case; true when the kit succeeded.
  bool getProperties(float& area, float& volume, float tolerance) const;
  void computeBBox(BoundingBox& box) const;
  // The index of the shortest edge (the first of equal ones) and its length; -1 and 1e30
  // without edges, -1 and length untouched without a b-rep.
  int minLengthEdge(float& length);

  // Transformation and kit services.
  int transform(const MatAff4f& m);
  int transform(const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis, const Vector3f* scale);
  // The matrix factored into translation, rotation, scale and scale orientation, applied as
  // frame transforms and mirrors; the first failure of a step, else 1000. A non-finite or
  // singular matrix is refused with 1001 before anything changes.
  static int transform(IwBrep& brep, const MatAff4f& m);
  // The frame of origin and the axes made orthonormal from xAxis with yAxis as hint; with a
  // non-uniform scale the geometry is turned into NURBS first.
  static int transform(IwBrep& brep, const Vector3f& origin, const Vector3f& xAxis, const Vector3f& yAxis,
                       const Vector3f* scale);
  // The kit's intersection with other's b-rep; the curves are not kept.
  int brepIntersect(const VxIwBrepData& other, double firstTolerance, double secondTolerance);
  // Writes the b-rep to the named file in the kit's format.
  void debugSave(const char* fileName) const;

  // ---- Topology queries and marks (VxIwBrepDataTopology.cpp) ----
  // Faces, edges and vertices are positions in the kit's lists, fetched afresh by every call.
  // Index forms answer false (or nothing) for an index outside its list, negatives included.

  // The edge's use on face (the upward one), else the use the edge itself refers to.
  const IwEdgeuse* getEdgeuse(const IwEdge* edge, const IwFace* face) const;
  const IwEdgeuse* getEdgeuse(int edge, int face) const;
  // The faces at the edge, in the kit's order (the list is emptied first).
  bool getEdgeFaces(int edge, QsArray<int>& faces) const;
  // Per edge: its start vertex, then its other one (in that order, not sorted).
  void getEdges2Vertices(QsArray<VxEdgeData>& edges) const;
  void getPoints(QsArray<Vector3f>& points) const;
  // Per vertex: the unit mean of the normals of its faces (zero without faces).
  void getVertexNormals(QsArray<Vector3f>& normals) const;
  // The normal (and point) at the centre of the face's parameter box from its trimming curves.
  bool getNormal(const IwFace& face, Vector3f& normal, Vector3f* point) const;
  bool getNormal(int face, Vector3f& normal, Vector3f* point) const;
  // The face's B-spline surface, borrowed (null and false for another kind), or a copy.
  bool getSurface(int face, const IwBSplineSurface*& surface) const;
  bool getSurface(int face, VxNurbsSurfaceData& surface) const;
  // The surface point and (u, v, 0) at the centre of the face's trimmed parameter box.
  bool findPointOnFace(int face, Vector3f& point, Vector3f& uv);
  // The edge's curve over the edge's interval; a tolerance above 0.0001 removes knots within it
  // (on a copy), trim cuts the copy to the interval.
  bool getEdgeCurve(const IwEdge* edge, VxNurbsCurveData& curve, float tolerance, bool trim) const;
  bool getEdgeCurve(int edge, VxNurbsCurveData& curve, float tolerance, bool trim) const;
  // One entry per edge; failures keep a default curve.
  void getEdgeCurves(QsArray<VxNurbsCurveData>& curves, float tolerance, bool trim) const;
  // Appends the whole curves of the face's edges, loop by loop.
  void extractEdges(QsArray<VxNurbsCurveData>& curves, int face);
  // The curve kit's side strips of the first face's surface: v-min, v-max, u-min, u-max (new kit
  // surfaces the caller owns).
  void getTangents(QsArray<IwBSplineSurface*>& surfaces) const;

  // Mark slots 1 and 2 (the kit's user indices). The kit allocates its objects one by one, so
  // a count above 1 writes the given object only; a count of 0 or below writes nothing.
  static void markVertices1(IwVertex* vertex, int count, uint32_t value);
  static void markVertices2(IwVertex* vertex, int count, uint32_t value);
  static void markEdges1(IwEdge* edge, int count, uint32_t value);
  static void markEdges2(IwEdge* edge, int count, uint32_t value);
  static void markFaces1(IwFace* face, int count, uint32_t value);
  static void markFaces2(IwFace* face, int count, uint32_t value);
  // Bit marks over the same slots (or-ing and clearing bits), with the same count rule.
  static void markVerticesBit1(IwVertex* vertex, int count, uint32_t bit);
  static void markVerticesBit2(IwVertex* vertex, int count, uint32_t bit);
  static void unmarkVerticesBit1(IwVertex* vertex, int count, uint32_t bit);
  static void unmarkVerticesBit2(IwVertex* vertex, int count, uint32_t bit);
  static void markEdgesBit1(IwEdge* edge, int count, uint32_t bit);
  static void markEdgesBit2(IwEdge* edge, int count, uint32_t bit);
  static void unmarkEdgesBit1(IwEdge* edge, int count, uint32_t bit);
  static void unmarkEdgesBit2(IwEdge* edge, int count, uint32_t bit);
  static void markFacesBit1(IwFace* face, int count, uint32_t bit);
  static void markFacesBit2(IwFace* face, int count, uint32_t bit);
  static void unmarkFacesBit1(IwFace* face, int count, uint32_t bit);
  static void unmarkFacesBit2(IwFace* face, int count, uint32_t bit);
  // The slot's value; 0 for a null object.
  static uint32_t getVertexMark1(const IwVertex* vertex);
  static uint32_t getVertexMark2(const IwVertex* vertex);
  static uint32_t getEdgeMark1(const IwEdge* edge);
  static uint32_t getEdgeMark2(const IwEdge* edge);
  static uint32_t getFaceMark1(const IwFace* face);
  static uint32_t getFaceMark2(const IwFace* face);
  // The b-rep's objects whose slot equals value (With), holds every bit of value (WithBit),
  // differs from value (Without) or lacks every bit of it (WithoutBit), in kit order; the list
  // is replaced.
  void getVerticesWithMark1(QsArray<IwVertex*>& out, uint32_t value) const;
  void getVerticesWithMark2(QsArray<IwVertex*>& out, uint32_t value) const;
  void getEdgesWithMark1(QsArray<IwEdge*>& out, uint32_t value) const;
  void getEdgesWithMark2(QsArray<IwEdge*>& out, uint32_t value) const;
  void getFacesWithMark1(QsArray<IwFace*>& out, uint32_t value) const;
  void getFacesWithMark2(QsArray<IwFace*>& out, uint32_t value) const;
  void getVerticesWithBitMark1(QsArray<IwVertex*>& out, uint32_t bit) const;
  void getVerticesWithBitMark2(QsArray<IwVertex*>& out, uint32_t bit) const;
  void getEdgesWithBitMark1(QsArray<IwEdge*>& out, uint32_t bit) const;
  void getEdgesWithBitMark2(QsArray<IwEdge*>& out, uint32_t bit) const;
  void getFacesWithBitMark1(QsArray<IwFace*>& out, uint32_t bit) const;
  void getFacesWithBitMark2(QsArray<IwFace*>& out, uint32_t bit) const;
  void getVerticesWithoutMark1(QsArray<IwVertex*>& out, uint32_t value) const;
  void getVerticesWithoutMark2(QsArray<IwVertex*>& out, uint32_t value) const;
  void getEdgesWithoutMark1(QsArray<IwEdge*>& out, uint32_t value) const;
  void getEdgesWithoutMark2(QsArray<IwEdge*>& out, uint32_t value) const;
  void getFacesWithoutMark1(QsArray<IwFace*>& out, uint32_t value) const;
  void getFacesWithoutMark2(QsArray<IwFace*>& out, uint32_t value) const;
  void getVerticesWithoutBitMark1(QsArray<IwVertex*>& out, uint32_t bit) const;
  void getVerticesWithoutBitMark2(QsArray<IwVertex*>& out, uint32_t bit) const;
  void getEdgesWithoutBitMark1(QsArray<IwEdge*>& out, uint32_t bit) const;
  void getEdgesWithoutBitMark2(QsArray<IwEdge*>& out, uint32_t bit) const;
  void getFacesWithoutBitMark1(QsArray<IwFace*>& out, uint32_t bit) const;
  void getFacesWithoutBitMark2(QsArray<IwFace*>& out, uint32_t bit) const;
  // Adjacency: the edges that are degenerate (type 1), lamina (2), manifold (3) or any (other
  // types); the edges of a face; the edges at a vertex; the faces at an edge. Lists replaced.
  void getEdgesFromType(QsArray<IwEdge*>& out, int type) const;
  static void getEdgesAdjacentToFace(QsArray<IwEdge*>& out, const IwFace* face);
  static void getEdgesAdjacentToVertex(QsArray<IwEdge*>& out, const IwVertex* vertex);
  static void getFaceAdjacentToEdge(QsArray<IwFace*>& out, const IwEdge* edge);

  // ---- Boundary sides (VxIwBrepDataBoundary.cpp) ----
  // Sides of a surface's natural rectangle: 0 u = umin, 1 v = vmin, 2 u = umax, 3 v = vmax; -1
  // none, 255 when the edge use's UV curve was found but no side fits.

  // The side the edge covers whole on the face.
  bool getBoundary(int edge, int face, int& side) const;
  // The side the edge lies on, whether it covers it whole, and the edge's interval (both start
  // and end, when start is given).
  bool getBoundaryPart(int edge, int face, int& side, bool& whole, double* start, double* end) const;
  // The iso curve of the side (caller owns it), trimmed to [start, end] when both are given.
  bool getBoundaryCurve(int face, int side, IwBSplineCurve*& curve, double* start, double* end) const;
  // For every face at the edge, its surface and the side whose curve's ends are the edge curve's.
  bool getBoundaries(int edge, QsArray<int>& sides, QsArray<IwBSplineSurface*>& surfaces) const;
  // The closest pair of sides of two patches and their orientations: the join direction 1 or 2,
  // -1 when every side of one patch is collapsed.
  static int findClosestBoundary(const IwBSplineSurface* a, const IwBSplineSurface* b, int& orientationA,
                                 int& orientationB, bool& swap);
  // The orientation codes (4 swap U and V, 1 reverse U, 2 reverse V) that make side boundaryA of
  // one surface meet side boundaryB of the other; against when they run against each other.
  // Returns the join direction 1 (in U) or 2 (in V); swap when the second comes first. The
  // surfaces are not read; sides outside 0…3 give -1 and codes 0.
  static int findPatchOrientations(const IwBSplineSurface* a, const IwBSplineSurface* b, int boundaryA,
                                   int boundaryB, bool against, int& codeA, int& codeB, bool& swap);

  // ---- Lines, rays and closures (VxIwBrepDataRays.cpp) ----
  // The first face (in face order) whose surface the line meets, its point and (u, v, 0); -1
  // when none. Faces without a B-spline surface are passed over.
  int getLineIntersection(Vector3f& point, Vector3f& uv, const QsLine& line, float tolerance) const;
  // Every hit of the ray on the b-rep within the kit's limits; the lists are emptied in any
  // case. 1000, or 1001 for a zero or non-finite direction or a failing kit query.
  int rayIntersections(QsArray<Vector3f>& points, QsArray<float>& parameters, QsArray<Vector3f>& normals,
                       QsArray<int>& faces, QsArray<Vector2f>& uvs, const QsLine& ray, float firstLimit,
                       float secondLimit);
  // The hit of smallest parameter (the first of equal ones); face -1 when there is none.
  int rayIntersection(Vector3f& point, float& parameter, Vector3f& normal, int& face, Vector2f& uv,
                      const QsLine& ray, float firstLimit, float secondLimit) const;
  // The lamina edges covering a whole side of their face, per side; note the order u-min, u-max,
  // v-min, v-max. Null lists are not wanted.
  bool getNurbsClosures(QsArray<int>* side0, QsArray<int>* side2, QsArray<int>* side1, QsArray<int>* side3) const;
  // Those edges chained into curve sets, per side (order 0, 1, 2, 3).
  bool buildNurbsClosures(QsArray<VxNurbsCurveSetData>* side0, QsArray<VxNurbsCurveSetData>* side1,
                          QsArray<VxNurbsCurveSetData>* side2, QsArray<VxNurbsCurveSetData>* side3) const;
  // The first chain of each side joined and drawn as a polyline (order 0, 1, 2, 3); a side whose
  // edges do not chain stays empty. The last argument is not read.
  bool buildNurbsClosures(VxPolylineData* side0, VxPolylineData* side1, VxPolylineData* side2,
                          VxPolylineData* side3, const QsArray<VxPolylineData>& polylines) const;

  // ---- Binormal curves, offset curves and strips (VxIwBrepDataBinormal.cpp) ----
  // An edge covering a whole side of its face takes the side's cross-boundary derivative or side
  // strip; away from a side the debug configuration's binormal method chooses (0 or 3: the edge
  // use's binormal field approximated, 1: sampled offsets interpolated, 2: constraint-based
  // modification; others: nothing). New kit objects belong to the caller.

  // The curve of the edge use's binormals over its edge (methods 0 and 3), scaled unless the
  // scale is 1.
  bool getBinormalCurve(const IwEdgeuse* edgeuse, IwBSplineCurve*& curve, float scale) const;
  // The cross-boundary derivative of a side; with orient, sides 2 and 3 point the other way.
  static bool getBinormalCurve(int side, const IwBSplineSurface* surface, IwBSplineCurve*& curve, bool orient);
  // Either of the above as a library curve; side -1 when the edge is not on a side.
  bool getBinormalCurve(int edge, int face, int& side, VxNurbsCurveData& curve) const;
  // The edge curve moved along its binormals by width.
  bool getBinormalOffsetCurve(const IwEdgeuse* edgeuse, IwBSplineCurve*& curve, float width, Vector3f* start,
                              Vector3f* binormal) const;
  // A side curve moved along the side's cross-boundary derivative by width.
  static bool getBinormalOffsetCurve(int side, const IwBSplineCurve* curve, const IwBSplineSurface* surface,
                                     IwBSplineCurve*& result, float width, Vector3f* start, Vector3f* binormal,
                                     bool orient);
  bool getBinormalOffsetCurve(int edge, int face, int& side, VxNurbsCurveData& curve, float width, Vector3f* start,
                              Vector3f* binormal) const;
  // The strip beside the edge (caller owns it); flip offsets against the binormals.
  bool getBinormalStrip(int edge, int face, int& side, IwBSplineSurface*& strip, bool flip, float width,
                        int sideCode) const;
  // The curve kit's side strip of a side, turned by orient to run as side code 1 or 3 expects.
  static bool getBinormalStrip(int side, const IwBSplineSurface* surface, IwBSplineSurface*& strip, float width,
                               bool orient, int sideCode);
  // One boundary curve along the chain of edges (edge i on face i, pairs whose face has no
  // B-spline surface or whose edge gives no curve are left out), joined in path order from its
  // first edge, transformed when a transform is given; and, when strip is given, a strip along it
  // (caller owns it, null when it cannot be made): one pair's binormal strip, or the surface ruled
  // between the boundary and the joined offset curves of width 1 (offset first for side code 3).
  // reverse turns both. False for lists of different lengths, an index outside its list, no
  // usable pair, edges that do not chain, or a failing offset curve or strip.
  bool getBoundaryAndStrip(VxNurbsCurveData& boundary, IwBSplineSurface** strip, const QsArray<int>& edges,
                           const QsArray<int>& faces, bool reverse, const MatAff4f* transform, int sideCode);

  // The kit's clean-ups of the held b-rep; 1001 without one.
  int FixAllFaceDiscontinuties();
  int ShrinkGeometry();

  // ---- Filling (VxIwBrepDataFill.cpp) ----
  // Faces made here take their surfaces over. Sewing runs the kit's sewing with the b-rep's own
  // tolerance unless said otherwise, and its status replaces the fill's. A null b-rep record
  // answers 1001.

  // One face from the kit surface (null: 1001). With continuity the surface is split at the
  // knots whose continuity code is at most *continuity, in V when there are any in V, else in U,
  // one face per piece (sewn when sew is set). takeOver false never uses the caller's surface.
  static int fillWithOneNURBS(IwBrep& brep, const IwBSplineSurface* surface, bool sew, bool takeOver,
                              int* continuity);
  int fillWithOneNURBS(const IwBSplineSurface* surface, bool sew, bool takeOver, bool clear, int* continuity);
  static int fillWithOneNURBS(IwBrep& brep, const VxNurbsSurfaceData& data, bool sew, int* continuity);
  int fillWithOneNURBS(const VxNurbsSurfaceData& data, bool sew, bool clear, int* continuity);
  // The surface bounded by its trimming loops (one face); untrimmed without loops.
  static int fillWithOneNURBS(IwBrep& brep, const VxTrimmedSurfaceData& data, bool sew, int* continuity);
  int fillWithOneNURBS(const VxTrimmedSurfaceData& data, bool sew, bool clear, int* continuity);
  // A curve-kit surface record (copied whatever takeOver says: the kit copies records).
  int fillWithOneNURBS(const surface* nurbs, bool sew, bool takeOver, bool clear, int* continuity);
  // One face per surface, merged in through a temporary b-rep each (the surfaces are used up:
  // each is freed with its temporary); 1001 from a face or merge stops the list.
  static int fillWithSeveralNURBS(IwBrep& brep, const QsArray<IwBSplineSurface*>& surfaces, bool sew, bool,
                                  int*);
  int fillWithSeveralNURBS(QsArray<IwBSplineSurface*> surfaces, bool sew, bool, bool clear, int*);
  int fillWithSeveralNURBS(QsArray<VxTrimmedSurfaceData> surfaces, bool sew, bool clear, int*);
  // The records' b-reps merged in. By pointer the records take the held tolerance and sewing uses
  // it; by value sewing uses 0.01.
  int fillWithSeveralBrep(QsArray<VxIwBrepData*> breps, bool sew, bool clear);
  int fillWithSeveralBrep(QsArray<VxIwBrepData> breps, bool sew, bool, bool clear);
  // A new b-rep of tolerance: one face per polygon without holes (planar, bilinear or N-sided),
  // then sewn at tolerance.
  void faceSetData2IwBrepData(const VxFaceSetData& mesh, float tolerance);
  // One planar face per closed loop of curves (an N-sided patch where the loop is not planar).
  void addFacesFromCurves(const QsArray<VxNurbsCurveSetData>& loops, float tolerance, bool sew, bool orient);
  void createFacesFromCurves(const QsArray<VxNurbsCurveSetData>& loops, float tolerance);

  // ---- Merging, sewing, joining, simplifying (VxIwBrepDataMerge.cpp) ----
  // Edit switch on, the kit's sewing at tolerance, switch off; the kit's status.
  int sewFaces(float tolerance);
  // The kit's merge of other's b-rep into the held one; the matrices are not used.
  int dumbAndFastBrepMerge(const VxIwBrepData& other, const MatAff4f*, const MatAff4f*, int mergeType);
  // The b-reps (each moved by its matrix, null for none) combined by the kit's boolean trees in
  // postfix order 0, then j, -(op + 1); exactly one result replaces the held b-rep and is sewn.
  // 1000, else 1001 (with takeOver the records are used up either way). A matrix list shorter
  // than the b-rep list, a null record, or a listed record that is this one with takeOver, give
  // 1001 before anything is used up.
  int brepMerge(const QsArray<VxIwBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool takeOver, int op);
  int brepMerge(const VxIwBrepData& other, const MatAff4f* mine, const MatAff4f* others, int);
  int makeManifold(const QsArray<VxIwBrepData*>& breps, const QsArray<MatAff4f*>& matrices, bool flag,
                   double* tolerance);
  // Two single-face b-reps joined along their closest sides into one surface, which becomes the
  // held b-rep's only face; false, nothing changed, on any failure.
  bool mergeSurfaces(const VxIwBrepData& first, const VxIwBrepData& second, float tolerance);
  // No joining step exists: one progress phase, then false, nothing changed.
  bool joinSurfaces(const VxIwBrepData& first, const VxIwBrepData& second, float, float, float, float, int, int,
                    int flags);
  static bool joinSurfaces(QsArray<VxIwBrepData>& results, const VxIwBrepData& first, const VxIwBrepData& second,
                           float, float, float, float, int, int, int flags);
  // The held b-rep becomes the surfaces of other's faces each grown by distance, sewn.
  int createExtendedSurfaces(const VxIwBrepData& other, float distance);
  // Every face rebuilt from its surface and its edges' curves with superfluous knots removed,
  // then sewn at sewTolerance.
  void simplify(float knotTolerance, float sewTolerance);

  // ---- Orientation and compatibility (VxIwBrepDataOrient.cpp) ----
  // seedFace -1: the kit orients every face; else the flood fill from that face (1001 for a face
  // outside the list).
  int orientFaces(bool flag, int seedFace);
  // Flood fill from seed across manifold edges and across lamina edges lying side by side within
  // 0.001 (samples per boundary edge), swapping U and V of every neighbour that disagrees; the
  // swapped faces are appended to swapped. 1000, 1006 without an edge index, or a kit status.
  int32_t MyUnifyNormals(IwBrep* brep, IwFace* seed, uint32_t samples, IwTA<IwFace*>& swapped);
  // swap set and direction 1 or 2: both codes XORed with 1 (direction 1) or 2, swap cleared.
  static void removeInverseOrder(bool& swap, int& codeA, int& codeB, int direction);
  // Bit 4 swaps U and V, then bit 1 reverses U, bit 2 reverses V; false for a null surface.
  static bool applyOrientations(IwBSplineSurface* surface, int code);
  // Surfaces 0 … count made compatible in direction (1 u, 2 v): common parameter ranges, equal
  // degrees and merged knots in that direction. The curve kit's status (0 success).
  static short my_N_toosco(surface** surfaces, int32_t count, short direction, stacks* stack);
  static int myExtern_N_toosco(void* surfaces, int count, int direction, void* stack);

  // ---- Face and surface edits (VxIwBrepDataEdit.cpp) ----
  // Removes the listed faces; 0 (nothing removed) for an index outside the list, negatives
  // included; else the kit's status.
  int deleteFaces(const QsArray<int>& faces);
  // Face i becomes former face order[i]; false, list unchanged, unless order is a permutation
  // of all faces.
  bool reorderBrepFaces(const int* order, int count);
  // Swaps U and V of the face, which turns its normal; nothing for an index outside the list.
  void reverseFace(int face);
  // VxNurbsSurfaceAlgo::reverseParametrization(surface, flags) on the face's surface (-1: every
  // face's).
  void reverseParam(int flags, int face);
  // reverseParametrization with the side code of the edge on the face.
  void reverseEdgeParam(int edge, int face);
  // Inserts the knot once, or up to full multiplicity; true when done or already there.
  bool refineSurface(int face, float parameter, int direction, bool fullMultiplicity);
  bool elevateDegree(int face, int degree, int direction);
  // Both directions of every B-spline face; failures listed in failed; true when failed is empty.
  bool elevateDegrees(int degreeU, int degreeV, QsArray<int>& failed);
  // Raises to degree, or lowers step by step within 0.001; false for -1 or a failed step.
  static bool modifySurfaceDegree(IwBSplineSurface*& surface, int degree, int direction);
  // The smallest and largest U and V degrees over the B-spline faces (INT_MAX and 0 without any).
  void getMinMaxDegrees(int& minU, int& minV, int& maxU, int& maxV) const;

private:
  IwBrep* m_brep = nullptr;
  static double m_creationTolerance;
};
