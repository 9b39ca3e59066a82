#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxNurbsData.h"
#include "geometry/Data/Geometry/VxQuadWireData.h"

#include <cstdint>

// A trivariate, non-rational B-spline volume over a control lattice: control point (i, j, k) is
// lattice point (i, j, k), the first index running with u. The knot vectors are in full form
// (every value repeated by its multiplicity). The lattice deformation evaluates it and inverts
// it by Newton's method.
//
// Evaluation refuses a volume whose counts disagree (knots against lattice sizes and degrees,
// lattice sizes against its points): points come back (0, 0, 0) and the solver false.
class VxNurbsVolumeData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS

  VxNurbsVolumeData() { clearData(); }
  VxNurbsVolumeData(const VxNurbsVolumeData&) = default;
  VxNurbsVolumeData& operator=(const VxNurbsVolumeData&) = default;

  // Empty lattice, degrees 2, no knots.
  void clearData();
  void copyData(const VxNurbsVolumeData& other) { *this = other; }

  // The lattice of sizes[0] x sizes[1] x sizes[2] points evenly spanning the box, degrees[0 ... 2]
  // and full clamped knots.
  void box2nurbsVolume(const Vector3f& min, const Vector3f& max, const int degrees[3], const int sizes[3]);
  // The lattice copied, with degrees[0 ... 2] and full clamped knots for sizes[0 ... 2].
  void quadWire2nurbsVolume(const VxQuadWireData& lattice, const int degrees[3], const int sizes[3]);

  // The sum of the basis products times the control points, divided by the sum of the products
  // when that exceeds 0.001 in absolute value; (0, 0, 0) when the basis cannot be evaluated.
  Vector3f computePoint(float u, float v, float w) const;
  // what: 1 the point into out[0], 2, 4, 8 the derivatives along u, v, w into out[1 ... 3]; all
  // four are set to zero first.
  void computeTan(float u, float v, float w, int what, Vector3f out[4]) const;
  // Newton's method for the parameters of target from those given, updated in place: at most
  // six steps through the inverse of the derivative matrix, each clamped to the knot ranges. True
  // when the point comes within 0.001 of target; false on a singular matrix or after six steps.
  bool NewtonOnVolumePt(const Vector3f& target, float& u, float& v, float& w) const;

  VxQuadWireData m_CVs;
  int32_t m_uDegree = 2;
  int32_t m_vDegree = 2;
  int32_t m_wDegree = 2;
  QsArray<float> m_uKnots;
  QsArray<float> m_vKnots;
  QsArray<float> m_wKnots;

private:
  bool countsAgree() const;
  // Point and, with derivatives, the three partial derivatives; false when refused.
  bool evaluate(float u, float v, float w, bool derivatives, double out[4][3]) const;
};
