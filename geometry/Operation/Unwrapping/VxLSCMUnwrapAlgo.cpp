#include "geometry/Operation/Unwrapping/VxLSCMUnwrapAlgo.h"

#include "core/BoundingBox.h"
#include "geometry/Data/Geometry/KTGroup.h"
#include "geometry/Data/Geometry/VxCoordsUVWData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxPolygonMeasures.h"
#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxTriangleData.h"
#include "geometry/Operation/Selection/VxGroupConnectedAlgo.h"
#include "geometry/Operation/Selection/VxSubSelAlgo.h"
#include "geometry/Operation/Unwrapping/VxNLSolver.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// Below this squared diagonal the pinned (u, v) collapse to one place and fix nothing.
constexpr float kPinnedBoxMin2 = 1e-10f;
// Areas below this count as empty when the charts are scaled.
constexpr float kLscmAreaMin = 1e-12f;
// The gap between two charts laid side by side.
constexpr float kChartGap = 0.002f;

// The index of the coordinate axis the vector lies along (either sense), -1 for another vector.
int coordinateAxis(const Vector3f& axis) {
  int found = -1;
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(axis[k]) <= 0.0001f) continue;
    if (found >= 0) return -1;
    found = k;
  }
  return found;
}

}  // namespace

bool VxLSCMUnwrapAlgo::autoComputeSeams(QsBoolArray&) { return true; }

float VxLSCMUnwrapAlgo::_computeSurfaceFacet(const Vector2f* uvs, const int* first, const int* last) {
  float sum = 0.0f;
  for (const int* i = first; i < last; ++i) {
    const Vector2f& a = uvs[*i];
    const Vector2f& b = uvs[i + 1 < last ? i[1] : *first];
    sum += a.x() * b.y() - a.y() * b.x();
  }
  return sum / 2.0f;
}

bool VxLSCMUnwrapAlgo::inputsFit() const {
  if (!m_faceSet || !m_topology || !m_triangles || !m_offsets) return false;
  const VxFaceSetData& fs = *m_faceSet;
  if (!fs.isValid()) return false;
  const int numFaces = fs.getNumFaces();
  const QsArray<int>& offsets = *m_offsets;
  if (offsets.size() != numFaces + 1 || offsets[0] < 0) return false;
  for (int f = 0; f < numFaces; ++f)
    if (offsets[f + 1] < offsets[f]) return false;
  if (offsets[numFaces] > m_triangles->size()) return false;
  const int numSlots = fs.getNumVertices();
  for (const VxTriangleData& t : *m_triangles)
    for (int k = 0; k < 3; ++k)
      if (t[k] < 0 || t[k] >= numSlots) return false;
  return true;
}

bool VxLSCMUnwrapAlgo::buildFaceGroupsFromSeams() {
  m_faceCharts.clear();
  m_triangleCharts.clear();
  m_chartTriangleStarts.clear();
  m_chartTriangles.clear();
  m_numCharts = 0;
  if (!inputsFit()) return false;
  m_topology->buildCache(1 | 2 | 16, *m_faceSet);
  if (m_seams && m_seams->size() < m_topology->m_edges.getEdges().size()) return false;
  // Every face, grouped across the edges that are not seams.
  KTGroup<int> groups;
  const int numFaces = m_faceSet->getNumFaces();
  const QsBoolArray everyFace(numFaces, true);
  if (!VxGroupConnectedAlgo::groupConnectedFaces(groups, everyFace, &m_topology->m_edge2Faces,
                                                 &m_topology->m_faceAsEdges, *m_faceSet, m_seams))
    return false;
  m_faceCharts.assign(numFaces, -1);
  m_triangleCharts.assign(m_triangles->size(), 0);
  const QsArray<int>& offsets = *m_offsets;
  for (int g = 0; g < groups.getNumGroups(); ++g)
    for (const int* f = groups.getGroupStart(g); f < groups.getGroupEnd(g); ++f) {
      m_faceCharts[*f] = g;
      for (int t = offsets[*f]; t < offsets[*f + 1]; ++t) m_triangleCharts[t] = g;
    }
  m_numCharts = groups.getNumGroups();
  // Each chart's triangles in increasing order, so that a chart is read without a pass over
  // the whole mesh.
  m_chartTriangleStarts.assign(m_numCharts + 1, 0);
  for (int g : m_triangleCharts) ++m_chartTriangleStarts[g + 1];
  for (int g = 0; g < m_numCharts; ++g) m_chartTriangleStarts[g + 1] += m_chartTriangleStarts[g];
  m_chartTriangles.resize(m_triangleCharts.size());
  QsArray<int> fill(m_chartTriangleStarts.begin(), m_chartTriangleStarts.end() - 1);
  for (int t = 0; t < m_triangleCharts.size(); ++t) m_chartTriangles[fill[m_triangleCharts[t]]++] = t;
  return true;
}

