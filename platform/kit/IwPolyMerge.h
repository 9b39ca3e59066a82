#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>
#include <vector>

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

  // With the cookie cutter on, intersection (1) and difference (2) keep only the first b-rep's
  // faces: those inside the second (1) or outside it (2); the result is then open where the
  // second b-rep would have closed it.
  void SetCookieCutter(int32_t on) { m_cookieCutter = on != 0; }
  // Merges coplanar neighbours of the result when set.
  void SetRemoveCoPlanarEdges(bool on) { m_removeCoplanar = on; }
  // The switch the callers set before the clean-up; it changes nothing here.
  void SetSwitch(int32_t value) { m_switch = value; }

  // Merges the coplanar neighbours of both operands (IwPolyBrep::CleanupCoPlanarFaces). 1000.
  IwStatus CleanupCoPlanarFaces();

  // op 0 union, 1 intersection, 2 a minus b. The result's faces keep their source face's long
  // value and user slots; faces with holes are cut into triangles round their holes. op 5 makes
  // no combined b-rep (out becomes null): each operand is cut by the other into pieces, one new
  // b-rep per connected part of its cells inside, outside, or on the other (facing the same way
  // or the other way), read with GetExtractedBrepFaces and GetExtractedOtherFaces. 1001, out
  // untouched, for another op or a null operand.
  IwStatus ManifoldBoolean(int32_t op, IwPolyBrep*& out);
  // The pieces of the first (second) b-rep from the last op 5, handed to the caller, who owns
  // them from then on; a second call gives none. Pieces not taken go with the merge.
  void GetExtractedBrepFaces(IwTA<IwPolyBrep*>& pieces);
  void GetExtractedOtherFaces(IwTA<IwPolyBrep*>& pieces);

private:
  void clearPieces();

  IwContext* m_context;
  IwPolyBrep* m_a;
  IwPolyBrep* m_b;
  double m_tolerance;
  bool m_removeCoplanar = false;
  bool m_cookieCutter = false;
  std::vector<IwPolyBrep*> m_piecesA;
  std::vector<IwPolyBrep*> m_piecesB;
  int32_t m_switch = 0;
};
