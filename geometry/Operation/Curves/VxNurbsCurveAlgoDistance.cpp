// Questions answered by the kit's solvers: the closest approach of two curves, the curve point
// seen from a point along a direction, and the curve values that constraints ask about.
#include "core/QsLine.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"

#include <cmath>

namespace {

// The null test comes first, so the control point count is only asked of a real curve.
bool usable(const IwBSplineCurve* c) { return c && c->GetNumberControlPoints() > 0; }

IwVector3d pointAt(const IwBSplineCurve& c, double t) {
  IwVector3d P;
  c.EvaluatePoint(t, P);
  return P;
}

// The point solve from a degenerate curve's point P onto other: the parameter of the first
// solution, false when there is none.
bool nearestOn(const IwBSplineCurve& other, const IwVector3d& P, double& t) {
  IwSolutionArray solutions;
  if (other.GlobalPointSolve(other.GetNaturalInterval(), 3, P, 0.001, nullptr, nullptr, 1, solutions) != IW_SUCCESS ||
      solutions.GetSize() == 0)
    return false;
  // Takes the first solution the kit lists, without comparing it with others.
  t = solutions[0].start[0];
  return true;
}

Vector3f narrowed(const IwVector3d& v) { return Vector3f(float(v.x()), float(v.y()), float(v.z())); }

}  // namespace

// Returns -1 for failure, which no real distance can be, and then leaves the parameters and points
// untouched. A curve shrunk to a point goes through the point solve, two ordinary curves through
// the curve solve.
float VxNurbsCurveAlgo::minimalDistanceBtwCurves(IwBSplineCurve* first, IwBSplineCurve* second, double& firstParameter,
                                                 double& secondParameter, IwVector3d* firstPoint,
                                                 IwVector3d* secondPoint) {
  if (!usable(first) || !usable(second)) return -1.0f;
  double s = 0.0, t = 0.0;
  IwVector3d p, q;
  // When both curves are degenerate this branch runs, and the second is solved like an ordinary
  // curve.
  if (first->IsDegenerate(1e-12)) {
    // The first control point stands for the whole degenerate curve, whose reported parameter
    // stays at the initial 0.
    first->GetControlPoint(0, 0, p);
    if (!nearestOn(*second, p, t)) return -1.0f;
    q = pointAt(*second, t);
  } else if (second->IsDegenerate(1e-12)) {
    second->GetControlPoint(0, 0, q);
    if (!nearestOn(*first, q, s)) return -1.0f;
    p = pointAt(*first, s);
  } else {
    IwSolutionArray solutions;
    if (first->GlobalCurveSolve(first->GetNaturalInterval(), *second, second->GetNaturalInterval(), 3, 0.001, nullptr,
                                nullptr, 1, solutions) != IW_SUCCESS ||
        solutions.GetSize() == 0)
      return -1.0f;
    // Both parameters come from the one solution of least distance (the first of equals).
    double best = INFINITY;
    for (const IwSolution& solution : solutions) {
      // The distance is measured between evaluated points, so the returned points, parameters and
      // distance all belong together.
      const IwVector3d a = pointAt(*first, solution.start[0]), b = pointAt(*second, solution.start[1]);
      const double d = a.DistanceBetween(b);
      // A NaN distance fails this comparison and is passed over.
      if (d < best) best = d, s = solution.start[0], t = solution.start[1], p = a, q = b;
    }
    // best is still infinite when no solution gave a usable distance.
    if (!std::isfinite(best)) return -1.0f;
  }
  // The outputs are written only after the last way to fail has been passed.
  firstParameter = s;
  secondParameter = t;
  if (firstPoint) *firstPoint = p;
  if (secondPoint) *secondPoint = q;
  return float(p.DistanceBetween(q));
}

float VxNurbsCurveAlgo::minimalDistanceBtwCurves(const VxNurbsCurveData& first, const VxNurbsCurveData& second,
                                                 double& firstParameter, double& secondParameter,
                                                 IwVector3d* firstPoint, IwVector3d* secondPoint) {
  const VxKitCurvePtr a = vxKitCurveOf(first), b = vxKitCurveOf(second);
  if (!a || !b) return -1.0f;
  return minimalDistanceBtwCurves(a.get(), b.get(), firstParameter, secondParameter, firstPoint, secondPoint);
}

// point goes in as the position to look from and comes out as the point found on the curve. Only
// the direction of line is read, and on failure point and parameter keep their values.
bool VxNurbsCurveAlgo::getLineIntersection(const VxNurbsCurveData& record, Vector3f& point, float& parameter,
                                           const QsLine& line, float tolerance) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return false;
  const IwVector3d from(point.x(), point.y(), point.z());
  const IwVector3d direction(line.direction.x(), line.direction.y(), line.direction.z());
  IwSolutionArray solutions;
  if (curve->GlobalPointSolve(curve->GetNaturalInterval(), 13, from, tolerance, nullptr, &direction, 0, solutions) !=
          IW_SUCCESS ||
      solutions.GetSize() == 0)
    return false;
  const double t = solutions[0].start[0];
  parameter = float(t);
  // Evaluated at the double t, not at the narrowed parameter, so evaluating the curve again at
  // parameter may differ slightly.
  point = narrowed(pointAt(*curve, t));
  return true;
}

// Replaces the constraint's vectors with the curve's own values at m_param.
// constraintBasedCurveModif subtracts these from its targets.
int VxNurbsCurveAlgo::getTangentCurveInfo(ModifConstraint& constraint, const IwBSplineCurve* curve) {
  if (!usable(curve)) return IW_FAILURE;
  // An unknown type counts as success and leaves the constraint as it is.
  if (constraint.m_type < 0 || constraint.m_type > 2) return IW_SUCCESS;
  // Slot 0 receives the point and slot 1 the first derivative, which is asked for only with types
  // 1 and 2.
  IwVector3d values[2];
  const uint32_t derivatives = constraint.m_type == 0 ? 0 : 1;
  if (curve->Evaluate(constraint.m_param, derivatives, 1, values) != IW_SUCCESS) return IW_FAILURE;
  // Filled for type 1 too, although that type constrains only the derivative.
  constraint.m_point = narrowed(values[0]);
  // For type 0 the tangent given by the caller stays in place.
  if (derivatives) constraint.m_tangent = narrowed(values[1]);
  return IW_SUCCESS;
}

// A record that does not convert arrives as a null curve, which the kit form answers with failure.
int VxNurbsCurveAlgo::getTangentCurveInfo(ModifConstraint& constraint, const VxNurbsCurveData& record) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  return getTangentCurveInfo(constraint, curve.get());
}

// Goes on after a failure, so the remaining constraints are still filled. One failure makes the
// whole answer a failure, while an empty list succeeds.
int VxNurbsCurveAlgo::getTangentCurveInfo(QsArray<ModifConstraint>& constraints, const IwBSplineCurve* curve) {
  if (!usable(curve)) return IW_FAILURE;
  int status = IW_SUCCESS;
  for (ModifConstraint& c : constraints)
    if (getTangentCurveInfo(c, curve) != IW_SUCCESS) status = IW_FAILURE;
  return status;
}

// The record is converted once for the whole list.
int VxNurbsCurveAlgo::getTangentCurveInfo(QsArray<ModifConstraint>& constraints, const VxNurbsCurveData& record) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  return getTangentCurveInfo(constraints, curve.get());
}
