// Face orientation: the flood fill that makes neighbouring normals agree across shared edges and
// open seams, the orientation codes of two surfaces joined along a side, and making curve-kit
// surfaces compatible in one direction.

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/NLib.h"
#include "platform/kit/NLibNetwork.h"
#include "platform/kit/NLibSurface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The half size of the box in which a boundary point looks for side-by-side edges, and the
// foot-point tolerance.
constexpr double kSeamReach = 0.001;

// Keeps an edge with the box of its curve, so that the sampling loop can rule the edge out before
// it asks the kit for a foot point.
struct EdgeBox {
  IwEdge* edge;
  IwExtent3d box;
};

// Reports a kit failure with its position and passes it on.
int32_t reported(int32_t status, int line) {
  iwos_ErrorMessage(status, "VxIwBrepDataOrient.cpp", line, nullptr);
  return status;
}

// Climbs from an edge use through its loop use to the face. A null use, or an owner that isn't a
// loop use, gives null, and the flood fill skips such neighbours.
IwFace* faceOfUse(const IwEdgeuse* use) {
  const IwLoopuse* loopuse = use ? use->GetOwningLoopuse() : nullptr;
  if (!loopuse || !loopuse->IsKindOf(IW_KIND_LOOPUSE)) return nullptr;
  return loopuse->GetFaceuse()->GetFace();
}

// Each flood fill draws its own mark value, so marks left by an earlier run don't count as visited
// and needn't be cleared.
bool visited(const IwFace* face, uint32_t mark) { return face->GetMark2() == mark; }

}  // namespace

// With seedFace -1 the kit orients the whole b-rep, and only there does flag matter. Any other
// value must be a valid face position, from which the flood fill starts with ten samples per
// boundary edge.
int VxIwBrepData::orientFaces(bool flag, int seedFace) {
  if (!m_brep) return 1001;
  if (seedFace == -1) {
    int32_t flipped = 0;
    return m_brep->OrientTrimmedSurfaces(flag ? 1 : 0, flipped, 1);
  }
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (seedFace < 0 || uint32_t(seedFace) >= faces.GetSize()) return 1001;
  IwTA<IwFace*> swapped;
  return MyUnifyNormals(m_brep, faces[uint32_t(seedFace)], 10, swapped);
}

