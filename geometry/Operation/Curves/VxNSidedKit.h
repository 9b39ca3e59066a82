#pragma once

// Kit objects of the N-sided builds: lists that own what they hold, so that every path out of a
// build releases the curves and surfaces it made.

#include "core/QsArray.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTA.h"

// Kit curves (entries may be null), deleted with the list.
struct VxNSidedCurveList {
  VxNSidedCurveList() = default;
  VxNSidedCurveList(const VxNSidedCurveList&) = delete;
  VxNSidedCurveList& operator=(const VxNSidedCurveList&) = delete;
  ~VxNSidedCurveList() {
    for (IwBSplineCurve* curve : items) delete curve;
  }
  IwTA<IwBSplineCurve*> items;
};

// Kit surfaces handed out by a patch operation, deleted with the list unless taken.
struct VxNSidedSurfaceList {
  VxNSidedSurfaceList() = default;
  VxNSidedSurfaceList(const VxNSidedSurfaceList&) = delete;
  VxNSidedSurfaceList& operator=(const VxNSidedSurfaceList&) = delete;
  ~VxNSidedSurfaceList() {
    for (IwSurface* surface : items) delete surface;
  }
  // The B-spline surfaces in order, now the caller's (they leave the list); the others stay.
  QsArray<IwBSplineSurface*> takeBSplines() {
    QsArray<IwBSplineSurface*> out;
    for (IwSurface*& surface : items)
      if (surface && surface->IsKindOf(IW_KIND_BSPLINE_SURFACE)) {
        out.push_back(static_cast<IwBSplineSurface*>(surface));
        surface = nullptr;
      }
    return out;
  }
  IwTA<IwSurface*> items;
};

// A copy of the kit curve in the library's kit context (the caller's), or null.
IwBSplineCurve* vxNSidedCopy(const IwBSplineCurve* curve);
// Four copies of curve appended to out, copy k trimmed to [k·L/4, (k + 1)·L/4] with L = length
// (the end of the boundary's natural interval), and with normalize mapped onto [0, 1]. False when
// a copy, trim or mapping fails (what was appended stays in out, which owns it).
bool vxNSidedQuarters(const IwBSplineCurve& curve, double length, bool normalize, VxNSidedCurveList& out);
// A degree-3 curve collapsed onto the last control point of curve (the caller's), or null.
IwBSplineCurve* vxNSidedCollapsedEnd(const IwBSplineCurve& curve);
