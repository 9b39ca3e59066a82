#pragma once

// Small curves and surfaces shared by the kit's tests, built through the canonical form, and a
// work stack.

#include "platform/kit/IwBrep.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/NLib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// A work stack started and ended around a test.
struct Stack {
  stacks s{};
  Stack() { N_inurbs(&s); }
  ~Stack() { N_enurbs(&s); }
};

// The enclosed volume of a b-rep (ComputePreciseProperties at 1e-6), its status expected 1000.
inline double brepVolume(const IwBrep& brep) {
  IwMassPropertyBehaviour behaviour;
  double results[2] = {};
  IwTA<IwVector3d> moments;
  EXPECT_EQ(brep.ComputePreciseProperties(1e-6, IwPoint3d(), behaviour, results, moments), IW_SUCCESS);
  return results[1];
}

struct CanonicalCurve {
  uint32_t degree = 3;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots;
  IwTA<double> weights;
  bool rational = false;
};

// A clamped cubic with two inner knots (one double) through a wavy space polygon.
inline CanonicalCurve wavyCubic(bool rational) {
  CanonicalCurve c;
  const double xs[][3] = {{0, 0, 0},  {1, 2, 0.5}, {2, -1, 1},  {3, 3, -1},
                          {4, 0, 0}, {5, 1.5, 2}, {6.5, -0.5, 0}};
  for (const auto& p : xs) c.points.Add(IwVector3d(p[0], p[1], p[2]));
  const double knots[] = {0.0, 0.3, 0.55, 1.2};
  const uint32_t mults[] = {4, 1, 2, 4};
  for (int i = 0; i < 4; ++i) c.knots.Add(knots[i]), c.mults.Add(mults[i]);
  c.rational = rational;
  if (rational)
    for (uint32_t i = 0; i < c.points.GetSize(); ++i) c.weights.Add(0.6 + 0.35 * i);
  return c;
}

inline IwBSplineCurve* makeCurve(IwContext& context, const CanonicalCurve& c) {
  IwBSplineCurve* out = nullptr;
  if (IwBSplineCurve::CreateCanonical(context, 3, c.degree, c.points, 5, c.mults, c.knots, 1,
                                      c.rational ? &c.weights : nullptr, nullptr, out) != IW_SUCCESS)
    return nullptr;
  return out;
}

struct CanonicalSurface {
  uint32_t uDegree = 3, vDegree = 3;
  IwTA<IwVector3d> points;  // v fastest
  IwTA<uint32_t> uMults, vMults;
  IwTA<double> uKnots, vKnots;
  IwTA<double> weights;
  bool rational = false;
};

// A bicubic surface of nU × nV control points over a wavy height field, uniform clamped knots.
inline CanonicalSurface wavySurface(int nU, int nV, bool rational) {
  CanonicalSurface s;
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      s.points.Add(IwVector3d(i + 0.1 * std::sin(j), j + 0.2 * std::cos(i),
                              std::sin(0.7 * i) * std::cos(0.4 * j)));
      if (rational) s.weights.Add(0.7 + 0.5 * std::fabs(std::sin(1.3 * i + 0.7 * j)));
    }
  auto knots = [](int n, IwTA<double>& k, IwTA<uint32_t>& m) {
    const int spans = n - 3;
    for (int i = 0; i <= spans; ++i) {
      k.Add(double(i) / spans * 2.0);
      m.Add(i == 0 || i == spans ? 4 : 1);
    }
  };
  knots(nU, s.uKnots, s.uMults);
  knots(nV, s.vKnots, s.vMults);
  s.rational = rational;
  return s;
}

inline IwBSplineSurface* makeSurface(IwContext& context, const CanonicalSurface& s) {
  IwBSplineSurface* out = nullptr;
  if (IwBSplineSurface::CreateCanonical(context, s.uDegree, s.vDegree, s.points, 9, s.uMults,
                                        s.vMults, s.uKnots, s.vKnots, 1,
                                        s.rational ? &s.weights : nullptr, out) != IW_SUCCESS)
    return nullptr;
  return out;
}

