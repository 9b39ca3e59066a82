#pragma once

#include "core/QsArray.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsData.h"

// A set of NURBS curves, held by value in order.
class VxNurbsCurveSetData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS

  void swapData(VxNurbsCurveSetData& other) { m_curves.swap(other.m_curves); }

  QsArray<VxNurbsCurveData> m_curves;
};
