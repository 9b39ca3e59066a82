#pragma once

class VxQuadMeshData;

// Fills geometry records with primitive shapes. Static functions only; returns false when the
// record is not to be used.
class VxPrimitiveBuilder {
public:
  VxPrimitiveBuilder() = delete;

  // A flat open grid of rows x columns points, the point of row r and column c at
  // (c * stepX, r * stepY, 0): the steps are the spacing between neighbours, not the size. The
  // point array is resized, not cleared; pole flags and texture coordinates stay as they were.
  static bool makeGridXY(VxQuadMeshData& grid, float stepX, float stepY, int columns, int rows);
};
