/*
 * Turns a list of polyline sections into the points and closure of a quad grid, one row per
 * section. buildBaseQMData copies sections of equal length in reverse order, while buildQMData
 * keeps their order, spreads shorter ones to the longest length and can reverse rows to match
 * their neighbours. Both take the closed flag from the first section, so that section decides for
 * the whole grid.
 */
#include "geometry/Operation/Primitives/VxRuledSurfaceAlgo.h"

#include "geometry/Data/Geometry/VxPolygonNormal.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"
#include "geometry/Data/Geometry/VxSequenceTangents.h"

#include <algorithm>

void VxRuledSurfaceAlgo::fillTopBottom(VxQuadMeshData& grid, bool fillDown, bool fillUp) {
  if (fillDown)
    grid.m_closure.setDownFilled();
  else
    grid.m_closure.setDownEmpty();
  if (fillUp)
    grid.m_closure.setUpFilled();
  else
    grid.m_closure.setUpEmpty();
}

void VxRuledSurfaceAlgo::computeClosure(VxQuadMeshClosure& closure, bool fillUp, bool fillDown) const {
  if (m_sections.empty()) return;
  closure.clear();
  if (m_sections[0].m_closed) closure.closeRows();
  if (fillUp) closure.setUpFilled();
  if (fillDown) closure.setDownFilled();
}

void VxRuledSurfaceAlgo::buildBaseQMData(VxQuadMeshData& grid, bool fillUp, bool fillDown) const {
  const int rows = m_sections.size();
  // The test on rows also guards the reads of m_sections[0] below, which an empty list does not
  // have.
  const bool even = rows > 0 && std::all_of(m_sections.vbegin(), m_sections.vend(), [&](const VxPolylineDataPtr& s) {
                      return s.size() == m_sections[0].size();
                    });
  if (!even) {
    grid.m_points.clear();
    grid.m_nbRows = 0;
    grid.m_nbColumns = 0;
    return;
  }
  grid.clearData();
  grid.m_nbColumns = m_sections[0].size();
  grid.m_nbRows = rows;
  grid.m_points.reserve(static_cast<size_t>(rows) * grid.m_nbColumns);
  for (int s = rows - 1; s >= 0; --s)
    grid.m_points.insert(grid.m_points.vend(), m_sections[s].m_begin, m_sections[s].m_end);
  computeClosure(grid.m_closure, fillUp, fillDown);
}

namespace {

// Distance between two points of sections, 0 when either section has no point.
float sectionDistance(const VxPolylineDataPtr& a, int i, const VxPolylineDataPtr& b, int j) {
  // An empty section makes both distances in runsAgainst 0, so its strict comparison is false.
  // Returning here also keeps index size() - 1, then -1, from being read.
  if (a.size() == 0 || b.size() == 0) return 0.0f;
  return (a.m_begin[i] - b.m_begin[j]).norm();
}

}  // namespace

// Closed sections are compared by the side their normals face, open ones by which end of the
// current section lies nearer the previous start. With a previous start at x = 0 and a current
// section from 10 to 0, 0 < 10 gives true. A tie, or one open and one closed section, gives false.
bool VxRuledSurfaceAlgo::runsAgainst(int s) const {
  const VxPolylineDataPtr& previous = m_sections[s - 1];
  const VxPolylineDataPtr& current = m_sections[s];
  if (previous.m_closed != current.m_closed) return false;
  if (previous.m_closed) {
    Vector3f a;
    Vector3f b;
    getNormal(a, previous.m_begin, previous.size(), true);
    getNormal(b, current.m_begin, current.size(), true);
    return a.dot(b) < 0.0f;
  }
  return sectionDistance(previous, 0, current, current.size() - 1) < sectionDistance(previous, 0, current, 0);
}

void VxRuledSurfaceAlgo::buildQMData(VxQuadMeshData& grid, bool fillUp, bool fillDown, bool orient) const {
  const int rows = m_sections.size();
  if (rows > 1) {
    int columns = 0;
    for (const VxPolylineDataPtr& s : m_sections) columns = std::max(columns, s.size());
    grid.m_nbColumns = columns;
    grid.m_nbRows = rows;
    grid.m_points.resize(static_cast<size_t>(rows) * columns);
    const bool closed = m_sections[0].m_closed;
    for (int i = 0; i < rows; ++i) {
      const VxPolylineDataPtr& s = m_sections[i];
      Vector3f* out = grid.getPoint(0, i);
      const int n = s.size();
      // A closed section of 4 points has 4 edges, an open one 3.
      const int segments = closed ? n : n - 1;
      if (n == columns) {
        std::copy(s.m_begin, s.m_end, out);
      } else if (segments < 1) {
        // No edge to spread points on: the single point (or the origin) fills the row.
        std::fill_n(out, columns, n > 0 ? s.m_begin[0] : Vector3f(0.0f, 0.0f, 0.0f));
      } else {
        addPointsToPolyline(out, nullptr, s.m_begin, n, closed, columns - n, VxInterpolatedTypeEnum::e_unitBisector,
                            nullptr);
      }
    }
    if (orient) {
      // Every comparison is with the sections as supplied; the flips propagate.
      QsArray<bool> flip(rows, false);
      // If section 1 runs against 0 and section 2 against 1, flip[1] is true and flip[2] false,
      // since section 2 already agrees with row 0.
      for (int s = 1; s < rows; ++s) flip[s] = runsAgainst(s) ? !flip[s - 1] : flip[s - 1];
      for (int s = 1; s < rows; ++s) {
        if (!flip[s]) continue;
        Vector3f* row = grid.getPoint(0, s);
        // After a closed section the row 0 1 2 3 becomes 0 3 2 1, so the seam column stays in
        // place.
        std::reverse(row + (m_sections[s - 1].m_closed ? 1 : 0), row + columns);
      }
    }
  }
  computeClosure(grid.m_closure, fillUp, fillDown);
  grid.computeClosure(static_cast<VxEntity*>(nullptr));
}
