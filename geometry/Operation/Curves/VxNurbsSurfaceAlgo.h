#pragma once

// The worker for one trimmed NURBS surface held in the kit, and the static operations on one
// NURBS surface (a record or a kit surface).
//
// The object holds a kit b-rep, either borrowed from a VxIwBrepData (setBrepData) or made and
// owned by itself, and the surface of that b-rep's first face for the surface queries. The static
// operations make every kit object in the library's kit context; kit surfaces handed in are never
// deleted, and a surface handed out is new and belongs to the caller.

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "platform/kit/IwStatus.h"

#include <cstdint>
#include <vector>

class IwBrep;
class IwBSplineCurve;
class IwBSplineSurface;
class IwFace;
class IwSurface;
class MatAff4f;
class QsLine;
class VxDataType;
class VxIwBrepData;
class VxNurbsCurveData;
class VxNurbsSurfaceData;
class VxPolylineData;
class VxTrimmedSurfaceData;
// Used by the tessellation block.
class IwEdge;
class QsBoolArray;
class VxFaceSetData;
class VxNurbsCurveSetData;
class VxPolylineSetData;
class VxQuadMeshData;
class VxTessDriver;
class VxTypedDataPtr;

class VxNurbsSurfaceAlgo {
public:
  // Which family of iso-parameter curves: Vx_PARAM_U the curve at a constant u, running in v;
  // every value other than Vx_PARAM_U counts as Vx_PARAM_V (constant v, running in u).
  enum Vx_PARAM_TYPE { Vx_PARAM_U = 1, Vx_PARAM_V = 2 };
  // The curves a face tessellation returns beside its mesh (defined with the face tessellation).
  struct TessResultCurves;

  VxNurbsSurfaceAlgo();
  // Deletes the b-rep when the object made it (and one it made before a setBrepData).
  ~VxNurbsSurfaceAlgo();
  VxNurbsSurfaceAlgo(const VxNurbsSurfaceAlgo&) = delete;
  VxNurbsSurfaceAlgo& operator=(const VxNurbsSurfaceAlgo&) = delete;

  // Borrows the record's b-rep for the tessellation operations (the surface queries are not
  // pointed at it). A b-rep the object made earlier is kept until the object goes, since the
  // surface of the queries still belongs to it. False, nothing changed, for null.
  bool setBrepData(VxIwBrepData* brepData);

  // Does nothing; true.
  bool createGoodDatas(VxNurbsSurfaceData*& out, VxNurbsSurfaceData& data, bool flag);
  // Writes the b-rep (kit file type 0, option 1); false without a b-rep or when the kit fails.
  bool saveIwData(const char* fileName);

  // The mesh record type a tessellation of the b-rep yields: null without a b-rep or face; the
  // quad-mesh type for exactly one naturally trimmed face; the face-set type otherwise.
  const VxDataType* getResultSurfaceDataTypeFromBrep() const;
  // The edge edgeIndex of loop loopIndex of the b-rep's first face sampled at pointsPerSpan
  // points per knot span with its end point (VxNurbsCurveAlgo::buildCurveFromIwCache). 1001,
  // polyline untouched, without a b-rep or face, for indices outside the face's loops or the
  // loop's edges, or an edge without a B-spline curve.
  int buildTrimmingCurve(VxPolylineData& polyline, int loopIndex, int edgeIndex, int pointsPerSpan);

  // ---- Static operations on one surface ----

