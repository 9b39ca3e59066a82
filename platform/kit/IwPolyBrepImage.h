#pragma once

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwVector.h"

#include <cstdint>
#include <vector>

// A polygonal b-rep frozen in flat storage (our addition to the kit): what the b-rep's copy
// constructor copies, in flat arrays instead of one object per vertex, half-edge, loop and
// face (under a third of the memory). IwPolyBrep's constructor from an image makes the b-rep
// that copying the original would have made: the same lists in the same order, values, slots,
// stored normals, radial rings, tolerances and mark counter. The image keeps nothing of the
// original, which may change or go.
class IwPolyBrepImage {
public:
  // Throws std::out_of_range, as the copy constructor does, for a b-rep whose loops name a
  // half-edge or vertex outside its lists.
  explicit IwPolyBrepImage(const IwPolyBrep& brep);

  double GetTolerance() const { return m_tolerance; }

  // The records, by position in the b-rep's lists (loops in the faces' order).
  struct Slots {
    uint32_t user1;
    uint32_t user2;
    uint32_t mark2;
  };
  struct Vertex {
    IwPoint3d point;
    double tolerance;
    Slots slots;
  };
  struct Face {
    IwVector3d normal;
    double tolerance;
    double maxDeviation;
    int32_t value;
    Slots slots;
    uint32_t loops;
  };
  struct Loop {
    Slots slots;
    uint32_t edges;
  };
  // A half-edge's loop and its place there come from the loops' lists.
  struct Edge {
    uint32_t start;
    uint32_t radial;
    int32_t value;
  };
  // What few half-edges carry besides: slots in use, or an index other than its place in the
  // loop. Most half-edges have neither, and their records stay small.
  struct EdgeExtra {
    uint32_t edge;
    uint32_t index;
    Slots slots;
  };

private:
  friend class IwPolyBrep;
  double m_tolerance = 0.0;
  uint32_t m_mark2 = 0;
  std::vector<Vertex> m_vertices;
  std::vector<Face> m_faces;
  std::vector<Loop> m_loops;
  // Each loop's half-edges, in loop order, loop after loop.
  std::vector<uint32_t> m_loopEdges;
  std::vector<Edge> m_edges;
  std::vector<EdgeExtra> m_edgeExtras;
};
