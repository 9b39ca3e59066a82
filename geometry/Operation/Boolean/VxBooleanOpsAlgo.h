#pragma once

#include <memory>

#include "core/BoundingBox.h"
#include "core/MatRot4f.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxTypedDataPtr.h"

class IwPolyBrep;
class IwPolyBrepImage;
class IwPolyMerge;
class MatAff4fBase;
class VxAlgoResult;
class VxFaceSetData;
class VxIwBrepData;
class VxIwPolyBrepData;
class VxPolylineData;
class VxPolylineDataPtr;
class VxTrianglesData;

// The cached pieces a face-set boolean is assembled from: part 0 the faces of A inside B, 1 the
// faces of A outside B, 2 the faces of B inside A, 3 the faces of B outside A (meshes) and 4 the
// intersection curves (a polyline set). Bit b of a part mask stands for part b. Owns its parts.
class VxBooleanBasicParts {
public:
  VxBooleanBasicParts() = default;
  VxBooleanBasicParts(const VxBooleanBasicParts&) = delete;
  VxBooleanBasicParts& operator=(const VxBooleanBasicParts&) = delete;
  ~VxBooleanBasicParts() { deleteParts(); }

  // Frees every present part and sets its pointer to null; true.
  bool deleteParts();

  VxFaceSetData* m_faces[4] = {nullptr, nullptr, nullptr, nullptr};
  VxPolylineSetData* m_curves = nullptr;
};

// The boolean engine of the geometry library: two operands combined by an operation code, the
// pieces handed one at a time to a result holder (VxAlgoResult), which owns them. A is operand
// 0, B operand 1. Operands are face-set descriptions (VxFaceSetDesc), polygonal b-reps
// (VxIwPolyBrepData, whose kit b-rep the engine takes over, leaving it an empty one), polyline
// sets, NURBS b-reps and curves; only the pairs of two meshes, of two polygonal b-reps, of a
// mesh with a polyline set (the surface-curve codes) and of two polyline sets (the planar codes
// 20 to 24) produce geometry.
//
// Calling order: for the surface-curve codes the curve and surface boxes and the extremities
// (computeExtrudeExtremities) first, since a polyline set is turned into its prisms when it is
// set; setObject(A, ..., 0), setObject(B, ..., 1), the cleaning options, computeBasicParts, then
// computeResult once or several times: every run merges fresh copies of the operands' b-reps.
//
// Files: VxBooleanOpsAlgo.cpp operands and dispatch, VxBooleanOpsAlgoFaceSets.cpp the face-set
// booleans over the kit's polygon merge, VxBooleanOpsAlgoPrism.cpp the curve prisms,
// VxBooleanOpsAlgoExtract.cpp result meshes as curves, VxBooleanOpsAlgoParts.cpp results from
// cached basic parts, VxBooleanOpsAlgoPlanar.cpp the planar booleans of two polyline sets.
class VxBooleanOpsAlgo {
public:
  enum BooleanOpType {
    NO_OP = -1,
    V2_SUB_V1 = 0,  // B minus A
    V1_OR_V2 = 1,
    V1_AND_V2 = 2,
    V1_SUB_V2 = 3,  // A minus B
    S1_AND_V2 = 4,  // the faces of A inside B, alone
    S2_AND_V1 = 5,
    S1_SUB_V2 = 6,  // the faces of A outside B, alone
    S2_SUB_V1 = 7,
    S1_AND_S2 = 8,  // the intersection curves
    S1_OR_S2 = 9,   // every piece of A and of B
    SC_IN = 10,
    SC_OUT = 11,
    SC_IN_TRIM = 12,
    SC_OUT_TRIM = 13,
    SC_ALL = 14,
    SC_ALL_TRIM = 15,
    PLANAR_AND = 20,
    PLANAR_OR = 21,
    PLANAR_1_SUB_2 = 22,
    PLANAR_2_SUB_1 = 23,
    PLANAR_ALL = 24,
    SEP_S1 = 31,
    SEP_S2 = 33,
  };

  VxBooleanOpsAlgo() = default;
  VxBooleanOpsAlgo(const VxBooleanOpsAlgo&) = delete;
  VxBooleanOpsAlgo& operator=(const VxBooleanOpsAlgo&) = delete;
  // Frees the basic parts and both polygonal b-reps.
  ~VxBooleanOpsAlgo();

