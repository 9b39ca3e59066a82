#pragma once

#include "geometry/Data/Geometry/VxFaceNormalsCacheData.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxFaceSetDesc.h"
#include "geometry/Data/Geometry/VxFaceSetTopologyCacheData.h"
#include "geometry/Data/Geometry/VxFacesAroundPointCacheData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include <cstdint>

class IwBrep;
class IwContext;
class IwFace;
class VxIwBrepData;
class VxNurbsCurveData;
class VxQuadMeshData;
class VxTrimmedSurfaceData;
template <class T>
class IwTA;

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

  // ---- B-reps through the kit (VxThicknessAlgoBrep.cpp) ----
  // Results are replaced only on success; the shape is never changed. A shape with a degenerate
  // boundary face sets errorCode to 1 where a kit offset would refuse it (the shell tried first
  // with type bit 64, the ideal and the angular offset).

  // With a section curve, or with the b-rep shape and type bit 2 clear: thicken; with the shape
  // and bit 2 set: offset. False without either.
  bool buildThickness(VxIwBrepData& result);
  // A pipe of diameter thickness around the section curve when there is one (the kit's pipe
  // sweep, face 0 turned to face outwards; a curve with a corner, an inner knot of multiplicity
  // at least its degree, gets the swept trimmed-surface pipe). Otherwise a solid of the shape and
  // its offset: with type bit 64 the kit's shell first; a closed shape gives the offset minus
  // the shape (thickness > 0) or the shape minus its inset, an open one the shape, its offset
  // and ruled walls between their nearest boundary edges (none when their edge counts differ).
  bool thicken(VxIwBrepData& result);
  // Type bit 32: idealOffset, else 64: angularOffset, else 16: explodeOffset; false otherwise.
  bool offset(VxIwBrepData& result);
  // The kit's solid offset by |thickness| (inset when negative, convex edges rounded). A negative
  // thickness rebuilds the result from the offset's face surfaces, one single-face b-rep each.
  bool idealOffset(VxIwBrepData& result);
  // The kit's offset; where it fails, each B-spline face's offset surface (extended by 2.5 ×
  // thickness when the thickness is positive), joined.
  bool angularOffset(VxIwBrepData& result);
  // Each B-spline face moved on its own onto its offset surface, bounded by its edges' curves
  // translated along the offset normal at the face's middle; the new faces are not sewn.
  bool explodeOffset(VxIwBrepData& result);
  // The section curve's pipe as one trimmed NURBS surface: a circle of diameter thickness swept
  // along it. False without a curve (or an empty one), for a thickness of 0 or below, or when the
  // sweep fails.
  bool thicken(VxTrimmedSurfaceData& result) const;
  // The offset surface of the shape's first face on which the kit makes one. False otherwise.
  bool offset(VxTrimmedSurfaceData& result) const;

  // Set by the b-rep operations when the kit refuses a shape; nothing resets it.
  int errorCode = 0;

private:
  bool thickenFaceSet(VxFaceSetData& result);
  void explodeFaceSet(VxFaceSetData& result);
  Vector3f offsetPosition(const VxFaceSetData& mesh, int point, const QsArray<float>& areas,
                          const QsArray<char>& warpedFaces, const Vector3f& normal) const;

  bool pipeAroundCurve(VxIwBrepData& result) const;
  bool shellOfShape(VxIwBrepData& result);
  // True without a b-rep shape, or (errorCode set to 1) when it has a degenerate boundary face,
  // which the kit's offsets refuse.
  bool refusedByKitOffset();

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

// The kit's offset (shell clear) or shell (shell set) of brep by distance, on side (1 along the
// outward normals), then its implicit offsets replaced (tolerance 10 × the result's) into offset,
// which the caller owns. The shell leaves openFaces (faces of brep) open; a b-rep that is not a
// closed solid has its faces oriented first and is shelled open, or offset as a sheet. partial
// is 1 when the kit failed but still left a b-rep. 1000, or the kit's status (reported through
// the kit's error report). reserved is not read.
int32_t OffsetOrShellBrep(IwContext& context, IwBrep* brep, int shell, int side, int reserved, double distance,
                          const IwTA<IwFace*>& openFaces, int& partial, IwBrep*& offset);
