#pragma once

#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBrep;

// The kit's booleans of b-reps, computed by OpenCASCADE on their shapes.
class IwMerge {
public:
  // Runs the postfix program operations over breps: an entry >= 0 pushes that b-rep, a negative
  // one combines the two last results: -1 union, -2 intersection, -3 the first minus the second,
  // -4 a merge keeping every piece of both. A b-rep whose faces share no edges is sewn first and
  // a closed one taken as a solid. On success breps' b-reps are deleted and the list holds the
  // results (new b-reps in the first one's context, the caller owns them); 1001 leaves the list
  // and its b-reps as they were (a null entry, an index outside the list, a program that leaves
  // nothing or lacks operands, or a failing boolean).
  static IwStatus BooleanTrees(IwTA<IwBrep*>& breps, const IwTA<int32_t>& operations);
};
