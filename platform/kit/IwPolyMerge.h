#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"

#include <cstdint>

class IwPolyBrep;

// Boolean operations of two closed polygonal b-reps. The merge owns both operands from its
// construction and frees them with itself; the result of ManifoldBoolean is a new b-rep the
// caller owns.
//
// Method: every face is cut into triangles; each pair of triangles whose boxes meet is
// intersected (their planes' line clipped to both); each triangle is split along the lines of
// its intersection segments into convex cells, so that no cell crosses the other b-rep's
// surface; a cell's side is decided by the parity of a ray from its centre through the other
// b-rep's triangles (triangles that no segment touches share the side of their uncut region).
// The kept cells are welded and sewn (T-junctions split) into the result. Every decision on
// the operands' own corners (which side of a plane, whether a ray passes a triangle) is an
// exact orientation predicate. Triangles of the two b-reps that overlap in one plane cut each
// other along their sides; a cell lying on the other b-rep counts once, from a, kept where the
// faces agree (union, intersection) or face each other (difference).
class IwPolyMerge {
public:
  // The angle is accepted as passed.
  IwPolyMerge(IwContext& context, IwPolyBrep* a, IwPolyBrep* b, double tolerance, double angle);
  ~IwPolyMerge();
  IwPolyMerge(const IwPolyMerge&) = delete;
  IwPolyMerge& operator=(const IwPolyMerge&) = delete;

  // Merges coplanar neighbours of the result when set.
  void SetRemoveCoPlanarEdges(bool on) { m_removeCoplanar = on; }
  // The switch the callers set before the clean-up; it changes nothing here.
  void SetSwitch(int32_t value) { m_switch = value; }

  // Merges the coplanar neighbours of both operands (IwPolyBrep::CleanupCoPlanarFaces). 1000.
  IwStatus CleanupCoPlanarFaces();

  // op 0 union, 1 intersection, 2 a minus b. The result's faces keep their source face's long
  // value and user slots; faces with holes are cut into triangles round their holes. 1001, out
  // untouched, for another op or a null operand.
  IwStatus ManifoldBoolean(int32_t op, IwPolyBrep*& out);

private:
  IwContext* m_context;
  IwPolyBrep* m_a;
  IwPolyBrep* m_b;
  double m_tolerance;
  bool m_removeCoplanar = false;
  int32_t m_switch = 0;
};
