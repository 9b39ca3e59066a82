#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxNurbsData.h"
#include "geometry/Data/Geometry/VxQuadMeshData.h"

#include <cstdint>

// A NURBS surface: degrees, knots and multiplicities in u and v, optional weights (one per
// control point, in grid order), a parameter interval in each direction and the control points
// as a quad mesh. u runs along the grid's columns and v along its rows: the control point of u
// index i and v index j is grid point j * columns + i, and so is its weight.
//
// The knots come in two forms. The distinct form (ascending values with multiplicities adding up
// to control points + degree + 1) is written by setCanonical, setBicubicBezier and the closures,
// and is what the rest of the system reads. The full form (every value repeated by its
// multiplicity, multiplicities unused) is written by plane2nurbsSurface and
// quadMesh2nurbsSurface, and is what the evaluations read.
//
// Evaluation refuses a record whose counts disagree (knots against control points and degree,
// grid size against its counts, weights against points): points come back (0, 0, 0) and the
// Newton solver false, nothing is read out of range.
class VxNurbsSurfaceData : public VxNurbsData {
public:
  static VxDataType* initDataType();
  static const VxDataType* getDataClassType() { return initDataType(); }

  VxNurbsSurfaceData() { clearData(); }
  VxNurbsSurfaceData(const VxNurbsSurfaceData&) = default;
  VxNurbsSurfaceData& operator=(const VxNurbsSurfaceData&) = default;

  // Empty grid with closure 0, degrees 2, intervals 0 ... 1, no knots or weights.
  void clearData();
  void copyData(const VxNurbsSurfaceData& other) { *this = other; }
  void swapData(VxNurbsSurfaceData& other);

  VxQuadMeshData* getCVs() { return &m_CVs; }
  const VxQuadMeshData* getCVs() const { return &m_CVs; }
  QsArray<float>* getUKnots() { return &m_uKnots; }
  const QsArray<float>* getUKnots() const { return &m_uKnots; }
  QsArray<float>* getVKnots() { return &m_vKnots; }
  const QsArray<float>* getVKnots() const { return &m_vKnots; }
  QsArray<int>* getUKnotsMult() { return &m_uKnotsMult; }
  const QsArray<int>* getUKnotsMult() const { return &m_uKnotsMult; }
  QsArray<int>* getVKnotsMult() { return &m_vKnotsMult; }
  const QsArray<int>* getVKnotsMult() const { return &m_vKnotsMult; }
  QsArray<float>* getWeights() { return &m_weights; }
  const QsArray<float>* getWeights() const { return &m_weights; }
  int getUDegree() const { return m_uDegree; }
  int getVDegree() const { return m_vDegree; }
  void getUStartEnd(float& start, float& end) const {
    start = m_uStart;
    end = m_uEnd;
  }
  void getVStartEnd(float& start, float& end) const {
    start = m_vStart;
    end = m_vEnd;
  }

  // False and no change below 1.
  bool setUDegree(int degree);
  bool setVDegree(int degree);
  // False and no change unless end > start (NaN included).
  bool setUStartEnd(float start, float end);
  bool setVStartEnd(float start, float end);
  // Copies, without checking the sizes.
  bool setUKnots(const QsArray<float>& knots, const QsArray<int>& mults);
  bool setVKnots(const QsArray<float>& knots, const QsArray<int>& mults);
  bool setWeights(const QsArray<float>& weights);
  bool setCVs(const VxQuadMeshData& grid);