  // The points at the fractions (i / steps, j / steps) of the surface's natural domain, i from
  // iStart to iEnd (outer), j from jStart to jEnd (inner), written in that order; an end of -1
  // means steps. points holds (iEnd - iStart + 1) × (jEnd - jStart + 1) points. Nothing is
  // written for steps below 1, an empty range or a record the kit refuses.
  static void tesselatePatchPoints(const VxNurbsSurfaceData& surface, Vector3f* points, int steps, int iStart,
                                   int iEnd, int jStart, int jEnd);
  // Appends the (n + 1) × (n + 1) grid of the surface's natural domain to points (u outer) and
  // its n² quads, as four indices each, to quads; n = 0 gives one point and no quad, a negative
  // n counts as 0. Nothing is appended for a record the kit refuses or a grid beyond memory.
  static void tesselatePatch(const VxNurbsSurfaceData& surface, QsArray<int>& quads, QsArray<Vector3f>& points,
                             int n);
  // The iso-parameter curve of the face's surface at value (type as Vx_PARAM_TYPE): curve is set
  // to null first, then to a new kit curve. False only when the kit reports 1001 (or there is no
  // face or surface).
  static bool createIsoParamCurve(IwBSplineCurve*& curve, const IwFace* face, float value, Vx_PARAM_TYPE type);
  // The same written into a record; false, record untouched, when no curve is made.
  static bool createIsoParamCurve(VxNurbsCurveData& curve, const IwFace* face, float value, Vx_PARAM_TYPE type);
  // flags: 1 reverses U, 2 reverses V, 4 exchanges U and V, in that order; other bits ignored;
  // a null surface is ignored.
  static void reverseParametrization(IwBSplineSurface*& surface, int flags);
  // The same on a record (through a kit copy); a record the kit refuses stays as it was.
  static void reverseParametrization(VxNurbsSurfaceData& surface, int flags);
  // A new surface of second followed by first (second's far side meeting first's near side),
  // joined in u (joinMode 1) or v (2) within tolerance; result is null on failure.
  static void concatSurfaces(IwBSplineSurface*& result, IwBSplineSurface* first, IwBSplineSurface* second,
                             int joinMode, float tolerance);
  // A new surface extended by length beyond one side: 0 the start of u, 1 its end, 2 the start
  // of v, 3 its end; result is null on failure or for another side.
  static void extendSurface(IwBSplineSurface*& result, IwBSplineSurface* surface, int side, float length);
  // For a surface closed in the direction (1 u, other values v), moves the seam to param: the
  // surface is split there and the part after param joined before the part before it. surface
  // then points at a new surface; the one handed in stays the caller's. Nothing changes for a
  // surface that is not closed, a param within 0.0001 of an end, or when the split or the join
  // fails. knots is not used.
  static void changeClosure(IwBSplineSurface*& surface, int direction, float param, QsArray<float>* knots);
  // Places the surface in the frame of origin and the unit xAxis and yAxis (yAxis made
  // orthogonal), scaled first by scale when given: the kit's status; a zero axis is reported
  // through the kit's error messages, the surface untouched.
  static int transform(IwBSplineSurface& surface, const Vector3f& origin, const Vector3f& xAxis,
                       const Vector3f& yAxis, const Vector3f* scale);
  // Applies an affine matrix as two frame placements (scale axes, then rotation, scale and
  // translation): 1000, or the first failure; a non-finite or singular matrix gives 1001 and
  // moves nothing.
  static int transform(IwBSplineSurface& surface, const MatAff4f& matrix);
  // The least distance between a control point of a and one of b; 1e30 when either has none.
  static float minDistBwCtrlPts(const VxNurbsSurfaceData& a, const VxNurbsSurfaceData& b);

  // The surface through cross-sections that leave rail1 and reach rail2, shaped like the arc
  // about the centre curve's point in the plane of the three points, sampled at rail1's distinct
  // knots (at least four: thirds added to two, longest spans halved). Three parallel lines give a
  // ruled surface, three arcs a surface of revolution (both over rail1's interval × [0, 1]);
  // anything else a skinned surface through the sections. 1000 with surface a new kit surface;
  // otherwise the kit's status, surface untouched: 1001 for rails of different knot counts, a
  // rail point on the centre curve, rail directions parallel or opposite, a bad tolerance. With
  // endTangents non-zero the skinned surface leaves its first and last sections along the
  // centre's first derivative at the start and end of its interval (its derivative across equals
  // it there), and each rail gains a knot at the middle of rail1's first and last knot spans (a
  // refused insertion, as where one span would take a knot twice beyond a rail's degree, is
  // returned).
  static int32_t CreateSurfaceFromCurves(IwBSplineCurve& centre, IwBSplineCurve& rail1, IwBSplineCurve& rail2,
                                         double tolerance, int endTangents, double startTangentScale,
                                         double endTangentScale, IwBSplineSurface*& surface);