  // Sets operand index (0 or 1) and converts it at once: a mesh (triangulated through triangles
  // when given) or a polyline set as B of a mesh (its prisms) into a kit polygonal b-rep, a
  // polygonal b-rep taken over. A polyline set as A starts a new operation from scratch. points
  // is kept and not read. False when the conversion fails (the operand then has no b-rep) or for
  // another index.
  bool setObject(const VxTypedDataPtr& object, const VxTrianglesData* triangles, const QsArray<Vector3f>* points,
                 int index);
  // The data of operand index changed in place: drops the cached parts and converts it again.
  // True without a change.
  bool notifyObjectsChanged(int index, bool changed);
  void setSCExtrudeExtr(const Vector3f& first, const Vector3f& second) {
    m_scExtr[0] = first;
    m_scExtr[1] = second;
  }
  void setSCCurveBBox(const BoundingBox& box) { m_scCurveBBox = box; }
  void setSCSurfaceBBox(const BoundingBox& box) { m_scSurfaceBBox = box; }
  // Whether every polygon merge removes coplanar edges of its result and cleans coplanar faces
  // of its operands first (both on by default).
  void setCleanInputCoplanarEdges(bool clean) { m_cleanInputCoplanarEdges = clean; }
  void setCleanInputCoplanarFaces(bool clean) { m_cleanInputCoplanarFaces = clean; }
  // Prepares what the pair needs before results are asked: nothing for two meshes or a mesh and
  // a polyline set, the projection into one plane for two polyline sets (true); false for other
  // pairs.
  bool computeBasicParts(BooleanOpType op);
  // Computes op on the current operands and delivers what it makes to result. False, nothing
  // delivered, for pairs that make nothing, operands without a b-rep and failing merges; codes
  // that name no operation deliver one empty mesh.
  bool computeResult(VxAlgoResult& result, BooleanOpType op);
  // The number of polylines of the last open-curve planar result.
  int getNumPolylinesPLSPLS() const { return m_planarResult.getNumPolylines(); }

  // ---- Planar booleans of two polyline sets (VxBooleanOpsAlgoPlanar.cpp) ----

  // Cuts two polylines at their crossings in the x-y plane (z ignored, a crossing's z the mean
  // of both curves' heights there): firstPieces receives the open pieces of first, secondPieces
  // those of second, in the order the crossings are found (first's segments in order, second's
  // within each). A closed polyline is cut along its closing segment too. Pieces meet at the
  // crossings; a crossing that lies behind the last crossing along second (two segments back or
  // more) is ignored. A polyline that is not crossed gives one piece equal to itself (a closed
  // one with its first point repeated at the end). False, both outputs empty, when either has
  // fewer than two points.
  static bool cutPolylines(VxPolylineSetData& firstPieces, VxPolylineSetData& secondPieces,
                           const VxPolylineDataPtr& first, const VxPolylineDataPtr& second);

  // ---- Curve prisms (VxBooleanOpsAlgoPrism.cpp) ----

  // The two ends of a prism along direction: on the line through the curve box's centre along
  // direction, one unit beyond the lowest and the highest extent of both boxes along that line;
  // first lies on the side direction points away from. A zero direction is taken as +z.
  static void computeExtrudeExtremities(Vector3f& first, Vector3f& second, const BoundingBox& curveBox,
                                        const BoundingBox& surfaceBox, const Vector3f& direction);
  // The polyline turned so that direction becomes +z and the curve box's centre the origin, then
  // flattened to z = 0 (backRotation receives the inverse rotation). With cleanClosure a last
  // point equal to the first closes it; with extendEnds an open polyline's end that lies inside
  // the turned surface box's x and y extent is extended by the box's diagonal along its end
  // segment; with checkCrossings an outline that folds back on itself or crosses itself is
  // refused, with "BOOL : INTERSECTION" in the library log. False, out untouched, for fewer than
  // two points; false after a failed check (out then holds the flattened polyline).
  static bool cleanAndProjectPolyline(VxPolylineData& out, MatRot4f& backRotation, const VxPolylineDataPtr& polyline,
                                      const BoundingBox& curveBox, const Vector3f& direction,
                                      const BoundingBox& surfaceBox, bool cleanClosure, bool extendEnds,
                                      bool checkCrossings);
  // out becomes the prisms of every polyline of the set, swept from first to second (a direction
  // shorter than 0.0001 is taken as +x): a closed outline a capped prism, an open one a ribbon.
  // False, out empty, when a polyline cannot be flattened or fails the crossing check: the
  // operand is refused as a whole rather than cut by some of its prisms.
  static bool computePolylineExtrusion(VxFaceSetData& out, const VxPolylineSetData& polylines,
                                       const BoundingBox& curveBox, const BoundingBox& surfaceBox,
                                       const Vector3f& first, const Vector3f& second);

