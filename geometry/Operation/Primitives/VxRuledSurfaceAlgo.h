#pragma once

class VxQuadMeshData;

// Ruled surfaces through a list of sections. Only the end filling of a grid lives here so far.
class VxRuledSurfaceAlgo {
public:
  // Marks the grid's down end (the last row) filled or empty by fillDown, then its up end (the
  // first row) by fillUp. Note the order: down first.
  static void fillTopBottom(VxQuadMeshData& grid, bool fillDown, bool fillUp);
};
