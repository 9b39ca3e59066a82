#pragma once

#include "platform/kit/IwPolyBrep.h"

#include <cstdint>
#include <vector>

// A polygonal b-rep as flat arrays: what IwPolyBrep::MakeTopologyFromData rebuilds a b-rep from.
// Every object is named by its position in its b-rep's list (vertices, faces, half-edges) or,
// for loops, by its position in the faces' loop order. Ranges are given by start positions
// with one closing entry (faceLoopStarts has one entry more than there are faces, loopEdgeStarts
// one more than there are loops).
class IwPolyBrepData : public IwObject {
public:
  struct Slots {
    uint32_t user1 = 0;
    uint32_t user2 = 0;
    uint32_t mark2 = 0;
  };

  // Replaces the arrays by brep's topology, geometry, long values and slots. attributes receives
  // the b-rep's attribute objects: our b-reps carry none, so it is emptied. 1001 for a null brep.
  IwStatus FromPolyBrep(const IwPolyBrep* brep, IwTA<IwObject*>& attributes);

  double tolerance = 0.0;
  std::vector<IwPoint3d> points;
  std::vector<double> vertexTolerances;
  std::vector<Slots> vertexSlots;
  std::vector<double> faceTolerances;
  std::vector<double> faceDeviations;
  std::vector<IwVector3d> faceNormals;
  std::vector<int32_t> faceLongs;
  std::vector<Slots> faceSlots;
  std::vector<uint32_t> faceLoopStarts;
  std::vector<Slots> loopSlots;
  std::vector<uint32_t> loopEdgeStarts;
  std::vector<uint32_t> loopEdges;  // half-edges of each loop, in loop order
  std::vector<uint32_t> edgeStarts;  // start vertex of each half-edge
  std::vector<uint32_t> edgeLoops;
  std::vector<uint32_t> edgeRadials;
  std::vector<int32_t> edgeLongs;
  std::vector<Slots> edgeSlots;
};
