// The NURBS output of Catmull-Clark subdivision, first part: the control subdivided by the
// output's own rules, cut into square grids, and one surface fitted through each grid with the
// derivatives across its borders taken over the neighbouring grids.

#include "geometry/Operation/Subdivision/VxCatmullClarkAlgo.h"

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxGeomModifData.h"
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxPointNormalsCacheData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLibSurface.h"

#include <algorithm>

namespace {

// The far end of a point's edge entry.
int nurbsOtherEnd(DirIndex d, const QsArray<VxEdgeData>& edges) {
  const VxEdgeData& e = edges[d.getIndex()];
  // A set direction means the point being asked about is the edge's second end, so the far end is
  // the first.
  return d.getDir() ? e.getFirst() : e.getSecond();
}

// Reads loop 0 of the face. The corner number comes back through count, which callers use as the
// bound of the returned array.
const int* nurbsCorners(const VxFaceSetData& mesh, int f, int& count) {
  count = mesh.getNumVertices(f, 0);
  return mesh.getPtrVertices(f, 0);
}

// Grid points of the cells under item f of level depth, down to the last level.
struct NurbsGridFill {
  const QsArray<QsArray<VxSubDivItem>>& items;
  const VxFaceSetData& finest;
  int levels;
  VxQuadMeshData& grid;

  // Walks the child links down from item f, with size points per side, 2^(levels - depth) + 1.
  // With two levels below, size 5 splits into four cells of size 3 at offsets 0 and 2, and those
  // into cells of size 2, which are single faces. Neighbouring cells overlap by one row of points.
  void fill(int depth, int size, int x0, int y0, int f) {
    const int V = grid.m_nbColumns;
    if (depth == levels) {
      int count = 0;
      const int* c = nurbsCorners(finest, f, count);
      // A finest face that is not a quad writes nothing, so grid points no other cell covers keep
      // the zero they were assigned.
      if (count != 4) return;
      // Corners 0, 1, 2, 3 go to (0,0), (1,0), (1,1), (0,1) of the cell, so the children must keep
      // their parent's corner order for the cells to line up.
      grid.m_points[x0 + y0 * V] = finest.m_points[c[0]];
      grid.m_points[x0 + 1 + y0 * V] = finest.m_points[c[1]];
      grid.m_points[x0 + 1 + (y0 + 1) * V] = finest.m_points[c[2]];
      grid.m_points[x0 + (y0 + 1) * V] = finest.m_points[c[3]];
      return;
    }
    const VxSubDivItem& item = items[depth][f];
    const int h = (size - 1) / 2;
    fill(depth + 1, h + 1, x0, y0, item.m_child00);
    fill(depth + 1, h + 1, x0 + h, y0, item.m_child10);
    fill(depth + 1, h + 1, x0, y0 + h, item.m_child01);
    fill(depth + 1, h + 1, x0 + h, y0 + h, item.m_child11);
  }
};

}  // namespace

// Continues the line from near through centre to the next point, or gives -1 when there is none.
// Around four faces, those holding near also hold both side neighbours, which leaves the straight
// continuation. Around two faces this works along a border, but from the inner neighbour both
// faces hold near and the result is -1. near must share a face with centre: with S empty, the
// first edge end would be returned.
int findOppositePoint(const VxFaceSetData& mesh, const VxEdgesCacheData& edges, const VxPoint2EdgesCacheData& p2e,
                      const VxPoint2FacesCacheData& p2f, int centre, int near) {
  const QsArray<int>& fo = p2f.getOffsets();
  const QsArray<int>& eo = p2e.getOffsets();
  if (centre < 0 || centre + 1 >= fo.size() || centre + 1 >= eo.size()) return -1;
  const int nf = fo[centre + 1] - fo[centre];
  // Other face counts have no unique straight continuation, as at a point where three or five
  // faces meet, so the caller falls back to a one-sided step.
  if (nf != 4 && nf != 2) return -1;
  auto holds = [&](int f, int point) {
    int count = 0;
    const int* c = nurbsCorners(mesh, f, count);
    return std::find(c, c + count, point) != c + count;
  };
  QsArray<int> S;
  for (int k = fo[centre]; k < fo[centre + 1]; ++k)
    if (holds(p2f.m_list[k], near)) S.push_back(p2f.m_list[k]);
  for (int k = eo[centre]; k < eo[centre + 1]; ++k) {
    const int X = nurbsOtherEnd(p2e.m_list[k], edges.getEdges());
    if (std::none_of(S.vbegin(), S.vend(), [&](int f) { return holds(f, X); })) return X;
  }
  return -1;
}