void VxLSCMUnwrapAlgo::projectionAxes(Vector3f& U, Vector3f& V) const {
  U = Vector3f();
  V = Vector3f();
  const int axis = coordinateAxis(m_projAxis);
  if (m_projType != 0 || axis < 0) return;
  U = Vector3f::m_axis[axis == 0 ? 1 : 0];
  V = Vector3f::m_axis[axis == 2 ? 1 : 2];
  if (m_swapUV) std::swap(U, V);
}

int VxLSCMUnwrapAlgo::buildChartVertices(int chart, QsArray<LscmVert>& records) {
  const QsArray<int>& vertices = m_faceSet->m_vertices;
  records.clear();
  for (int i = m_chartTriangleStarts[chart]; i < m_chartTriangleStarts[chart + 1]; ++i) {
    const VxTriangleData& tri = (*m_triangles)[m_chartTriangles[i]];
    const int p[3] = {vertices[tri[0]], vertices[tri[1]], vertices[tri[2]]};
    const int first = records.size();
    for (int k = 0; k < 3; ++k) {
      LscmVert r;
      r.m_point = p[k];
      r.m_partner1 = p[k == 0 ? 1 : 0];
      r.m_partner2 = p[k == 2 ? 1 : 2];
      r.m_vertex = tri[k];
      records.push_back(r);
    }
    // Seam bits: edge 0-1 is the first partner of corners 0 and 1, edge 1-2 the second partner
    // of corners 1 and 2, edge 2-0 the second partner of corner 0 and the first of corner 2.
    auto seam = [&](int a, int b) {
      int edge = -1;
      return m_seams &&
             VxSubSelAlgo::getCommonEdgeFrom2Points(edge, a, b, m_topology->m_edges.getEdges(),
                                                    m_topology->m_point2Edges) &&
             m_seams->get(edge);
    };
    LscmVert* r = records.begin() + first;
    if (seam(p[0], p[1])) {
      r[0].m_flags |= LscmVert::e_seamToFirst;
      r[1].m_flags |= LscmVert::e_seamToFirst;
    }
    if (seam(p[1], p[2])) {
      r[1].m_flags |= LscmVert::e_seamToSecond;
      r[2].m_flags |= LscmVert::e_seamToSecond;
    }
    if (seam(p[2], p[0])) {
      r[0].m_flags |= LscmVert::e_seamToSecond;
      r[2].m_flags |= LscmVert::e_seamToFirst;
    }
  }

  // One sort by point; then each run of one point's corners is numbered by spreading an index
  // round the point through shared partners until a seam stops it.
  QsArray<int> order(records.size());
  std::iota(order.vbegin(), order.vend(), 0);
  std::sort(order.vbegin(), order.vend(), [&](int a, int b) { return records[a].m_point < records[b].m_point; });
  // Within a run, the records by partner (each record twice), so that the first unnumbered
  // record naming a partner is found without scanning the run: a point of high valence costs
  // its run's sort, not the square of its run.
  QsArray<std::pair<int, int>> byPartner;
  int next = 0;
  for (int start = 0; start < order.size();) {
    int end = start + 1;
    while (end < order.size() && records[order[end]].m_point == records[order[start]].m_point) ++end;
    byPartner.clear();
    for (int j = start; j < end; ++j) {
      byPartner.push_back({records[order[j]].m_partner1, j});
      byPartner.push_back({records[order[j]].m_partner2, j});
    }
    std::sort(byPartner.vbegin(), byPartner.vend());
    for (int i = start; i < end; ++i) {
      LscmVert& seed = records[order[i]];
      if (seed.m_flags & LscmVert::e_numbered) continue;
      const int index = next++;
      seed.m_index = index;
      seed.m_flags |= LscmVert::e_numbered;
      for (int partner : {seed.m_partner1, seed.m_partner2}) {
        for (int current = partner;;) {
          LscmVert* found = nullptr;
          auto it = std::lower_bound(byPartner.vbegin(), byPartner.vend(), std::make_pair(current, start));
          for (; it != byPartner.vend() && it->first == current && !found; ++it) {
            LscmVert& r = records[order[it->second]];
            if (!(r.m_flags & LscmVert::e_numbered)) found = &r;
          }
          if (!found) break;
          const bool viaFirst = found->m_partner1 == current;
          if (found->m_flags & (viaFirst ? LscmVert::e_seamToFirst : LscmVert::e_seamToSecond)) break;
          found->m_index = index;
          found->m_flags |= LscmVert::e_numbered;
          current = viaFirst ? found->m_partner2 : found->m_partner1;
        }
      }
    }
    start = end;
  }
  return next;
}

