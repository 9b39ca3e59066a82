#pragma once

#include "geometry/Data/Geometry/VxData.h"
#include "kernel/KEdge.h"

// An undirected edge as its smaller and its larger point index.
class VxEdgeData : public VxData, public KEdge {
  VX_DATA_TYPE_DECLARATIONS

  VxEdgeData() = default;
  // Stores the smaller of a and b first.
  VxEdgeData(int a, int b) : KEdge(a, b) {}
  VxEdgeData(const VxEdgeData& other) : VxData(), KEdge() { copy(other); }
  VxEdgeData& operator=(const VxEdgeData& other) {
    copy(other);
    return *this;
  }
  void swap(VxEdgeData& other) { KEdge::swap(other); }

  // Lexicographic order: negative, zero or positive.
  static int comp(const VxEdgeData& e1, const VxEdgeData& e2);
};
