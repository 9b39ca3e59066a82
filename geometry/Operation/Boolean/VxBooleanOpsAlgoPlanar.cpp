// Planar booleans of two polyline sets: both sets brought into one plane, closed outlines
// combined as flat regions by the face-set boolean and answered as their outlines, open curves
// cut at their crossings.

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/MatAff4f.h"
#include "core/PlanarGeometry.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPointBounds.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxPolylineDataPtr.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Operation/Boolean/BOOLEEN_2D.h"
#include "geometry/Operation/Boolean/VxAlgoResult.h"
#include "geometry/Operation/Boolean/VxBooleanOpsAlgo.h"
#include "platform/kit/IwPolyBrep.h"

namespace {

// A normal shorter than this cannot orient the others.
constexpr float kUsableNormal2 = 0.0001f;

bool allPointsFinite(const VxPolylineSetData& set) {
  for (const Vector3f& p : set.m_points)
    if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || !std::isfinite(p.z())) return false;
  return true;
}

// Loop a run backwards is loop b, as cycles of point indices.
bool reversedCycle(const int* a, int na, const int* b, int nb) {
  if (na != nb || na == 0) return false;
  for (int s = 0; s < nb; ++s) {
    if (b[s] != a[0]) continue;
    bool same = true;
    for (int k = 1; k < na && same; ++k) same = a[k] == b[(s - k + nb) % nb];
    if (same) return true;
  }
  return false;
}

// Where a face's hole is exactly the outer loop of another face run backwards (the polygon
// merge leaves a region it united into a hole of the surrounding face as a face of its own),
// the hole takes that face's holes and the face goes: the outlines then bound the region
// once. Repeated while a pass fills something, for rings inside rings.
void fillHolesWithFaces(VxFaceSetData& mesh) {
  for (bool filled = true; filled;) {
    filled = false;
    const int numFaces = mesh.getNumFaces();
    std::vector<int> filler(static_cast<size_t>(mesh.getNumLoops()), -1);
    std::vector<bool> absorbed(static_cast<size_t>(numFaces), false);
    for (int f = 0; f < numFaces; ++f)
      for (int l = 1; l < mesh.getNumLoops(f); ++l)
        for (int g = 0; g < numFaces; ++g) {
          if (g == f || absorbed[size_t(g)] || absorbed[size_t(f)]) continue;
          if (!reversedCycle(mesh.getPtrVertices(f, l), mesh.getNumVertices(f, l), mesh.getPtrVertices(g, 0),
                             mesh.getNumVertices(g, 0)))
            continue;
          filler[size_t(mesh.m_faces[f] + l)] = g;
          absorbed[size_t(g)] = true;
          filled = true;
          break;
        }
    if (!filled) return;
    VxFaceSetData merged;
    merged.m_points = mesh.m_points;
    merged.m_faces.clear();
    merged.m_loops.clear();
    merged.m_faces.push_back(0);
    merged.m_loops.push_back(0);
    auto addLoop = [&](int f, int l) {
      const int* v = mesh.getPtrVertices(f, l);
      for (int k = 0; k < mesh.getNumVertices(f, l); ++k) merged.m_vertices.push_back(v[k]);
      merged.m_loops.push_back(merged.m_vertices.size());
    };
    for (int f = 0; f < numFaces; ++f) {
      if (absorbed[size_t(f)]) continue;
      addLoop(f, 0);
      for (int l = 1; l < mesh.getNumLoops(f); ++l) {
        const int g = filler[size_t(mesh.m_faces[f] + l)];
        if (g < 0) {
          addLoop(f, l);
          continue;
        }
        for (int h = 1; h < mesh.getNumLoops(g); ++h) addLoop(g, h);
      }
      merged.m_faces.push_back(merged.m_loops.size() - 1);
    }
    mesh.swapData(merged);
  }
}

