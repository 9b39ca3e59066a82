#include "geometry/Operation/MeshEdit/VxMergeAlgo.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/QsBoolArray.h"

namespace {

// The candidate indices of a run: the selected points below count, in increasing order, or every
// point when there is no selection or no bit below count is set.
QsArray<int> mergeCandidates(const QsBoolArray* selection, int count) {
  QsArray<int> candidates;
  if (selection) {
    const int end = std::min(selection->size(), count);
    for (int i = selection->findFirst(true, 0); i >= 0 && i < end; i = selection->findFirst(true, i + 1))
      candidates.push_back(i);
  }
  if (candidates.size() == 0) candidates.assignArithmeticalSuite(count, 0, 1);
  return candidates;
}

bool weldablePoint(const Vector3f& p) { return std::isfinite(p.x()) && std::isfinite(p.y()) && std::isfinite(p.z()); }

// The live clusters by cell of a uniform grid whose cells are at least the radius wide (with a
// margin for the rounding of the single-precision distance), so that every cluster within the
// radius of another lies in one of the 27 cells around it. Each cell lists its clusters in
// increasing order, which lets the first later match be found as the scan over the array would
// find it. Cell numbers are clamped, which only puts far cells together. Clusters at a point with
// a coordinate that is not finite are never entered: their distance to anything is not a number
// or infinite, so they never fuse.
class MergeCellGrid {
public:
  MergeCellGrid(const QsArray<_DUO>& clusters, float radius) : m_clusters(clusters), m_radius(radius) {
    double largest = 0.0;
    for (const _DUO& c : clusters)
      if (weldablePoint(c.position))
        for (int k = 0; k < 3; ++k) largest = std::max(largest, std::fabs(static_cast<double>(c.position[k])));
    // A single-precision difference may be short of the true one by half a unit in the last
    // place of the coordinates, and the distance by a few units of its own.
    m_cellSize = static_cast<double>(radius) * 1.001 + largest * 1e-6;
    if (!(m_cellSize > 0.0)) m_cellSize = 1.0;  // radius 0 at the origin: only equal points fuse
    for (int i = 0; i < clusters.size(); ++i)
      if (weldablePoint(clusters[i].position)) m_cells[cellOf(clusters[i].position)].push_back(i);
  }

  // The first cluster after i that did not fuse in this pass and lies within the radius of i;
  // -1 when there is none.
  int firstWithinRadius(int i) const {
    const Vector3f& p = m_clusters[i].position;
    if (!weldablePoint(p)) return -1;
    const Cell centre = cellOf(p);
    int best = -1;
    Cell c;
    for (c.x = centre.x - 1; c.x <= centre.x + 1; ++c.x)
      for (c.y = centre.y - 1; c.y <= centre.y + 1; ++c.y)
        for (c.z = centre.z - 1; c.z <= centre.z + 1; ++c.z) {
          const auto found = m_cells.find(c);
          if (found == m_cells.end()) continue;
          const std::vector<int>& members = found->second;
          for (auto j = std::upper_bound(members.begin(), members.end(), i); j != members.end(); ++j) {
            if (best >= 0 && *j >= best) break;
            const _DUO& other = m_clusters[*j];
            if (other.mergedThisPass) continue;
            if ((other.position - p).norm() <= m_radius) {
              best = *j;
              break;
            }
          }
        }
    return best;
  }