// Walks outward from the seed, whose own orientation is kept, and turns each newly reached face
// that disagrees. Across manifold edges the neighbour comes from the topology; across open seams
// it is found by sampling points. Turned faces are appended to swapped. Faces that can't be
// reached from the seed stay as they are, and a kit error stops the walk with the earlier turns
// still in place.
int32_t VxIwBrepData::MyUnifyNormals(IwBrep* brep, IwFace* seed, uint32_t samples, IwTA<IwFace*>& swapped) {
  if (!brep || !seed) return 1001;
  const uint32_t mark = brep->NewMark2();
  // The index of edges: every edge under the box of its curve over its interval. A linear list
  // here; the boundary queries compare boxes first.
  IwTA<IwEdge*> edges;
  brep->GetEdges(edges);
  std::vector<EdgeBox> index;
  index.reserve(edges.GetSize());
  for (IwEdge* edge : edges) {
    const IwCurve* curve = edge->GetCurve();
    if (!curve || edge->IsDegenerate()) continue;
    IwExtent3d box;
    // The box is computed for B-spline curves only. Other kinds still enter the index, but the
    // kind test in the sampling loop skips them.
    if (curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) {
      const int32_t status =
          static_cast<const IwBSplineCurve*>(curve)->CalculateBoundingBox(edge->GetInterval(), box);
      if (status != 1000) return reported(status, __LINE__);
    }
    index.push_back({edge, box});
  }
  std::vector<IwFace*> stack;
  stack.reserve(256);
  // Faces are marked when they are pushed, not when they are popped; otherwise a face reached over
  // two edges could be pushed and turned twice.
  seed->SetMark2(mark);
  stack.push_back(seed);
  // Marks and pushes a neighbour, and turns it first if the given face use has orientation 2.
  // Exchanging U and V reverses the surface normal, because the cross product of the two
  // derivatives changes sign.
  const auto flip = [&](IwFace* face, const IwFaceuse* use) -> int32_t {
    if (use->GetOrientation() == 2) {
      swapped.Add(face);
      const int32_t status = face->SwapUV();
      if (status != 1000) return reported(status, __LINE__);
    }
    face->SetMark2(mark);
    stack.push_back(face);
    return 1000;
  };
  while (!stack.empty()) {
    IwFace* face = stack.back();
    stack.pop_back();
    IwTA<IwEdgeuse*> uses;
    // The uses come from one side of the face only, so the radial use met across a manifold edge
    // tells how the neighbour is oriented relative to that side.
    face->GetFaceuse(0)->GetEdgeuses(uses);
    for (IwEdgeuse* use : uses) {
      IwEdge* edge = use->GetEdge();
      if (edge->IsManifold()) {
        IwEdgeuse* radial = use->GetRadial();
        IwFace* neighbour = faceOfUse(radial);
        if (!neighbour || visited(neighbour, mark)) continue;
        const int32_t status = flip(neighbour, radial->GetOwningLoopuse()->GetFaceuse());
        if (status != 1000) return status;
        continue;
      }
      if (edge->IsDegenerate()) continue;
      // A boundary edge: faces whose lamina edges run beside it within reach.
      for (uint32_t k = 0; k < samples; ++k) {
        // The fractions stay clear of both edge ends: ten samples run from 1/12 to 10/12.
        const double f = double(k + 1) / double(samples + 2);
        IwPoint3d P;
        IwVector3d T;
        int32_t status = use->NormalizedEvaluate(f, P, T);
        if (status != 1000) return reported(status, __LINE__);
        const IwVector3d reach(kSeamReach, kSeamReach, kSeamReach);
        for (const EdgeBox& candidate : index) {
          IwEdge* other = candidate.edge;
          // Only edges with a single face can form the other half of an open seam, and the edge
          // must not match itself.
          if (other == edge || !other->IsLamina()) continue;
          const IwExtent3d& b = candidate.box;
          if (P.x() < b.GetMin().x() - kSeamReach || P.x() > b.GetMax().x() + kSeamReach ||
              P.y() < b.GetMin().y() - kSeamReach || P.y() > b.GetMax().y() + kSeamReach ||
              P.z() < b.GetMin().z() - kSeamReach || P.z() > b.GetMax().z() + kSeamReach)
            continue;
          IwEdgeuse* first = other->GetEdgeuse();
          IwFace* neighbour = faceOfUse(first);
          // This also ends the work for a neighbour that an earlier sample of the same edge has
          // already settled.
          if (!neighbour || visited(neighbour, mark)) continue;
          const IwCurve* curve = other->GetCurve();
          if (!curve->IsKindOf(IW_KIND_BSPLINE_CURVE)) continue;
          bool found = false;
          double s = 0.0;
          IwPoint3d foot;
          status = static_cast<const IwBSplineCurve*>(curve)->DropPoint(other->GetInterval(), kSeamReach, P, found,
                                                                        s, foot);
          if (status != 1000) return reported(status, __LINE__);
          if (!found) continue;
          // A foot point in the outer 2 percent of the interval suggests that the edges meet at a
          // corner instead of running side by side. On an interval from 2 to 4, s = 2.03 gives
          // 0.015 and is skipped.
          const double u = other->GetInterval().Inversion(s);
          if (u < 0.02 || u > 0.98) continue;
          IwVector3d D[2];
          status = curve->Evaluate(s, 1, 1, D);
          if (status != 1000) return reported(status, __LINE__);
          double angle = 0.0;
          const double lengths = D[1].Length() * T.Length();
          // Rounding can push the cosine just past 1, where acos would give NaN, hence the clamp.
          // If either tangent has no length, the angle stays 0 and the test below lets it through.
          if (lengths > 0.0) angle = std::acos(std::clamp(D[1].Dot(T) / lengths, -1.0, 1.0)) * 180.0 / M_PI;
          // Edges may run the same way or opposite ways: 3 and 177 degrees pass, 40 does not.
          if (angle > 5.0 && angle < 175.0) continue;
          // C runs against E.
          IwEdgeuse* C = D[1].Dot(T) > 0.0 ? first->GetMate() : first;
          IwPoint3d p1, p2;
          IwVector3d b1, b2;
          status = C->EvaluateBinormal(s, 0, p1, b1);
          if (status != 1000) return reported(status, __LINE__);
          const IwExtent1d& range = edge->GetInterval();
          // Maps the sample fraction to the edge's own parameter: on an interval from 2 to 6, f =
          // 0.25 gives 3. The clamp stops rounding from leaving the interval.
          const double t = std::clamp(range.GetMin() + range.GetSize() * f, range.GetMin(), range.GetMax());
          status = use->EvaluateBinormal(t, 0, p2, b2);
          if (status != 1000) return reported(status, __LINE__);
          // Binormals that point the same way rule this pair out at this sample; the neighbour
          // stays unmarked and can still be reached from another sample or edge.
          if (b1.Dot(b2) > 0.0) continue;
          status = flip(neighbour, C->GetOwningLoopuse()->GetFaceuse());
          if (status != 1000) return status;
        }
      }
    }
  }
  return 1000;
}

// Joining B before A gives the mirror image of joining A before B with both reversed along the
// join. Toggling that reversal bit in both codes therefore replaces the swap: in direction 2,
// codes 0 and 2 become 2 and 0. A direction other than 1 or 2 changes nothing.
void VxIwBrepData::removeInverseOrder(bool& swap, int& codeA, int& codeB, int direction) {
  if (!swap || (direction != 1 && direction != 2)) return;
  const int m = direction == 1 ? 1 : 2;
  codeA ^= m;
  codeB ^= m;
  swap = false;
}

// The exchange of U and V comes first, so the reversal bits refer to the directions after it. Code
// 5 exchanges them and then reverses the new U, which was V before.
bool VxIwBrepData::applyOrientations(IwBSplineSurface* surface, int code) {
  if (!surface) return false;
  if (code & 4) surface->SwapUV();
  if (code & 1) surface->Reverse(IW_SP_U);
  if (code & 2) surface->Reverse(IW_SP_V);
  return true;
}

