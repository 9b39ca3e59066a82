#pragma once

#include "core/QsArray.h"

class VxNurbsCurveData;
class VxNurbsSurfaceData;

// One trimming loop handed to the kit: the loop's curves in the surface's parameter plane, in
// order, and the surface, all borrowed. The pointers start null; a copy starts null too (it is
// filled by its user).
class VxTrimmingLoopData {
public:
  VxTrimmingLoopData() = default;
  VxTrimmingLoopData(const VxTrimmingLoopData&) {}

  QsArray<VxNurbsCurveData*>* m_UVCurves = nullptr;
  VxNurbsSurfaceData* m_surface = nullptr;
};