bool VxLSCMUnwrapAlgo::unwrapGroup(int chart) {
  if (!m_faceSet || !m_topology || !m_triangles) return false;
  if (m_triangleCharts.size() != m_triangles->size() || chart < 0 || chart >= m_numCharts) return false;
  VxCoordsUVWData& tex = m_faceSet->getTexCoords();
  int mode = m_pinMode;
  if (mode == 1 && !tex.m_hasUV) mode = 0;
  m_topology->buildCache(1 | 8, *m_faceSet);

  QsArray<LscmVert> records;
  const int m = buildChartVertices(chart, records);
  if (records.empty()) return false;
  const QsArray<Vector3f>& points = m_faceSet->m_points;
  // The corners' texture entries are written below: without them (mode 1 included) the chart
  // fails.
  for (const LscmVert& r : records)
    if (r.m_vertex >= tex.m_indices.size() || tex.m_indices[r.m_vertex] < 0 ||
        tex.m_indices[r.m_vertex] >= tex.m_uv.size())
      return false;

  // Normalisation: about the mean of the chart's distinct points, by the distance from it to
  // their box's maximum corner.
  Vector3f centre, bmin = points[records[0].m_point], bmax = bmin;
  {
    QsArray<int> distinct;
    for (const LscmVert& r : records) distinct.push_back(r.m_point);
    std::sort(distinct.vbegin(), distinct.vend());
    distinct.erase(std::unique(distinct.vbegin(), distinct.vend()), distinct.vend());
    for (int p : distinct) {
      centre += points[p];
      for (int k = 0; k < 3; ++k) {
        bmin[k] = std::min(bmin[k], points[p][k]);
        bmax[k] = std::max(bmax[k], points[p][k]);
      }
    }
    centre /= static_cast<float>(distinct.size());
  }
  float scale = (centre - bmax).norm();
  if (scale < 1e-20f) scale = 1.0f;

  Vector3f U, V;
  projectionAxes(U, V);
  const int axis = coordinateAxis(m_projAxis);

  // Initial values and pins; the result is the number of pinned corners or -1.
  nlNewContext();
  nlSolverParameteri(NL_NB_VARIABLES, 2 * m);
  nlSolverParameteri(NL_LEAST_SQUARES, 1);
  nlBegin(NL_SYSTEM);
  int pinned = 0;
  BoundingBox2D pinBox;
  for (const LscmVert& r : records) {
    const Vector3f& P = points[r.m_point];
    Vector2f uv(P * U, P * V);
    if (mode == 1) {
      uv = tex.m_uv[tex.m_indices[r.m_vertex]];
    } else if (mode == 2 && m_projType >= 0 && m_projType <= 2 && axis >= 0) {
      // The two coordinates other than the axis, in order; mode-0 values otherwise.
      uv = Vector2f(P[axis == 0 ? 1 : 0], P[axis == 2 ? 1 : 2]);
      if (m_swapUV) uv = Vector2f(uv.y(), uv.x());
    }
    nlSetVariable(2 * r.m_index, uv.x());
    nlSetVariable(2 * r.m_index + 1, uv.y());
    if (m_pinned && m_pinned->get(r.m_point)) {
      nlLockVariable(2 * r.m_index);
      nlLockVariable(2 * r.m_index + 1);
      pinBox.add(uv);
      ++pinned;
    }
  }
  if (pinned > 0) {
    const Vector2f diagonal = pinBox.max - pinBox.min;
    if (diagonal.x() * diagonal.x() + diagonal.y() * diagonal.y() < kPinnedBoxMin2) pinned = -1;
  }
  if (pinned == 0) {
    // Without pins the projected positions are the start, and the corners of smallest and
    // largest projected u (the first of equals) hold the chart in place.
    int lowest = 0, highest = 0;
    for (int i = 0; i < records.size(); ++i) {
      const LscmVert& r = records[i];
      const Vector3f& P = points[r.m_point];
      const Vector2f uv(P * U, P * V);
      tex.m_uv[tex.m_indices[r.m_vertex]] = uv;
      if (mode != 2) {
        nlSetVariable(2 * r.m_index, uv.x());
        nlSetVariable(2 * r.m_index + 1, uv.y());
      }
      if (uv.x() < points[records[lowest].m_point] * U) lowest = i;
      if (uv.x() > points[records[highest].m_point] * U) highest = i;
    }
    // Both locks on one chart vertex leave the chart free to turn and scale: no unique solution.
    if (records[lowest].m_index == records[highest].m_index) {
      pinned = -1;
    } else {
      for (int i : {lowest, highest}) {
        nlLockVariable(2 * records[i].m_index);
        nlLockVariable(2 * records[i].m_index + 1);
      }
    }
  }

  bool solved = false;
  if (pinned >= 0) {
    nlBegin(NL_MATRIX);
    for (int t = 0; t + 2 < records.size(); t += 3) {
      const LscmVert* r = records.begin() + t;
      const Vector3f p0 = (points[r[0].m_point] - centre) / scale;
      const Vector3f p1 = (points[r[1].m_point] - centre) / scale;
      const Vector3f p2 = (points[r[2].m_point] - centre) / scale;
      Vector3f X = p1 - p0;
      const float x1 = X.norm();
      X.normalize();
      Vector3f Z = X ^ (p2 - p0);
      Z.normalize();
      const Vector3f Y = Z ^ X;
      const float x2 = (p2 - p0) * X;
      const float y2 = (p2 - p0) * Y;
      const int a = r[0].m_index, b = r[1].m_index, c = r[2].m_index;
      nlBegin(NL_ROW);
      nlCoefficient(2 * a, x2 - x1);
      nlCoefficient(2 * a + 1, -y2);
      nlCoefficient(2 * b, -x2);
      nlCoefficient(2 * b + 1, y2);
      nlCoefficient(2 * c, x1);
      nlEnd(NL_ROW);
      nlBegin(NL_ROW);
      nlCoefficient(2 * a, y2);
      nlCoefficient(2 * a + 1, x2 - x1);
      nlCoefficient(2 * b, -y2);
      nlCoefficient(2 * b + 1, -x2);
      nlCoefficient(2 * c + 1, x1);
      nlEnd(NL_ROW);
    }
    nlEnd(NL_MATRIX);
    nlEnd(NL_SYSTEM);
    solved = nlSolve();
    if (solved)
      for (const LscmVert& r : records)
        tex.m_uv[tex.m_indices[r.m_vertex]] = Vector2f(static_cast<float>(nlGetVariable(2 * r.m_index)),
                                                       static_cast<float>(nlGetVariable(2 * r.m_index + 1)));
  }
  nlDeleteContext(nlGetCurrent());
  return solved;
}

