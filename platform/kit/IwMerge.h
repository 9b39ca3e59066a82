#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBrep;

// The kit's booleans of b-reps, computed by OpenCASCADE on their shapes.
class IwMerge {
public:
  // A merge of two b-reps, which it takes over (deleted with it, or used up by the boolean). The
  // tolerance is that of the result; the angle tolerance (radians) is accepted as passed.
  IwMerge(IwContext& context, IwBrep* primary, IwBrep* other, double tolerance, double angleTolerance);
  ~IwMerge();
  IwMerge(const IwMerge&) = delete;
  IwMerge& operator=(const IwMerge&) = delete;
  // The solid boolean of the two (0 union, 1 intersection, 2 primary minus other): out is the
  // result, which the merge keeps owning (it replaces the primary; the other is deleted). 1001,
  // operands kept, for another operation or a failing boolean; a merge used once answers 1001.
  IwStatus ManifoldBoolean(int32_t operation, IwBrep*& out);

  // Runs the postfix program operations over breps: an entry >= 0 pushes that b-rep, a negative
  // one combines the two last results: -1 union, -2 intersection, -3 the first minus the second,
  // -4 a merge keeping every piece of both. A b-rep whose faces share no edges is sewn first and
  // a closed one taken as a solid. On success breps' b-reps are deleted and the list holds the
  // results (new b-reps in the first one's context, the caller owns them); 1001 leaves the list
  // and its b-reps as they were (a null entry, an index outside the list, a program that leaves
  // nothing or lacks operands, or a failing boolean).
  static IwStatus BooleanTrees(IwTA<IwBrep*>& breps, const IwTA<int32_t>& operations);

private:
  IwBrep* m_primary;
  IwBrep* m_other;
  double m_tolerance;
  bool m_used = false;
};
