#pragma once

#include "core/BoundingBox.h"
#include "core/QsArray.h"
#include "core/Vector3f.h"

#include <cstdint>

// The bounding boxes of a face set's points, each computed on the first request and kept until
// clear(): the box of all points and the box of a list of visible points, each with its centre.
// An empty point list gives the empty box (minimum x 1, maximum x 0) and the zero centre.
class KBBoxCache {
public:
  KBBoxCache();
  KBBoxCache(const KBBoxCache& other) { copy(other); }
  KBBoxCache& operator=(const KBBoxCache& other) {
    copy(other);
    return *this;
  }
  ~KBBoxCache() { clear(); }

  void buildAllBBox(const QsArray<Vector3f>& points);
  // The box of the points whose indices visible lists, in list order.
  void buildVisibleBBox(const QsArray<Vector3f>& points, const QsArray<int>& visible);

  void clear();
  void copy(const KBBoxCache& other);
  void swap(KBBoxCache& other);

  bool isAllBBoxBuilt() const { return m_allBuilt != 0; }
  const BoundingBox& getAllBBox() const { return m_allBox; }
  const Vector3f& getAllCenter() const { return m_allCenter; }
  bool isVisibleBBoxBuilt() const { return m_visibleBuilt != 0; }
  const BoundingBox& getVisibleBBox() const { return m_visibleBox; }
  const Vector3f& getVisibleCenter() const { return m_visibleCenter; }

protected:
  // Forgets that the boxes were built; they stay as they are.
  void init();

private:
  int32_t m_allBuilt;
  BoundingBox m_allBox;
  Vector3f m_allCenter;
  int32_t m_visibleBuilt;
  BoundingBox m_visibleBox;
  Vector3f m_visibleCenter;
};
