#pragma once

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"

class VxIwBrepData;
class VxNurbsCurveData;
class VxQuadMeshData;
class VxTrimmedSurfaceData;

// Gives a shape a thickness: configured by setters, then one buildThickness call per kind of
// result. Face sets: with type bit 1 (the default 33) a closed solid of the input skin reversed,
// an offset skin and a rim of quads along the boundary; without it the mesh moved along its
// point normals; type 18 pushes every face out on its own. A point where three faces meet moves
// to where their planes, each moved by the thickness, meet (a 3x3 solve in double precision).
// Linear in the mesh size. The LU solver's work arrays are shared: one thickening at a time.
class VxThicknessAlgo {
public:
  VxThicknessAlgo() = default;
  ~VxThicknessAlgo();
  VxThicknessAlgo(const VxThicknessAlgo&) = delete;
  VxThicknessAlgo& operator=(const VxThicknessAlgo&) = delete;

  // The description is copied; the arrays it points to stay the caller's.
  void setShape(const VxFaceSetDesc& shape) { m_shape = shape; }
  // Borrowed; they must outlive the calls.
  void setShape(const VxIwBrepData* shape) { m_brep = shape; }
  void setPolyline(const VxPolylineSetData* section) { m_polyline = section; }
  void setPolyline(const VxNurbsCurveData* section) { m_curve = section; }
  void setType(int type) { m_type = type; }
  void setPlane(int plane) { m_plane = plane; }
  void setThickness(float thickness) { m_thickness = thickness; }
  // Counts of 0 and below are ignored.
  void setSectionNumberPoints(int count) {
    if (count > 0) m_sectionPoints = count;
  }
  int getType() const { return m_type; }
  float getThickness() const { return m_thickness; }
  int getSectionNumberPoints() const { return m_sectionPoints; }
  int getPlane() const { return m_plane; }

  // The described mesh thickened (see above). A point no face uses stays where it is in both
  // skins. False, result untouched, when the description lacks an array, the mesh is not sound
  // (VxFaceSetData::isValid, a loop of fewer than three slots) or the faces around a point
  // cannot be ordered (an edge of more than two faces).
  bool buildThickness(VxFaceSetData& result);
  // The section polyline set offset sideways in its plane (offset): each polyline on its own,
  // a planar one along its in-plane directions scaled so both edges at a corner move by the
  // thickness, a straight one along its first segment's direction crossed with the axis of the
  // plane setting (1 Z, 2 Y, 3 X, any other: not moved). False, result untouched, without a set
  // or with a polyline of fewer than two points.
  bool buildThickness(VxPolylineSetData& result) { return m_polyline && offset(result); }
  bool offset(VxPolylineSetData& result) const;
  // A tube of quads along the set's first polyline: a circle of the section point count and
  // diameter thickness swept along it. False, result untouched, without a set, for a first
  // polyline of fewer than two points, a thickness that gives no circle, or no grid.
  bool buildThickness(VxQuadMeshData& result) { return m_polyline && thicken(result); }
  bool thicken(VxQuadMeshData& result) const;
  // The section curve offset in its plane through the kit (tolerance 0.01), on the side of
  // normal x tangent for a positive thickness and the other side otherwise. False, result
  // untouched, without a curve or when the kit refuses it.
  bool buildThickness(VxNurbsCurveData& result) { return m_curve && offset(result); }
  bool offset(VxNurbsCurveData& result) const;
  // Trimmed surfaces are not thickened: always false.
  bool buildThickness(VxTrimmedSurfaceData&) { return false; }

  // Set by the b-rep operations when the kit refuses a shape; nothing resets it.
  int errorCode = 0;

private:
  bool thickenFaceSet(VxFaceSetData& result);
  void explodeFaceSet(VxFaceSetData& result);
  Vector3f offsetPosition(const VxFaceSetData& mesh, int point, const QsArray<float>& areas,
                          const Vector3f& normal) const;

  VxFaceSetDesc m_shape;
  VxFaceSetData m_work;
  const VxPolylineSetData* m_polyline = nullptr;
  const VxNurbsCurveData* m_curve = nullptr;
  const VxIwBrepData* m_brep = nullptr;
  int m_type = 33;
  float m_thickness = 1.0f;
  int m_sectionPoints = 8;
  int m_plane = 1;
  VxFaceNormalsCacheData m_faceNormals;
  VxFaceSetTopologyCacheData m_topology;
  VxFacesAroundPointCacheData m_facesAround;
};