// Must run on a mesh before its points and faces are subdivided, since both read m_ctrlTopo. The
// size test matters because vertexPointNURBS reads entries p and p + 1 of both offset tables
// without checking.
bool VxCatmullClarkAlgo::buildTopoNURBS(VxFaceSetData& mesh) {
  m_ctrlTopo.clear();
  m_ctrlTopo.buildMultiCache_E_F2E_E2F(mesh);
  m_ctrlTopo.buildCache(8, mesh);
  m_ctrlTopo.buildCache(4, mesh);
  return m_ctrlTopo.m_point2Edges.getOffsets().size() == mesh.getNumPoints() + 1 &&
         m_ctrlTopo.m_point2Faces.getOffsets().size() == mesh.getNumPoints() + 1;
}

Vector3f VxCatmullClarkAlgo::facePointNURBS(const VxFaceSetData& mesh, int f) const { return mesh.barycenter(f); }

// newPoints must already hold the face points at its start, indexed by face number. An edge with
// two faces averages its ends and both face points; with any other number of faces it takes the
// plain midpoint, so a border depends on border points alone.
Vector3f VxCatmullClarkAlgo::edgePointNURBS(const VxFaceSetData& mesh, int e, const VxEdgeData& edge,
                                            const QsArray<Vector3f>& newPoints) const {
  const Vector3f& a = mesh.m_points[edge.getFirst()];
  const Vector3f& b = mesh.m_points[edge.getSecond()];
  const VxEdge2FacesCacheData& e2f = m_ctrlTopo.m_edge2Faces;
  if (e2f.getNumFaces(e) != 2) return (a + b) * 0.5f;
  const DirIndex* faces = e2f.getFacesIndexes(e);
  return (a + b + newPoints[faces[0].getIndex()] + newPoints[faces[1].getIndex()]) * 0.25f;
}

// Equal face and edge counts mark an inner point, and a border point has one edge more than faces.
// Q averages the new face points, R the midpoints of the old edges.
Vector3f VxCatmullClarkAlgo::vertexPointNURBS(const VxFaceSetData& mesh, int p,
                                              const QsArray<Vector3f>& newPoints) const {
  const Vector3f& P = mesh.m_points[p];
  const VxPoint2EdgesCacheData& p2e = m_ctrlTopo.m_point2Edges;
  const VxPoint2FacesCacheData& p2f = m_ctrlTopo.m_point2Faces;
  const QsArray<VxEdgeData>& edges = m_ctrlTopo.m_edges.getEdges();
  const int e0 = p2e.getOffsets()[p], e1 = p2e.getOffsets()[p + 1];
  const int f0 = p2f.getOffsets()[p], f1 = p2f.getOffsets()[p + 1];
  const int n = e1 - e0, m = f1 - f0;
  if (m == n) {
    // A point without edges or faces stays where it is, which also avoids dividing by zero below.
    if (n == 0) return P;
    Vector3f Q, R;
    for (int k = f0; k < f1; ++k) Q += newPoints[p2f.m_list[k]];
    for (int k = e0; k < e1; ++k) R += (P + mesh.m_points[nurbsOtherEnd(p2e.m_list[k], edges)]) * 0.5f;
    Q = Q / static_cast<float>(m);
    R = R / static_cast<float>(n);
    // With n = 4 this is (Q + 2R + P) / 4; with n = 3 the old point has weight 0.
    return (Q + R * 2.0f + P * static_cast<float>(n - 3)) / static_cast<float>(n);
  }
  // The corner of a single face is kept, so the outline still passes through it.
  if (m == 1) return P;
  // A border point: the far ends of its two border edges (those of a single face).
  const VxEdge2FacesCacheData& e2f = m_ctrlTopo.m_edge2Faces;
  QsArray<int> ends;
  for (int k = e0; k < e1; ++k)
    if (e2f.getNumFaces(p2e.m_list[k].getIndex()) == 1) ends.push_back(nurbsOtherEnd(p2e.m_list[k], edges));
  // Without exactly two border edges there is no single border curve to smooth along, so the point
  // stays.
  if (ends.size() != 2) return P;
  return (mesh.m_points[ends[0]] + P * 6.0f + mesh.m_points[ends[1]]) / 8.0f;
}

