#pragma once
// Small pieces the kit's sources share on the C records.
#include "platform/kit/IwOs.h"
#include "platform/kit/IwVector.h"
#include "platform/kit/NLib.h"

#include <memory>

namespace NLibRecords {

// The Cartesian point of a control point; a marker weight reads as 1.
inline IwVector3d cartesian(const cpoint& P) {
  if (P.w == NLIB_NONRATIONAL) return {P.x, P.y, P.z};
  return {P.x / P.w, P.y / P.w, P.z / P.w};
}

// A curve record from nlib_newCurve, freed when it goes out of scope.
struct BlockDeleter {
  void operator()(curve* c) const { iwos_Free(c); }
};
using CurveBlock = std::unique_ptr<curve, BlockDeleter>;

}  // namespace NLibRecords