void VxLSCMUnwrapAlgo::mergeChartEntries() {
  // Each chart's entries are merged on a table of their own, so that the cost follows the
  // chart and not the whole table (a mesh cut into one chart per face has as many charts as
  // faces). The result is the whole table's merge chart after chart: first the entries of slots
  // in no chart, in their order, then each chart's merged entries in sorted order.
  VxCoordsUVWData& tex = m_faceSet->getTexCoords();
  const int numEntries = tex.m_uv.size();
  const bool withW = tex.m_hasW && tex.m_w.size() == numEntries;
  QsArray<QsArray<int>> slots(m_numCharts);
  QsBoolArray slotSeen(tex.m_indices.size(), false);
  for (int t = 0; t < m_triangles->size(); ++t)
    for (int k = 0; k < 3; ++k) {
      const int slot = (*m_triangles)[t][k];
      if (slotSeen.get(slot)) continue;
      slotSeen.set(slot);
      slots[m_triangleCharts[t]].push_back(slot);
    }
  QsArray<int> entryChart(numEntries, -1);
  for (int g = 0; g < m_numCharts; ++g)
    for (int slot : slots[g]) entryChart[tex.m_indices[slot]] = g;

  VxCoordsUVWData merged;
  merged.m_indices = tex.m_indices;
  QsArray<int> keep(numEntries, -1);
  for (int slot = 0; slot < tex.m_indices.size(); ++slot) {
    const int e = tex.m_indices[slot];
    if (e >= 0 && e < numEntries && entryChart[e] < 0 && !slotSeen.get(slot)) keep[e] = 0;
  }
  for (int e = 0; e < numEntries; ++e) {
    if (keep[e] < 0) continue;
    keep[e] = merged.m_uv.size();
    merged.m_uv.push_back(tex.m_uv[e]);
    if (withW) merged.m_w.push_back(tex.m_w[e]);
  }
  // unwrap gave every slot its own entry, so no slot outside the charts shares one with a chart.
  for (int slot = 0; slot < tex.m_indices.size(); ++slot)
    if (!slotSeen.get(slot) && tex.m_indices[slot] >= 0) merged.m_indices[slot] = keep[tex.m_indices[slot]];

  QsArray<int> local(numEntries, -1);
  for (int g = 0; g < m_numCharts; ++g) {
    if (slots[g].empty()) continue;
    VxCoordsUVWData part;
    part.m_hasUV = true;
    part.m_hasW = withW;
    QsArray<int> entries;
    for (int slot : slots[g]) {
      const int e = tex.m_indices[slot];
      if (local[e] < 0) {
        local[e] = part.m_uv.size();
        entries.push_back(part.m_uv.size());
        part.m_uv.push_back(tex.m_uv[e]);
        if (withW) part.m_w.push_back(tex.m_w[e]);
      }
      part.m_indices.push_back(local[e]);
    }
    part.cleanSpecifiedPoints(entries, nullptr);
    const int base = merged.m_uv.size();
    for (int k = 0; k < slots[g].size(); ++k) merged.m_indices[slots[g][k]] = base + part.m_indices[k];
    merged.m_uv.insert(merged.m_uv.vend(), part.m_uv.vbegin(), part.m_uv.vend());
    if (withW) merged.m_w.insert(merged.m_w.vend(), part.m_w.vbegin(), part.m_w.vend());
  }
  tex.m_indices.swap(merged.m_indices);
  tex.m_uv.swap(merged.m_uv);
  if (withW) tex.m_w.swap(merged.m_w);
}