  // ---- Curves from result meshes (VxBooleanOpsAlgoExtract.cpp) ----

  // Delivers one polyline set holding every loop of the mesh as a closed polyline, in loop order
  // (outer loops and holes alike), moved by matrix when one is given; an empty mesh gives an
  // empty set. Sets the holder's first flag to false and its second to true. True; false with
  // nothing delivered for a mesh whose indices do not describe a mesh.
  static bool extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxFaceSetData& mesh, const MatAff4fBase* matrix);
  // The same for a polygonal b-rep, read through a temporary mesh.
  static bool extractResultCurvesForPLSPLSOp(VxAlgoResult& result, VxIwPolyBrepData& brep,
                                             const MatAff4fBase* matrix);
  // Delivers one NURBS curve per trimming loop of every face with a B-spline surface, in face and
  // loop-use order: the loop's edges, each as its 3-D curve over the edge's interval, turned
  // where the edge use runs against its edge, joined (within 0.001). A loop of no usable edge
  // gives an empty curve. The matrix is not used. Sets the holder's first flag to false and its
  // second to true. True.
  static bool extractResultCurvesForNCNCOp(VxAlgoResult& result, VxIwBrepData& brep, const MatAff4fBase* matrix);

  // ---- Results from cached basic parts (VxBooleanOpsAlgoParts.cpp) ----

  // The result of a code from 0 to 9 assembled from the parts, without a new merge, delivered
  // after setting the holder's first flag to false and its second to true: 0 part 3 with part 0
  // reversed, 1 parts 1 and 3, 2 parts 0 and 2, 3 part 1 with part 2 reversed, 4 to 7 a copy of
  // part 0, 2, 1 and 3, 8 a copy of the curves, 9 copies of parts 0 to 3 each on its own; meshes
  // are cleaned (code 8's curves are not). Other codes deliver one empty mesh. False, nothing
  // delivered, when a part the code reads is missing, or when parts 0, 1 and 3 are there
  // without part 2.
  static bool concatBasicParts(VxAlgoResult& result, BooleanOpType op, const VxBooleanBasicParts& parts);

