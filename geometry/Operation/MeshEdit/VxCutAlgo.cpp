#include "geometry/Operation/MeshEdit/VxCutAlgo.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/BoundingBox.h"
#include "core/Plane.h"
#include "core/QsBoolArray.h"
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Data/Geometry/VxTrianglesData.h"
#include "geometry/Operation/MeshEdit/VxDeleteAlgo.h"
#include "geometry/Operation/Triangulation/VxGLTrianguler.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwPolyMerge.h"

namespace {

// The kit's tolerance for the triangles, the sheet and the merge.
constexpr double cutTolerance = 0.0001;
// 20 degrees in radians, the angle every polygon merge is given.
constexpr double cutMergeAngle = 0.3490658503988659;
// Slot 1 of every edge of the triangles before the merge: edges without it are the imprint.
constexpr uint32_t meshEdgeMark = 2;
// Slot 2 of the merged faces: around the stroke, or around the imprint just past its ends.
constexpr int onStroke = 1;
constexpr int pastStroke = 2;
// A piece's point lies on its source face's outline (or at a stroke end) within this squared
// distance.
constexpr float outlineDistance2 = 1e-7f;

// The mesh as triangles, with the face each triangle comes from. Made once for all the cuts.
struct CutTriangles {
  VxFaceSetData mesh;
  QsArray<int> sourceFace;
  // The kit's tolerance for the whole mesh: 0.00001 of its points' box diagonal.
  double tolerance = 0.0;
};

IwPoint3d cutPoint(const Vector3f& p) { return IwPoint3d(p.x(), p.y(), p.z()); }

bool triangulateForCut(CutTriangles& out, const VxFaceSetData& mesh) {
  if (mesh.getNumFaces() <= 0 || !mesh.isValid()) return false;
  VxFaceSetData copy(mesh);
  if (copy.m_allQuads) copy.generateFacesLoopsForQuadSet();
  VxFaceSetDesc desc(copy);
  VxGLTrianguler trianguler;
  VxTrianglesData triangles;
  if (!trianguler.triangulate(desc, triangles, nullptr, nullptr, nullptr)) return false;
  if (triangles.m_triangles.empty() || triangles.m_faceOffsets.size() != copy.getNumFaces() + 1) return false;
  out.mesh.replaceByTriangles(&triangles.m_triangles, trianguler.getNumTrianglePoints(),
                              trianguler.getTrianglePoints(), trianguler.getTriangleVertices(), nullptr, nullptr);
  out.mesh.cleanPoints(nullptr, nullptr);
  IwExtent3d extent;
  for (const Vector3f& p : out.mesh.m_points) extent.AddPoint(cutPoint(p));
  out.tolerance = 0.00001 * extent.GetSize().Length();
  if (!(out.tolerance > 0.0)) return false;
  out.sourceFace.assign(triangles.m_triangles.size(), -1);
  for (int f = 0; f < copy.getNumFaces(); ++f)
    for (int t = triangles.m_faceOffsets[f]; t < triangles.m_faceOffsets[f + 1]; ++t) out.sourceFace[t] = f;
  return out.mesh.getNumFaces() == out.sourceFace.size() &&
         std::find(out.sourceFace.begin(), out.sourceFace.end(), -1) == out.sourceFace.end();
}

bool isFinite(const Vector3f& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// The cutting plane of a stroke; false when the three points do not span one (a stroke of no
// length, an eye on the stroke's line, a coordinate that is not finite).
bool strokePlane(Plane& plane, const Vector3f& start, const Vector3f& end, const Vector3f& eye) {
  if (!isFinite(start) || !isFinite(end) || !isFinite(eye)) return false;
  const Vector3f along = end - start;
  const Vector3f toEye = eye - start;
  const float length = along.norm();
  const float eyeDistance = toEye.norm();
  if (length <= cutTolerance || eyeDistance <= cutTolerance) return false;
  // The sine of the angle between the stroke and the eye's direction.
  if (along.cross(toEye).norm() <= 1e-6f * length * eyeDistance) return false;
  plane.setFrom3Pts(start, end, eye);
  return true;
}


// The square of the stroke's plane that covers the box (enlarged twice by a tenth of its
// diagonal plus 0.1) as a one-face kit b-rep. The corners are placed in double precision: the
// kit welds the sheet's own crossings with the mesh's edges within its tolerance, and corners
// rounded to single precision would pull such welded points off the mesh's edges by a few
// units in the last place of the mesh's coordinates.
IwPolyBrep* makeSheet(IwContext& context, const Plane& plane, const BoundingBox& box, const Vector3f& start,
                      const Vector3f& end, const Vector3f& eye) {
  Vector3f low = box.getMin();
  Vector3f high = box.getMax();
  float grow = (high - low).norm() * 0.1f + 0.1f;
  high += Vector3f(grow, grow, grow);
  grow = (high - low).norm() * 0.1f + 0.1f;
  low -= Vector3f(grow, grow, grow);
  const double size = (high - low).norm();
  const IwPoint3d s = cutPoint(start);
  IwVector3d normal = (cutPoint(end) - s).Cross(cutPoint(eye) - s);
  normal.Unitize();
  QsLine u, v;
  plane.findUVAxis(u, v);
  IwVector3d du = cutPoint(u.direction);
  du = du - normal * du.Dot(normal);
  du.Unitize();
  IwVector3d dv = normal.Cross(du);
  du = du * size;
  dv = dv * size;
  const IwPoint3d centre = cutPoint((low + high) * 0.5f);
  const IwPoint3d origin = centre - normal * normal.Dot(centre - s);
  std::unique_ptr<IwPolyBrep> brep(new (context) IwPolyBrep(cutTolerance));
  IwPolyVertex* corners[4] = {brep->AddVertex(origin - du - dv, cutTolerance),
                              brep->AddVertex(origin - du + dv, cutTolerance),
                              brep->AddVertex(origin + du + dv, cutTolerance),
                              brep->AddVertex(origin + du - dv, cutTolerance)};
  IwPolyFace* face = new (context) IwPolyFace(cutTolerance, *brep);
  if (face->StartEdgeLoop() != IW_SUCCESS) return nullptr;
  for (int k = 0; k < 4; ++k) {
    IwPolyVertex* a = corners[k];
    IwPolyVertex* b = corners[(k + 1) % 4];
    IwPolyEdge* edge = nullptr;
    if (face->AddEdge(cutTolerance, a->GetPoint(), b->GetPoint(), a, b, *brep, edge) != IW_SUCCESS) return nullptr;
  }
  if (face->FinishEdgeLoop(*brep) != IW_SUCCESS) return nullptr;
  face->GetNormal(1, 1, nullptr);
  return brep.release();
}


// The last vertex (in the kit's order) within its own tolerance of p.
IwPolyVertex* vertexAt(const IwPolyBrep& brep, const Vector3f& p) {
  IwTA<IwPolyVertex*> vertices;
  brep.GetAll(vertices);
  const IwPoint3d target = cutPoint(p);
  IwPolyVertex* found = nullptr;
  for (IwPolyVertex* vertex : vertices)
    if ((vertex->GetPoint() - target).Length() < vertex->GetTolerance()) found = vertex;
  return found;
}

// The chain of imprinted edges from start to end with the fewest edges, breadth-first, as
// positions in edges; empty when the end cannot be reached.
std::vector<int> shortestChain(const std::vector<IwPolyEdge*>& edges, const IwPolyVertex* start,
                               const IwPolyVertex* end) {
  // Per reached vertex: its number of edges from start and the edge that reached it.
  struct Reach {
    int steps;
    int edge;
  };
  std::unordered_map<const IwPolyVertex*, Reach> reached;
  reached[start] = {0, -1};
  bool found = false;
  for (int step = 0; step < static_cast<int>(edges.size()) && !found; ++step) {
    bool grew = false;
    for (int k = 0; k < static_cast<int>(edges.size()); ++k) {
      const auto from = reached.find(edges[k]->GetStartVertex());
      if (from == reached.end() || from->second.steps != step) continue;
      const IwPolyVertex* to = edges[k]->GetEndVertex();
      if (reached.count(to)) continue;
      reached[to] = {step + 1, k};
      grew = true;
      found = found || to == end;
    }
    if (!grew) break;
  }
  std::vector<int> chain;
  if (!found) return chain;
  for (const IwPolyVertex* v = end; v != start;) {
    const int k = reached[v].edge;
    chain.push_back(k);
    v = edges[k]->GetStartVertex();
  }
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void markFacesAround(const IwPolyEdge* edge, int mark) {
  IwTA<IwPolyEdge*> radials;
  edge->GetAllRadials(radials);
  for (const IwPolyEdge* radial : radials)
    if (IwPolyFace* face = radial->GetPolyFace()) face->SetUserIndex2(static_cast<uint32_t>(mark));
}

// Marks the faces around the stroke (onStroke) and around the imprinted edge that goes on past
// each of its ends (pastStroke), whose cuts are undone afterwards. False when the stroke's ends
// have no vertex or no chain joins them.
bool markStroke(IwPolyBrep& out, const Vector3f& start, const Vector3f& end) {
  std::vector<IwPolyEdge*> imprint;
  for (IwPolyEdge* edge : out.PolyEdges())
    if (edge->GetUserIndex1() != meshEdgeMark) imprint.push_back(edge);
  const IwPolyVertex* startVertex = vertexAt(out, start);
  const IwPolyVertex* endVertex = vertexAt(out, end);
  if (!startVertex || !endVertex || startVertex == endVertex) return false;
  const std::vector<int> chain = shortestChain(imprint, startVertex, endVertex);
  if (chain.empty()) return false;
  for (IwPolyFace* face : out.PolyFaces()) face->SetUserIndex2(0);
  for (int k : chain) markFacesAround(imprint[k], onStroke);
  int beforeStart = -1, pastEnd = -1;
  for (int k = 0; k < static_cast<int>(imprint.size()); ++k) {
    if (imprint[k]->GetStartVertex() == startVertex && k != chain.front()) beforeStart = k;
    if (imprint[k]->GetEndVertex() == endVertex && k != chain.back()) pastEnd = k;
  }
  if (beforeStart >= 0) markFacesAround(imprint[beforeStart], pastStroke);
  if (pastEnd >= 0) markFacesAround(imprint[pastEnd], pastStroke);
  return true;
}

bool isMarked(int mark) { return mark == onStroke || mark == pastStroke; }

// Dissolves, in the cut mesh, the edges between triangles of one source face next to the stroke,
// and those inside the faces past its ends. toNew receives every face's number afterwards (-1
// for a face merged away). False when the dissolve's record does not cover the faces.
bool regroupAroundStroke(QsArray<int>& toNew, VxFaceSetData& cutMesh, const QsArray<int>& triangle,
                         const QsArray<int>& mark, const QsArray<int>& sourceFace) {
  const int numFaces = cutMesh.getNumFaces();
  VxFaceSetTopologyCacheData topology;
  topology.buildCache(27, cutMesh);
  const QsArray<VxEdgeData>& edges = topology.m_edges.getEdges();
  const VxEdge2FacesCacheData& edge2Faces = topology.m_edge2Faces;
  QsBoolArray chosen;
  chosen.assign(edges.size(), false);
  bool any = false;
  for (int e = 0; e < edges.size(); ++e) {
    if (edge2Faces.getNumFaces(e) != 2) continue;
    const DirIndex* around = edge2Faces.getFacesIndexes(e);
    const int a = around[0].getIndex(), b = around[1].getIndex();
    const int ta = triangle[a], tb = triangle[b];
    if (ta < 0 || tb < 0 || ta >= sourceFace.size() || tb >= sourceFace.size()) continue;
    const bool sameFace = ta != tb && sourceFace[ta] == sourceFace[tb];
    if ((sameFace && (isMarked(mark[a]) || isMarked(mark[b]))) || (mark[a] == pastStroke && mark[b] == pastStroke)) {
      chosen.set(e);
      any = true;
    }
  }
  toNew.resize(numFaces);
  for (int f = 0; f < numFaces; ++f) toNew[f] = f;
  if (!any) return true;
  VxGeomModifData record;
  VxDeleteAlgo::deleteEdges(cutMesh, &record, chosen, true, 2, &edges, &edge2Faces, &topology.m_point2Edges,
                            &topology.m_faceAsEdges, nullptr, false);
  if (record.m_facesToNew.size() != numFaces) return false;
  toNew = record.m_facesToNew;
  return true;
}

bool nearAny(const Vector3f& p, const QsArray<Vector3f>& points) {
  for (const Vector3f& q : points)
    if ((p - q).norm2() < outlineDistance2) return true;
  return false;
}

// Drops from a piece of a face past the stroke the points its cut added, all but those on the
// face's outline and the stroke's ends.
void undoCutPoints(VxFaceSetData& piece, const VxFaceSetData& mesh, int face, const Vector3f& start,
                   const Vector3f& end) {
  QsArray<Vector3f> kept;
  const int* slots = mesh.getPtrVertices(face, 0);
  for (int k = 0; k < mesh.getNumVertices(face, 0); ++k) kept.push_back(mesh.m_points[slots[k]]);
  kept.push_back(start);
  kept.push_back(end);
  for (int& slot : piece.m_vertices)
    if (slot >= 0 && !nearAny(piece.m_points[slot], kept)) slot = -1;
  piece.cleanFaceSetTopo(nullptr);
}

// The triangles of the source faces that reach the plane (within a margin well beyond every
// tolerance of the merge) as a kit b-rep, each face holding its triangle's index as user index
// 1. The plane imprints nothing on the other faces, and the cut never reads them: leaving them
// out gives the same pieces without converting and sewing the whole mesh. The tolerance is the
// whole mesh's, as if every triangle had been converted.
bool bodyNearPlane(IwPolyBrep& body, const CutTriangles& triangles, const Vector3f& start,
                   const Vector3f& end, const Vector3f& eye) {
  const IwPoint3d s = cutPoint(start);
  IwVector3d normal = (cutPoint(end) - s).Cross(cutPoint(eye) - s);
  if (normal.Unitize() != IW_SUCCESS) return false;
  const double margin = 10.0 * std::max(triangles.tolerance, cutTolerance);
  const VxFaceSetData& mesh = triangles.mesh;
  const int numTriangles = mesh.getNumFaces();
  // Per source face: the lowest and highest signed distance of its triangles' corners.
  const int numSources = *std::max_element(triangles.sourceFace.begin(), triangles.sourceFace.end()) + 1;
  std::vector<std::pair<double, double>> range(static_cast<size_t>(numSources), {1e300, -1e300});
  for (int t = 0; t < numTriangles; ++t) {
    const int* slots = mesh.getPtrVertices(t, 0);
    auto& r = range[static_cast<size_t>(triangles.sourceFace[t])];
    for (int k = 0; k < mesh.getNumVertices(t, 0); ++k) {
      const double d = normal.Dot(cutPoint(mesh.m_points[slots[k]]) - s);
      r.first = std::min(r.first, d);
      r.second = std::max(r.second, d);
    }
  }
  QsArray<int> near;
  for (int t = 0; t < numTriangles; ++t) {
    const auto& r = range[static_cast<size_t>(triangles.sourceFace[t])];
    if (r.first <= margin && r.second >= -margin) near.push_back(t);
  }
  if (near.empty()) return false;
  VxFaceSetData part;
  part.replaceBySelectedFaces(mesh, near, false);
  if (VxSMLibDataConvertor::VxToIw(body, part, nullptr, triangles.tolerance, 0.0) != 1000) return false;
  for (IwPolyFace* face : body.PolyFaces()) {
    const uint32_t k = face->GetUserIndex1();
    if (k >= static_cast<uint32_t>(near.size())) return false;
    face->SetUserIndex1(static_cast<uint32_t>(near[static_cast<int>(k)]));
  }
  return true;
}

// One stroke across the triangles: the pieces of the faces it splits, appended in face order.
bool cutOnce(QsArray<VxFaceSetData>& pieces, QsArray<int>& replacedFaces, const VxFaceSetData& mesh,
             const CutTriangles& triangles, const BoundingBox& box, const Vector3f& start, const Vector3f& end,
             const Vector3f& eye) {
  Plane plane;
  if (!strokePlane(plane, start, end, eye)) return false;
  IwContext& context = VxSolidaneGlobals::getIwContext();
  std::unique_ptr<IwPolyBrep> body(new (context) IwPolyBrep(cutTolerance, 50, 50, 30, 20, 30, 10, 10));
  if (!bodyNearPlane(*body, triangles, start, end, eye)) return false;
  int32_t sewn = 0, free = 0;
  body->Sew(cutTolerance, 0, 0, 0, sewn, free, 1);
  std::unique_ptr<IwPolyBrep> sheet(makeSheet(context, plane, box, start, end, eye));
  if (!sheet) return false;
  for (IwPolyEdge* edge : body->PolyEdges()) edge->SetUserIndex1(meshEdgeMark);

  IwPolyBrep* merged = nullptr;
  {
    IwPolyMerge merge(context, body.release(), sheet.release(), cutTolerance, cutMergeAngle);
    merge.SetRemoveCoPlanarEdges(false);
    merge.SetImprinting(1);
    if (merge.ManifoldBoolean(1, merged) != IW_SUCCESS || !merged) return false;
  }
  std::unique_ptr<IwPolyBrep> out(merged);
  if (!markStroke(*out, start, end)) return false;

  // Only the faces made from the source faces next to the stroke come back: the regrouping
  // merges faces of one source face (or faces past the stroke's ends, which are such faces
  // too), so the rest of the imprinted mesh cannot change a piece, and converting it would
  // cost as much as the whole cut.
  std::vector<bool> touched(static_cast<size_t>(mesh.getNumFaces()), false);
  const int numTriangles = triangles.sourceFace.size();
  const auto sourceOf = [&](const IwPolyFace* face) {
    const int t = static_cast<int>(face->GetUserIndex1());
    return t >= 0 && t < numTriangles ? triangles.sourceFace[t] : -1;
  };
  for (const IwPolyFace* face : out->PolyFaces())
    if (isMarked(static_cast<int>(face->GetUserIndex2())) && sourceOf(face) >= 0)
      touched[static_cast<size_t>(sourceOf(face))] = true;
  IwTA<IwPolyFace*> near;
  for (IwPolyFace* face : out->PolyFaces())
    if (sourceOf(face) >= 0 && touched[static_cast<size_t>(sourceOf(face))]) near.Add(face);
  VxFaceSetData cutMesh;
  QsArray<int> triangle, mark;
  VxSMLibDataConvertor::IwToVx(cutMesh, near, &triangle, &mark, nullptr, nullptr);
  out.reset();
  cutMesh.cleanPoints(nullptr, nullptr);
  QsArray<int> toNew;
  if (!regroupAroundStroke(toNew, cutMesh, triangle, mark, triangles.sourceFace)) return false;

  // The faces next to the stroke, as they are after the dissolve, gathered per source face.
  std::vector<std::vector<int>> lists(static_cast<size_t>(mesh.getNumFaces()));
  std::vector<bool> pastFace(lists.size(), false);
  for (int f = 0; f < triangle.size(); ++f) {
    const int t = triangle[f];
    if (!isMarked(mark[f]) || t < 0 || t >= triangles.sourceFace.size()) continue;
    const int source = triangles.sourceFace[t];
    if (toNew[f] >= 0) {
      std::vector<int>& list = lists[static_cast<size_t>(source)];
      if (std::find(list.begin(), list.end(), toNew[f]) == list.end()) list.push_back(toNew[f]);
    }
    if (mark[f] == pastStroke) pastFace[static_cast<size_t>(source)] = true;
  }
  for (size_t face = 0; face < lists.size(); ++face) {
    if (lists[face].empty()) continue;
    VxFaceSetData piece;
    piece.replaceBySelectedFaces(cutMesh, QsArray<int>(lists[face].data(), lists[face].data() + lists[face].size()),
                                 false);
    if (pastFace[face]) undoCutPoints(piece, mesh, static_cast<int>(face), start, end);
    pieces.push_back(piece);
    replacedFaces.push_back(static_cast<int>(face));
  }
  return true;
}

}  // namespace

bool VxCutAlgo::cut(QsArray<VxFaceSetData>& pieces, QsArray<int>& replacedFaces, const VxFaceSetData& mesh,
                    const BoundingBox& box, const QsArray<int>& faces, const QsArray<Vector3f>& starts,
                    const QsArray<Vector3f>& ends, const QsArray<Vector3f>& eyes) const {
  if (faces.empty()) return true;
  const int count = faces.size();
  if (starts.size() < count || ends.size() < count || eyes.size() < count || !box.isInitialized()) return false;
  CutTriangles triangles;
  if (!triangulateForCut(triangles, mesh)) return false;
  for (int i = 0; i < count; ++i)
    if (!cutOnce(pieces, replacedFaces, mesh, triangles, box, starts[i], ends[i], eyes[i])) return false;
  return true;
}

bool VxCutAlgo::cut(VxFaceSetData& mesh, VxGeomModifData* changes, const BoundingBox& box, const QsArray<int>& faces,
                    const QsArray<Vector3f>& starts, const QsArray<Vector3f>& ends,
                    const QsArray<Vector3f>& eyes) const {
  if (faces.empty()) return true;
  QsArray<VxFaceSetData> pieces;
  QsArray<int> replacedFaces;
  if (!cut(pieces, replacedFaces, mesh, box, faces, starts, ends, eyes) || pieces.empty()) return false;
  // Every cut was made on the mesh as it was: two cuts replacing one face would both put their
  // pieces in its place, one over the other.
  std::vector<int> sorted(replacedFaces.begin(), replacedFaces.end());
  std::sort(sorted.begin(), sorted.end());
  if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return false;
  // The edit runs on a copy so that a refusal leaves the mesh and the record as they were.
  VxFaceSetData result(mesh);
  VxGeomModifData record;
  if (!result.transferPointsInThis(pieces, false, false)) return false;
  result.computeNewUVsForReplaceFBF(replacedFaces, pieces);
  if (!result.replaceFacesByFaces(replacedFaces, pieces, changes ? &record : nullptr)) return false;
  result.cleanPoints(nullptr, nullptr);
  mesh = result;
  if (changes) changes->swapModif(record);
  return true;
}
