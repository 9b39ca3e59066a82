#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

class BoundingBox;
class IwBSplineCurve;
class IwBSplineSurface;
class IwBrep;
class IwCompositeCurve;
class IwCrvOnSurf;
class IwEdge;
class IwFace;
class IwPolyBrep;
class IwPolyFace;
class VxFaceSetData;
class VxTessDriver;
class VxNurbsCurveData;
class VxNurbsLoopData;
class VxNurbsSurfaceData;
class VxPolylineData;
class VxPolylineDataPtr;
class VxTrimmedSurfaceData;
class VxTrimmingCurveData;
class VxTrimmingLoopData;

// The one place where the library's single-precision records and the kit's double-precision
// objects are converted into each other. Static operations only: no instance, no state.
//
// Statuses: 1000 success, 1001 failure, any other value a kit status passed on unchanged. Kit
// objects made here are created in the library's kit context and belong to the caller. Own to
// kit widens exactly, kit to own rounds to the nearest float. Control grids: the library's run u
// fastest (i + j·nU), the kit's v fastest (i·nV + j); the converters transpose while copying.
class VxSMLibDataConvertor {
public:
  VxSMLibDataConvertor() = delete;

  // Points and boxes.
  // out becomes [first, last) widened, plus a copy of *first with appendFirst; 1001 (out
  // untouched) when first is null.
  static int VxToIw(IwTA<IwVector3d>& out, const Vector3f* first, const Vector3f* last, bool appendFirst);
  // The same over the array; an empty array gives 1001.
  static int VxToIw(IwTA<IwVector3d>& out, const QsArray<Vector3f>& points, bool appendFirst);
  // The first point is appended only when closeLoop is set and the view is closed.
  static int VxToIw(IwTA<IwVector3d>& out, const VxPolylineDataPtr& polyline, bool closeLoop);
  static int IwToVx(QsArray<Vector3f>& out, const IwTA<IwVector3d>& points);
  // With detectClosure a last point equal to the first is dropped and the polyline closed; the
  // added-point count becomes the final number of points.
  static int IwToVx(VxPolylineData& out, const IwTA<IwVector3d>& points, bool detectClosure);
  static void VxToIw(IwExtent3d& out, const BoundingBox& box);
  // [min, max] of the extent; an empty extent gives an empty box.
  static void IwToVx(BoundingBox& out, const IwExtent3d& extent);

  // Curves.
  // Fills an existing kit curve; with normalize the knots map onto [0, 1] (1001 when the first
  // and last knot are equal). 1001 for a curve without control points, else the kit's status.
  // An interval whose end lies below its start is reported and replaced by the knots' natural
  // one.
  static int VxToIw(IwBSplineCurve& curve, const VxNurbsCurveData& data, bool normalize);
  // A new kit curve into curve (left alone on failure). With approximateRational a rational curve
  // is replaced by a polynomial approximation within 0.001 (null when none came back).
  static int createIwFromVx(IwBSplineCurve*& curve, const VxNurbsCurveData& data, bool approximateRational,
                            bool normalize);
  // The degree-1 curve through the polyline's points (the first repeated when it is closed),
  // knots i / (n - 1); 1001 for fewer than two points after closing.
  static int createIwFromVx(IwBSplineCurve*& curve, const VxPolylineData& polyline);
  // The record from the kit curve over [start, end], or its natural interval when either is -1.
  // 1001 for a kit curve without data; the record is unchanged on failure.
  static int IwToVx(VxNurbsCurveData& data, const IwBSplineCurve& curve, float start, float end);

  // Surfaces.
  // Fills an existing kit surface; rational when there is one weight per grid point. 1001 for a
  // grid whose point count disagrees with its sizes, else the kit's status.
  static int VxToIw(IwBSplineSurface& surface, const VxNurbsSurfaceData& data);
  // 1001, record unchanged, for a kit surface without data.
  static int IwToVx(VxNurbsSurfaceData& data, const IwBSplineSurface& surface);

