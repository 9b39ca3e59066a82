#pragma once

#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwObject.h"
#include "platform/kit/IwSolutionArray.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <cstdint>

// The kit's boundary representation, a radial-edge graph of our own.
//
// A b-rep owns its regions (region 0, the infinite one, exists from construction), faces, edges
// and vertices, in lists whose positions are the indices callers use. A face holds its surface
// and two face uses: orientation 1 lies on the side of Su × Sv, orientation 2 on the other; any
// map with a negative determinant exchanges the two codes. A face use owns its loop uses (the
// outer loop first), a loop use its edge uses in traversal order. An edge use has an edge, an
// orientation (1 with the edge, 2 against, 0 undetermined) and a mate: the use on the other side
// of the same face, with the other code. A UV curve, parametrised like its edge over the same
// interval, is stored once per face and side of the loop; GetUVTrimCurve falls back to the mate's.
//
// Every topology object carries two user slots (the kit's 32-bit unsigned long) and a mark.

class IwBrep;
class IwEdge;
class IwEdgeuse;
class IwFace;
class IwFaceuse;
class IwLoop;
class IwLoopuse;
class IwRegion;
class IwShell;
class IwVertex;

class IwTopology : public IwObject {
public:
  void SetUserIndex1(uint32_t value) { m_user1 = value; }
  void SetUserIndex2(uint32_t value) { m_user2 = value; }
  uint32_t GetUserIndex1() const { return m_user1; }
  uint32_t GetUserIndex2() const { return m_user2; }
  uint32_t GetMark2() const { return m_mark2; }
  void SetMark2(uint32_t mark) { m_mark2 = mark; }

private:
  uint32_t m_user1 = 0, m_user2 = 0, m_mark2 = 0;
};

class IwVertex : public IwTopology {
public:
  IwVertex(IwBrep* brep, const IwPoint3d& point, double tolerance)
      : m_brep(brep), m_point(point), m_tolerance(tolerance) {}
  const IwPoint3d& GetPoint() const { return m_point; }
  void SetPoint(const IwPoint3d& point) { m_point = point; }
  double GetTolerance() const { return m_tolerance; }
  // The option is accepted as passed.
  void SetTolerance(double tolerance, int32_t = 0) { m_tolerance = tolerance; }
  IwBrep* GetBrep() const { return m_brep; }
  // The edges that start or end here and the faces that use them, each once, in the b-rep's
  // list order.
  void GetEdges(IwTA<IwEdge*>& edges) const;
  void GetFaces(IwTA<IwFace*>& faces) const;

private:
  friend class IwBrep;
  IwBrep* m_brep;
  IwPoint3d m_point;
  double m_tolerance;
};

class IwEdge : public IwTopology {
public:
  bool IsKindOf(int32_t id) const override { return id == IW_KIND_EDGE || IwTopology::IsKindOf(id); }
  ~IwEdge() override;

  // The 3-D curve, owned by the edge; a degenerate edge keeps its collapsed curve.
  IwCurve* GetCurve() const { return m_curve; }
  const IwExtent1d& GetInterval() const { return m_interval; }
  IwVertex* GetStartVertex() const { return m_start; }
  IwVertex* GetEndVertex() const { return m_end; }
  // The vertex at the other end from vertex (the same one for a closed or degenerate edge).
  IwVertex* GetOtherVertex(const IwVertex* vertex) const { return vertex == m_start ? m_end : m_start; }
  double GetTolerance() const { return m_tolerance; }
  void SetTolerance(double tolerance, int32_t = 0) { m_tolerance = tolerance; }
  IwBrep* GetBrep() const { return m_brep; }
  bool IsDegenerate() const { return m_degenerate; }

