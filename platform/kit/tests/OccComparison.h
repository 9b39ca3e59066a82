#pragma once

// Comparing the kit's results with OpenCASCADE's, for the kit's tests.

#include "platform/kit/IwVector.h"

#include "KitTestShapes.h"

#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <gp_XYZ.hxx>

// The distance from a to b relative to b's size.
inline double relative(const IwVector3d& a, const gp_XYZ& b) {
  const IwVector3d d(a.x() - b.X(), a.y() - b.Y(), a.z() - b.Z());
  return d.Length() / (1.0 + b.Modulus());
}

// OpenCASCADE's curve of the same canonical data.
inline Handle(Geom_BSplineCurve) occCurve(const CanonicalCurve& c) {
  const int n = int(c.points.GetSize()), k = int(c.knots.GetSize());
  TColgp_Array1OfPnt poles(1, n);
  TColStd_Array1OfReal weights(1, n), knots(1, k);
  TColStd_Array1OfInteger mults(1, k);
  for (int i = 0; i < n; ++i) {
    poles(i + 1).SetCoord(c.points[i].x(), c.points[i].y(), c.points[i].z());
    weights(i + 1) = c.rational ? c.weights[i] : 1.0;
  }
  for (int i = 0; i < k; ++i) knots(i + 1) = c.knots[i], mults(i + 1) = int(c.mults[i]);
  return new Geom_BSplineCurve(poles, weights, knots, mults, int(c.degree));
}