void VxLSCMUnwrapAlgo::packCharts() {
  VxFaceSetData& fs = *m_faceSet;
  VxCoordsUVWData& tex = fs.getTexCoords();
  const int numFaces = fs.getNumFaces();
  QsArray<double> area3(m_numCharts, 0.0), area2(m_numCharts, 0.0);
  QsArray<BoundingBox2D> boxes(m_numCharts);
  QsArray<int> uvIndices;
  for (int f = 0; f < numFaces; ++f) {
    const int g = m_faceCharts[f];
    if (g < 0) continue;
    const int* first = fs.getPtrVertices(f, 0);
    const int* last = fs.getPtrVertices(f + 1, 0);
    if (first == last) continue;
    Vector3f normal;
    getNormal(normal, first, last, fs.m_points.begin(), true);
    area3[g] += std::fabs(computeSurfaceFacet(fs.m_points.begin(), first, last, normal));
    uvIndices.assign(tex.m_indices.begin() + (first - fs.m_vertices.begin()),
                     tex.m_indices.begin() + (last - fs.m_vertices.begin()));
    area2[g] += std::fabs(_computeSurfaceFacet(tex.m_uv.begin(), uvIndices.begin(), uvIndices.end()));
    for (int entry : uvIndices) boxes[g].add(tex.m_uv[entry]);
  }
  // Each chart to its 3-D size, its box from (0, 0); every entry once.
  QsArray<int> entryChart(tex.m_uv.size(), -1);
  for (int f = 0; f < numFaces; ++f) {
    if (m_faceCharts[f] < 0) continue;
    for (const int* s = fs.getPtrVertices(f, 0); s < fs.getPtrVertices(f + 1, 0); ++s)
      entryChart[tex.m_indices[s - fs.m_vertices.begin()]] = m_faceCharts[f];
  }
  QsArray<float> diagonals(m_numCharts, 0.0f);
  QsArray<float> factors(m_numCharts, 1.0f);
  for (int g = 0; g < m_numCharts; ++g) {
    const double a2 = area2[g] < kLscmAreaMin ? 0.0001 : area2[g];
    const double a3 = area3[g] < kLscmAreaMin ? 0.001 : area3[g];
    const float k = static_cast<float>(std::sqrt(a3 / a2));
    const float diagonal = (boxes[g].max - boxes[g].min).norm();
    // A chart whose entries all coincide has no size to scale: it is only moved.
    factors[g] = diagonal > 0.0f ? k / diagonal : 1.0f;
  }
  for (int e = 0; e < entryChart.size(); ++e) {
    const int g = entryChart[e];
    if (g >= 0) tex.m_uv[e] = (tex.m_uv[e] - boxes[g].min) * factors[g];
  }
  QsArray<float> widths(m_numCharts, 0.0f);
  for (int g = 0; g < m_numCharts; ++g) {
    const Vector2f size = (boxes[g].max - boxes[g].min) * factors[g];
    widths[g] = size.x();
    diagonals[g] = size.norm();
  }
  // Largest first, in one row along U from 0.
  QsArray<int> order(m_numCharts);
  std::iota(order.vbegin(), order.vend(), 0);
  std::stable_sort(order.vbegin(), order.vend(), [&](int a, int b) { return diagonals[a] < diagonals[b]; });
  QsArray<float> shifts(m_numCharts, 0.0f);
  float offset = 0.0f;
  for (int i = m_numCharts - 1; i >= 0; --i) {
    shifts[order[i]] = offset;
    offset += widths[order[i]] + kChartGap;
  }
  for (int e = 0; e < entryChart.size(); ++e)
    if (entryChart[e] >= 0) tex.m_uv[e].x() += shifts[entryChart[e]];
}