  // Trimmed surfaces and b-reps.
  // The record rebuilt from the face: its B-spline surface and one loop per loop use of UV
  // curves. A face on another kind of surface gives an empty record and 1000.
  static int IwToVx(VxTrimmedSurfaceData& data, const IwFace& face);
  // The first face of the b-rep; none: 1000 and the record as it was.
  static int IwToVx(VxTrimmedSurfaceData& data, const IwBrep& brep);
  // One new record per face (null where the face did not convert); the caller owns them.
  static int IwToVx(QsArray<VxTrimmedSurfaceData*>& out, const IwBrep& brep);
  // A kit curve on a surface of its own from the trimming curve's UV curve and surface.
  static int createIwFromVx(IwCrvOnSurf*& curve, const VxTrimmingCurveData& data);
  // A kit composite curve of the loop's curves on its surface.
  static int createIwFromVx(IwCompositeCurve*& curve, const VxTrimmingLoopData& data);
  // The reverse direction of trimming loops is not provided: these change nothing and answer
  // 1000.
  static int IwToVx(VxNurbsLoopData& data, const IwCompositeCurve& curve);
  static int IwToVx(VxTrimmingLoopData& data, const IwCompositeCurve& curve);
  static int IwToVx(VxTrimmingCurveData& data, const IwCrvOnSurf& curve);

  // Cubic Bezier sampling.
  // count points along the cubic Bezier of the four control points, at the parameters k / (count
  // - 1): the first and last points are the first and fourth control points copied exactly, the
  // inner ones the curve evaluated in double precision and narrowed to float. out must hold
  // count points. A count of 1 gives the first control point, below 1 nothing.
  static void TessBezierCurve(const Vector3f* controlPoints, int count, Vector3f* out);
  // The same into out, which becomes count points (none for a count below 1).
  static void TessBezierCurve(const Vector3f* const controlPoints, int count, QsArray<Vector3f>& out);

  // Meshes and polygonal b-reps (VxSMLibDataConvertorPoly.cpp).
  // One polygonal face per mesh face (all its loops) added to brep, corners welded through the
  // kit's spatial tree, then sewn. The tolerance t is tolerance when positive, else
  // relativeTolerance times the points' box diagonal when positive, else 0.001; it becomes the
  // b-rep's, and corners closer than t (squared distance below t²) share a vertex, the first
  // one found winning. Each face gets its running number from 1 as long value and the mesh
  // face's index as first user index; faceNormals, when given, are stored as the face normals,
  // else the kit computes them. A second sewing pass splits T-junctions when more than one edge
  // stayed free. 1000; 1001, nothing added, for offsets, indices or points that do not describe a
  // mesh; 1006 when the tree cannot be made; else the first failing kit step's status (reported,
  // the faces made so far stay).
  static int VxToIw(IwPolyBrep& brep, const QsArray<int>& faceOffsets, const QsArray<int>& loopOffsets,
                    const QsArray<int>& vertexIndices, const QsArray<Vector3f>& points,
                    const QsArray<Vector3f>* faceNormals, double tolerance, double relativeTolerance);
  // The same on the mesh's arrays; 1001 for a mesh that is not valid.
  static int VxToIw(IwPolyBrep& brep, const VxFaceSetData& mesh, const QsArray<Vector3f>* faceNormals = nullptr,
                    double tolerance = 0.0, double relativeTolerance = 1e-5);
  // A new kit b-rep (tolerance 0.01) of one planar face per mesh face, bounded by line segments
  // along the outer loop (holes are not carried over); faces the kit refuses are left out; with
  // sew, the kit sews them at 0.0001. 1000.
  static int VxToIw(IwBrep*& brep, const VxFaceSetData& mesh, bool sew);
  // Appends the face, every corner a point of its own; 1001 for a null face.
  static int IwToVx(VxFaceSetData& mesh, const IwPolyFace* face, QsArray<int>* indexList1, QsArray<int>* indexList2);
  // The mesh becomes the faces of the list (null ones left out); the lists given are replaced by
  // the faces' first and second user indices, entry k for output face k. 1000.
  static int IwToVx(VxFaceSetData& mesh, const IwTA<IwPolyFace*>& faces, QsArray<int>* firstUserIndices,
                    QsArray<int>* secondUserIndices, QsArray<int>*, QsArray<int>*);
  static int IwToVx(VxFaceSetData& mesh, const IwPolyBrep& brep, QsArray<int>* firstUserIndices,
                    QsArray<int>* secondUserIndices, QsArray<int>*, QsArray<int>*);
  // The b-rep's faces as IwToVx makes them, the corners of one vertex sharing its point, points
  // numbered in the order of first use. Cleaning coincident points afterwards gives what it
  // gives after IwToVx, whose every corner has a point of its own, without making and sorting
  // those. 1000.
  static int IwToVxSharingPoints(VxFaceSetData& mesh, const IwPolyBrep& brep);
  // Debugging entry: the union of the two STL files written to "booleanResult.stl" in the
  // working folder; nothing is written when a file cannot be read or the union fails.
  static void booleanOperation(const char* firstFile, const char* secondFile);