  // Weight lists of a control grid from weights per direction (VxNurbsSurfaceAlgoWeights.cpp).
  // out = weightsU written count times one after another (empty when count <= 0).
  static void repeatWeightsFromWeightsInU(QsArray<float>& out, const QsArray<float>& weightsU, int count);
  // out[b * countU + a] = u[a] * v[b], u running fastest, where u is weightsU when it holds
  // exactly countU values and countU ones otherwise (v likewise). Both lists empty: out emptied.
  static void weightsFromWeightsInUAndV(QsArray<float>& out, int countU, int countV, const QsArray<float>& weightsU,
                                        const QsArray<float>& weightsV);

  // Public: callers choose the face tessellator (0 the kit's, 1 the PHIGS-style one).
  int m_tessMethod = 0;

  // ---- The trimmed surface and the surface queries (VxNurbsSurfaceAlgoQueries.cpp) ----

  // Takes the trimmed surface (not owned) and returns updateIwCache(). Null: 1001, nothing
  // changed.
  int setTrimmedSurfData(VxTrimmedSurfaceData* data);
  // Makes a new b-rep of the object's own from the trimmed surface (the converter's status,
  // 1001 without a trimmed surface) and points the queries at its first face's surface, which is
  // null when the conversion made no face. A b-rep made here before is deleted; a borrowed one is
  // left to its owner, untouched.
  int updateIwCache();
  // uOut is uParams when it holds at least two values, else the trimmed surface's U knots; vOut
  // likewise. False, both untouched, when a list is needed and there is no trimmed surface.
  bool createGoodParams(const QsArray<float>* uParams, const QsArray<float>* vParams, const QsArray<float>*& uOut,
                        const QsArray<float>*& vOut) const;

  // The queries answer false, outputs untouched, without a surface. Parameters travel as
  // (u, v, 0).
  // The surface point at uv, which must lie in the trimmed surface's parameter range, ends
  // included.
  bool computePoint(Vector3f& point, const Vector3f& uv) const;
  // The unit normal at uv (no range test); false where the kit finds none.
  bool getNormal(Vector3f& normal, const Vector3f& uv) const;
  // The first point where the kit finds the line meeting the surface, and its parameters,
  // whatever status the kit reports with it.
  bool getLineIntersection(Vector3f& point, Vector3f& uv, const QsLine& line, float tolerance) const;
  // The same, false unless the kit reports success.
  bool getLineIntersectionFast(Vector3f& point, Vector3f& uv, const QsLine& line, float tolerance) const;
  // The first point where the curve meets the surface; false unless the kit succeeds with one.
  bool getCurveIntersection(Vector3f& point, Vector3f& uv, const VxNurbsCurveData& curve, float tolerance) const;

  // The mesh record type a tessellation of the trimmed surface yields: null without one; the
  // face-set type with trimming loops, the quad-mesh type without.
  const VxDataType* getResultSurfaceDataType() const;
  // The trimming curve whose control polygon lies nearest point (the first of equals): its loop
  // and curve index and the distance, the largest float when there is no curve (indices then
  // untouched). Curves without control points are passed over. Nothing is written without a
  // trimmed surface. Always 0.
  int getClosestTrimmingCurve(int& loopIndex, int& curveIndex, float& distance, const Vector3f& point) const;

private:
  // Points the queries at the surface of the b-rep's first face (null without one); nothing
  // changes without a b-rep.
  void setIwBSplineSurfaceInBrep();
  // The first face of the b-rep, or null.
  IwFace* firstFace() const;

public:
  // ---- Tessellation of the b-rep's faces and whole-surface grids (VxNurbsSurfaceAlgoTess.cpp) ----

