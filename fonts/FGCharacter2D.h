#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

#include <cstdint>

// What the geometry library hangs on a glyph outline (its faces, curves and solids). The outline
// owns it and deletes it through this base.
class FGCharacter2DCache {
public:
  FGCharacter2DCache() = default;
  FGCharacter2DCache(const FGCharacter2DCache&) = delete;
  FGCharacter2DCache& operator=(const FGCharacter2DCache&) = delete;
  virtual ~FGCharacter2DCache() = default;
};

// The outline of one character of one font: closed contours, each a run of points grouped into
// blocks that are either polylines or quadratic B-splines in the TrueType manner.
//
// Per contour, the block array holds one boundary more than there are blocks: 0 = b0 < b1 < ...
// < bn = the number of points, block k covering the points bk up to, not including, bk+1. Every
// block starts with the last point of the block before it (the junction is stored twice), so
// each block's curve is complete in its own range; the last point of a contour repeats its first.
// An empty contour (a lone point of the font, or curves the platform half cannot convert) has no
// point, the single boundary 0 and no type.
// Coordinates are in font units of the font manager (one unit is the cell height of a font
// selected at the default size).
class FGCharacter2D {
public:
  enum FGBlockType : int32_t {
    // Consecutive points joined by straight segments.
    FG_BLOCK_LINE = 0,
    // First and last points on the curve, the points between them control points, with an
    // on-curve point implied midway between two consecutive control points.
    FG_BLOCK_QSPLINE = 1
  };

  explicit FGCharacter2D(const char16_t& c);
  // Copies the code, metrics and contours; the copy has no cache.
  FGCharacter2D(const FGCharacter2D& other);
  FGCharacter2D& operator=(const FGCharacter2D&) = delete;
  virtual ~FGCharacter2D();

  void setValue(const char16_t& c) { m_value = c; }
  const char16_t& getValue() const { return m_value; }
  void setOrigin(const Vector3f& origin) { m_origin = origin; }
  const Vector3f& getOrigin() const { return m_origin; }
  // Height and width of the glyph's black box.
  void setHeight(float height) { m_height = height; }
  float getHeight() const { return m_height; }
  void setWidth(float width) { m_width = width; }
  float getWidth() const { return m_width; }
  // From the right of the black box to the next character's origin.
  void setSpaceNextCharacter(float space) { m_spaceNextCharacter = space; }
  float getSpaceNextCharacter() const { return m_spaceNextCharacter; }

  // Takes ownership; a cache set before is not deleted (its owner detached it first).
  void setCache(FGCharacter2DCache* cache) { m_cache = cache; }
  FGCharacter2DCache* getCache() const { return m_cache; }

  const QsArray<QsArray<Vector3f>>& getOutlines() const { return m_outlines; }
  int getNumberOfOutlines() const { return m_outlines.size(); }
  // Contour i's points, block boundaries and block types; null for an index out of range.
  const QsArray<Vector3f>* getOutline(int i) const;
  const QsArray<int>* getBlocks(int i) const;
  const QsArray<FGBlockType>* getBlockTypes(int i) const;
  // Appends one contour; the three arrays are moved in and left empty.
  void addOutline(QsArray<Vector3f>& points, QsArray<int>& blocks, QsArray<FGBlockType>& types);
  // Moves every point of every contour by dx along x (text layout).
  void translateX(float dx);

private:
  char16_t m_value;
  Vector3f m_origin;
  float m_height = 0.0f;
  float m_width = 0.0f;
  float m_spaceNextCharacter = 0.0f;
  QsArray<QsArray<Vector3f>> m_outlines;
  QsArray<QsArray<int>> m_blocks;
  QsArray<QsArray<FGBlockType>> m_blockTypes;
  FGCharacter2DCache* m_cache = nullptr;
};