  // Kit-backed operations (VxSMLibDataConvertorPoly.cpp).
  // The kit's cubic Bezier curve of the four points (degree 3, knots 0 and 1 four times each,
  // interval [0, 1]); curve is left as it was when the kit refuses.
  static void CreateBezierCurve(const Vector3f* const controlPoints, IwBSplineCurve*& curve);
  // The kit's N-sided patch of the boundary curves as records, in the kit's order; false,
  // patches unchanged, when the kit answers 1001.
  static bool buildNSidedPatch(const QsArray<VxNurbsCurveData>& boundary, QsArray<VxNurbsSurfaceData>& patches);
  // The surface's side along u (uDirection) or v, at the maximum when kitFlag is non-zero, made
  // to follow the curve through the kit; false, surface unchanged, when the kit answers 1001.
  static bool adjustBoundaryCurve(VxNurbsSurfaceData& surface, const VxNurbsCurveData& curve, bool uDirection,
                                  bool kitFlag, float tolerance);
  // count > 0: a count × count quad grid over each face surface's natural domain (trimming
  // ignored), points u outer, v inner. count <= 0: the kit's triangles of the b-rep (one face
  // per triangle, every corner its own point, vertex indices those of the collector). True.
  static bool TessIwBrepToTriQuad(VxFaceSetData& mesh, const IwBrep* brep, int count);
  // Trimmed surfaces into b-reps: one face each through VxIwBrepData::fillWithOneNURBS (no
  // sewing, no splitting); the list form converts every non-null entry, ignores their statuses
  // and answers 1000.
  static int VxToIw(IwBrep& brep, const VxTrimmedSurfaceData& data);
  static int VxToIw(IwBrep& brep, const VxNurbsSurfaceData& data);
  static int VxToIw(IwBrep& brep, const QsArray<VxTrimmedSurfaceData*>& surfaces);

  // PHIGS-style tessellator records (VxSMLibDataConvertorPhigs.cpp). record points at a
  // Pid_nubss_data (plain, or VxPhigsCrackFreeTess's for the PCF forms), brepRecord at a
  // VxPhigsCrackFreeTess::Pbrep; their arrays are malloc'd here and released by the free calls,
  // which leave the record zeroed (a second free releases nothing).
  // The surface fields: 1 on success, 1001 for a null record.
  static int IwToPhigs(void* record, const IwBSplineSurface& surface);
  static int IwToPCF(void* record, const IwBSplineSurface& surface);
  // The whole face record with its trimming loops (a bridging segment after every edge use whose
  // end misses the next one's start by the edge's tolerance or more); edges, when given, receives
  // each trimming record's kit edge (null for bridges). 1000, 1001 for a null record or a face
  // without a B-spline surface, or the kit's status of its trimming curves.
  static int IwToPhigs(void* record, QsArray<IwEdge*>* edges, const IwFace& face, const VxTessDriver& driver,
                       bool skipNaturallyTrimmed);
  static int IwToPCF(void* record, void* brepRecord, const IwFace& face, const VxTessDriver& driver,
                     bool skipNaturallyTrimmed);
  // Every face and edge of the b-rep (edge slot 2 becomes the edge's position); 1000.
  static int IwToPCF(void* brepRecord, const IwBrep& brep, const VxTessDriver& driver, bool);
  // The edge of every edge use of every loop use of the face, in loop order; 1000.
  static int IwToPhigsEdges(QsArray<IwEdge*>* edges, const IwFace& face, bool);
  static int IwToPCFEdges(QsArray<IwEdge*>* edges, const IwFace& face, bool);
  static bool freePhigsSurfGeomSplineData(void* record);
  static bool freePCFSurfGeomSplineData(void* record);
  static bool freePhigsNubssData(void* record);
  static bool freePCFNubssData(void* record);
  // The face records of the b-rep record; the arrays and edge records stay.
  static bool freePCFBrep(void* brepRecord);
};
