#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxFillKnotsMode.h"
#include "geometry/Data/Geometry/VxNurbsData.h"
#include "geometry/Data/Geometry/VxPolylineData.h"

#include <cstdint>

class MatAff4f;
class VxEntity;
class QsLine;
class VxPolylineDataPtr;

// A NURBS curve: a degree, distinct knot values with their multiplicities, optional weights (one
// per control point; empty for a polynomial curve), a parameter interval and the control points
// as a polyline, whose closed flag marks a curve that returns to its start.
//
// A complete curve has as many multiplicities as knots, multiplicities adding up to the number
// of control points + degree + 1, and no weights or one per control point; the record keeps
// only end > start and a degree of at least 1, the rest is the caller's. The canonical
// constructions lay the knots out over 0 ... 1 and set the interval to 0 ... 1.
//
// The entity arguments are accepted for the protocol of the geometry records and not used.
class VxNurbsCurveData : public VxNurbsData {
  VX_DATA_TYPE_DECLARATIONS

  VxNurbsCurveData() = default;
  VxNurbsCurveData(const VxNurbsCurveData&) = default;
  VxNurbsCurveData& operator=(const VxNurbsCurveData&) = default;

  VxPolylineData* getCVs() { return &m_CVs; }
  const VxPolylineData* getCVs() const { return &m_CVs; }
  QsArray<float>* getKnots() { return &m_knots; }
  const QsArray<float>* getKnots() const { return &m_knots; }
  QsArray<int>* getKnotsMult() { return &m_knotsMult; }
  const QsArray<int>* getKnotsMult() const { return &m_knotsMult; }
  QsArray<float>* getWeights() { return &m_weights; }
  const QsArray<float>* getWeights() const { return &m_weights; }
  int getDegree() const { return m_degree; }
  void getStartEnd(float& start, float& end) const {
    start = m_start;
    end = m_end;
  }

  // False and no change below 1.
  bool setDegree(int degree);
  // False and no change unless end > start (NaN included).
  bool setStartEnd(float start, float end);
  // With swap the control polyline exchanges contents with cvs (which must then be a modifiable
  // object: it receives the previous control points); otherwise cvs is copied. Knots, weights
  // and interval stay.
  bool setCVs(const VxPolylineData& cvs, bool swap);
  bool setKnots(QsArray<float>& knots, QsArray<int>& mults, bool swap);
  // No count check: the weights are the caller's to match. Swapping hands the previous weights
  // back, as for setCVs.
  bool setWeights(const QsArray<float>& weights, bool swap);

  // The curve of the control points (taken over by exchange with swap, as for setCVs), the
  // degree and the knot layout of mode, no weights, interval 0 ... 1. A degree below 1 is
  // refused: false and nothing changed.
  bool setCanonical(const VxPolylineData& cvs, int degree, bool swap, VxFillKnotsMode::e_mode mode);
  // The same with the given weights copied as they are (no count check).
  bool setCanonical(const VxPolylineData& cvs, const QsArray<float>& weights, int degree, bool swap,
                    VxFillKnotsMode::e_mode mode);
  // The points the view covers, and its closed flag, become the control polyline.
  bool setCanonical(const VxPolylineDataPtr& cvs, int degree, VxFillKnotsMode::e_mode mode);
  // One cubic Bezier segment: exactly four control points (the polyline's other data and closed
  // flag stay), degree 3, knots 0 and 1 with multiplicity 4, no weights, interval 0 ... 1.
  void setCubicBezier(const Vector3f p[4]);
  // The same from the first count points (at most four are read); the rest are (0, 0, 0).
  void setCubicBezier(const Vector3f* p, int count);

  // Control polyline emptied, degree 2, interval 0 ... 1, no knots or weights.
  void clearData(VxEntity* entity = nullptr);
  void copyData(const VxNurbsCurveData& other, VxEntity* entity = nullptr);
  void swapData(VxNurbsCurveData& other, VxEntity* entity = nullptr);

  // Moves the control points; knots, weights and interval stay.
  void transform(const MatAff4f& m);
  // The value inserted as a knot unless it is already of full multiplicity
  // (VxNurbsCurveAlgo::refineCurve); a kit failure leaves the curve as it was.
  void refine(float value);
  // The curve point nearest to the line through point along line's direction, within tolerance
  // (VxNurbsCurveAlgo::getLineIntersection): point and param receive it; false, both untouched.
  bool getLineIntersection(Vector3f& point, float& param, const QsLine& line, float tolerance) const;

  // Every control point within 1e-5 per coordinate of the first (each compared with the first,
  // not its neighbour). A curve of one or no control point is degenerate.
  bool isDegenerate() const;
  // First and last control points within 1e-5 per coordinate and, with weights, exactly equal
  // end weights. Knots, interval and the closed flag play no part.
  bool isClosed() const;

private:
  int32_t m_degree = 2;
  QsArray<float> m_knots;
  QsArray<int> m_knotsMult;
  QsArray<float> m_weights;
  float m_start = 0.0f;
  float m_end = 1.0f;
  VxPolylineData m_CVs;

  void setCanonicalRest(int degree, VxFillKnotsMode::e_mode mode);
};