// In front of the surface-to-curve holder: result meshes have the holes that other faces fill
// closed before they become outlines.
class UnitedOutlines : public VxAlgoResult {
public:
  explicit UnitedOutlines(VxAlgoResult& target) : m_target(target) {}
  void setResult(VxTypedDataPtr data) override {
    if (data.getType() == VxFaceSetData::getDataClassType() && data.getPtr())
      fillHolesWithFaces(*static_cast<VxFaceSetData*>(data.getPtr()));
    m_target.m_firstFlag = m_firstFlag;
    m_target.m_secondFlag = m_secondFlag;
    m_target.setResult(data);
  }

private:
  VxAlgoResult& m_target;
};

// The face-set code a planar code runs on closed outlines: 20 the union, 21 the intersection
// (the names of the two codes are the other way round), 22 A minus B, 23 B minus A, 24 every
// piece.
VxBooleanOpsAlgo::BooleanOpType regionCode(VxBooleanOpsAlgo::BooleanOpType op) {
  switch (op) {
    case VxBooleanOpsAlgo::PLANAR_AND: return VxBooleanOpsAlgo::V1_OR_V2;
    case VxBooleanOpsAlgo::PLANAR_OR: return VxBooleanOpsAlgo::V1_AND_V2;
    case VxBooleanOpsAlgo::PLANAR_1_SUB_2: return VxBooleanOpsAlgo::V1_SUB_V2;
    case VxBooleanOpsAlgo::PLANAR_2_SUB_1: return VxBooleanOpsAlgo::V2_SUB_V1;
    default: return VxBooleanOpsAlgo::S1_OR_S2;
  }
}

// One curve being cut: its points (a closed one with its first point again at the end, so that
// its closing segment is cut like the others), where its current piece starts and whether it has
// been cut yet.
struct CurveBeingCut {
  explicit CurveBeingCut(const VxPolylineDataPtr& view) {
    for (const Vector3f* p = view.m_begin; p != view.m_end; ++p) points.push_back(*p);
    if (view.m_closed) points.push_back(*view.m_begin);
  }
  // The first point of the next piece: once cut, the point before the piece start, which the
  // last crossing replaces.
  int pieceFirst() const { return cut ? start - 1 : start; }
  // Points first ... last as an open piece, its first point replaced by the last crossing once
  // the curve has been cut, and its last point by end when one is given.
  void appendPiece(VxPolylineSetData& out, int first, int last, const Vector3f& crossing,
                   const Vector3f* end) const {
    QsArray<Vector3f> piece;
    for (int k = first; k <= last; ++k) piece.push_back(points[k]);
    if (cut) piece[0] = crossing;
    if (end) piece[piece.size() - 1] = *end;
    out.addPolyline(piece.begin(), piece.size(), false);
  }

  QsArray<Vector3f> points;
  int start = 0;
  bool cut = false;
};

// The crossing of segments a0..a1 and b0..b1 in x and y, both parameters within [0, 1]; its z is
// the mean of the two segments' heights there.
bool segmentsCross(Vector3f& at, const Vector3f& a0, const Vector3f& a1, const Vector3f& b0, const Vector3f& b1) {
  if (inter2dSegmentSegment(a0.getValue(), a1.getValue(), b0.getValue(), b1.getValue()) != e_intersection)
    return false;
  const Vector3f da = a1 - a0;
  const Vector3f db = b1 - b0;
  float xy[2] = {0.0f, 0.0f};
  float t = 0.0f, u = 0.0f;
  if (inter2dSegmentSegment(xy, t, u, a0.getValue(), da.getValue(), b0.getValue(), db.getValue()) != e_intersection)
    return false;
  const float z = ((1.0f - t) * a0.z() + t * a1.z() + (1.0f - u) * b0.z() + u * b1.z()) / 2.0f;
  at = Vector3f(xy[0], xy[1], z);
  return true;
}

}  // namespace