  // The curves a face tessellation returns beside its mesh; each list is optional (null: not
  // wanted) and belongs to the caller.
  struct TessResultCurves {
    // One entry per b-rep face: its boundary polylines.
    std::vector<VxPolylineSetData>* faceBoundaryCurves = nullptr;
    // One entry per b-rep face: its iso-parameter polylines.
    std::vector<VxPolylineSetData>* faceIsoCurves = nullptr;
    // One entry per b-rep face: the kit edges its boundary polylines follow.
    std::vector<QsArray<IwEdge*>>* faceEdges = nullptr;
    // Filled by no tessellation; kept null.
    void* spare0 = nullptr;
    void* spare1 = nullptr;
    // The wire polylines of all faces (kit tessellator) or the silhouettes.
    std::vector<VxPolylineData>* outlineCurves = nullptr;
  };

  // The faces of the b-rep as one face set, faceStarts holding the first output face of every
  // face that gave any (then the total). The kit's tessellator (m_tessMethod 0) or the PHIGS-style
  // one (1); any other method, or no b-rep, leaves every output untouched. pointNormals hold one
  // normal per output point, cornerNormals one per face-vertex, faceNormals one per output face;
  // reversedFaces flags b-rep faces to turn over.
  void tesselateFromIwBrep(VxFaceSetData& out, QsArray<int>& faceStarts, TessResultCurves& curves,
                           QsArray<Vector3f>* pointNormals, QsArray<Vector3f>* cornerNormals,
                           QsArray<Vector3f>* faceNormals, const VxTessDriver& driver,
                           const QsBoolArray* reversedFaces);
  // The b-rep's only face as a quad grid at the driver's fixed counts, faces reversed when bit 0
  // of reversedFaces is set. False, mesh unchanged, without a b-rep or for another face count;
  // true with the mesh unchanged when the face is refused or trimmed (it gives no grid).
  bool tesselateFromIwBrep(VxQuadMeshData& mesh, const VxTessDriver& driver, const QsBoolArray* reversedFaces);
  // The display mesh of the trimmed surface into out (always true): with trimming loops a face
  // set through the face tessellation (driver required), otherwise a quad grid over the given
  // lists (or the surface's knots) cut into steps. out keeps its record when it is of the right
  // type, else gets a new one, which the caller owns.
  bool buildSurface(VxTypedDataPtr& out, int stepsU, int stepsV, const QsArray<float>* uParams,
                    const QsArray<float>* vParams, const VxTessDriver* driver);
  // The quad grid of m_surface over the parameter lists, each interval cut into steps; an open
  // direction of the trimmed surface's grid gets its last line too. Only the closure is set
  // without a surface.
  void buildQuadMeshFromNurbsCache(VxQuadMeshData& mesh, int stepsU, int stepsV, const QsArray<float>& uList,
                                   const QsArray<float>& vList);

  // ---- Wires of the b-rep's faces (VxNurbsSurfaceAlgoIso.cpp) ----
  // Results follow the kit's convention: 1000 success, 1001 failure. An iso curve is clipped to
  // its face's loops and every piece inside or on them is kept; a curve that collapses to a
  // point (a pole) is skipped. Iso values: count values across the face surface's domain in the
  // type's parameter, the ends included or not, or with count -1 the knots of multiplicity
  // below the degree, -2 those of at least the degree.