  // The edge uses on the orientation-1 side of each face, in the order the faces were made.
  void GetPrimaryEdgeuses(IwTA<IwEdgeuse*>& uses) const;
  // Every use of the edge, both sides of every face.
  const IwTA<IwEdgeuse*>& GetEdgeuses() const { return m_uses; }
  // The faces using the edge, each once.
  void GetFaces(IwTA<IwFace*>& faces) const;
  // The edge's use on the orientation-1 side of face (the first one along a seam); null when
  // face does not use the edge.
  IwEdgeuse* GetEdgeuseOfFace(const IwFace* face) const;
  // The first use of the edge, null for an unused edge.
  IwEdgeuse* GetEdgeuse() const { return m_uses.GetSize() ? m_uses[0] : nullptr; }
  // Used by exactly two faces, or twice by one face along a seam.
  bool IsManifold() const;
  // Used by exactly one face, once.
  bool IsLamina() const;

private:
  friend class IwBrep;
  IwEdge(IwBrep* brep, IwCurve* curve, const IwExtent1d& interval, IwVertex* start, IwVertex* end, double tolerance)
      : m_brep(brep), m_curve(curve), m_interval(interval), m_start(start), m_end(end), m_tolerance(tolerance) {}

  IwBrep* m_brep;
  IwCurve* m_curve;
  IwExtent1d m_interval;
  IwVertex* m_start;
  IwVertex* m_end;
  double m_tolerance;
  bool m_degenerate = false;
  IwTA<IwEdgeuse*> m_uses;
};

class IwEdgeuse : public IwTopology {
public:
  ~IwEdgeuse() override;
  IwEdge* GetEdge() const { return m_edge; }
  // 1 with the edge, 2 against, 0 undetermined.
  int32_t GetOrientation() const { return m_orientation; }
  IwEdgeuse* GetMate() const { return m_mate; }
  // The use of the neighbouring face across the edge; null until faces are joined.
  IwEdgeuse* GetRadial() const { return m_radial; }
  IwLoopuse* GetOwningLoopuse() const { return m_loopuse; }
  // This use's UV curve, else its mate's; null when neither has one.
  IwBSplineCurve* GetUVTrimCurve() const;
  // This use's own UV curve (owned), without the fallback.
  IwBSplineCurve* GetOwnUVTrimCurve() const { return m_uv; }
  // Takes curve over (null removes it), freeing the former one.
  void SetUVTrimCurve(IwBSplineCurve* curve);
  // The face whose loop holds this use.
  IwFace* GetFace() const;
  // The sense (1 with the edge, 2 against) in which the use runs its edge as seen along its face
  // use's normal: the orientation, turned when the face use lies against Su × Sv. Around an edge
  // of a consistently oriented solid the two uses of face uses 0 have opposite senses.
  int32_t GetSenseAlongNormal() const;
  // At edge parameter t: the edge point, the unit binormal (the direction into the face across
  // the edge: the face normal of this use's side crossed with the edge's tangent in the use's
  // sense) and the unit face normal of this use's side. The flag is accepted as passed. 1001
  // without a curve, a UV curve or a surface, or where the normal or tangent vanishes.
  IwStatus EvaluateBinormal(double t, int32_t flag, IwPoint3d& point, IwVector3d& binormal,
                            IwVector3d* normal = nullptr) const;
  // EvaluateBinormal at t, the point then stepped off the edge into the face by step along the
  // binormal (a first-order step: the point leaves the surface by O(step²) where it curves).
  IwStatus EvaluateBinormalStepOff(double t, double step, IwPoint3d& point, IwVector3d& binormal,
                                   IwVector3d* normal = nullptr) const;
  // The shell of the face use this use's loop belongs to.
  IwShell* GetShell() const;
  // The edge's point and first derivative at the fraction f of its interval (f = 0 the start of
  // the interval, whatever the use's sense). 1001 without a curve.
  IwStatus NormalizedEvaluate(double f, IwPoint3d& point, IwVector3d& tangent) const;

private:
  friend class IwBrep;
  friend class IwFace;
  IwEdgeuse(IwEdge* edge, IwLoopuse* loopuse, int32_t orientation)
      : m_edge(edge), m_loopuse(loopuse), m_orientation(orientation) {}

  IwEdge* m_edge;
  IwLoopuse* m_loopuse;
  int32_t m_orientation;
  IwEdgeuse* m_mate = nullptr;
  IwEdgeuse* m_radial = nullptr;
  IwBSplineCurve* m_uv = nullptr;
};

