#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"

#include <memory>

class IwBSplineSurface;
class MatAff4f;
class VxIwBrepData;
class VxNurbsCurveData;
class VxNurbsSurfaceData;
class VxPolylineSetData;

// One NURBS surface through an ordered list of sections (a skin), by the kit's skinning. Sections
// are NURBS curves, polylines or boundaries of kit b-rep faces, each with a seam parameter used
// when the sections are closed. The first and last sections can carry a tangent strip with a
// scale for the slope of the skin there: the skin's derivative across at that end is the
// strip's derivative away from the section times the scale.
class VxSkinnedSurfaceAlgo {
public:
  VxSkinnedSurfaceAlgo();
  ~VxSkinnedSurfaceAlgo();
  VxSkinnedSurfaceAlgo(const VxSkinnedSurfaceAlgo&) = delete;
  VxSkinnedSurfaceAlgo& operator=(const VxSkinnedSurfaceAlgo&) = delete;

  // Values that are not positive are ignored.
  void setDegree(int degree);
  void setTolerance(float tolerance);
  void setClosure(bool closed) { m_closed = closed; }
  // Stored; the build does not read them.
  void setDerivatives(const Vector3f& start, const Vector3f& end);
  // Each surface given becomes the start or end tangent strip (a kit copy the object owns).
  void setDerivatives(const VxNurbsSurfaceData* start, const VxNurbsSurfaceData* end);
  void setTanBounds(int start, int end);
  void setTanScales(float start, float end);

  // A NURBS section: reversed (param then names the same point), then transformed by m. With
  // tangent, a strip along the caller's curve in the normal of its control points becomes the
  // start strip (first section) or replaces the end strip.
  void addSlice(const VxNurbsCurveData& curve, bool tangent, float tanScale, float param, bool reverse,
                const MatAff4f* m);
  // The boundary along b-rep edges (edge listB[i] on face listA[i]) as a NURBS section; with
  // tangent the b-rep's strip becomes the start or end strip. False, nothing added, when the
  // boundary cannot be made.
  bool addSlice(const VxIwBrepData& brep, const QsArray<int>& listA, const QsArray<int>& listB, bool tangent,
                float tanScale, float param, bool reverse, const MatAff4f* m);
  // The set's first polyline as a section.
  void addSlice(const VxPolylineSetData& set, float param, bool reverse, const MatAff4f* m);
  // Section index into out; an index outside the list leaves out alone.
  void getSlice(VxNurbsOrPolylineData& out, int index) const;
  int getSliceCount() const { return m_slices.size(); }
  // Removes the sections and their parameters; strips and settings stay.
  void resetSlices();

  // surface receives a new kit surface (the caller's): true when the kit skinned the sections.
  // False for fewer than two sections, a section the kit cannot take, or a kit failure.
  bool buildNurbs(IwBSplineSurface*& surface);
  // The skin as the b-rep's only content (a face per piece between knots of continuity 2 or
  // less, sewn). False, b-rep as it was, when the skin or the filling fails or the record holds
  // no b-rep.
  bool buildNurbs(VxIwBrepData& brep);

private:
  void setStrip(bool first, IwBSplineSurface* strip, float scale);

  QsArray<VxNurbsOrPolylineData> m_slices;
  QsArray<float> m_sliceParams;
  std::unique_ptr<IwBSplineSurface> m_startTangentSurface;
  std::unique_ptr<IwBSplineSurface> m_endTangentSurface;
  Vector3f m_startDerivative{0.0f, 0.0f, 0.0f};
  Vector3f m_endDerivative{0.0f, 0.0f, 0.0f};
  int m_startTanBound = -1;
  int m_endTanBound = -1;
  float m_startTanScale = 1.0f;
  float m_endTanScale = 1.0f;
  int m_degree = 3;
  float m_tolerance = 0.001f;
  bool m_closed = false;
};