void addFace(VxFaceSetData& mesh, const Vector3f* begin, const Vector3f* end, bool cleanPoints) {
  const int n = static_cast<int>(end - begin);
  VxFaceSetData face;
  for (const Vector3f* p = begin; p != end; ++p) face.m_points.push_back(*p);
  face.m_vertices.assignArithmeticalSuite(n, 0, 1);
  face.m_loops.clear();
  face.m_loops.push_back(0);
  face.m_loops.push_back(n);
  face.m_faces.clear();
  face.m_faces.push_back(0);
  face.m_faces.push_back(1);
  mesh.addData(face);
  if (cleanPoints) mesh.cleanPoints(nullptr, nullptr);
}

bool VxBooleanOpsAlgo::computeBasicPartsPLSPLS(BooleanOpType) {
  Vector3f normals[2];
  Vector3f centres[2];
  Vector3f reference;
  bool referenceSet = false;
  for (int k = 0; k < 2; ++k) {
    VxPolylineSetData& set = m_projected[k];
    const auto* operand = static_cast<const VxPolylineSetData*>(m_objects[k].getPtr());
    if (operand)
      set = *operand;
    else
      set.clearData();
    // Every outline of both sets is made to turn the way the first usable one turns, so that
    // they all face the same side once in the plane. An open curve bounds no face: its normal
    // counts the other way round, its points keep their order (the pieces cut from it run the way
    // it was drawn).
    Vector3f sum(0, 0, 0);
    for (int i = 0; i < set.getNumPolylines(); ++i) {
      Vector3f* begin = set.m_points.begin() + set.m_starts[i];
      Vector3f* end = set.m_points.begin() + set.m_starts[i + 1];
      Vector3f n;
      getNormal(n, begin, static_cast<int>(end - begin), true);
      if (!referenceSet) {
        if (n * n > kUsableNormal2) {
          reference = n;
          referenceSet = true;
        }
      } else if (n * reference < 0.0f) {
        n = -n;
        if (set.getClosure(i)) std::reverse(begin, end);
      }
      sum += n;
    }
    sum.normalize();
    normals[k] = sum;
    getGeomCenter(centres[k], set.m_points);
  }

  // B is projected onto A's plane along B's own normal, then both are turned so that A's
  // normal becomes +z around A's centre. A zero normal (no polyline) turns nothing.
  MatAff4f projection;
  projection.setProjection(normals[0], -(centres[0] * normals[0]), normals[1]);
  MatRot4f turn;
  turn.setFromTo(normals[0], Vector3f(0, 0, 1), centres[0], Vector3f(0, 0, 0));
  MatAff4f moveB;
  moveB.setMultOf(turn, projection);
  m_projected[0].transformPoints(turn, -1);
  m_projected[1].transformPoints(moveB, -1);
  m_backRotation = turn;
  m_backRotation.inverse();
  m_basicPartsDone = true;
  return true;
}