  // The face's iso curves of one type (count from the driver's m_isoCountU or m_isoCountV),
  // each piece tessellated by the driver's iso-curve settings, appended to out. 1001 for null.
  static int buildIsoParamCurves(VxPolylineSetData& out, const IwFace* face, bool includeEnds, Vx_PARAM_TYPE type,
                                 const VxTessDriver& driver);
  // The same with an explicit count, each piece sampled at steps + 1 evenly spaced parameters.
  static int buildIsoParamCurves(VxPolylineSetData& out, const IwFace* face, int count, bool includeEnds,
                                 Vx_PARAM_TYPE type, int steps);
  // Both types of face faceIndex (kit order) appended to out; 1001 when there is no such face,
  // a failing type is logged ("Error face %d") and the result stays 1000.
  static int buildIsoParamCurves(VxPolylineSetData& out, const IwBrep* brep, int faceIndex, int countU, int countV,
                                 bool includeEnds, int stepsU, int stepsV);
  // Both types of every face into out[face] (out sized to the face count); 1000.
  static int buildIsoParamCurves(QsArray<VxPolylineSetData>& out, const IwBrep* brep, int countU, int countV,
                                 bool includeEnds, int stepsU, int stepsV);
  static int buildIsoParamCurves(QsArray<VxPolylineSetData>& out, const IwBrep* brep, bool includeEnds,
                                 const VxTessDriver& driver);
  // out cleared, then the pieces of the iso curve at value, each sampled at steps points per
  // knot interval with its end point. False without a face or when the kit makes no curve; true
  // with out empty for a degenerate curve.
  static bool createIsoParamCurve(VxPolylineSetData& out, const IwFace* face, float value, Vx_PARAM_TYPE type,
                                  int steps);
  // The same pieces as NURBS curve records.
  static bool createIsoParamCurve(VxNurbsCurveSetData& out, const IwFace* face, float value, Vx_PARAM_TYPE type);
  // One polyline per edge of every loop of the face (first loop use, kit order), sampled at
  // steps per knot interval, appended to out; 1001 for null, or the first failing sampling.
  static int buildAllTrimmingCurvesFromCacheFace(QsArray<VxPolylineData>& out, const IwFace* face, int steps);
  // A natural trimming (one loop of four lines around the parameter rectangle) added to an
  // untrimmed surface, then the b-rep rebuilt: 0; -1, nothing changed, without a trimmed surface
  // or when it has loops.
  int createNaturalTrimming(bool);
  // createNaturalTrimming, then the trimming curves of every face appended to out, with the
  // face of each in curveFace; a failing face is logged ("Error face %d"). 1000.
  int buildAllTrimmingCurvesFromCacheFaces(QsArray<VxPolylineData>& out, QsArray<int>& curveFace, int steps);
  // out[i] = edge i of the b-rep tessellated by the driver's edge settings; 1001 for null.
  static int buildEdgesTess(QsArray<VxPolylineData>& out, IwBrep* brep, VxTessDriver& driver);
  // out[i] = edge i sampled at steps per knot interval when its curve is a B-spline, else empty;
  // 1001 for null.
  static int buildEdgesTess(QsArray<VxPolylineData>& out, IwBrep* brep, int steps);
  // m_brep = brep; then, when curves.outlineCurves is given, the silhouettes of every B-spline
  // face for viewDir appended to it: each silhouette's stretches inside or on the face sampled
  // at 40 steps, or the whole curve at 40 steps per knot interval when none is. The face set,
  // the list and the driver are not used.
  void createSilhouette(Vector3f& viewDir, IwBrep* brep, VxFaceSetData&, QsArray<int>&, TessResultCurves& curves,
                        const VxTessDriver&);
  // out[i] = the edges of face i in the order of the PHIGS conversion's trimming curves.
  void computePhigsToEdges(QsArray<QsArray<IwEdge*>>& out);

private:
  void tesselateFromIwBrepSMLib(VxFaceSetData& out, QsArray<int>& faceStarts, TessResultCurves& curves,
                                QsArray<Vector3f>* pointNormals, QsArray<Vector3f>* cornerNormals,
                                QsArray<Vector3f>* faceNormals, const VxTessDriver& driver,
                                const QsBoolArray* reversedFaces);
  void tesselateFromIwBrepPhigs(VxFaceSetData& out, QsArray<int>& faceStarts, TessResultCurves& curves,
                                QsArray<Vector3f>* pointNormals, QsArray<Vector3f>* cornerNormals,
                                QsArray<Vector3f>* faceNormals, const VxTessDriver& driver,
                                const QsBoolArray* reversedFaces);
  // ---- end of the tessellation block ----

  VxTrimmedSurfaceData* m_trimmedSurface = nullptr;
  IwBrep* m_brep = nullptr;
  bool m_ownsBrep = false;
  IwSurface* m_surface = nullptr;
  // A b-rep the object made and still owns after setBrepData borrowed another one.
  IwBrep* m_retiredBrep = nullptr;
};
