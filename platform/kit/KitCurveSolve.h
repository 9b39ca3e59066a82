#pragma once

// The solvers of IwBSplineCurve that live beside the class's own file.

#include "platform/kit/IwCurve.h"

// GlobalPointSolve's operation 3: every local minimum of the distance from point to the curve
// over [a, b], nearest first, refined to full precision.
IwStatus kit_nearestPoints(const IwBSplineCurve& curve, double a, double b, const IwVector3d& point,
                           IwSolutionArray& solutions);
