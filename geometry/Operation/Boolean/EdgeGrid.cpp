#include "geometry/Operation/Boolean/EdgeGrid.h"

#include <algorithm>
#include <cmath>

namespace {

bool finiteSegment(const EdgeGrid::Segment& s) {
  return std::isfinite(s.x0) && std::isfinite(s.y0) && std::isfinite(s.x1) &&
         std::isfinite(s.y1);
}

struct Box {
  float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  bool empty = true;

  void add(const EdgeGrid::Segment& s) {
    const float lx = std::min(s.x0, s.x1), hx = std::max(s.x0, s.x1);
    const float ly = std::min(s.y0, s.y1), hy = std::max(s.y0, s.y1);
    if (empty) {
      xmin = lx, xmax = hx, ymin = ly, ymax = hy;
      empty = false;
      return;
    }
    xmin = std::min(xmin, lx), xmax = std::max(xmax, hx);
    ymin = std::min(ymin, ly), ymax = std::max(ymax, hy);
  }
};

Box boxOf(const std::vector<EdgeGrid::Segment>& segments, float tolerance) {
  Box box;
  for (const EdgeGrid::Segment& s : segments)
    if (finiteSegment(s)) box.add(s);
  box.xmin -= tolerance, box.ymin -= tolerance, box.xmax += tolerance, box.ymax += tolerance;
  return box;
}

class Grid {
public:
  Grid(const Box& box, size_t segments) : m_box(box) {
    // About one cell per segment, shaped like the box.
    const double width = std::max(double(box.xmax) - box.xmin, 1e-30);
    const double height = std::max(double(box.ymax) - box.ymin, 1e-30);
    const double cells = double(std::clamp<size_t>(4 * segments, 1, size_t(1) << 22));
    m_columns = int32_t(std::clamp(std::sqrt(cells * width / height), 1.0, 4096.0));
    m_rows = int32_t(std::clamp(cells / m_columns, 1.0, 4096.0));
    m_cellWidth = width / m_columns;
    m_cellHeight = height / m_rows;
    m_perWidth = m_columns / width;
    m_perHeight = m_rows / height;
  }

  int32_t cellCount() const { return m_columns * m_rows; }

  // Calls visit(cell) for every cell the segment, widened by the tolerance, passes through.
  template <typename Visit>
  void forCells(const EdgeGrid::Segment& s, float tolerance, Visit visit) const {
    const double x0 = s.x0, y0 = s.y0, x1 = s.x1, y1 = s.y1;
    const double xlo = std::min(x0, x1), xhi = std::max(x0, x1);
    const double lx = xlo - tolerance, hx = xhi + tolerance;
    const int32_t c0 = column(lx), c1 = column(hx);
    const double dx = x1 - x0;
    // Over one column the segment spans all its heights; over several, each column gets the
    // heights of the part above it.
    const bool sloped = std::fabs(dx) > 1e-12 && c0 != c1;
    const double slope = sloped ? (y1 - y0) / dx : 0.0;
    for (int32_t c = c0; c <= c1; ++c) {
      // The part of the segment within the tolerance of this column, widened by the tolerance:
      // a point within the tolerance of the segment lies in a cell it is entered in, also where
      // the nearest point of a steep segment lies in the next column.
      double ylo = std::min(y0, y1), yhi = std::max(y0, y1);
      if (sloped) {
        const double xa = std::clamp(m_box.xmin + c * m_cellWidth - tolerance, xlo, xhi);
        const double xb = std::clamp(m_box.xmin + (c + 1) * m_cellWidth + tolerance, xlo, xhi);
        const double ya = y0 + (xa - x0) * slope, yb = y0 + (xb - x0) * slope;
        ylo = std::min(ya, yb), yhi = std::max(ya, yb);
      }
      const int32_t r0 = row(ylo - tolerance), r1 = row(yhi + tolerance);
      for (int32_t r = r0; r <= r1; ++r) visit(r * m_columns + c);
    }
  }

private:
  int32_t column(double x) const { return index(x, m_box.xmin, m_perWidth, m_columns); }
  int32_t row(double y) const { return index(y, m_box.ymin, m_perHeight, m_rows); }
  static int32_t index(double v, double origin, double perSize, int32_t count) {
    // Truncation is the floor for the positive values that reach it (no library call).
    const double i = (v - origin) * perSize;
    if (!(i > 0)) return 0;
    if (i >= count - 1) return count - 1;
    return int32_t(i);
  }