bool VxBooleanOpsAlgo::computeResultPLSPLS(VxAlgoResult& result, BooleanOpType op) {
  // Other codes name no planar operation: nothing is delivered rather than the last result
  // turned back once more.
  if (op < PLANAR_AND || op > PLANAR_ALL) return false;
  if (!m_basicPartsDone) computeBasicPartsPLSPLS(op);
  if (!allPointsFinite(m_projected[0]) || !allPointsFinite(m_projected[1])) return false;

  const VxPolylineSetData& a = m_projected[0];
  const VxPolylineSetData& b = m_projected[1];
  if (a.getNumPolylines() > 0 && b.getNumPolylines() > 0 && a.getClosure(0) && b.getClosure(0)) {
    // Closed outlines: each becomes a flat face, and the face-set boolean combines the regions.
    bool converted = true;
    for (int k = 0; k < 2; ++k) {
      VxFaceSetData mesh;
      const VxPolylineSetData& set = m_projected[k];
      for (int i = 0; i < set.getNumPolylines(); ++i) {
        const Vector3f* first = set.m_points.begin() + set.m_starts[i];
        // An outline that crosses itself or encloses nothing bounds no region: it would refuse
        // the whole boolean, or come back as a loop of no area.
        if (BOOLEEN_2D::enclosesArea(first, first + set.getNumPoints(i)))
          addFace(mesh, first, first + set.getNumPoints(i), false);
      }
      // The regions are combined in the plane itself: what the turn left of A's unevenness and
      // of rounding (a half turn leaves 1e-7 per unit) would tilt the faces against each other.
      for (Vector3f& p : mesh.m_points) p.z() = 0.0f;
      mesh.cleanFaceSet(true, nullptr, nullptr);
      allocateIwPolyBrep(k, nullptr);
      if (VxSMLibDataConvertor::VxToIw(*m_polyBreps[k], mesh, nullptr, 0.0, 0.00001) != 1000) converted = false;
    }
    bool answer = false;
    if (converted) {
      VxAlgoResultSurfaceToCurve outlines(&result, &m_backRotation);
      UnitedOutlines united(outlines);
      answer = computeResultFSFSNoBasicParts(united, regionCode(op));
    }
    deleteIwPolyBrep(0);
    deleteIwPolyBrep(1);
    return answer;
  }

  // Open curves: polyline 0 of each set cut at their crossings.
  VxPolylineSetData others;
  const VxPolylineDataPtr curveA(a, 0);
  const VxPolylineDataPtr curveB(b, 0);
  switch (op) {
    case PLANAR_AND:
    case PLANAR_1_SUB_2: cutPolylines(m_planarResult, others, curveA, curveB); break;
    case PLANAR_OR:
    case PLANAR_2_SUB_1: cutPolylines(others, m_planarResult, curveA, curveB); break;
    default:
      cutPolylines(m_planarResult, others, curveA, curveB);
      m_planarResult.addPolylines(others);
      break;
  }
  if (m_planarResult.getNumPolylines() == 0) m_planarResult = m_projected[0];
  m_planarResult.transformPoints(m_backRotation, -1);
  result.m_firstFlag = false;
  result.m_secondFlag = true;
  for (int i = 0; i < m_planarResult.getNumPolylines(); ++i) {
    auto piece = std::make_unique<VxPolylineSetData>();
    piece->addPolyline(VxPolylineDataPtr(m_planarResult, i));
    result.setResult(VxTypedDataPtr(piece.release()));
  }
  return true;
}

bool VxBooleanOpsAlgo::cutPolylines(VxPolylineSetData& firstPieces, VxPolylineSetData& secondPieces,
                                    const VxPolylineDataPtr& first, const VxPolylineDataPtr& second) {
  firstPieces.clearData();
  secondPieces.clearData();
  if (first.size() < 2 || second.size() < 2) return false;
  CurveBeingCut a(first);
  CurveBeingCut b(second);
  Vector3f crossing;  // the last crossing found
  for (int i = 0; i + 1 < a.points.size(); ++i)
    for (int j = 0; j + 1 < b.points.size(); ++j) {
      Vector3f at;
      if (!segmentsCross(at, a.points[i], a.points[i + 1], b.points[j], b.points[j + 1])) continue;
      // Each piece runs from its first point to the end of the crossed segment. Crossings come in
      // the order of A's segments, so along B one may lie behind the last: two segments back
      // or more, B's piece would be empty or run backwards, and the crossing is ignored.
      const int firstA = a.pieceFirst(), lastA = i + 1;
      const int firstB = b.pieceFirst(), lastB = j + 1;
      if (lastA < firstA || lastB < firstB) continue;
      a.appendPiece(firstPieces, firstA, lastA, crossing, &at);
      b.appendPiece(secondPieces, firstB, lastB, crossing, &at);
      crossing = at;
      a.start = lastA;
      b.start = lastB;
      a.cut = b.cut = true;
    }
  a.appendPiece(firstPieces, a.pieceFirst(), a.points.size() - 1, crossing, nullptr);
  b.appendPiece(secondPieces, b.pieceFirst(), b.points.size() - 1, crossing, nullptr);
  return true;
}
