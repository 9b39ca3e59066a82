/*
 * Fits a NURBS curve with a chosen number of control points to a polyline. The points are cleaned
 * into a working copy, turned into the kit's array, fitted by N_fitgca inside CreateApproxCurve
 * and converted back into a VxNurbsCurveData, with chord-length parameters computed from the same
 * cleaned points. The const methods pass the members on to the static ones, so a build uses
 * whatever the setters left last. Sampling comes after the fit and receives its parameters.
 */
#include "geometry/Operation/Subdivision/VxApproxCurveAlgo.h"

#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"
#include "geometry/Data/Geometry/VxPolylineGeometry.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxInterpolatedCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/NLib.h"

#include <memory>

IwStatus CreateApproxCurve(IwContext& context, uint32_t dimension, uint32_t degree, uint32_t numCtrlPoints,
                           const IwTA<IwVector3d>& points, IwBSplineCurve*& curve) {
  // Cleared before the checks, so a failing return leaves the caller with null and nothing to
  // free.
  curve = nullptr;
  if ((dimension != 2 && dimension != 3) || points.GetSize() == 0 || degree < 2 || degree > 28 ||
      numCtrlPoints < 1 || numCtrlPoints > uint32_t(INT32_MAX))
    return IW_FAILURE;
  QsArray<point> data(static_cast<int>(points.GetSize()));
  for (uint32_t i = 0; i < points.GetSize(); ++i) data[static_cast<int>(i)] = {points[i].x(), points[i].y(), points[i].z()};
  ::curve fitted;
  U_inicur(&fitted);
  // Working memory for the fit. N_fitgca takes highest indices instead of counts: ten points and
  // four control points go in as 9 and 3.
  VxNLibStack stack;
  // Kind 2: chord-length parameters.
  if (N_fitgca(data.begin(), static_cast<int32_t>(points.GetSize()) - 1, static_cast<int32_t>(numCtrlPoints) - 1,
               static_cast<short>(degree), 2, &fitted, stack.getStack()) != 0)
    return IW_FAILURE;
  curve = new (context) IwBSplineCurve(static_cast<int32_t>(dimension), &fitted);
  // A kit curve without a NURB inside is useless to the caller, so it is deleted and reported as a
  // failed fit.
  if (!curve->GetGwNurbPointer()) {
    delete curve;
    curve = nullptr;
    return IW_FAILURE;
  }
  return IW_SUCCESS;
}

bool VxApproxCurveAlgo::buildApproxNurbsCVs(VxNurbsCurveData& curve, QsArray<float>& params,
                                            const VxPolylineDataPtr& points, int degree, int numCtrlPoints) {
  VxPolylineData work;
  cleanPolyline(work, points);
  const int n = work.getNumPoints();
  if (n < 2) return false;
  // A straight piece needs no fit, so degree and control-point count are not looked at. A closed
  // pair goes on, because returning to its first point gives three points to fit.
  if (n == 2 && !work.m_closed) return curve.setCanonical(work, 1, false, VxFillKnotsMode::e_clampedUniform);
  if (degree < 2 || numCtrlPoints < 1) return false;
  IwTA<IwVector3d> array;
  if (VxSMLibDataConvertor::VxToIw(array, VxPolylineDataPtr(work), true) != IW_SUCCESS) return false;
  IwBSplineCurve* made = nullptr;
  const IwStatus status = CreateApproxCurve(VxSolidaneGlobals::getIwContext(), 3, static_cast<uint32_t>(degree),
                                            static_cast<uint32_t>(numCtrlPoints), array, made);
  // Owned from here on, so the early returns below free the kit curve.
  const std::unique_ptr<IwBSplineCurve> fitted(made);
  if (status != IW_SUCCESS || !fitted) return false;
  QsArray<float> parameters;
  VxInterpolatedCurveAlgo::computeParameters(parameters, VxPolylineDataPtr(work), VxInterpolatedCurveAlgo::e_chordLength);
  VxNurbsCurveData result;
  if (VxSMLibDataConvertor::IwToVx(result, *fitted, -1.0f, -1.0f) != IW_SUCCESS) return false;
  result.getCVs()->m_closed = work.m_closed;
  result.getCVs()->m_numAddedPoints = result.getCVs()->getNumPoints();
  // The fitted path changes its outputs here, by swapping, once no step can fail any more.
  curve.swapData(result);
  params.swap(parameters);
  return true;
}

void VxApproxCurveAlgo::buildApproxNurbsCurve(VxPolylineData& out, const VxPolylineDataPtr& points, int degree,
                                              int numCtrlPoints, int samples) {
  VxNurbsCurveData curve;
  QsArray<float> params;
  if (!buildApproxNurbsCVs(curve, params, points, degree, numCtrlPoints)) return;
  VxNurbsCurveAlgo sampler;
  sampler.setNurbsData(&curve);
  sampler.buildCurve(out, samples, &params);
}

bool VxApproxCurveAlgo::buildNurbs(VxNurbsCurveData& curve, QsArray<float>& params) const {
  return buildApproxNurbsCVs(curve, params, m_points, m_degree, m_numCtrlPoints);
}

void VxApproxCurveAlgo::buildCurve(VxPolylineData& out, int samples) const {
  buildApproxNurbsCurve(out, m_points, m_degree, m_numCtrlPoints, samples);
}