class IwLoopuse : public IwTopology {
public:
  bool IsKindOf(int32_t id) const override { return id == IW_KIND_LOOPUSE || IwTopology::IsKindOf(id); }
  ~IwLoopuse() override;
  // The edge uses in traversal order.
  void GetEdgeuses(IwTA<IwEdgeuse*>& uses) const { uses = m_uses; }
  void GetEdges(IwTA<IwEdge*>& edges) const;
  IwFaceuse* GetFaceuse() const { return m_faceuse; }
  IwLoopuse* GetMate() const { return m_mate; }
  IwLoop* GetLoop() const { return m_loop; }

private:
  friend class IwBrep;
  friend class IwFace;
  IwLoopuse(IwFaceuse* faceuse, IwLoop* loop) : m_faceuse(faceuse), m_loop(loop) {}

  IwFaceuse* m_faceuse;
  IwLoop* m_loop;
  IwLoopuse* m_mate = nullptr;
  IwTA<IwEdgeuse*> m_uses;
};

// A loop of a face: the pair of its loop uses.
class IwLoop : public IwTopology {
public:
  IwLoopuse* GetLoopuse(int side) const { return m_uses[side]; }
  void GetEdges(IwTA<IwEdge*>& edges) const { m_uses[0]->GetEdges(edges); }
  IwFace* GetFace() const { return m_face; }

private:
  friend class IwBrep;
  friend class IwFace;
  explicit IwLoop(IwFace* face) : m_face(face) {}
  IwFace* m_face;
  IwLoopuse* m_uses[2] = {nullptr, nullptr};
};

class IwFaceuse : public IwTopology {
public:
  ~IwFaceuse() override;
  // 1 on the side of Su × Sv, 2 opposite.
  int32_t GetOrientation() const { return m_orientation; }
  IwFaceuse* GetMate() const { return m_mate; }
  IwFace* GetFace() const { return m_face; }
  void GetLoopuses(IwTA<IwLoopuse*>& uses) const { uses = m_loopuses; }
  void GetEdgeuses(IwTA<IwEdgeuse*>& uses) const;
  IwShell* GetShell() const { return m_shell; }

private:
  friend class IwBrep;
  friend class IwFace;
  IwFaceuse(IwFace* face, int32_t orientation) : m_face(face), m_orientation(orientation) {}

  IwFace* m_face;
  int32_t m_orientation;
  IwFaceuse* m_mate = nullptr;
  IwShell* m_shell = nullptr;
  IwTA<IwLoopuse*> m_loopuses;
};

class IwFace : public IwTopology {
public:
  ~IwFace() override;
  // The surface, owned by the face.
  IwSurface* GetSurface() const { return m_surface; }
  IwBrep* GetBrep() const { return m_brep; }
  double GetTolerance() const { return m_tolerance; }
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  // The face's two uses: 0 the one on the face's own shell side, 1 its mate.
  IwFaceuse* GetFaceuse(int side) const { return m_uses[side]; }
  void GetFaceuses(IwTA<IwFaceuse*>& uses) const;
  // The loop uses of the face use of orientation 1.
  void GetUpwardLoopuses(IwTA<IwLoopuse*>& uses) const;
  void GetLoops(IwTA<IwLoop*>& loops) const { loops = m_loops; }
  // The edges of the face, each once, in loop order.
  void GetEdges(IwTA<IwEdge*>& edges) const;
  // The UV domain the face was made over.
  const IwExtent2d& GetDomain() const { return m_domain; }
  // The face use of orientation 1.
  IwFaceuse* GetUpwardFaceuse() const { return m_uses[0]->m_orientation == 1 ? m_uses[0] : m_uses[1]; }
  // Non-zero when the face is bounded by its surface's natural rectangle alone: one loop whose
  // edge uses' UV curves (start, middle and end) all lie on the sides of the surface's natural
  // domain (IwFaceTrim.cpp). 0 for a face without a surface, loop or UV curves.
  int32_t IsNaturallyTrimmed() const;
  // Exchanges u and v of the face: the surface's (IwBSplineSurface::SwapUV), x and y of every
  // UV curve, and the orientation codes of the two face uses, which turns the face's normal.
  // 1001, nothing changed, for a face without a B-spline surface (IwBrepSew.cpp).
  IwStatus SwapUV();
  // Makes sure every edge use of the face has a UV curve (its own or its mate's): our faces are
  // built with them, so this checks only; 1001 when one lacks it. The option is accepted as
  // passed and the outputs, when given, receive the face's UV box (umin, umax, vmin, vmax) and
  // its largest edge tolerance and 0.
  IwStatus CreateTrimCurves(int32_t option, double* uvBox = nullptr, double* tolerances = nullptr) const;
  // Grows domain by the parameter boxes of the face's UV trimming curves over their edges'
  // intervals; 1001 when the face has no loop or a loop use lacks a UV curve.
  IwStatus CalculateUVDomainFromTrimCurves(IwExtent2d& domain) const;
  // Classifies the UV curve over interval against the face's trimming loops (ours: the loops'
  // UV curves and the curve as fine polylines, even-odd inside test): up to maxIntervals
  // stretches in order along the curve, each with the fractions of interval where it starts and
  // ends and its code, 101 outside, 102 inside, 103 on a loop within tolerance (IwFaceTrim.cpp).
  // 1001, out empty, for a face without surface or loops, a use without UV curve or an empty
  // or non-finite interval.
  struct CurveInterval {
    double start = 0.0, end = 0.0;
    int32_t code = 101;
  };
  IwStatus CurveOnClassify(const IwCurve& uvCurve, const IwExtent1d& interval, double tolerance,
                           uint32_t maxIntervals, IwTA<CurveInterval>& out) const;

private:
  friend class IwBrep;
  IwFace(IwBrep* brep, IwSurface* surface, double tolerance);
  // Exchanges the orientation codes of the two uses.
  void swapOrientations();

