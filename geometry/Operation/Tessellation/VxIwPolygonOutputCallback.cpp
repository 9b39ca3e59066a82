/*
 * Turns the kit's tessellation callbacks into offset-coded face arrays and edge polylines.
 * initialize empties the lists and seeds the offset lists with a 0, so that entries k and k + 1
 * bound item k. Polygon output then appends one polygon at a time and leaves its normals for
 * CompletedPolygonOutput to hand to the per-vertex list, while mesh output appends a whole indexed
 * mesh and fills the normal lists itself. The wireframe callback finds an edge's polyline through
 * the user index that initialize wrote, so initialize must have run with the b-rep first.
 */
#include "geometry/Operation/Tessellation/VxIwPolygonOutputCallback.h"

#include "geometry/Data/Geometry/VxEdgeData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "platform/kit/IwBrep.h"

namespace {

Vector3f narrowed(const IwVector3d& v) {
  return Vector3f(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}

// The wireframe pass's working lists, kept between calls so that their storage is reused.
struct WireframeLists {
  QsArray<Vector3f> points;
  QsArray<int> touched;
  QsArray<QsArray<VxEdgeData>> segments;
  QsArray<VxPolylineData> chained;
};

WireframeLists& wireframeLists() {
  static WireframeLists lists;
  return lists;
}

}  // namespace

VxIwPolygonOutputCallback::VxIwPolygonOutputCallback() { initialize(nullptr, nullptr); }

VxIwPolygonOutputCallback::VxIwPolygonOutputCallback(const VxIwPolygonOutputCallback&)
    : IwPolygonOutputCallback() {
  initialize(nullptr, nullptr);
}

VxIwPolygonOutputCallback::~VxIwPolygonOutputCallback() = default;

long VxIwPolygonOutputCallback::initialize(IwBrep* brep, const QsBoolArray* flipMask) {
  m_flipMask = flipMask;
  m_faces.clear();
  m_loops.clear();
  m_vertices.clear();
  m_points.clear();
  m_pointNormals.clear();
  m_vertexNormals.clear();
  m_faceRanges.clear();
  m_edgePolylines.clear();
  m_polygonCount = 0;
  m_currentSurface = nullptr;
  // With these seeds a triangle followed by a quad gives m_faces 0, 1, 2 and m_loops 0, 3, 7:
  // faces bound loops, loops bound vertices.
  m_faces.push_back(0);
  m_loops.push_back(0);
  m_faceRanges.push_back(0);
  // Both flags are reset here, so a caller that wants normals sets them after this call and before
  // the output starts.
  m_wantPointNormals = false;
  m_wantVertexNormals = false;
  if (brep) {
    IwTA<IwEdge*> edges;
    brep->GetEdges(edges);
    // A null entry keeps its place in the count, so user index minus one stays the position in
    // m_edgePolylines. An index of 0 becomes −1 in the wireframe pass and is skipped there.
    for (uint32_t i = 0; i < edges.GetSize(); ++i)
      if (edges[i]) edges[i]->SetUserIndex1(i + 1);
    m_edgePolylines.resize(static_cast<int>(edges.GetSize()));
  }
  m_edgeDone.assign(m_edgePolylines.size(), false);
  return 1000;
}

IwStatus VxIwPolygonOutputCallback::OutputPolygon(uint32_t, uint32_t count, IwVector3d* points, IwVector3d* normals,
                                                  IwVector2d*, IwSurface* surface) {
  if (count != 3 && count != 4) return IW_FAILURE;
  const int n = static_cast<int>(count);
  const int b = m_points.size();
  const bool withNormals = GetDoNormals() && normals;
  const int firstVertex = m_vertices.size();
  m_points.resize(b + n);
  m_vertices.resize(firstVertex + n);
  if (withNormals) m_pointNormals.resize(m_pointNormals.size() + n);
  // Taken after the resize, which may move the storage.
  Vector3f* normalOut = withNormals ? m_pointNormals.end() - n : nullptr;
  // A new surface opens a range whose end is moved on by every polygon that follows. Two polygons
  // on one surface and one on the next leave 0, 2, 3.
  if (surface != m_currentSurface) {
    m_faceRanges.push_back(m_polygonCount);
    m_currentSurface = surface;
  }
  // The list holds the leading 0 and one end per kit face, so size minus two is the current face.
  // A face beyond the end of the mask is not flipped.
  const int h = m_faceRanges.size() - 2;
  const bool flipped = m_flipMask && h >= 0 && h < m_flipMask->size() && m_flipMask->get(h);
  for (int i = 0; i < n; ++i) {
    // Normals go to the vertex's slot, which lines them up with m_vertices as
    // CompletedPolygonOutput needs. With b = 6 a flipped triangle lists its vertices as 8, 7, 6.
    const int slot = flipped ? n - 1 - i : i;
    m_points[b + i] = narrowed(points[i]);
    m_vertices[firstVertex + slot] = b + i;
    if (normalOut) normalOut[slot] = flipped ? -narrowed(normals[i]) : narrowed(normals[i]);
  }
  m_faces.push_back(m_loops.size());
  m_loops.push_back(m_vertices.size());
  ++m_polygonCount;
  m_faceRanges.back() = m_polygonCount;
  return IW_SUCCESS;
}

IwStatus VxIwPolygonOutputCallback::OutputMesh(IwTA<uint32_t>& polygonSizes, IwTA<uint32_t>& vertexIndices,
                                               IwTA<IwVector3d>& points, IwTA<IwVector3d>& normals,
                                               IwTA<IwVector2d>&, IwSurface*) {
  m_faces.reserve(m_faces.size() + static_cast<int>(polygonSizes.GetSize()));
  m_loops.reserve(m_loops.size() + static_cast<int>(polygonSizes.GetSize()));
  for (uint32_t s : polygonSizes) {
    m_faces.push_back(m_faces.back() + 1);
    // Each end is built on the previous one: sizes 3 and 4 after a last entry of 6 append 9 and
    // 13.
    m_loops.push_back(m_loops.back() + static_cast<int>(s));
  }
  const int b = m_points.size();
  const int firstVertex = m_vertices.size();
  m_vertices.resize(firstVertex + static_cast<int>(vertexIndices.GetSize()));
  // The mesh numbers its points from 0, so its indices are shifted by the points already held; b
  // must be read before m_points grows.
  for (uint32_t k = 0; k < vertexIndices.GetSize(); ++k) m_vertices[firstVertex + k] = b + static_cast<int>(vertexIndices[k]);
  m_points.resize(b + static_cast<int>(points.GetSize()));
  for (uint32_t k = 0; k < points.GetSize(); ++k) m_points[b + k] = narrowed(points[k]);
  if (GetDoNormals()) {
    if (m_wantPointNormals)
      for (const IwVector3d& n : normals) m_pointNormals.push_back(narrowed(n));
    // One normal per index keeps this list parallel to m_vertices; an index past the normals gets
    // a zero vector rather than shifting the entries after it.
    if (m_wantVertexNormals)
      for (uint32_t v : vertexIndices)
        m_vertexNormals.push_back(v < normals.GetSize() ? narrowed(normals[v]) : Vector3f(0, 0, 0));
  }
  // m_polygonCount is not advanced by meshes, so the end of the range comes from m_faces, which
  // has one entry more than there are faces.
  m_faceRanges.push_back(m_faces.size() - 1);
  return IW_SUCCESS;
}

IwStatus VxIwPolygonOutputCallback::CompletedPolygonOutput() {
  const int type = GetOutputType();
  // The collected normals already stand in vertex order, so they are copied when both lists are
  // wanted and swapped otherwise. A second call would swap them back: call it once per output.
  if ((type == IW_PO_POLYGONS || type == IW_PO_TRIANGLES) && m_wantVertexNormals) {
    if (m_wantPointNormals) {
      m_vertexNormals = m_pointNormals;
    } else {
      m_vertexNormals.swap(m_pointNormals);
    }
  }
  return IW_SUCCESS;
}

IwStatus VxIwPolygonOutputCallback::OutputFaceWireframe(IwFace*, const IwTA<uint32_t>& segmentIndices,
                                                        IwTA<IwVector3d>& points) {
  WireframeLists& work = wireframeLists();
  work.points.resize(static_cast<int>(points.GetSize()));
  for (uint32_t k = 0; k < points.GetSize(); ++k) work.points[k] = narrowed(points[k]);
  work.touched.clear();
  const int edgeCount = m_edgePolylines.size();
  work.segments.resize(edgeCount);
  for (QsArray<VxEdgeData>& list : work.segments) list.clear();
  // Reset on each call, so afterwards the flags tell which edges this face rebuilt, not which
  // edges have a polyline.
  m_edgeDone.assign(edgeCount, false);

  const uint32_t segmentCount = segmentIndices.GetSize() / 2;
  for (uint32_t j = 0; j < segmentCount; ++j) {
    const IwEdgeuse* use = GetSegmentEdgeuse(j);
    const IwEdge* edge = use ? use->GetEdge() : nullptr;
    if (!edge) continue;
    const int64_t k = static_cast<int64_t>(edge->GetUserIndex1()) - 1;
    if (k < 0 || k >= edgeCount) continue;
    const uint32_t a = segmentIndices[2 * j], b = segmentIndices[2 * j + 1];
    // A segment naming a point the call did not bring is the kit's fault; it is left out.
    if (a >= points.GetSize() || b >= points.GetSize()) continue;
    // An edge is noted at its first segment only, so it is chained once however many segments it
    // has.
    if (work.segments[static_cast<int>(k)].empty()) work.touched.push_back(static_cast<int>(k));
    work.segments[static_cast<int>(k)].push_back(VxEdgeData(static_cast<int>(a), static_cast<int>(b)));
  }

  for (int k : work.touched) {
    work.chained.clear();
    VxGroupConnectedAlgo::findEdgePaths(work.points, work.segments[k], work.chained);
    VxPolylineData& polyline = m_edgePolylines[k];
    QsArray<Vector3f>& p = polyline.m_points;
    // An edge met again in a later face has its polyline replaced, not extended.
    p.clear();
    for (VxPolylineData& piece : work.chained) {
      QsArray<Vector3f>& t = piece.m_points;
      if (t.empty()) continue;
      // Each piece is put in front of p, so its back should meet p's front; the three cases turn
      // one or both lists round to get there. With p = A B and t = C B, p becomes B A and the
      // result is C B B A, the joint kept from both. Pieces that share no end are joined as they
      // are.
      if (!p.empty()) {
        if (t.back().equals(p.back())) {
          p.reverse();
        } else if (t.front().equals(p.front())) {
          t.reverse();
        } else if (t.front().equals(p.back())) {
          p.reverse();
          t.reverse();
        }
      }
      // Copied after any reversal and before the insert. A closed first piece A B C becomes A B C
      // A.
      const Vector3f first = t.front();
      p.insert(p.begin(), t.begin(), t.end());
      if (piece.m_closed) p.push_back(first);
      m_edgeDone.set(k);
    }
  }
  return IW_SUCCESS;
}