// Writes face points first, then edge points, then moved vertices. CatmullClarkFacesNurbs relies
// on this numbering: face f is f, edge e is F + e, vertex p is F + E + p. A lone quad gives 9
// points: 0 for the face, 1 to 4 for the edges, 5 to 8 for the vertices. dst must start without
// points.
bool VxCatmullClarkAlgo::CatmullClarkPointsNurbs(const VxFaceSetData& src, VxFaceSetData& dst) {
  const int F = src.getNumFaces();
  const QsArray<VxEdgeData>& edges = m_ctrlTopo.m_edges.getEdges();
  const int E = edges.size();
  const int P = src.getNumPoints();
  QsArray<Vector3f> points;
  points.reserve(F + E + P);
  for (int f = 0; f < F; ++f) points.push_back(facePointNURBS(src, f));
  // The array being filled is also the input: edge and vertex rules read the face points at its
  // front, so the three loops cannot be reordered.
  for (int e = 0; e < E; ++e) points.push_back(edgePointNURBS(src, e, edges[e], points));
  for (int p = 0; p < P; ++p) points.push_back(vertexPointNURBS(src, p, points));
  if (points.size() != F + E + P) return false;
  dst.addPoints(points.size(), points.begin());
  return true;
}

// Cuts a face of k corners into k quads around its face point and records in items where the
// children of a four-cornered face went. It uses the topology of src, so the caches must not be
// rebuilt for another mesh in between.
bool VxCatmullClarkAlgo::CatmullClarkFacesNurbs(const VxFaceSetData& src, VxFaceSetData& dst,
                                                QsArray<VxSubDivItem>& items) {
  const int F = src.getNumFaces();
  const int E = m_ctrlTopo.m_edges.getEdges().size();
  items.assign(F, VxSubDivItem());
  dst.m_faces.assign(1, 0);
  dst.m_loops.assign(1, 0);
  dst.m_vertices.clear();
  int expected = 0;
  // Appends one face with one loop. The offset tables start with 0 and receive the end of each new
  // entry, so they stay one longer than their number of entries.
  auto quad = [&](int a, int b, int c, int d) {
    dst.m_vertices.insert(dst.m_vertices.vend(), {a, b, c, d});
    dst.m_loops.push_back(dst.m_vertices.size());
    dst.m_faces.push_back(dst.m_loops.size() - 1);
  };
  for (int f = 0; f < F; ++f) {
    int k = 0;
    const int* c = nurbsCorners(src, f, k);
    const DirIndex* faceEdges = m_ctrlTopo.m_faceAsEdges.getEdgesIndexes(src, f, 0);
    if (k < 3 || !faceEdges) return false;
    expected += k;
    const int C = f;
    // Edge i is taken to run from corner i to corner i + 1; the modulo closes the ring when
    // callers pass i + 1 = k.
    auto edgePoint = [&](int i) { return F + faceEdges[i % k].getIndex(); };
    auto vertexPoint = [&](int i) { return F + E + c[i % k]; };
    const int j = dst.m_faces.size() - 1;
    if (k == 4) {
      // Parent corner i stays corner i of the quad that contains it, so the four children keep the
      // parent's orientation and fit into one square grid.
      quad(edgePoint(0), vertexPoint(1), edgePoint(1), C);
      quad(C, edgePoint(1), vertexPoint(2), edgePoint(2));
      quad(edgePoint(3), C, edgePoint(2), vertexPoint(3));
      quad(vertexPoint(0), edgePoint(0), C, edgePoint(3));
      items[f] = VxSubDivItem{true, false, j + 3, j, j + 1, j + 2};
    } else {
      // The k quads of any other face each start at a parent corner. They have no common square
      // layout, so the item keeps its default value.
      for (int i = 0; i < k; ++i) quad(vertexPoint(i + 1), edgePoint(i + 1), C, edgePoint(i));
    }
  }
  dst.m_allQuads = false;
  return dst.m_faces.size() - 1 == expected;
}