  IwBrep* m_brep;
  IwSurface* m_surface;
  double m_tolerance;
  IwExtent2d m_domain;
  IwFaceuse* m_uses[2] = {nullptr, nullptr};
  IwTA<IwLoop*> m_loops;
};

class IwShell : public IwTopology {
public:
  IwRegion* GetRegion() const { return m_region; }
  void GetFaceuses(IwTA<IwFaceuse*>& uses) const { uses = m_faceuses; }

private:
  friend class IwBrep;
  explicit IwShell(IwRegion* region) : m_region(region) {}
  IwRegion* m_region;
  IwTA<IwFaceuse*> m_faceuses;
};

class IwRegion : public IwTopology {
public:
  ~IwRegion() override;
  bool IsInfinite() const { return m_infinite; }
  void GetShells(IwTA<IwShell*>& shells) const { shells = m_shells; }
  IwBrep* GetBrep() const { return m_brep; }

private:
  friend class IwBrep;
  IwRegion(IwBrep* brep, bool infinite) : m_brep(brep), m_infinite(infinite) {}
  IwBrep* m_brep;
  bool m_infinite;
  IwTA<IwShell*> m_shells;
};

// What ComputePreciseProperties is asked for; the kit reads the first three values (relative
// accuracy of area, of volume, of moments) and ignores the rest.
struct IwMassPropertyBehaviour {
  double m_values[8] = {};
};

class IwBrep : public IwObject {
public:
  using FaceType = IwFace;
  // The kit's default tolerance for a b-rep made without one.
  static constexpr double kDefaultTolerance = 1e-6;

  explicit IwBrep(IwContext& context, double tolerance = kDefaultTolerance);
  // Deep copy: every face, surface, curve and use, with slots and tolerances, in the same order.
  IwBrep(const IwBrep& other);
  IwBrep& operator=(const IwBrep&) = delete;
  ~IwBrep() override;

  IwContext& GetContext() const { return *m_context; }
  double GetTolerance() const { return m_tolerance; }
  void SetTolerance(double tolerance) { m_tolerance = tolerance; }
  // The switch the bridge sets while it removes faces, builds faces or sews; it changes nothing
  // here.
  int32_t GetEditSwitch() const { return m_editSwitch; }
  void SetEditSwitch(int32_t value) { m_editSwitch = value; }
  // The next mark value for a marking pass.
  uint32_t NewMark2() { return ++m_mark2; }

  void GetFaces(IwTA<IwFace*>& faces) const { faces = m_faces; }
  void GetEdges(IwTA<IwEdge*>& edges) const { edges = m_edges; }
  void GetVertices(IwTA<IwVertex*>& vertices) const { vertices = m_vertices; }
  void GetRegions(IwTA<IwRegion*>& regions) const { regions = m_regions; }
  IwRegion* GetInfiniteRegion() const { return m_regions[0]; }

