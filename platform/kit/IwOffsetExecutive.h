#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBrep;
class IwFace;

// The settings of the offset surfaces a solid offset makes. The kit's results come back as
// B-splines: make-analytics and the tangency tolerance are accepted as given.
class IwOffsetGeometryCreation {
public:
  void SetOffsetDistance(double distance) { m_distance = distance; }
  void SetMakeAnalytics(int32_t value) { m_makeAnalytics = value; }
  void SetApproximationTolerance(double tol) { m_approximationTol = tol; }
  void SetTangencyTolerance(double radians) { m_tangencyTol = radians; }
  double GetOffsetDistance() const { return m_distance; }
  int32_t GetMakeAnalytics() const { return m_makeAnalytics; }
  double GetApproximationTolerance() const { return m_approximationTol; }
  double GetTangencyTolerance() const { return m_tangencyTol; }

private:
  double m_distance = 0.0;
  int32_t m_makeAnalytics = 0;
  double m_approximationTol = 1e-6;
  double m_tangencyTol = 0.0;
};

// Offsets and shells of b-reps, computed by OpenCASCADE on their shapes (a b-rep whose faces
// share no edges is sewn first) and read back into new b-reps in context that the caller owns.
// The offset runs along the faces' outward normals when side is 1, against them otherwise;
// notSide is accepted as passed. 1001, no b-rep made, when OpenCASCADE fails.
class IwOffsetExecutive {
public:
  // An executive configured for DoSolidOffset on brep (borrowed, never changed) with the
  // distance of geometry (copied); the operation type is accepted as passed.
  IwOffsetExecutive(IwContext& context, const IwBrep* brep, int32_t,
                    const IwOffsetGeometryCreation& geometry)
      : m_context(&context), m_brep(brep), m_geometry(geometry) {}
  // Inset: against the outward normals. Extending convex edges meets the offset faces by
  // intersecting them (sharp edges); without it convex edges are rounded by the distance.
  // Merging of the result is what the kit does anyway (one b-rep).
  void SetInset(bool inset) { m_inset = inset; }
  void SetExtendConvexEdges(bool extend) { m_extendConvex = extend; }
  void SetMergeResult(bool) {}
  // The offset of the b-rep by |distance| outwards (inwards with inset) into a new b-rep in
  // context that the caller owns; 1001, nothing made, for no b-rep, a zero or non-finite
  // distance, or when OpenCASCADE fails.
  IwStatus DoSolidOffset(IwBrep*& offset) const;

  static IwStatus OffsetBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side, int32_t notSide,
                             IwBrep*& offset);
  // A hollow solid of the given wall thickness: the listed faces (of brep) are removed and left
  // open; with none listed, the wall between the solid and its offset (a solid with a cavity,
  // convex edges of the offset rounded). open is accepted as passed.
  static IwStatus ShellBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side, int32_t notSide,
                            int32_t open, const IwTA<IwFace*>& openFaces, IwBrep*& shell);
  // The kit's offsets come back as B-splines already: 1000 when every face and edge of brep is
  // one (as TurnToNURBS), 1001 for a null b-rep.
  static IwStatus ReplaceImplicitOffsets(IwBrep* brep, double tol);

private:
  IwContext* m_context;
  const IwBrep* m_brep;
  IwOffsetGeometryCreation m_geometry;
  bool m_inset = false;
  bool m_extendConvex = false;
};