// The unit sphere as one rational biquadratic surface: u around the z axis (a full circle of
// nine points), v along a meridian from the south pole to the north pole. Su × Sv points out.
inline IwBSplineSurface* unitSphere(IwContext& context) {
  const double h = std::sqrt(0.5);
  const double circle[9][3] = {{1, 0, 1}, {1, 1, h}, {0, 1, 1}, {-1, 1, h}, {-1, 0, 1},
                               {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
  const double meridian[5][3] = {{0, -1, 1}, {1, -1, h}, {1, 0, 1}, {1, 1, h}, {0, 1, 1}};
  IwTA<IwVector3d> points;
  IwTA<double> weights;
  for (const auto& c : circle)
    for (const auto& m : meridian) {
      points.Add(IwVector3d(c[0] * m[0], c[1] * m[0], m[1]));
      weights.Add(c[2] * m[2]);
    }
  IwTA<double> uKnots, vKnots;
  IwTA<uint32_t> uMults, vMults;
  for (double k : {0.0, 0.25, 0.5, 0.75, 1.0}) uKnots.Add(k);
  for (uint32_t k : {3u, 2u, 2u, 2u, 3u}) uMults.Add(k);
  for (double k : {0.0, 0.5, 1.0}) vKnots.Add(k);
  for (uint32_t k : {3u, 2u, 3u}) vMults.Add(k);
  IwBSplineSurface* sphere = nullptr;
  IwBSplineSurface::CreateCanonical(context, 2, 2, points, 9, uMults, vMults, uKnots, vKnots, 1, &weights, sphere);
  return sphere;
}

// The knots of one linear span over [0, 1]: 0 and 1, each twice.
inline void linearSpan(IwTA<double>& knots, IwTA<uint32_t>& mults) {
  knots.RemoveAll();
  knots.Add(0);
  knots.Add(1);
  mults.RemoveAll();
  mults.Add(2);
  mults.Add(2);
}

// The straight curve from a to b over [t0, t1] (degree 1), null when the kit refuses it.
inline IwBSplineCurve* lineSegment(IwContext& context, const IwVector3d& a, const IwVector3d& b, double t0 = 0.0,
                                   double t1 = 1.0) {
  IwTA<IwVector3d> points;
  points.Add(a);
  points.Add(b);
  IwTA<double> knots;
  knots.Add(t0);
  knots.Add(t1);
  IwTA<uint32_t> mults;
  mults.Add(2);
  mults.Add(2);
  IwBSplineCurve* c = nullptr;
  IwBSplineCurve::CreateCanonical(context, 3, 1, points, 5, mults, knots, 1, nullptr, nullptr, c);
  return c;
}

// The bilinear patch with corners p00 (u = 0, v = 0), p01, p10 and p11 over [0, 1]².
inline IwBSplineSurface* bilinear(IwContext& context, const IwVector3d& p00, const IwVector3d& p01,
                                  const IwVector3d& p10, const IwVector3d& p11) {
  IwTA<IwVector3d> points;
  points.Add(p00);
  points.Add(p01);
  points.Add(p10);
  points.Add(p11);
  IwTA<double> knots;
  IwTA<uint32_t> mults;
  linearSpan(knots, mults);
  IwBSplineSurface* s = nullptr;
  IwBSplineSurface::CreateCanonical(context, 1, 1, points, 9, mults, mults, knots, knots, 1, nullptr, s);
  return s;
}

// A flat bilinear square [0, a] × [0, b] in z = 0.
inline IwBSplineSurface* rectangle(IwContext& context, double a, double b) {
  return bilinear(context, IwVector3d(0, 0, 0), IwVector3d(0, b, 0), IwVector3d(a, 0, 0), IwVector3d(a, b, 0));
}

// A surface of another kind: it answers like the B-spline surface it wraps.
class OtherSurface : public IwSurface {
public:
  explicit OtherSurface(IwBSplineSurface* inner) : m_inner(inner) {}
  IwExtent2d GetNaturalUVDomain() const override { return m_inner->GetNaturalUVDomain(); }
  IwStatus EvaluatePoint(const IwVector2d& uv, IwVector3d& p) const override { return m_inner->EvaluatePoint(uv, p); }
  IwStatus EvaluateNormal(const IwVector2d& uv, int32_t a, int32_t b, IwVector3d& n) const override {
    return m_inner->EvaluateNormal(uv, a, b, n);
  }
  IwStatus CreateIsoParametricCurve(IwContext& c, IwSurfParamType d, double v, double t, const IwExtent2d* dom,
                                    IwBSplineCurve*& out) const override {
    return m_inner->CreateIsoParametricCurve(c, d, v, t, dom, out);
  }
  IwStatus Copy(IwContext&, IwSurface*&) const override { return IW_FAILURE; }

private:
  std::unique_ptr<IwBSplineSurface> m_inner;
};

// The six bilinear faces of the box from corner to corner + size, each with Su × Sv pointing
// out, appended to brep as separate natural faces (they share no edges).
template <class Brep>
inline void addBoxFaces(IwContext& context, Brep& brep, const IwVector3d& corner, const IwVector3d& size) {
  const auto P = [&](int i, int j, int k) {
    return IwVector3d(corner.x() + i * size.x(), corner.y() + j * size.y(), corner.z() + k * size.z());
  };
  // (p00, p01, p10, p11) with (p10 − p00) × (p01 − p00) outward.
  const IwVector3d quads[6][4] = {
      {P(0, 0, 0), P(1, 0, 0), P(0, 1, 0), P(1, 1, 0)},  // z = 0, normal −z
      {P(0, 0, 1), P(0, 1, 1), P(1, 0, 1), P(1, 1, 1)},  // z = 1, +z
      {P(0, 0, 0), P(0, 0, 1), P(1, 0, 0), P(1, 0, 1)},  // y = 0, −y
      {P(0, 1, 0), P(1, 1, 0), P(0, 1, 1), P(1, 1, 1)},  // y = 1, +y
      {P(0, 0, 0), P(0, 1, 0), P(0, 0, 1), P(0, 1, 1)},  // x = 0, −x
      {P(1, 0, 0), P(1, 0, 1), P(1, 1, 0), P(1, 1, 1)},  // x = 1, +x
  };
  for (const auto& q : quads) {
    IwSurface* s = bilinear(context, q[0], q[1], q[2], q[3]);
    typename Brep::FaceType* face = nullptr;
    brep.CreateFaceFromSurface(s, s->GetNaturalUVDomain(), face);
  }
}
