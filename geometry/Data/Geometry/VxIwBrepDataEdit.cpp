// Face and surface edits: removing and reordering faces, flipping faces, reversing parameter
// directions, inserting knots and changing surface degrees.

#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Operation/Curves/VxNurbsSurfaceAlgo.h"
#include "platform/kit/IwBrep.h"

#include <climits>
#include <vector>

namespace {

// The face's B-spline surface, null for an index outside the list or another kind.
IwBSplineSurface* faceSurface(const IwBrep* brep, int face) {
  if (!brep || face < 0) return nullptr;
  IwTA<IwFace*> faces;
  brep->GetFaces(faces);
  if (uint32_t(face) >= faces.GetSize()) return nullptr;
  IwSurface* s = faces[uint32_t(face)]->GetSurface();
  // The pointer is borrowed, so the edits below that go through it change the face's own geometry
  // in place.
  return s && s->IsKindOf(IW_KIND_BSPLINE_SURFACE) ? static_cast<IwBSplineSurface*>(s) : nullptr;
}

}  // namespace

// Returns 1001 without a b-rep and 0 for a bad index, else the kit's status. The whole list is
// checked before the first removal, so one bad index leaves the b-rep unchanged.
int VxIwBrepData::deleteFaces(const QsArray<int>& faces) {
  if (!m_brep) return 1001;
  IwTA<IwFace*> all;
  m_brep->GetFaces(all);
  IwTA<IwFace*> doomed;
  for (const int f : faces) {
    // Negative indices are refused like those past the end.
    if (f < 0 || uint32_t(f) >= all.GetSize()) return 0;
    // Indices are turned into pointers while the list is still whole, since removing faces would
    // shift them.
    doomed.Add(all[uint32_t(f)]);
  }
  // The former switch is put back afterwards, so a caller that is already editing keeps its state.
  const int32_t former = m_brep->GetEditSwitch();
  m_brep->SetEditSwitch(1);
  // A face listed twice is removed once.
  IwTA<IwFace*> once;
  for (IwFace* face : doomed) {
    uint32_t at = 0;
    if (!once.FindElement(face, at)) once.Add(face);
  }
  const int status = m_brep->RemoveFaces(once);
  m_brep->SetEditSwitch(former);
  return status;
}

// order[i] is the present index of the face that moves to place i: {2, 0, 1} puts face 2 first.
// Face indices kept from before the call then mean other faces.
bool VxIwBrepData::reorderBrepFaces(const int* order, int count) {
  if (!m_brep || !order || count <= 0) return false;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (uint32_t(count) != faces.GetSize()) return false;
  // A list that is not a permutation leaves the faces as they were.
  std::vector<bool> seen(size_t(count), false);
  IwTA<IwFace*> reordered;
  for (int i = 0; i < count; ++i) {
    const int f = order[i];
    // With as many entries as faces, being in range and free of repeats is enough to make the list
    // a permutation.
    if (f < 0 || f >= count || seen[size_t(f)]) return false;
    seen[size_t(f)] = true;
    reordered.Add(faces[uint32_t(f)]);
  }
  return m_brep->UpdateList(reordered) == 1000;
}

void VxIwBrepData::reverseFace(int face) {
  if (!m_brep || face < 0) return;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  if (uint32_t(face) >= faces.GetSize()) return;
  // Exchanging U and V changes the sign of the cross product of the two derivatives, and with it
  // the side the normal points to.
  faces[uint32_t(face)]->SwapUV();
}

void VxIwBrepData::reverseParam(int flags, int face) {
  if (!m_brep) return;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  // Here -1 means all faces. Other indices outside the list get a null surface below and change
  // nothing.
  if (face == -1) {
    for (uint32_t f = 0; f < faces.GetSize(); ++f) {
      IwBSplineSurface* s = faceSurface(m_brep, int(f));
      if (s) VxNurbsSurfaceAlgo::reverseParametrization(s, flags);
    }
    return;
  }
  IwBSplineSurface* s = faceSurface(m_brep, face);
  if (s) VxNurbsSurfaceAlgo::reverseParametrization(s, flags);
}