  // A face bounded by the natural boundary of surface over domain, which it takes over (also on
  // failure). One loop per face use; the loop of orientation 1 runs counter-clockwise in UV:
  // v-min (u rising), u-max (v rising), v-max (u falling), u-min (v falling). Opposite sides
  // that coincide make one seam edge used twice; a side that collapses to a point makes a
  // degenerate edge on one vertex. 1001 for a null surface or a domain outside the surface's.
  IwStatus CreateFaceFromSurface(IwSurface* surface, const IwExtent2d& domain, IwFace*& face);

  // 1 when there are faces and every edge that is not degenerate is used exactly twice, with
  // opposite senses along the faces' normals (two faces, or one face along a seam); else 0.
  int32_t IsManifoldSolid() const;
  // 1000 when the topology's links agree (IwBrepValidate.cpp): every face, edge and vertex
  // belongs to this b-rep and its lists; the two uses of a face, of a loop and of an edge are
  // each other's mates and point back to their owners; every edge use's edge lists it and lies in
  // the edge list; every radial runs along the same edge; edges end on listed vertices. 1001 at
  // the first link that does not.
  IwStatus ValidatePointers() const;

  // p' = O + R·diag(scale)·p on every control point, edge curve and vertex (R's columns the
  // placement's axes); UV curves stay. A negative determinant exchanges the codes of each face's
  // two uses. Non-finite placements or scales: 1001, nothing changed.
  IwStatus Transform(const IwAxis2Placement& placement, const IwVector3d* scale);
  // Reflection across the plane through the placement's origin spanned by its x and y axes.
  IwStatus Mirror(const IwAxis2Placement& placement);
  // Every face surface and edge curve of the kit is a B-spline already: 1000 when all are, 1001
  // (nothing changed) when a face or edge lacks its geometry or holds another kind.
  IwStatus TurnToNURBS();
  // Grows box by the b-rep's tight box: the faces as trimmed (OpenCASCADE's optimal box of the
  // b-rep's shape) and the vertices; the control hulls of the surfaces when the shape cannot be
  // built (option accepted as passed).
  IwStatus CalculateBoundingBox(IwExtent3d& box, int32_t option = 0) const;

  // The faces that the ray origin + t·direction meets for limit1 <= t <= limit2 (a limit that is
  // not finite leaves that side open), in increasing t. Each solution: point the hit, distance
  // the ray parameter t, start[0] and start[1] the face's (u, v), normal the unit normal of the
  // face's orientation-1 side, face the IwFace*. 1001 for a zero or non-finite direction or when
  // OpenCASCADE fails; no faces is 1000 with no solutions.
  IwStatus RayIntersection(const IwPoint3d& origin, const IwVector3d* direction, double limit1,
                           double limit2, IwSolutionArray& solutions) const;

  // Removes the listed faces (each once, in any order) with the edges and vertices no face uses
  // any more, and relinks the radials. 1001, nothing removed, when a face is not this b-rep's.
  IwStatus RemoveFaces(const IwTA<IwFace*>& faces);
  // Appends a deep copy of other's faces, edges and vertices (other may be this b-rep); they
  // share nothing with the faces already here. The merge type is accepted as passed.
  IwStatus MergeBrep(const IwBrep& other, int32_t mergeType);
  // Makes the faces' normals agree across their shared manifold edges (flood fill from the
  // first face of each connected set, exchanging the codes of a disagreeing neighbour's uses) and
  // turns the faces of a closed solid outwards (positive volume). flipped counts the faces
  // turned. The flag and option are accepted as passed.
  IwStatus OrientTrimmedSurfaces(int32_t flag, int32_t& flipped, int32_t option);
  // A planar face bounded by the curves (planar, in loop order, each ending where the next
  // begins within tol): a bilinear rectangle over their box in the plane, one edge per curve, the
  // normal along the loop's right-hand normal. The region is accepted as passed. 1001 for fewer
  // than two curves, curves of another kind, a gap above tol or no plane.
  IwStatus CreatePlanarFaceWith3DCurves(IwRegion* region, const IwTA<IwCurve*>& curves, double tol, IwFace*& face);
  // Planar faces bounded by the curves in any order and direction: chained by their ends (within
  // tol, each turned where it runs against its chain) into closed loops, one face per loop (a
  // closed curve alone bounds its face as its two halves). The curves stay the caller's; the new
  // faces are appended to faces. 1001, nothing added, for no curves, curves of another kind, an
  // end that meets no other, or a loop that makes no planar face.
  IwStatus CreatePlanarFacesWith3DCurves(IwRegion* region, const IwTA<IwCurve*>& curves, double tol,
                                         IwTA<IwFace*>& faces);