// Subdivides a copy of the control m_range times, gathers the finest points into square grids, and
// fits one surface per grid. Slot q of surfaces belongs to grid q. The outputs are written only at
// the end, so a false result leaves the caller's arrays as they were.
bool VxCatmullClarkAlgo::buildSmoothingSurfaces(QsArray<std::unique_ptr<IwBSplineSurface>>& surfaces,
                                                QsArray<VxQuadMeshData>& grids, bool& allQuads,
                                                QsArray<VxSubDivItem>* controlItems) {
  const int L = m_range;
  VxFaceSetData work;
  if (L < 1 || !m_control.copyTo(work) || work.getNumFaces() == 0) return false;
  // The levels by the output's rules; item k of level d says where face k's children are.
  QsArray<QsArray<VxSubDivItem>> items(L);
  for (int level = 0; level < L; ++level) {
    VxFaceSetData next;
    if (!buildTopoNURBS(work) || !CatmullClarkPointsNurbs(work, next) ||
        !CatmullClarkFacesNurbs(work, next, items[level]))
      return false;
    work.swapData(next);
  }
  const bool quads = std::all_of(items[0].vbegin(), items[0].vend(), [](const VxSubDivItem& i) { return i.m_quad; });
  // With other faces in the control the grids start at the first-level quads, so one more level is
  // needed below them.
  if (!quads && L < 2) return false;
  const int first = quads ? 0 : 1;
  // Range 3 gives 9 points per side when the control is all quads, one grid per control face;
  // otherwise 5 per side, one grid per first-level face.
  const int V = (1 << (L - first)) + 1;
  QsArray<VxQuadMeshData> made(items[first].size());
  for (int f = 0; f < made.size(); ++f) {
    VxQuadMeshData& grid = made[f];
    grid.m_nbRows = grid.m_nbColumns = V;
    grid.m_points.assign(V * V, Vector3f());
    NurbsGridFill{items, work, L, grid}.fill(first, V, 0, 0, f);
    items[first][f].m_used = true;
  }

  // One mesh of all grids with their shared borders merged, for the neighbours across borders.
  VxFaceSetData merged;
  for (const VxQuadMeshData& grid : made) merged.addData(grid);
  const int appended = merged.getNumPoints();
  VxGeomModifData modif;
  merged.cleanPoints(&modif, nullptr);
  // Grids were appended in order, V * V points each, so with V = 5 point (3, 1) of grid 2 was
  // number 58. The map then leads to the merged point; if its size does not match, the old number
  // is used.
  auto mergedIndex = [&](int q, int x, int y) {
    const int old = q * V * V + x + y * V;
    return modif.m_pointsToNew.size() == appended ? modif.m_pointsToNew[old] : old;
  };
  VxFaceSetTopologyCacheData topo;
  topo.buildMultiCache_E_F2E_E2F(merged);
  topo.buildCache(4 | 8, merged);
  VxFaceNormalsCacheData faceNormals;
  faceNormals.buildCache(&merged.m_points, &merged.m_faces, &merged.m_loops, &merged.m_vertices);
  VxPointNormalsCacheData pointNormals;
  pointNormals.buildCache(&merged.m_points, &merged.m_faces, &merged.m_loops, &merged.m_vertices,
                          &faceNormals.m_normals);

  QsArray<std::unique_ptr<IwBSplineSurface>> fitted(made.size());
  VxNLibStack stack;
  const int n = V - 1;
  for (int q = 0; q < made.size(); ++q) {
    const VxQuadMeshData& grid = made[q];
    stacks* S = stack.getStack();
    // The sizes passed here are highest indices: n stands for n + 1 points, as the loops up to and
    // including n show.
    point** Q = S_getp2d(n, n, S);
    double* uk = S_getr1d(n, S);
    double* vl = S_getr1d(n, S);
    point** du = S_getp2d(1, n, S);
    point** dv = S_getp2d(n, 1, S);
    point*** Du = S_getp2p(1, n, S);
    point*** Dv = S_getp2p(n, 1, S);
    if (!Q || !uk || !vl || !du || !dv || !Du || !Dv) return false;
    VxNLibDataConvertor::VxToGw(Q, n, n, grid.m_points);
    for (int k = 0; k <= n; ++k) uk[k] = vl[k] = static_cast<double>(k) / n;
    // The derivative at border point (x, y) towards (x + dx, y + dy) inside the grid, in the
    // grid's parameter (the grid spans [0, 1]): over the neighbouring grid when the mesh runs on
    // through the border point, else the grid's own step kept in the point's tangent plane.
    auto derivative = [&](int x, int y, int dx, int dy, bool low) {
      const Vector3f& B = grid.m_points[x + y * V];
      const Vector3f& I = grid.m_points[x + dx + (y + dy) * V];
      const int O = findOppositePoint(merged, topo.m_edges, topo.m_point2Edges, topo.m_point2Faces,
                                      mergedIndex(q, x, y), mergedIndex(q, x + dx, y + dy));
      Vector3f d;
      if (O >= 0) {
        const Vector3f& PO = merged.m_points[O];
        // The two points lie 2 / n apart in the parameter, hence the factor n / 2. With n = 4 a
        // distance of 0.5 gives 1. The sign follows the rising parameter on both sides, as inner
        // points lie ahead of the low border and behind the high one. Equal grid sizes let both
        // neighbours measure the same pair of points.
        d = (low ? I - PO : PO - I) * (0.5f * static_cast<float>(n));
      } else {
        // One step spans 1 / n of the parameter, so the factor is n, twice that of the two-sided
        // case.
        d = (low ? I - B : B - I) * static_cast<float>(n);
        const int b = mergedIndex(q, x, y);
        if (b < pointNormals.m_normals.size()) {
          Vector3f normal = pointNormals.m_normals[b];
          if (normal.normalize() > 0.0f) d.makeOrthogonalTo(normal);
        }
      }
      return point{d.x(), d.y(), d.z()};
    };
    for (int y = 0; y <= n; ++y) {
      du[0][y] = derivative(0, y, 1, 0, true);
      du[1][y] = derivative(n, y, -1, 0, false);
      // The fit takes arrays of pointers, so du and dv must outlive the call.
      Du[0][y] = &du[0][y];
      Du[1][y] = &du[1][y];
    }
    for (int x = 0; x <= n; ++x) {
      dv[x][0] = derivative(x, 0, 0, 1, true);
      dv[x][1] = derivative(x, n, 0, -1, false);
      Dv[x][0] = &dv[x][0];
      Dv[x][1] = &dv[x][1];
    }
    surface record;
    U_inisur(&record);
    // A failed fit leaves the grid's slot empty, so that slots and grids stay paired.
    if (N_fitsit(Q, n, n, uk, vl, 0, 0, 2, 2, Du, Dv, 1, &record, S) == 0) {
      // The record was filled with the help of S, so the surface is made from it before the stack
      // is released.
      fitted[q].reset(new (VxSolidaneGlobals::getIwContext()) IwBSplineSurface(&record));
      if (!fitted[q]->GetGwNurbPointer()) fitted[q].reset();
    }
    stack.freeStack();
  }
  surfaces.swap(fitted);
  grids.swap(made);
  allQuads = quads;
  // The child numbers in items[0] address first-level faces. They match the surface slots only
  // when allQuads is false.
  if (controlItems) controlItems->swap(items[0]);
  return true;
}

