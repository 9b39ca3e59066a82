#pragma once

#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

// One answer of a kit solver. A solution is an interval of parameters [start, end] (equal for an
// isolated point) on the first object ([0]) and, where there is one, the second ([1]).
struct IwSolution {
  // Kinds of solutions: an isolated point, a point of tangency, an overlap.
  enum Type : int32_t { POINT = 1, TANGENT_POINT = 2, OVERLAP = 3 };

  Type type = POINT;
  double start[2] = {0.0, 0.0};
  double end[2] = {0.0, 0.0};
  IwVector3d point;
  IwVector3d normal;
  double distance = 0.0;
  void* face = nullptr;
};

// The solutions a solver found, best first.
class IwSolutionArray : public IwTA<IwSolution> {};