protected:
  // The parts of mask (bit b: part b) that are missing from the cache.
  char basicPartsToCompute(char mask) const;
  // out becomes first followed by second (a null one counts as empty); with cleanPoints their
  // coincident points are merged.
  static bool mergeBasics(VxFaceSetData& out, const VxFaceSetData* first, const VxFaceSetData* second,
                          bool cleanPoints);
  // The b-rep of operand index becomes a copy of source, or an empty one of tolerance 0.0001.
  bool allocateIwPolyBrep(int index, const IwPolyBrep* source);
  bool deleteIwPolyBrep(int index);
  bool convertObj(int index);
  bool computeBasicPartsFSFS(BooleanOpType) { return true; }
  bool computeBasicPartsFSPLS(BooleanOpType) { return true; }
  // Two polyline sets brought into one plane: A's set turned so that its mean normal becomes +z
  // around its centre, B's projected onto A's plane along B's own normal and turned with it;
  // outlines running against the first usable normal are reversed. m_backRotation turns
  // results back. True.
  bool computeBasicPartsPLSPLS(BooleanOpType op);
  // Codes 20 to 24 on two polyline sets. When polyline 0 of both projected sets is closed, every
  // outline becomes a flat face and the face-set boolean runs (20 union, 21 intersection, 22 A
  // minus B, 23 B minus A, 24 every piece), each mesh it delivers reaching result as one polyline
  // set of its loops, turned back: the answer is the face-set boolean's. Otherwise polyline 0 of
  // each is cut at their crossings (cutPolylines) and the pieces of A (20, 22), of B (21, 23) or
  // of both (24) are delivered, each as a polyline set of its own, turned back; when the cut
  // refuses its input A's polylines are delivered instead. Other codes: false, nothing
  // delivered.
  bool computeResultPLSPLS(VxAlgoResult& result, BooleanOpType op);
  bool computeResultFSFS(VxAlgoResult& result, BooleanOpType op) { return computeResultFSFSNoBasicParts(result, op); }
  bool computeResultFSFSNoBasicParts(VxAlgoResult& result, BooleanOpType op);
  // Fresh copies of the two b-reps for a merge, with tolerance the larger of theirs (on a tie
  // the second's); with cleaned set, copies of their coplanar clean-ups (cleanedCopy). False
  // when a copy fails.
  bool mergeCopies(std::unique_ptr<IwPolyBrep>& copyA, std::unique_ptr<IwPolyBrep>& copyB, double& tolerance,
                   bool cleaned);
  // Whether operand index has a b-rep (itself or, once a clean-up took it, its image), and its
  // tolerance.
  bool hasPolyBrep(int index) const;
  double polyBrepTolerance(int index) const;
  // Operand index's b-rep, handed over, its image kept in m_polyBrepImages for the later runs;
  // null when the image was taken before.
  std::unique_ptr<IwPolyBrep> takeIntoImage(int index);
  // A fresh copy of operand index's b-rep, from its image (taken from the b-rep on first use).
  IwPolyBrep* uncleanedCopy(int index);
  // A fresh b-rep of operand index with its coplanar faces merged (the kit's
  // CleanupCoPlanarFaces), for a merge to consume. The clean-up of an operand never changes
  // between runs: the first one runs on the operand's b-rep itself, which an image keeps
  // from then on (m_polyBrepImages), and an image of its outcome gives every run its b-rep
  // (m_cleanedImages). The first run so copies no b-rep, and the images take about a sixth
  // of a b-rep's memory.
  IwPolyBrep* cleanedCopy(int index);
  // The part of cleanedCopy that makes the clean-up's image: operand index's b-rep, its image
  // taken, cleaned and imaged again, handed over to be freed (the caller frees it before
  // building from the image, which then takes the memory it gives back). Null when the image
  // of the clean-up exists already or the operand has no b-rep. Touches operand index's
  // members only.
  std::unique_ptr<IwPolyBrep> cleanUp(int index);
  // Code 8: the intersection edges of copies of the two b-reps, chained into polylines.
  bool intersectionCurves(VxAlgoResult& result);
  bool computeResultFSPLS(VxAlgoResult& result, BooleanOpType op);
  // NURBS b-reps and curves make nothing: false for b-rep pairs, true for two curves.
  bool computeResultBrepBrep(VxAlgoResult&, BooleanOpType) { return false; }
  bool computeResultBrepNCurve(VxAlgoResult&, BooleanOpType) { return false; }
  bool computeResultNCNC(VxAlgoResult&, BooleanOpType) { return true; }
  // Applies the edge cleaning option to a merge, before its boolean; with the face cleaning
  // option the merge's operands are cleaned already (cleanedCopy).
  void cleanCoPlanarEdgesAndFaces(IwPolyMerge& merge) const;

  VxTypedDataPtr m_objects[2];
  const VxTrianglesData* m_triangles[2] = {nullptr, nullptr};
  const QsArray<Vector3f>* m_points[2] = {nullptr, nullptr};
  Vector3f m_scExtr[2];
  BoundingBox m_scCurveBBox;
  BoundingBox m_scSurfaceBBox;
  // Each operand's b-rep, until its first run takes it; then its image. All three are
  // dropped together (deleteIwPolyBrep).
  IwPolyBrep* m_polyBreps[2] = {nullptr, nullptr};
  IwPolyBrepImage* m_polyBrepImages[2] = {nullptr, nullptr};
  // The image of each operand's clean-up (cleanedCopy).
  IwPolyBrepImage* m_cleanedImages[2] = {nullptr, nullptr};
  VxBooleanBasicParts m_basicParts;
  // Planar mode: the polylines of the last open-curve result (in the plane until delivered,
  // then turned back), the two operands moved into the plane, and the rotation back.
  VxPolylineSetData m_planarResult;
  VxPolylineSetData m_projected[2];
  MatRot4f m_backRotation;
  bool m_basicPartsDone = false;
  bool m_cleanInputCoplanarEdges = true;
  bool m_cleanInputCoplanarFaces = true;
};

// Copies the topology and geometry of source into the empty target through the kit's b-rep data;
// the kit's code (1000 on success), a failure reported through iwos_ErrorMessage.
int polyBrepCopy(IwPolyBrep* target, const IwPolyBrep* source);
// Appends one face of one loop through the points [begin, end) to mesh; with cleanPoints the
// mesh's coincident points are merged afterwards.
void addFace(VxFaceSetData& mesh, const Vector3f* begin, const Vector3f* end, bool cleanPoints);