void VxIwBrepData::reverseEdgeParam(int edge, int face) {
  if (getNumEdges() <= 0 || getNumFaces() <= 0) return;
  IwBSplineSurface* s = faceSurface(m_brep, face);
  if (!s) return;
  int code = -1;
  // The side code, 0 to 3, is passed on unchanged as the flags. An edge that does not span a whole
  // side changes nothing.
  if (getBoundary(edge, face, code)) VxNurbsSurfaceAlgo::reverseParametrization(s, code);
}

bool VxIwBrepData::refineSurface(int face, float parameter, int direction, bool fullMultiplicity) {
  IwBSplineSurface* s = faceSurface(m_brep, face);
  if (!s) return false;
  const IwSurfParamType dir = direction == 0 ? IW_SP_U : IW_SP_V;
  IwTA<double> knots;
  IwTA<uint32_t> multiplicities;
  if (s->GetKnots(dir, knots, &multiplicities) != 1000) return false;
  const uint32_t p = s->GetDegree(dir);
  uint32_t m = 0;
  // Knots are compared in single precision because the parameter comes as a float: a knot of 0.1
  // in double differs from 0.1f until it is narrowed.
  for (uint32_t i = 0; i < knots.GetSize(); ++i)
    if (float(knots[i]) == parameter) {
      // At a multiplicity equal to the degree there is nothing left to add, and this counts as
      // success.
      if (multiplicities[i] >= p) return true;
      m = multiplicities[i];
      break;
    }
  // For degree 3, a knot present once gets 2 more with fullMultiplicity, and a new one gets 3;
  // without it one is inserted.
  return s->InsertOneKnot(dir, double(parameter), fullMultiplicity ? p - m : 1) == 1000;
}

// Also lowers the degree when the surface's is higher, as modifySurfaceDegree works both ways.
bool VxIwBrepData::elevateDegree(int face, int degree, int direction) {
  IwBSplineSurface* s = faceSurface(m_brep, face);
  if (!s) return false;
  return modifySurfaceDegree(s, degree, direction);
}

bool VxIwBrepData::elevateDegrees(int degreeU, int degreeV, QsArray<int>& failed) {
  const int count = getNumFaces();
  for (int f = 0; f < count; ++f) {
    IwBSplineSurface* s = faceSurface(m_brep, f);
    if (!s) continue;
    // Both directions are tried before the test, so a failure in U does not keep V from being
    // changed.
    const bool u = modifySurfaceDegree(s, degreeU, 0);
    const bool v = modifySurfaceDegree(s, degreeV, 1);
    if (!u || !v) failed.push_back(f);
  }
  // The list is only appended to, so it must come in empty for the result to speak of this call.
  return failed.empty();
}

bool VxIwBrepData::modifySurfaceDegree(IwBSplineSurface*& surface, int degree, int direction) {
  if (!surface || degree == -1 || degree < 1) return false;
  const IwSurfParamType dir = direction == 0 ? IW_SP_U : IW_SP_V;
  uint32_t d = surface->GetDegree(dir);
  if (d < uint32_t(degree)) return surface->DegreeElevate(dir, uint32_t(degree)) == 1000;
  // Lowering goes step by step and stops at the first refusal, leaving the surface at the degree
  // reached so far. An equal degree skips the loop and succeeds.
  while (d > uint32_t(degree)) {
    if (surface->DegreeReduction(0.001, 0, dir) != 1000) return false;
    const uint32_t after = surface->GetDegree(dir);
    // Without this check a reduction that reports success but changes nothing would loop forever.
    if (after == d) return false;
    d = after;
  }
  return true;
}

void VxIwBrepData::getMinMaxDegrees(int& minU, int& minV, int& maxU, int& maxV) const {
  // Without any B-spline face the minima stay INT_MAX and the maxima 0, so a minimum above its
  // maximum means nothing was measured.
  minU = minV = INT_MAX;
  maxU = maxV = 0;
  const int count = getNumFaces();
  for (int f = 0; f < count; ++f) {
    const IwBSplineSurface* s = faceSurface(m_brep, f);
    if (!s) continue;
    const int u = int(s->GetDegree(IW_SP_U)), v = int(s->GetDegree(IW_SP_V));
    minU = std::min(minU, u);
    maxU = std::max(maxU, u);
    minV = std::min(minV, v);
    maxV = std::max(maxV, v);
  }
}