  // Sewing (IwBrepSew.cpp): the ends of lamina edges within tolerance become one vertex (the
  // first in list order kept); a lamina edge along which shorter lamina edges lie (their ends and
  // samples within tolerance of it, as where two faces meet one long side) is split at their ends,
  // its curve and UV curves with it; then lamina edges between the same two vertices whose curves
  // agree within tolerance at five interior samples become one edge (the earlier in list order
  // kept; the later one's uses move onto it with their UV curves reparametrised over its
  // interval, and its tolerance grows to the gap found). Faces keep their identity, order and
  // slots. Outputs, when given: the edges sewn, the lamina edges left, the largest edge gap and
  // the largest vertex gap. 1001 for a tolerance that is negative or not finite.
  IwStatus SewFaces(double tolerance, int32_t* sewnEdges = nullptr, int32_t* freeEdges = nullptr,
                    double* largestGap = nullptr, double* vertexGap = nullptr);
  // The face list replaced by faces, which must hold each face of the b-rep once; 1001, nothing
  // changed, otherwise.
  IwStatus UpdateList(const IwTA<IwFace*>& faces);
  // The faces oriented consistently and closed shells turned outwards (OrientTrimmedSurfaces);
  // the b-rep keeps its one region, so regions, when given, is emptied. The flag is accepted as
  // passed.
  IwStatus MakeManifold(IwTA<IwRegion*>* regions, int32_t flag);
  // Every face's surface is a B-spline over its face already: nothing to shrink or fix. 1001 for
  // a face without a (B-spline) surface.
  IwStatus ShrinkGeometry();
  IwStatus FixAllFaceDiscontinuties();

  // A face on surface (taken over, also on failure) over domain bounded by loops of curves:
  // loopSizes[i] curves each, in order, from xyzCurves (model space) or uvCurves (parameter
  // space, z = 0), one of the two given; the other form of each curve is made by lifting the UV
  // curve onto the surface or projecting the model curve onto it (fitted cubics). orientations
  // give each curve's use (1 along it, 2 against); consecutive uses meet at shared vertices. The
  // first loop is the outer one, counter-clockwise in UV. faceOrientation 2 puts face use 0
  // against Su × Sv. The region and vectors are accepted as passed. 1001, nothing added, for
  // sizes that do not add up, missing curves or a failed fit.
  IwStatus MakeFaceWithCurves(IwRegion* region, const IwTA<uint32_t>& loopSizes, const IwTA<IwCurve*>* xyzCurves,
                              const IwTA<IwCurve*>* uvCurves, const IwTA<int32_t>& orientations,
                              const IwTA<IwVector3d>& vectors, IwSurface* surface, const IwExtent2d& domain,
                              int32_t faceOrientation, IwFace*& face);

  // Assembly, for the kit's own builders (shape conversion, merges, sewing). The b-rep owns what
  // these make; nothing checks that the pieces fit.
  IwVertex* AddVertex(const IwPoint3d& point, double tolerance);
  // curve is taken over (it may be null for a degenerate edge).
  IwEdge* AddEdge(IwCurve* curve, const IwExtent1d& interval, IwVertex* start, IwVertex* end, double tolerance,
                  bool degenerate);
  // A face without loops over surface (taken over) and domain; reversed exchanges the codes of
  // its two uses.
  IwFace* AddFace(IwSurface* surface, const IwExtent2d& domain, double tolerance, bool reversed);
  // One loop on face: face use 0 runs the edges in the given order with the given codes (1 with
  // the edge, 2 against) and UV curves (taken over, null allowed); its mate runs them backwards.
  // 1001, nothing added, when the lists differ in length or are empty (the curves are freed).
  IwStatus AddLoop(IwFace* face, const IwTA<IwEdge*>& edges, const IwTA<int32_t>& orientations,
                   const IwTA<IwBSplineCurve*>& uvCurves);
  // Pairs every edge's uses with their radials: around an edge the uses that bound one wedge run
  // the edge in opposite senses; with two faces (or a seam) a use pairs with the neighbour's use
  // of the other sense, with more the uses are ordered by angle around the edge.
  void LinkRadials();
  // Moves every face, edge and vertex of other into this b-rep (other is left empty), in order.
  void TakeOver(IwBrep& other);

