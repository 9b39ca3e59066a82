#pragma once

#include "platform/kit/IwPolyBrep.h"
#include "platform/kit/IwVector.h"

#include <cstdint>
#include <vector>

// A polygonal b-rep frozen in flat storage (our addition to the kit): flat arrays instead of
// one object per vertex, half-edge, loop and face (about a sixth of the memory). IwPolyBrep's
// constructor from an image makes the original again: the same lists in the same order,
// values, slots, stored normals, radial rings, tolerances and mark counter; the b-rep's copy
// constructor is that round trip. The image keeps nothing of the original, which may change or
// go.
class IwPolyBrepImage {
public:
  // Throws std::out_of_range (and so does the b-rep's copy constructor) for a b-rep whose loops
  // name a half-edge or vertex outside its lists.
  explicit IwPolyBrepImage(const IwPolyBrep& brep);

  double GetTolerance() const { return m_tolerance; }

  // The records, by position in the b-rep's lists (loops in the faces' order).
  struct Slots {
    uint32_t user1;
    uint32_t user2;
    uint32_t mark2;
  };
  // Vertices, faces and loops keep their own values in their records; what they mostly share
  // (a vertex's tolerance and slots, a face's tolerance and deviation, a loop's slots) is kept
  // once, as the first one has it, and those that differ are listed apart.
  struct Vertex {
    IwPoint3d point;
  };
  struct VertexExtra {
    uint32_t vertex;
    double tolerance;
    Slots slots;
  };
  struct Face {
    IwVector3d normal;
    int32_t value;
    Slots slots;
    uint32_t loops;
  };
  struct FaceExtra {
    uint32_t face;
    double tolerance;
    double maxDeviation;
  };
  struct Loop {
    uint32_t edges;
  };
  struct LoopExtra {
    uint32_t loop;
    Slots slots;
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
  // What most share (the object numbers unused), and those that differ.
  VertexExtra m_vertexCommon{};
  FaceExtra m_faceCommon{};
  LoopExtra m_loopCommon{};
  std::vector<VertexExtra> m_vertexExtras;
  std::vector<FaceExtra> m_faceExtras;
  std::vector<LoopExtra> m_loopExtras;
  // Each loop's half-edges, in loop order, loop after loop.
  std::vector<uint32_t> m_loopEdges;
  std::vector<Edge> m_edges;
  std::vector<EdgeExtra> m_edgeExtras;
};