  Box m_box;
  int32_t m_columns = 1, m_rows = 1;
  double m_cellWidth = 1, m_cellHeight = 1;
  double m_perWidth = 1, m_perHeight = 1;
};

}  // namespace

namespace {

// Whether b lies wholly on one side of a's line, farther than the tolerance.
bool apartFromLine(const EdgeGrid::Segment& a, const EdgeGrid::Segment& b, double tolerance) {
  const double dx = double(a.x1) - a.x0, dy = double(a.y1) - a.y0;
  const double length = std::sqrt(dx * dx + dy * dy);
  if (!(length > 0.0)) return false;
  const double s0 = (dx * (double(b.y0) - a.y0) - dy * (double(b.x0) - a.x0)) / length;
  const double s1 = (dx * (double(b.y1) - a.y0) - dy * (double(b.x1) - a.x0)) / length;
  return (s0 > tolerance && s1 > tolerance) || (s0 < -tolerance && s1 < -tolerance);
}

}  // namespace

bool EdgeGrid::mayTouch(const Segment& a, const Segment& b, float tolerance) {
  // Twice the tolerance: the exact tests measure from the crossing of the two lines.
  const double margin = 2.0 * tolerance;
  return !apartFromLine(a, b, margin) && !apartFromLine(b, a, margin);
}

std::vector<std::pair<int32_t, int32_t>> EdgeGrid::candidatePairs(
    const std::vector<Segment>& first, const std::vector<Segment>* second, float tolerance) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  Box box = boxOf(first, tolerance);
  if (second) {
    // Only the overlap of the two boxes can hold a pair.
    const Box other = boxOf(*second, tolerance);
    if (box.empty || other.empty) return pairs;
    box.xmin = std::max(box.xmin, other.xmin), box.ymin = std::max(box.ymin, other.ymin);
    box.xmax = std::min(box.xmax, other.xmax), box.ymax = std::min(box.ymax, other.ymax);
    if (box.xmin > box.xmax || box.ymin > box.ymax) return pairs;
  }
  if (box.empty) return pairs;

  const size_t total = first.size() + (second ? second->size() : 0);
  const Grid grid(box, total);
  // The segments that can pair with the first set's, bucketed by cell (counting sort).
  const std::vector<Segment>& others = second ? *second : first;
  std::vector<int32_t> starts(size_t(grid.cellCount()) + 1, 0);
  for (const Segment& s : others)
    if (finiteSegment(s)) grid.forCells(s, tolerance, [&](int32_t cell) { ++starts[size_t(cell) + 1]; });
  for (size_t c = 1; c < starts.size(); ++c) starts[c] += starts[c - 1];
  std::vector<int32_t> entries(size_t(starts.back()));
  std::vector<int32_t> fill(starts.begin(), starts.end() - 1);
  for (size_t j = 0; j < others.size(); ++j)
    if (finiteSegment(others[j]))
      grid.forCells(others[j], tolerance,
                    [&](int32_t cell) { entries[size_t(fill[size_t(cell)]++)] = int32_t(j); });

  // Each segment of the first set meets the others of its cells once (a stamp per other
  // segment), in increasing order.
  std::vector<int32_t> stamp(others.size(), -1);
  std::vector<int32_t> found;
  for (size_t i = 0; i < first.size(); ++i) {
    if (!finiteSegment(first[i])) continue;
    found.clear();
    // A cell lists its segments in increasing order: with one set, those up to i are passed
    // over by reading the cell from its end.
    grid.forCells(first[i], tolerance, [&](int32_t cell) {
      for (int32_t k = starts[size_t(cell) + 1] - 1; k >= starts[size_t(cell)]; --k) {
        const int32_t j = entries[size_t(k)];
        if (!second && j <= int32_t(i)) break;
        if (stamp[size_t(j)] == int32_t(i)) continue;
        stamp[size_t(j)] = int32_t(i);
        found.push_back(j);
      }
    });
    std::sort(found.begin(), found.end());
    for (int32_t j : found) pairs.emplace_back(int32_t(i), j);
  }
  return pairs;
}