  // Through OpenCASCADE. results[0] the area, counting an open face on both of its sides (an
  // open sheet reports twice its area); results[1] the volume of the closed shells (0 without).
  // moments receives eight zero vectors (moments are not computed). tolerance and the behaviour
  // are accepted as passed.
  IwStatus ComputePreciseProperties(double tolerance, const IwPoint3d& reference,
                                    const IwMassPropertyBehaviour& behaviour, double results[2],
                                    IwTA<IwVector3d>& moments) const;
  // The intersection curves of this b-rep with other (B-spline curves the caller owns, added to
  // curves). points is accepted as passed. The two tolerances are accepted as passed.
  IwStatus BrepIntersect(IwContext& context, const IwBrep& other, double tolerance1, double tolerance2,
                         IwTA<IwCurve*>& curves, IwTA<IwPoint3d>* points) const;
  // Writes the b-rep in OpenCASCADE's text format (type and option accepted as passed).
  IwStatus WriteToFile(const char* fileName, int32_t type, int32_t option) const;

private:
  // Deletes the objects of list for which doomed answers true; the others keep their order.
  template <class T, class Doomed>
  static void deleteWhere(IwTA<T*>& list, const Doomed& doomed) {
    IwTA<T*> kept;
    for (T* item : list) {
      if (doomed(item))
        delete item;
      else
        kept.Add(item);
    }
    list = kept;
  }
  // Sewing's T-junctions (IwBrepSew.cpp): every lamina edge of lamina that another lamina edge
  // lies along (its ends and samples within tolerance of it) is split at that edge's ends inside
  // it; the pieces follow their edge in the b-rep's list and in lamina.
  void splitLaminaAtJunctions(IwTA<IwEdge*>& lamina, double tolerance);
  // Splits edge at its parameter t, strictly inside its interval, at vertex at: edge keeps the
  // part before t, the new edge returned (appended to no list) runs from at to edge's old end.
  // Every use of edge gets a use of the new edge beside it in its loop, in the use's sense, with
  // the other part of its UV curve. Null, nothing changed, when a curve cannot be copied.
  IwEdge* splitLaminaEdge(IwEdge* edge, double t, IwVertex* at);
  // Creates an edge over curve (taken over) between start and end.
  IwEdge* newEdge(IwCurve* curve, const IwExtent1d& interval, IwVertex* start, IwVertex* end);
  IwVertex* newVertex(const IwPoint3d& point);
  // Puts face use 0 of face into the infinite region's shell (made when missing).
  void addToShell(IwFace* face);
  // The radials of one edge's uses (see LinkRadials).
  void linkRadials(IwEdge* edge);
  // Maps every geometric object by f (affine on Cartesian points), swapping face-use codes when
  // flip.
  template <class Map>
  void mapGeometry(const Map& f, bool flip);

  IwContext* m_context;
  double m_tolerance;
  int32_t m_editSwitch = 0;
  uint32_t m_mark2 = 0;
  IwTA<IwRegion*> m_regions;
  IwTA<IwFace*> m_faces;
  IwTA<IwEdge*> m_edges;
  IwTA<IwVertex*> m_vertices;
  // The OpenCASCADE shape of the b-rep with its loaded ray intersector, kept between queries and
  // rebuilt when the b-rep's fingerprint (topology, geometry records, tolerances) changed; the
  // copy constructor does not copy it.
  mutable struct OccShapeCache* m_shapeCache = nullptr;
  friend struct OccShapeCache;
};
