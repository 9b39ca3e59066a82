/*
 * Files borrowed objects under their boxes in a hashed uniform grid and finds them again by box
 * overlap. Adding links one filing into each cell the box covers; a query walks the filings of its
 * own cells, or scans all entries when that costs no more. Both clamp cells alike, so boxes that
 * meet share a cell even outside the grid. Queries are const but write shared scratch (m_seen,
 * m_query, m_found), so one tree takes one query at a time.
 */
#include "platform/kit/IwTree.h"

#include <algorithm>
#include <cmath>

namespace {

bool finiteBox(const IwExtent3d& box) {
  for (int c = 0; c < 3; ++c)
    if (!std::isfinite(box.GetMin()[c]) || !std::isfinite(box.GetMax()[c])) return false;
  return !box.IsEmpty();
}

}  // namespace

IwTree::IwTree(const IwExtent3d& box, uint32_t cellsHint, uint32_t) {
  if (!finiteBox(box)) return;
  const IwVector3d size = box.GetSize();
  const double longest = std::max({size.x(), size.y(), size.z()});
  const int32_t resolution = static_cast<int32_t>(std::clamp<uint32_t>(cellsHint, 1, 1024));
  m_cellSize = longest > 0.0 ? longest / resolution : 1.0;
  // Finite corners can still give an infinite extent, and a tiny extent divided by the resolution
  // can underflow to zero.
  if (!(m_cellSize > 0.0) || !std::isfinite(m_cellSize)) return;
  m_origin = box.GetMin();
  // The extra cell holds the far face: sides 8, 4, 0 with hint 4 give cell size 2 and 5, 3, 1
  // cells, and a point at 8 falls in cell 4.
  for (int c = 0; c < 3; ++c)
    m_cells[c] = std::clamp(static_cast<int32_t>(size[c] / m_cellSize) + 1, 1, resolution + 1);
  m_valid = true;
}

void IwTree::cellOf(const IwVector3d& p, int32_t cell[3]) const {
  for (int c = 0; c < 3; ++c) {
    const double t = std::floor((p[c] - m_origin[c]) / m_cellSize);
    // Clamped while still a double, since casting an out-of-range value to int32_t is undefined.
    cell[c] = t < 0.0 ? 0 : t >= m_cells[c] ? m_cells[c] - 1 : static_cast<int32_t>(t);
  }
}

IwStatus IwTree::AddToSpatialTree(const IwExtent3d& box, IwObject* object, int32_t) {
  if (!m_valid || !finiteBox(box)) return IW_FAILURE;
  const uint32_t index = static_cast<uint32_t>(m_entries.size());
  m_entries.push_back({box, object});
  // 0 means unseen, as a grid query's stamp is never 0.
  m_seen.push_back(0);
  int32_t lo[3], hi[3];
  cellOf(box.GetMin(), lo);
  cellOf(box.GetMax(), hi);
  for (int32_t i = lo[0]; i <= hi[0]; ++i)
    for (int32_t j = lo[1]; j <= hi[1]; ++j)
      for (int32_t k = lo[2]; k <= hi[2]; ++k) {
        const uint32_t filing = static_cast<uint32_t>(m_filings.size());
        m_filings.push_back({index, m_cellTable.File(IwCellTable::Key(i, j, k), filing)});
      }
  return IW_SUCCESS;
}

IwStatus IwTree::GetObjectsInBox(const IwExtent3d& box, IwTA<IwObject*>& objects) const {
  if (!m_valid || !finiteBox(box)) return IW_FAILURE;
  int32_t lo[3], hi[3];
  cellOf(box.GetMin(), lo);
  cellOf(box.GetMax(), hi);
  const double cells = double(hi[0] - lo[0] + 1) * double(hi[1] - lo[1] + 1) * double(hi[2] - lo[2] + 1);
  std::vector<uint32_t>& found = m_found;
  found.clear();
  if (cells >= static_cast<double>(m_entries.size())) {
    for (uint32_t e = 0; e < m_entries.size(); ++e)
      if (box.Meets(m_entries[e].box)) found.push_back(e);
  } else {
    if (++m_query == 0) {  // the stamps wrapped: start them again
      std::fill(m_seen.begin(), m_seen.end(), 0);
      m_query = 1;
    }
    for (int32_t i = lo[0]; i <= hi[0]; ++i)
      for (int32_t j = lo[1]; j <= hi[1]; ++j)
        for (int32_t k = lo[2]; k <= hi[2]; ++k)
          for (uint32_t f = m_cellTable.Last(IwCellTable::Key(i, j, k)); f != IwCellTable::kNone;
               f = m_filings[f].next) {
            const uint32_t e = m_filings[f].entry;
            if (m_seen[e] != m_query) {
              m_seen[e] = m_query;
              if (box.Meets(m_entries[e].box)) found.push_back(e);
            }
          }
    // The walk finds entries in cell order; sorting the indices restores the order of adding.
    std::sort(found.begin(), found.end());
  }
  for (uint32_t e : found) objects.Add(m_entries[e].object);
  return IW_SUCCESS;
}
