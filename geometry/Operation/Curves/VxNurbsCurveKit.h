#pragma once

// The kit copy that the curve operations work on: a new kit curve made from a record in the
// library's kit context (knots as they are), released by its owner on every path.

#include "platform/kit/IwCurve.h"
#include "platform/kit/IwCurveCanonical.h"

#include <memory>

class VxNurbsCurveData;

using VxKitCurvePtr = std::unique_ptr<IwBSplineCurve>;

// The kit curve of the record, or null when the kit refuses it (no control points, knots or
// weights that do not fit).
VxKitCurvePtr vxKitCurveOf(const VxNurbsCurveData& record);
// A copy of the kit curve in the library's kit context, or null.
VxKitCurvePtr vxKitCopyOf(const IwBSplineCurve& curve);
// The kit curve written back into the record, its range the curve's natural interval; false,
// record unchanged, when the kit curve holds no data.
bool vxWriteBack(VxNurbsCurveData& record, const IwBSplineCurve& curve);

// A kit curve's canonical form, read in one call.
using VxKitCanonical = IwCurveCanonical;
