// Line and ray queries on the b-rep record, and the closures: its free border edges sorted by
// the side of their face's parameter rectangle.

#include "geometry/Data/Geometry/VxIwBrepData.h"

#include "core/QsLine.h"
#include "core/Vector2f.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsCurveSetData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "platform/kit/IwBrep.h"

#include <cfloat>
#include <cmath>

namespace {

// A zero vector has no direction to follow. NaN needs the finite test, since it would pass the
// comparisons with 0.
bool rayDirectionUsable(const Vector3f& d) {
  return std::isfinite(d[0]) && std::isfinite(d[1]) && std::isfinite(d[2]) && (d[0] != 0 || d[1] != 0 || d[2] != 0);
}

IwVector3d rayWiden(const Vector3f& v) { return IwVector3d(v[0], v[1], v[2]); }
Vector3f rayNarrow(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

// Every hit of the ray, in the kit's order, into the emptied lists; 1000 or 1001.
int rayHits(const IwBrep* brep, QsArray<Vector3f>& points, QsArray<float>& parameters, QsArray<Vector3f>& normals,
            QsArray<int>& faces, QsArray<Vector2f>& uvs, const QsLine& ray, float firstLimit, float secondLimit) {
  // Clearing comes before the checks, so a failed query leaves empty lists instead of old hits.
  points.clear();
  parameters.clear();
  normals.clear();
  faces.clear();
  uvs.clear();
  if (!brep || !rayDirectionUsable(ray.direction)) return 1001;
  const IwVector3d direction = rayWiden(ray.direction);
  IwSolutionArray solutions;
  if (brep->RayIntersection(rayWiden(ray.origin), &direction, double(firstLimit), double(secondLimit), solutions) !=
      IW_SUCCESS)
    return 1001;
  IwTA<IwFace*> all;
  brep->GetFaces(all);
  for (const IwSolution& hit : solutions) {
    uint32_t at = 0;
    // A hit whose face isn't in the b-rep's list is dropped before anything is stored. The five
    // lists thus stay equally long, and one index describes the same hit in each of them.
    if (!all.FindElement(static_cast<IwFace*>(hit.face), at)) continue;
    const float t = float(hit.distance);
    // The point is recomputed from the ray, not taken from the kit.
    points.push_back(ray.origin + ray.direction * t);
    parameters.push_back(t);
    normals.push_back(rayNarrow(hit.normal));
    faces.push_back(int(at));
    uvs.push_back(Vector2f(float(hit.start[0]), float(hit.start[1])));
  }
  return 1000;
}

// The process-wide lists of the closure builders: the closure edges per side and the b-rep's
// vertex and edge lists.
struct ClosureWork {
  // Indexed by side number. A side that wasn't asked for keeps the content of an earlier call, so
  // the builders must read only the sides they requested.
  QsArray<int> indices[4];
  IwTA<IwVertex*> vertices;
  IwTA<IwEdge*> edges;
};

// Fills the work lists for the wanted sides (order 0, 1, 2, 3); false as getNurbsClosures.
bool closureGather(const VxIwBrepData& record, const bool wanted[4], ClosureWork*& work) {
  // One instance serves all records and calls: work stays valid only until the next gather, and
  // two threads must not run the closure builders at once.
  static ClosureWork shared;
  QsArray<int>* lists[4] = {};
  for (int k = 0; k < 4; ++k)
    if (wanted[k]) lists[k] = &shared.indices[k];
  // The argument order is 0, 2, 1, 3, as getNurbsClosures takes side 2 before side 1.
  if (!record.getNurbsClosures(lists[0], lists[2], lists[1], lists[3])) return false;
  record.getIwBrep()->GetVertices(shared.vertices);
  record.getIwBrep()->GetEdges(shared.edges);
  work = &shared;
  return true;
}

}  // namespace

// Returns the position of the first face in list order that the line meets, which need not be the
// nearest one along the line. It gives -1 for no hit, no b-rep or an unusable direction, and then
// leaves point and uv untouched.
int VxIwBrepData::getLineIntersection(Vector3f& point, Vector3f& uv, const QsLine& line, float tolerance) const {
  if (!m_brep || !rayDirectionUsable(line.direction)) return -1;
  IwTA<IwFace*> faces;
  m_brep->GetFaces(faces);
  for (uint32_t i = 0; i < faces.GetSize(); ++i) {
    const IwSurface* surface = faces[i]->GetSurface();
    // A face of another kind has no line query here; the faces after it still count.
    if (!surface || !surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) continue;
    const auto* bspline = static_cast<const IwBSplineSurface*>(surface);
    IwSolutionArray solutions;
    // A failed query on one face is treated like a miss, so the search goes on with the next face.
    if (bspline->GlobalLineIntersect(bspline->GetNaturalUVDomain(), rayWiden(line.origin), rayWiden(line.direction),
                                     nullptr, 1, double(tolerance), solutions) != IW_SUCCESS ||
        solutions.GetSize() == 0)
      continue;
    // Only the first solution of the face is used. The point is evaluated from its surface
    // parameters, so point and uv belong together.
    const IwVector2d at(solutions[0].start[0], solutions[0].start[1]);
    IwVector3d p;
    bspline->EvaluatePoint(at, p);
    point = rayNarrow(p);
    uv = Vector3f(float(at.x()), float(at.y()), 0.0f);
    return int(i);
  }
  return -1;
}

// A ray that hits nothing still gives 1000, with empty lists; 1001 means that there is no b-rep,
// that the direction is unusable or that the kit failed.
int VxIwBrepData::rayIntersections(QsArray<Vector3f>& points, QsArray<float>& parameters, QsArray<Vector3f>& normals,
                                   QsArray<int>& faces, QsArray<Vector2f>& uvs, const QsLine& ray, float firstLimit,
                                   float secondLimit) {
  return rayHits(m_brep, points, parameters, normals, faces, uvs, ray, firstLimit, secondLimit);
}

// Picks the hit with the smallest parameter. Callers must test face as well as the status: a miss
// returns 1000 with face at -1 and leaves the other outputs as they were.
int VxIwBrepData::rayIntersection(Vector3f& point, float& parameter, Vector3f& normal, int& face, Vector2f& uv,
                                  const QsLine& ray, float firstLimit, float secondLimit) const {
  face = -1;
  QsArray<Vector3f> points, normals;
  QsArray<float> parameters;
  QsArray<int> faces;
  QsArray<Vector2f> uvs;
  if (rayHits(m_brep, points, parameters, normals, faces, uvs, ray, firstLimit, secondLimit) != 1000) return 1001;
  float nearest = FLT_MAX;
  int best = -1;
  for (int i = 0; i < int(parameters.size()); ++i)
    if (parameters[i] < nearest) {
      nearest = parameters[i];
      best = i;
    }
  if (best >= 0) {
    point = points[best];
    parameter = parameters[best];
    normal = normals[best];
    face = faces[best];
    uv = uvs[best];
  }
  return 1000;
}

// Sorts the edge positions of the free borders by side. Note the parameter order 0, 2, 1, 3. A
// null list means that the side isn't wanted, but at least one must be given.
bool VxIwBrepData::getNurbsClosures(QsArray<int>* side0, QsArray<int>* side2, QsArray<int>* side1,
                                    QsArray<int>* side3) const {
  if (!m_brep || (!side0 && !side1 && !side2 && !side3)) return false;
  QsArray<int>* bySide[4] = {side0, side1, side2, side3};
  IwTA<IwFace*> faces;
  IwTA<IwEdge*> edges;
  m_brep->GetFaces(faces);
  m_brep->GetEdges(edges);
  // Slot 1 of the faces is borrowed for their positions.
  QsArray<uint32_t> saved(faces.GetSize());
  // The face's list position goes into its slot so that the edge loop can read it directly instead
  // of searching the face list for each edge.
  for (uint32_t i = 0; i < faces.GetSize(); ++i) {
    saved[i] = faces[i]->GetUserIndex1();
    faces[i]->SetUserIndex1(i);
  }
  for (QsArray<int>* list : bySide)
    if (list) list->clear();
  for (uint32_t i = 0; i < edges.GetSize(); ++i) {
    if (!edges[i]->IsLamina()) continue;
    IwTA<IwFace*> atEdge;
    edges[i]->GetFaces(atEdge);
    if (atEdge.GetSize() != 1) continue;
    int side = -1;
    // Edges that getBoundary can't assign to a side appear in none of the lists.
    if (!getBoundary(int(i), int(atEdge[0]->GetUserIndex1()), side)) continue;
    if (bySide[side]) bySide[side]->push_back(int(i));
  }
  // The callers' marks come back here, so a return added between the two face loops would have to
  // restore them as well.
  for (uint32_t i = 0; i < faces.GetSize(); ++i) faces[i]->SetUserIndex1(saved[i]);
  return true;
}

// Groups the closure edges of each wanted side into connected curves. Here the sides come in plain
// order 0, 1, 2, 3. If gathering fails, the requested sets have already been emptied.
bool VxIwBrepData::buildNurbsClosures(QsArray<VxNurbsCurveSetData>* side0, QsArray<VxNurbsCurveSetData>* side1,
                                      QsArray<VxNurbsCurveSetData>* side2,
                                      QsArray<VxNurbsCurveSetData>* side3) const {
  if (!m_brep) return false;
  QsArray<VxNurbsCurveSetData>* sets[4] = {side0, side1, side2, side3};
  bool wanted[4] = {};
  for (int k = 0; k < 4; ++k)
    if ((wanted[k] = sets[k] != nullptr)) sets[k]->clear();
  ClosureWork* work = nullptr;
  if (!closureGather(*this, wanted, work)) return false;
  for (int k = 0; k < 4; ++k)
    if (sets[k])
      VxGroupConnectedAlgo::groupConnectedEdges(*this, work->vertices, work->edges, work->indices[k], *sets[k],
                                                nullptr);
  return true;
}

// Draws one polyline per wanted side. The last argument is ignored.
bool VxIwBrepData::buildNurbsClosures(VxPolylineData* side0, VxPolylineData* side1, VxPolylineData* side2,
                                      VxPolylineData* side3, const QsArray<VxPolylineData>&) const {
  if (!m_brep) return false;
  VxPolylineData* lines[4] = {side0, side1, side2, side3};
  bool wanted[4] = {};
  for (int k = 0; k < 4; ++k)
    if ((wanted[k] = lines[k] != nullptr)) lines[k]->clearData();
  ClosureWork* work = nullptr;
  if (!closureGather(*this, wanted, work)) return false;
  // Static like the gathered lists, so its storage is reused between calls and the same limit on
  // threads applies.
  static QsArray<VxNurbsCurveData> curves;
  for (int k = 0; k < 4; ++k) {
    // A side without a chain is passed over; its polyline was cleared above and stays empty, and
    // the function still returns true.
    if (!lines[k] ||
        !VxGroupConnectedAlgo::groupConnectedEdges(*this, work->vertices, work->edges, work->indices[k], curves) ||
        curves.empty())
      continue;
    // The first chain of the side, drawn five points per span.
    VxNurbsCurveAlgo algo;
    algo.setNurbsData(&curves[0]);
    algo.buildCurve(*lines[k], 5, nullptr);
  }
  return true;
}
