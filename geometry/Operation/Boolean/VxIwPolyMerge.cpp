/*
 * Computes a boolean of two polygonal b-reps by sorting their faces into four lists: removed and
 * kept for the primary, dropped and added for the other. The intersector first cuts both solids
 * along each other; one pass then places the faces around the common edges, and a second pass
 * places those the first left unmarked. The lists point into the b-reps, so they are turned into
 * meshes before faces or b-reps are deleted. After that the primary b-rep is edited in place and
 * becomes the result.
 */
#include "geometry/Operation/Boolean/VxIwPolyMerge.h"

#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Boolean/VxSideBySide.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyIntersector.h"

namespace {

// The source name the error reports carry, as the callers' logs know it.
constexpr const char* kMergeSource = "..\\..\\Src\\operation\\VxIwPolyMerge";

// Hands the status back so that a caller can report and return in one statement. The number is a
// constant per call site and tells failures apart: 172 is sectoring from the primary's side, 290
// the same step from the other's.
IwStatus reportMergeFailure(IwStatus status, int32_t line) {
  iwos_ErrorMessage(status, kMergeSource, line, nullptr);
  return status;
}

// Where a class of faces goes: removed (primary) / dropped (other), kept / added, or nowhere.
enum class Place { Out, In, None };

// Faces of a region that touches the intersection, by the side of the other solid.
Place touchingPrimary(int32_t type, bool inside) {
  switch (type) {
    case 0:
    case 2:
    case 5: return inside ? Place::Out : Place::In;
    case 1: return inside ? Place::In : Place::Out;
    case 3:
    case 4: return Place::In;
    default: return Place::None;
  }
}

Place touchingOther(int32_t type, bool inside) {
  // The table differs from the primary's in type 2: a subtraction needs the part of the other
  // solid inside the primary as the wall of the cut, so inside gives In here.
  switch (type) {
    case 0:
    case 5: return inside ? Place::Out : Place::In;
    case 1:
    case 2: return inside ? Place::In : Place::Out;
    case 3:
    case 4: return Place::In;
    default: return Place::None;
  }
}

// The primary face of a coincident pair (the other face is always dropped).
Place coincidentPrimary(int32_t type, bool same, bool fromPrimary) {
  switch (type) {
    case 0:
    case 1: return fromPrimary == same ? Place::In : Place::Out;
    // With like normals both solids lie on the same side of the shared plane, so a subtraction
    // leaves nothing there and the face goes; with opposed normals it stays.
    case 2:
    case 5: return same ? Place::Out : Place::In;
    case 3:
    case 4: return Place::In;
    default: return Place::None;
  }
}

void appendFaces(IwTA<IwPolyFace*>& to, const IwTA<IwPolyFace*>& faces) {
  for (uint32_t k = 0; k < faces.GetSize(); ++k) to.Add(faces[k]);
}

}  // namespace

