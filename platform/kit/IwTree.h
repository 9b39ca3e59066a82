#pragma once

#include "platform/kit/IwCellTable.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwObject.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The kit's spatial search structure: objects filed under boxes, found again by box overlap.
// A hashed uniform grid over the box given at construction (objects outside it are filed in the
// boundary cells), so a query costs the cells it covers, or one pass over all entries when that
// is cheaper. The tree borrows its objects.
//
// A tree made over an empty or non-finite box is not usable (IsValid false); the callers report
// that as the kit's 1006.
class IwTree {
public:
  // cellsHint and depthHint are the kit's capacity hints: the first sets the grid's resolution
  // along the longest side of the box, the second is accepted as passed.
  IwTree(const IwExtent3d& box, uint32_t cellsHint = 100, uint32_t depthHint = 10);

  bool IsValid() const { return m_valid; }
  // Files object under box; 1001 for a tree that is not valid or an empty or non-finite box.
  // The option is accepted as passed.
  IwStatus AddToSpatialTree(const IwExtent3d& box, IwObject* object, int32_t option);
  // Appends the objects whose boxes meet box (closed boxes), each once, in the order they were
  // added. 1001 for a tree that is not valid or a non-finite box.
  IwStatus GetObjectsInBox(const IwExtent3d& box, IwTA<IwObject*>& objects) const;
  uint32_t GetSize() const { return static_cast<uint32_t>(m_entries.size()); }

private:
  struct Entry {
    IwExtent3d box;
    IwObject* object;
  };
  // One filing of an entry in a cell: the cell's filings form a list through next.
  struct Filing {
    uint32_t entry;
    uint32_t next;
  };
  // Cell coordinates of p, clamped to the grid.
  void cellOf(const IwVector3d& p, int32_t cell[3]) const;

  bool m_valid = false;
  IwVector3d m_origin;
  double m_cellSize = 1.0;
  int32_t m_cells[3] = {1, 1, 1};
  std::vector<Entry> m_entries;
  // The cells that hold entries and the filings: two flat arrays rather than a list per cell,
  // filled and freed in one piece each.
  IwCellTable m_cellTable;
  std::vector<Filing> m_filings;
  mutable std::vector<uint32_t> m_seen;
  mutable uint32_t m_query = 0;
  mutable std::vector<uint32_t> m_found;
};