bool VxLSCMUnwrapAlgo::unwrap(bool pack) {
  if (!buildFaceGroupsFromSeams()) return false;
  VxFaceSetData& fs = *m_faceSet;
  VxCoordsUVWData& tex = fs.getTexCoords();
  const int numSlots = fs.getNumVertices();
  // Every slot its own entry: a copy of its old one, or (0, 0) for a mesh without coordinates.
  if (tex.m_hasUV) {
    QsArray<Vector2f> uv(tex.m_indices.size());
    for (int i = 0; i < tex.m_indices.size(); ++i) uv[i] = tex.m_uv[tex.m_indices[i]];
    tex.m_uv.swap(uv);
    std::iota(tex.m_indices.vbegin(), tex.m_indices.vend(), 0);
  } else {
    tex.m_indices.resize(numSlots);
    std::iota(tex.m_indices.vbegin(), tex.m_indices.vend(), 0);
    tex.m_uv.assign(numSlots, Vector2f());
    tex.m_hasUV = true;
    tex.setMappingType(VxCoordsUVWData::EXPLICIT_MAPPING);
  }
  // A chart without triangles (faces the triangulation left out) is skipped, not failed.
  QsBoolArray hasTriangles(m_numCharts, false);
  for (int g : m_triangleCharts) hasTriangles.set(g);
  bool allSolved = true;
  for (int g = 0; g < m_numCharts; ++g)
    if (!unwrapGroup(g) && hasTriangles.get(g)) allSolved = false;
  mergeChartEntries();
  if (pack) packCharts();
  return allSolved;
}
