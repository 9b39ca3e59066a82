#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class QsBoolArray;

// Fuses points that lie close together. It works on a bare point array, not on a mesh: the
// result is a second array of the same size in which every point of a cluster has moved to the
// cluster's centroid; renumbering a mesh is left to the caller (the weld tool).
//
// merge: clusters start as single candidate points (the selected ones, or all when there is no
// selection or it has no bit set). Pass after pass, each cluster not yet fused in the pass takes
// the first later cluster not yet fused in the pass whose centroid lies within the radius (the
// single-precision distance at most the radius), not the nearest one; so a cluster takes part in
// at most one fusion per pass, and passes repeat while one fused. A negative radius fuses
// nothing, a point with a coordinate that is not a number never fuses. The neighbours are found
// through a grid of cells at least the radius wide, so a pass costs about the number of clusters
// times the clusters of the neighbouring cells, not n² / 2.
//
// autoMerge: every selected point moves to the centroid of the selected points.
//
// Selection bits at or beyond the point count are ignored. The arrays given to setPoints are
// borrowed and must stay valid until the next merge or autoMerge has returned.
class VxMergeAlgo {
public:
  VxMergeAlgo() = default;

  void setPoints(Vector3f* points, int count, const QsBoolArray* selection);
  void setRadius(float radius) { m_radius = radius; }

  // Without points, result keeps its contents; otherwise it becomes the input with every point
  // of a cluster of two or more moved to the cluster's centroid.
  void merge(QsArray<Vector3f>& result) const;
  // Without a selection (or without points), result keeps its contents; otherwise it becomes the
  // input with every selected point moved to the selected points' centroid (an unchanged copy
  // when no bit below the count is set).
  void autoMerge(QsArray<Vector3f>& result) const;

private:
  Vector3f* m_points = nullptr;
  int m_count = 0;
  const QsBoolArray* m_selection = nullptr;
  float m_radius = 1.0f;
};

// One cluster while merge runs: the centroid of its member input points, the members in the
// order in which they joined, status 0 alive or -1 absorbed, and whether it fused in the current
// pass (for good once absorbed).
struct _DUO {
  Vector3f position;
  QsArray<const Vector3f*> members;
  int status = 0;
  bool mergedThisPass = false;
};