namespace {

// The merged surface of a control quad's four first-level surfaces, or null when one is missing
// or the kit does not join them into one B-spline face. The pairs (0,0)-(0,1) and (1,0)-(1,1)
// are joined first, then the two halves.
std::unique_ptr<IwBSplineSurface> nurbsMergeQuarters(const IwBSplineSurface* q00, const IwBSplineSurface* q10,
                                                     const IwBSplineSurface* q01, const IwBSplineSurface* q11) {
  const IwBSplineSurface* quarters[4] = {q00, q01, q10, q11};
  VxIwBrepData alone[4];
  for (int k = 0; k < 4; ++k)
    if (!quarters[k] || alone[k].fillWithOneNURBS(quarters[k], false, false, false, nullptr) != 1000) return nullptr;
  const float tolerance = 0.01f;
  VxIwBrepData low, high, whole;
  if (!low.mergeSurfaces(alone[0], alone[1], tolerance) || !high.mergeSurfaces(alone[2], alone[3], tolerance) ||
      !whole.mergeSurfaces(low, high, tolerance))
    return nullptr;
  const IwBSplineSurface* merged = nullptr;
  if (whole.getNumFaces() != 1 || !whole.getSurface(0, merged) || !merged) return nullptr;
  IwSurface* copy = nullptr;
  // The joined surface is held by the local whole, so the caller gets a copy of its own.
  if (merged->Copy(VxSolidaneGlobals::getIwContext(), copy) != 1000 || !copy) return nullptr;
  if (!copy->IsKindOf(IW_KIND_BSPLINE_SURFACE)) {
    delete copy;
    return nullptr;
  }
  return std::unique_ptr<IwBSplineSurface>(static_cast<IwBSplineSurface*>(copy));
}

}  // namespace