  // The clamped, evenly spaced surface of the grid (taken over by exchange with swap; grid must
  // then be a modifiable object): degrees, intervals 0 ... 1, distinct knots, no weights. A
  // degree below 1 is refused: false and nothing changed.
  bool setCanonical(const VxQuadMeshData& grid, int uDegree, int vDegree, bool swap);
  // One bicubic Bezier patch from four rows of four points, which replace the grid's points.
  // Rows of other shapes are refused: nothing changes.
  void setBicubicBezier(const QsArray<QsArray<Vector3f>>& rows);
  // A flat grid of sizes[0] columns and sizes[1] rows from a to b in the two coordinates in
  // which b - a is not (nearly) zero, the first such test winning (x zero: y and z; y zero: x
  // and z; z zero: x and y; none: every point at the origin); full clamped knots, multiplicities
  // untouched, no weights.
  void plane2nurbsSurface(const Vector3f& a, const Vector3f& b, const int degrees[2], const int sizes[2]);
  // The grid (without its texture coordinates) with full clamped knots for sizes[0] u and
  // sizes[1] v control points; weights and multiplicities untouched.
  void quadMesh2nurbsSurface(const VxQuadMeshData& grid, const int degrees[2], const int sizes[2]);

  // Caps the down end (last row, largest v) or the up end (row 0, smallest v) by rows shrinking
  // to the centre of that row's bounding box, in the distinct knot form: a new end knot one past
  // the old (which loses one multiplicity) becomes the interval's end. Degree 1 adds one row at
  // the centre (new multiplicity 2); degree d >= 2 needs a full end multiplicity and adds d rows
  // scaled (d - t - 1) / d, t = 0 ... d - 1, outwards (new multiplicity the old one). Weights
  // present gain 1 per new point. Empty v knots, a grid that disagrees with its counts, or an
  // end multiplicity below d + 1 (d >= 2) change nothing. The grid drops its texture coordinates.
  // An end value written once per unit of multiplicity (as the kit conversions write knots) counts
  // with all its entries, which the closure merges into one.
  void addDownClosure();
  void addUpClosure();

  // Point at (u, v) (full knot form); A / W, or A when |W| <= 0.001, with A the weighted sum of
  // control points and W the sum of the weighted basis products. (0, 0, 0) when the basis cannot
  // be evaluated or the counts disagree.
  Vector3f computePoint(float u, float v) const;
  // what: 1 the point into out[0], 2 dS/du into out[1], 4 dS/dv into out[2]; all three are set
  // to zero first. Weighted derivatives follow the quotient rule; without weights they are the
  // plain partial derivatives.
  void computeTan(float u, float v, int what, Vector3f out[3]) const;
  // Newton's method for the parameters of target from the u and v given, updated in place: at
  // most six steps in the two coordinates chosen by plane (1 x and y, 2 x and z, 3 y and z), each
  // clamped to the knot range. True when the point comes within 0.001 of target; false at once
  // for another plane, on a determinant of at most 1e-4, or after six steps.
  bool NewtonOnPatchPt(const Vector3f& target, float& u, float& v, int plane) const;

protected:
  VxQuadMeshData m_CVs;
  int32_t m_uDegree = 2;
  int32_t m_vDegree = 2;
  QsArray<float> m_uKnots;
  QsArray<float> m_vKnots;
  QsArray<int> m_uKnotsMult;
  QsArray<int> m_vKnotsMult;
  QsArray<float> m_weights;
  float m_uStart = 0.0f;
  float m_uEnd = 1.0f;
  float m_vStart = 0.0f;
  float m_vEnd = 1.0f;

  // Set by the trimmed surface, whose typed pointers carry this type, so that the type's delete
  // function destroys it whole. Never copied or swapped: it tells what the object is.
  class KindTag {
  public:
    KindTag() = default;
    KindTag(const KindTag&) {}
    KindTag& operator=(const KindTag&) { return *this; }
    bool m_trimmed = false;
  };
  KindTag m_kind;

private:
  static VxDataType* m_dataType;
  static VxData* createData();
  static void deleteData(VxData* data);

  // Inserts count rows of the grid's width from rows before row at.
  void insertGridRows(int at, const QsArray<Vector3f>& rows, int count);
  // Evaluation with checked counts; false when the record or the basis refuses.
  bool evaluate(float u, float v, bool derivatives, double out[3][3]) const;
  bool countsAgree() const;
};
