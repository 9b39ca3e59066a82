#pragma once

#include "geometry/Operation/Subdivision/VxTriangleSubdivisionAlgo.h"

// Interpolating butterfly subdivision of a triangle mesh: every step keeps the old points, adds
// one point per edge and splits every triangle into four (VxTriangleSubdivisionAlgo). Flagged
// edges (breaks, border edges, halves of split breaks) get their midpoints; other edge points
// use the regular ten-point stencil when both ends have six edges, the extraordinary stencil of
// the end that has not, or the mean of both ends' extraordinary stencils. Only the edge count
// decides: a border point's fan is walked cyclically like an interior one.
//
// Cost per step: linear in the mesh size (one fan walk per edge end).
class VxButterflyAlgo : public VxTriangleSubdivisionAlgo {
public:
  VxButterflyAlgo() = default;
  // Nothing to prepare: the split already makes triangles.
  void buildTriangulation() {}

protected:
  bool stepPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags) override {
    return ButterflyPoints(src, dst, flags);
  }

private:
  bool ButterflyPoints(const VxFaceSetData& src, VxFaceSetData& dst, const QsBoolArray& flags);
  // Regular stencil of edge (a, b), tension 0; false when the edge is missing from a fan.
  bool ButterflyPoint(const VxFaceSetData& mesh, int edge, Vector3f& position) const;
  // Extraordinary stencil around the end `vertex` of the edge; false when the edge is missing
  // from its fan.
  bool ExtraordinaryVertex(const VxFaceSetData& mesh, int edge, int vertex, Vector3f& position) const;
  // The weights s_0 ... s_(k-1) of the extraordinary stencil of a point with k edges, computed
  // once per k.
  const float* extraordinaryWeights(int k) const;

  mutable QsArray<QsArray<float>> m_extraordinaryWeights;
};