IwStatus VxIwPolyMerge::ManifoldBoolean(int32_t type, IwPolyBrep*& result) {
  IwPolyBrep* primary = GetPrimaryBrep();
  IwPolyBrep* other = GetOtherBrep();
  if (primary) primary->Notify(3);
  if (other) other->Notify(3);
  IwPolyIntersector& intersector = GetPolyIntersector();
  IwStatus status = intersector.IntersectInsertRelate();
  if (status != IW_SUCCESS) return reportMergeFailure(status, 52);
  // Imprinting ends here with the cut primary b-rep. No face is classified, so the four meshes and
  // the segments keep what they held before.
  if (GetImprinting()) {
    DeleteOtherBrep();
    result = ReleasePrimaryBrep();
    return IW_SUCCESS;
  }

  IwTA<IwPolyEdge*> primaryEdges(64), otherEdges(64);
  IwTA<IwPolyVertex*> primaryVertices(64), otherVertices(64);
  intersector.GetCommonEdges(primaryEdges, otherEdges);
  intersector.GetCommonVertices(primaryVertices, otherVertices);
  // A face whose mark2 equals its b-rep's value counts as placed, and both classification passes
  // skip it.
  const uint32_t primaryMark = primary->NewMark2();
  const uint32_t otherMark = other->NewMark2();

  intersectionSegments.clearData();
  for (uint32_t k = 0; k < primaryEdges.GetSize(); ++k) {
    if (!primaryEdges[k]) continue;
    IwPoint3d start;
    IwVector3d direction;
    primaryEdges[k]->GetLine(start, direction);
    const Vector3f a(static_cast<float>(start.x()), static_cast<float>(start.y()), static_cast<float>(start.z()));
    const Vector3f d(static_cast<float>(direction.x()), static_cast<float>(direction.y()),
                     static_cast<float>(direction.z()));
    const Vector3f segment[2] = {a, a + d};
    intersectionSegments.addPolyline(segment, 2, false);
  }
  for (int i = 0; i < intersectionSegments.getNumPolylines(); ++i) intersectionSegments.setClosure(i, false);

  for (uint32_t k = 0; k < primaryVertices.GetSize(); ++k) {
    if (primaryVertices[k]) my_mark2_poly_vertex(primaryVertices[k], *primary);
    if (k < otherVertices.GetSize() && otherVertices[k]) my_mark2_poly_vertex(otherVertices[k], *other);
  }
  for (uint32_t k = 0; k < primaryEdges.GetSize(); ++k) {
    if (primaryEdges[k]) my_mark2_poly_edge(primaryEdges[k]);
    if (k < otherEdges.GetSize() && otherEdges[k]) my_mark2_poly_edge(otherEdges[k]);
  }

  IwTA<IwPolyFace*> removed(64), kept(64), dropped(64), added(64);
  const auto primaryList = [&](Place place) -> IwTA<IwPolyFace*>* {
    return place == Place::Out ? &removed : place == Place::In ? &kept : nullptr;
  };
  const auto otherList = [&](Place place) -> IwTA<IwPolyFace*>* {
    return place == Place::Out ? &dropped : place == Place::In ? &added : nullptr;
  };
  // Without this test a type outside 0 to 5 would still put the other face of a coincident pair in
  // the dropped list.
  const bool listsPairs = type >= 0 && type <= 5;

  for (uint32_t k = 0; k < primaryEdges.GetSize() && k < otherEdges.GetSize(); ++k) {
    if (!primaryEdges[k] || !otherEdges[k]) continue;
    // Entry k of both lists is taken as the same piece of the intersection. Side 0 sectors the
    // primary's faces against the other's edge and side 1 swaps the roles, so both solids get
    // their faces placed.
    for (int side = 0; side < 2; ++side) {
      const bool fromPrimary = side == 0;
      IwPolyEdge* mine = fromPrimary ? primaryEdges[k] : otherEdges[k];
      IwPolyEdge* theirs = fromPrimary ? otherEdges[k] : primaryEdges[k];
      const uint32_t myMark = fromPrimary ? primaryMark : otherMark;
      const uint32_t theirMark = fromPrimary ? otherMark : primaryMark;
      IwTA<IwPolyEdge*> radials(64);
      mine->GetAllRadials(radials);
      for (uint32_t r = 0; r < radials.GetSize(); ++r) {
        IwPolyFace* face = radials[r]->GetPolyFace();
        if (face->GetMark2() == myMark) continue;
        IwPolyFace* region = nullptr;
        IwPolyFace* coincident = nullptr;
        status = my_radial_sectoring(radials[r], theirs, region, coincident);
        if (status != IW_SUCCESS) return reportMergeFailure(status, fromPrimary ? 172 : 290);
        // Without a coincident face, a non-null region is read as the face lying inside the other
        // solid. That one answer then places the whole set my_collect_faces gathers.
        if (!coincident) {
          IwTA<IwPolyFace*> faces(64);
          my_collect_faces(face, faces);
          const bool inside = region != nullptr;
          IwTA<IwPolyFace*>* to =
              fromPrimary ? primaryList(touchingPrimary(type, inside)) : otherList(touchingOther(type, inside));
          if (to) appendFaces(*to, faces);
          continue;
        }
        if (coincident->GetMark2() == theirMark) continue;
        IwPolyFace* primaryFace = fromPrimary ? face : coincident;
        IwPolyFace* otherFace = fromPrimary ? coincident : face;
        status = intersector.Relate(primaryFace, otherFace);
        if (status != IW_SUCCESS) return reportMergeFailure(status, fromPrimary ? 221 : 339);
        // Marking both faces makes the pair count once, although it can be met again from side 1
        // or at another common edge.
        primaryFace->SetMark2(primaryMark);
        otherFace->SetMark2(otherMark);
        const bool same =
            primaryFace->GetNormal(1, 1, nullptr).Dot(otherFace->GetNormal(1, 1, nullptr)) >= 0.0;
        if (!listsPairs) continue;
        if (IwTA<IwPolyFace*>* to = primaryList(coincidentPrimary(type, same, fromPrimary))) to->Add(primaryFace);
        dropped.Add(otherFace);
      }
    }
  }

  // Regions no common edge bounds.
  for (int side = 0; side < 2; ++side) {
    const bool isPrimary = side == 0;
    IwPolyBrep* brep = isPrimary ? primary : other;
    const uint32_t mark = isPrimary ? primaryMark : otherMark;
    const IwTA<IwPolyFace*> faces = brep->PolyFaces();
    for (uint32_t f = 0; f < faces.GetSize(); ++f) {
      IwPolyFace* face = faces[f];
      if (face->GetMark2() == mark) continue;
      if (type == 3 || type == 4) {
        (isPrimary ? kept : added).Add(face);
        continue;
      }
      IwPoint3d probe;
      status = face->PolyLoops()[0]->PolyEdges()[0]->EvaluatePoint(0.45678, probe);
      if (status != IW_SUCCESS) return reportMergeFailure(status, isPrimary ? 417 : 488);
      IwTA<IwPolyFace*> region(64);
      my_collect_faces(face, region);
      IwTA<IwPolyFace*>* to = nullptr;
      // The type alone places these regions. Type 5 lists neither solid's: the primary's stay in
      // the b-rep, since just the removed list is deleted, and the other's are not copied.
      if (isPrimary) {
        to = type == 1 ? &removed : (type == 0 || type == 2) ? &kept : nullptr;
      } else {
        to = type == 0 ? &added : (type == 1 || type == 2) ? &dropped : nullptr;
      }
      if (to) appendFaces(*to, region);
    }
  }

  // The four lists become meshes side by side: each conversion only reads its faces and fills
  // its own mesh, and together they read every face of both b-reps.
  const auto convert = [](VxFaceSetData& mesh, const IwTA<IwPolyFace*>& faces) {
    return [&mesh, &faces] { VxSMLibDataConvertor::IwToVx(mesh, faces, nullptr, nullptr, nullptr, nullptr); };
  };
  // This must come before DeleteFaces and DeleteOtherBrep, because the lists point to faces that
  // those calls delete. The tasks hold references to the local lists, which stay alive because
  // runSideBySide returns after all tasks have ended.
  runSideBySide({convert(keptPrimaryFaces, kept), convert(removedPrimaryFaces, removed),
                 convert(droppedOtherFaces, dropped), convert(addedOtherFaces, added)});

  status = intersector.DeleteFaces(removed);
  if (status != IW_SUCCESS) return reportMergeFailure(status, 548);
  // The added faces belong to the other b-rep, so they are handed to MakeFaces before that b-rep
  // is deleted. With the cookie cutter set the primary gains no faces, although the added mesh is
  // already filled.
  if (!GetCookieCutter()) {
    status = MakeFaces(added.data(), added.GetSize(), type == 2 ? 1 : 0);
    if (status != IW_SUCCESS) return reportMergeFailure(status, 564);
  }
  other->Notify(4);
  if (type != 4) DeleteOtherBrep();
  if (GetRemoveCoPlanarEdges()) {
    status = RemoveCoPlanarEdges();
    if (status != IW_SUCCESS) return reportMergeFailure(status, 577);
  }
  primary->DeleteCPolyFaces();
  result = ReleasePrimaryBrep();
  result->Notify(4);
  return IW_SUCCESS;
}
