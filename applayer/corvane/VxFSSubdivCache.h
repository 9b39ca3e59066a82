#pragma once

#include "core/BoundingBox.h"
#include "core/QsArray.h"

#include <vector>

class KCamera;
class KRect2D;
class MatAff4fBase;
class VxFaceSetData;
class VxShape;

// The spatial blocks of a face-set shape, for a redraw of part of a view: fixed runs of
// kFacesPerBlock consecutive faces (the last one shorter), each with the box of its faces'
// points, made at the first query and kept until the shape's geometry changes. A query moves
// the eight corners of each block's box by the object's transform and projects them with the
// camera; a block whose window box misses the rectangle (window pixels, bounds included) is
// passed over whole. The faces of the blocks seen are appended to the caller's list as
// (first, end) pairs, runs of consecutive faces merged into one pair. An empty rectangle, no
// camera, or a shape whose geometry is no face set appends nothing.
//
// The flag (getSubdivCache gives it, the queries take it) says how fine the answer is: false,
// each face of a block seen is tested on its own (the window box of its points) and only the
// faces seen are answered; true, for a subdivided surface whose faces are many and small, every
// face of a block seen is answered without a test of its own.
class VxFSSubdivCache {
public:
  static constexpr int kFacesPerBlock = 16;

  explicit VxFSSubdivCache(VxShape* shape) : m_shape(shape) {}
  VxFSSubdivCache(const VxFSSubdivCache&) = delete;
  VxFSSubdivCache& operator=(const VxFSSubdivCache&) = delete;

  // The cache the queries go to (this one) and, in flag, whether the shape's faces are a
  // subdivided surface's (whole blocks answered).
  VxFSSubdivCache* getSubdivCache(bool& flag);
  // Set by the shapes whose faces come from a subdivision.
  void setSubdivided(bool on) { m_subdivided = on; }
  bool isSubdivided() const { return m_subdivided; }
  // The geometry changed: the blocks are made again at the next query.
  void invalidate() { m_valid = false; }
  // The blocks of the present geometry (0 when it is no face set).
  int getNumBlocks();

  // Faces numbered as the face set numbers them.
  void getVisibleFaceBlocsInRect(const KRect2D& rect, const KCamera* camera, const MatAff4fBase& transform,
                                 QsArray<int>& blocks, bool flag);
  // The faces of one material domain of the shape, numbered as a triangle primitive sorted by
  // domain numbers them: the faces of the domains before it first, then its own in face order.
  // Faces of hidden domains have no number.
  void getDomainFaceBlocsInRect(int domain, const KRect2D& rect, const KCamera* camera, const MatAff4fBase& transform,
                                QsArray<int>& blocks, bool flag);

private:
  // The face set with its blocks made; null when the geometry is no face set.
  const VxFaceSetData* update();
  // Whether block b's box, moved and projected, meets rect.
  bool blockMeetsRect(int b, const KRect2D& rect, const KCamera& camera, const MatAff4fBase& transform) const;

  VxShape* m_shape;
  bool m_valid = false;
  bool m_subdivided = false;
  std::vector<BoundingBox> m_boxes;
};
