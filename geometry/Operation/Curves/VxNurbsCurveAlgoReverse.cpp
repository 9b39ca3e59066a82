// Reversal of a curve record's parametrization on a kit copy of the record.
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

#include <algorithm>

void VxNurbsCurveAlgo::reverseParametrization(VxNurbsCurveData& record) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return;
  const IwExtent1d natural = curve->GetNaturalInterval();
  if (curve->ReverseParameterization(natural, natural) != IW_SUCCESS) return;
  // What the kit does not carry stays with the record: the closed flag as it was, the normals
  // beside their points.
  VxPolylineData& cvs = *record.getCVs();
  const bool closed = cvs.m_closed;
  const bool normalsBesidePoints = cvs.m_normals.size() == cvs.m_points.size();
  if (!vxWriteBack(record, *curve)) return;
  cvs.setClosure(closed);
  if (normalsBesidePoints && cvs.m_normals.size() == cvs.m_points.size())
    std::reverse(cvs.m_normals.vbegin(), cvs.m_normals.vend());
}