  // Cluster i moved from the point before; absorbed leaves the grid.
  void moved(int i, const Vector3f& before) {
    remove(i, before);
    if (weldablePoint(m_clusters[i].position)) {
      std::vector<int>& members = m_cells[cellOf(m_clusters[i].position)];
      members.insert(std::lower_bound(members.begin(), members.end(), i), i);
    }
  }
  void absorbed(int j) { remove(j, m_clusters[j].position); }

private:
  struct Cell {
    int64_t x = 0, y = 0, z = 0;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct CellHash {
    size_t operator()(const Cell& c) const {
      uint64_t h = static_cast<uint64_t>(c.x) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<uint64_t>(c.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
      h ^= static_cast<uint64_t>(c.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
      return static_cast<size_t>(h);
    }
  };

  Cell cellOf(const Vector3f& p) const {
    // Far from 2^62 so that the neighbours of a clamped cell stay representable.
    constexpr double limit = 1e15;
    auto index = [&](float v) {
      return static_cast<int64_t>(std::clamp(std::floor(static_cast<double>(v) / m_cellSize), -limit, limit));
    };
    return Cell{index(p.x()), index(p.y()), index(p.z())};
  }

  void remove(int i, const Vector3f& at) {
    if (!weldablePoint(at)) return;
    const auto found = m_cells.find(cellOf(at));
    if (found == m_cells.end()) return;
    std::vector<int>& members = found->second;
    const auto it = std::lower_bound(members.begin(), members.end(), i);
    if (it != members.end() && *it == i) members.erase(it);
  }

  const QsArray<_DUO>& m_clusters;
  float m_radius;
  double m_cellSize = 1.0;
  std::unordered_map<Cell, std::vector<int>, CellHash> m_cells;
};

}  // namespace

void VxMergeAlgo::setPoints(Vector3f* points, int count, const QsBoolArray* selection) {
  m_points = points;
  m_count = count;
  m_selection = selection;
}

void VxMergeAlgo::merge(QsArray<Vector3f>& result) const {
  if (!m_points) return;
  const int count = std::max(m_count, 0);
  result.assign(m_points, m_points + count);
  // A negative radius (or one that is not a number) has no point within reach.
  if (!(m_radius >= 0.0f)) return;

  const QsArray<int> candidates = mergeCandidates(m_selection, count);
  QsArray<_DUO> clusters(candidates.size());
  for (int c = 0; c < candidates.size(); ++c) {
    clusters[c].position = m_points[candidates[c]];
    clusters[c].members.push_back(m_points + candidates[c]);
  }

  MergeCellGrid grid(clusters, m_radius);
  for (bool fused = true; fused;) {
    fused = false;
    for (_DUO& c : clusters)
      if (c.status != -1) c.mergedThisPass = false;
    for (int i = 0; i < clusters.size(); ++i) {
      _DUO& into = clusters[i];
      if (into.mergedThisPass) continue;
      const int j = grid.firstWithinRadius(i);
      if (j < 0) continue;
      _DUO& from = clusters[j];
      const Vector3f before = into.position;
      for (const Vector3f* member : from.members) {
        into.members.push_back(member);
        const float k = static_cast<float>(into.members.size());
        into.position = (into.position * (k - 1.0f) + *member) / k;
      }
      into.mergedThisPass = true;
      from.mergedThisPass = true;
      from.status = -1;
      grid.absorbed(j);
      grid.moved(i, before);
      fused = true;
    }
  }

  for (const _DUO& c : clusters) {
    if (c.status == -1 || c.members.size() < 2) continue;
    for (const Vector3f* member : c.members) result[static_cast<int>(member - m_points)] = c.position;
  }
}

void VxMergeAlgo::autoMerge(QsArray<Vector3f>& result) const {
  if (!m_selection || !m_points) return;
  const int count = std::max(m_count, 0);
  result.assign(m_points, m_points + count);
  const int end = std::min(m_selection->size(), count);
  Vector3f sum;
  int selected = 0;
  for (int i = m_selection->findFirst(true, 0); i >= 0 && i < end; i = m_selection->findFirst(true, i + 1)) {
    sum += m_points[i];
    ++selected;
  }
  if (selected == 0) return;
  sum *= 1.0f / static_cast<float>(selected);
  for (int i = m_selection->findFirst(true, 0); i >= 0 && i < end; i = m_selection->findFirst(true, i + 1))
    result[i] = sum;
}