namespace {

// record written into out on the stack (out's former storage stays on the stack).
bool writeRecord(const surface& record, surface* out, stacks* stack) {
  if (U_surchk(out, record.net->n, record.net->m, record.p, record.q, record.knu->m, record.knv->m, "my_N_toosco",
               stack) != 0)
    return false;
  // The n and m of the net are highest indices, not counts, so n = 3 and m = 2 means 4 by 3
  // control points. The knot copies below add 1 for the same reason.
  for (int32_t i = 0; i <= record.net->n; ++i)
    for (int32_t j = 0; j <= record.net->m; ++j) out->net->Pw[i][j] = record.net->Pw[i][j];
  std::copy(record.knu->U, record.knu->U + record.knu->m + 1, out->knu->U);
  std::copy(record.knv->U, record.knv->U + record.knv->m + 1, out->knv->U);
  return true;
}

}  // namespace

// Gives 1 for a direction other than 1 or 2, and otherwise the kit's result, where 0 is success.
short VxIwBrepData::my_N_toosco(surface** surfaces, int32_t count, short direction, stacks* stack) {
  if (direction != 1 && direction != 2) return 1;
  // The records live on the caller's stack: no N_inurbs here, which would release them.
  return short(N_toosco(surfaces, count, direction, stack));
}

// Untyped entry to my_N_toosco: the pointers must really be an array of surface records and the
// stack they live on, since the casts check nothing.
int VxIwBrepData::myExtern_N_toosco(void* surfaces, int count, int direction, void* stack) {
  return my_N_toosco(static_cast<surface**>(surfaces), count, short(direction), static_cast<stacks*>(stack));
}

namespace {

// The only face's B-spline surface, null unless the b-rep has exactly one face on one.
const IwBSplineSurface* onlySurface(const IwBrep* brep) {
  if (!brep) return nullptr;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  if (faces.GetSize() != 1) return nullptr;
  const IwSurface* s = faces[0]->GetSurface();
  return s && s->IsKindOf(IW_KIND_BSPLINE_SURFACE) ? static_cast<const IwBSplineSurface*>(s) : nullptr;
}

}  // namespace

// Finds the closest pair of sides, orients copies of both surfaces to suit, makes them compatible
// across the join, joins them and builds one face from the result. This record must already hold a
// b-rep, whose tolerance the new one takes over.
bool VxIwBrepData::mergeSurfaces(const VxIwBrepData& first, const VxIwBrepData& second, float tolerance) {
  if (!m_brep) return false;
  const IwBSplineSurface* a = onlySurface(first.m_brep);
  const IwBSplineSurface* b = onlySurface(second.m_brep);
  if (!a || !b) return false;
  int codeA = 0, codeB = 0;
  bool swap = false;
  const int d = findClosestBoundary(a, b, codeA, codeB, swap);
  if (d == -1) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  // The smart pointers free the copies on each early return, and the inputs themselves are never
  // turned.
  std::unique_ptr<IwBSplineSurface> copies[2];
  for (int k = 0; k < 2; ++k) {
    IwSurface* copy = nullptr;
    if ((k == 0 ? a : b)->Copy(context, copy) != 1000 || !copy) return false;
    copies[k].reset(static_cast<IwBSplineSurface*>(copy));
    applyOrientations(copies[k].get(), k == 0 ? codeA : codeB);
  }
  // The records of the pair take their storage from this stack, so it has to outlive them.
  VxNLibStack stack;
  surface* pair = S_getsua(1, stack.getStack());
  if (!pair) return false;
  for (int k = 0; k < 2; ++k)
    if (!writeRecord(*copies[k]->GetGwNurbPointer(), &pair[k], stack.getStack())) return false;
  surface* records[2] = {&pair[0], &pair[1]};
  // The 1 is again a highest index and covers both records. The direction is the one across the
  // join: for a join along 1, the surfaces have to match in direction 2, where they share a side.
  if (my_N_toosco(records, 1, d == 1 ? 2 : 1, stack.getStack()) != 0) return false;
  surface joined;
  U_inisur(&joined);
  const surface* lead = swap ? records[1] : records[0];
  const surface* follow = swap ? records[0] : records[1];
  if (N_toojts(lead, follow, d == 1 ? 1 : 2, double(tolerance), &joined, stack.getStack()) == 1) return false;
  auto* result = new (context) IwBSplineSurface(static_cast<const void*>(&joined));
  if (!result->GetGwNurbPointer()) {
    delete result;
    return false;
  }
  result->RemoveKnots(0.001, d == 2, d == 1);
  // The face is built aside: the held b-rep changes only when it succeeds.
  IwBrep* aside = new (context) IwBrep(context, m_brep->GetTolerance());
  if (fillWithOneNURBS(*aside, result, false, true, nullptr) != 1000) {
    delete aside;
    return false;
  }
  // After the exchange, the delete releases what this record held before.
  swapData(aside);
  delete aside;
  return true;
}