// Builds the surfaces, rejoins cut control quads where possible, makes one face per remaining
// surface and sews them. Empty slots are skipped and do not make the result false.
bool VxCatmullClarkAlgo::buildSmoothingNurbs(VxIwBrepData& brep, bool, bool) {
  IwBrep* kitBrep = brep.getIwBrep();
  if (!kitBrep) return false;
  QsArray<std::unique_ptr<IwBSplineSurface>> surfaces;
  QsArray<VxQuadMeshData> grids;
  QsArray<VxSubDivItem> controlItems;
  bool allQuads = false;
  if (!buildSmoothingSurfaces(surfaces, grids, allQuads, &controlItems)) return false;

  // A control quad cut at the first level becomes one surface again where the kit can join its
  // four quarters; the slots stay one per first-level face, so a missing quarter is seen here.
  if (!allQuads) {
    const int slots = surfaces.size();
    for (const VxSubDivItem& item : controlItems) {
      if (!item.m_quad) continue;
      const int c[4] = {item.m_child00, item.m_child10, item.m_child01, item.m_child11};
      if (std::any_of(c, c + 4, [slots](int k) { return k < 0 || k >= slots; })) continue;
      std::unique_ptr<IwBSplineSurface> merged = nurbsMergeQuarters(
          surfaces[c[0]].get(), surfaces[c[1]].get(), surfaces[c[2]].get(), surfaces[c[3]].get());
      if (!merged) continue;
      // All four slots are emptied before the first takes the joined surface, since c[0] is among
      // them. The other three then yield no face.
      for (int k : c) surfaces[k].reset();
      surfaces[c[0]] = std::move(merged);
    }
  }

  for (std::unique_ptr<IwBSplineSurface>& s : surfaces) {
    if (!s) continue;
    IwFace* face = nullptr;
    // Read before the call, because release() leaves s empty.
    const IwExtent2d domain = s->GetNaturalUVDomain();
    // The face takes the surface whatever the kit answers.
    const int status = kitBrep->CreateFaceFromSurface(s.release(), domain, face);
    // Faces made before this point stay in the brep, unsewn.
    if (status == 1001) return false;
  }
  // The faces were created one by one, so sewing is what connects them along their shared borders.
  brep.sewFaces(static_cast<float>(kitBrep->GetTolerance()));
  return true;
}
