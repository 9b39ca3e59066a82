#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"

#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <algorithm>

// A negative count makes an empty grid.
bool VxPrimitiveBuilder::makeGridXY(VxQuadMeshData& grid, float stepX, float stepY, int columns, int rows) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  grid.m_nbColumns = columns;
  grid.m_nbRows = rows;
  grid.m_points.resize(rows * columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) grid.m_points[r * columns + c] = Vector3f(stepX * c, stepY * r, 0.0f);
  grid.m_closure.openColumns();
  grid.m_closure.openRows();
  grid.m_closure.setUpEmpty();
  grid.m_closure.setDownEmpty();
  grid.m_closure.setLeftEmpty();
  grid.m_closure.setRightEmpty();
  return true;
}
