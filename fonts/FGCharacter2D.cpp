/*
 * Stores a glyph outline as three parallel arrays of points, block boundaries and block types,
 * with one entry per contour in each. Contours are moved in by addOutline and read back by index.
 */
#include "fonts/FGCharacter2D.h"

#include <utility>

FGCharacter2D::FGCharacter2D(const char16_t& c) : m_value(c) {}

FGCharacter2D::FGCharacter2D(const FGCharacter2D& other)
    : m_value(other.m_value), m_origin(other.m_origin), m_height(other.m_height),
      m_width(other.m_width), m_spaceNextCharacter(other.m_spaceNextCharacter),
      m_outlines(other.m_outlines), m_blocks(other.m_blocks), m_blockTypes(other.m_blockTypes) {}

FGCharacter2D::~FGCharacter2D() { delete m_cache; }

namespace {

template <class T>
const T* elementOrNull(const QsArray<T>& array, int i) {
  // The pointer leads into the array itself, so adding a contour may invalidate it.
  return i >= 0 && i < array.size() ? &array[i] : nullptr;
}

}  // namespace

const QsArray<Vector3f>* FGCharacter2D::getOutline(int i) const { return elementOrNull(m_outlines, i); }

const QsArray<int>* FGCharacter2D::getBlocks(int i) const { return elementOrNull(m_blocks, i); }

const QsArray<FGCharacter2D::FGBlockType>* FGCharacter2D::getBlockTypes(int i) const {
  return elementOrNull(m_blockTypes, i);
}

void FGCharacter2D::addOutline(QsArray<Vector3f>& points, QsArray<int>& blocks,
                               QsArray<FGBlockType>& types) {
  // The three appends belong together: index i must mean the same contour in each array.
  m_outlines.push_back(std::move(points));
  m_blocks.push_back(std::move(blocks));
  m_blockTypes.push_back(std::move(types));
  // A moved-from vector is valid but unspecified: make "left empty" a promise.
  points.clear();
  blocks.clear();
  types.clear();
}

void FGCharacter2D::translateX(float dx) {
  for (QsArray<Vector3f>& contour : m_outlines) {
    // Only the points move; the origin and metrics stay as they were.
    for (Vector3f& p : contour) p.x() += dx;
  }
}
