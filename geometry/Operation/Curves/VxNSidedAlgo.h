#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Operation/Curves/VxNurbsOrPolylineData.h"
#include "platform/kit/IwTA.h"

class IwBSplineCurve;
class IwSurface;
class VxFaceSetData;
class VxIwBrepData;
class VxNurbsSurfaceData;
class VxQuadMeshData;
class VxTessDriver;

// A NURBS surface filling a loop of boundary sections (curves or polylines), computed by the kit:
// one Coons face for loops seen as four-sided (one closed section cut into quarters, two
// sections with the other two sides collapsed to points, four sections), the kit's N-sided patch
// (several faces, sewn) for three sections or five and more. The caller fills the public arrays,
// optionally asks for the sections to be ordered into a loop, calls buildSurface and drops the
// object; buildSurface changes no member.
//
// Cross-boundary tangents: tangentCurves (control points are tangent vectors) are used only when
// tangentFlags is non-empty and every entry is at least 1; tangentFlags, tangentCurves and
// sideCodes must then hold an entry per section (shorter arrays are refused). A tangent curve
// the kit refuses is dropped without failing the build.
//
// Every kit curve and surface made here is released, or handed to the b-rep, on every path.
// Failures are silent: false, the outputs untouched.
class VxNSidedAlgo {
public:
  VxNSidedAlgo() = default;
  ~VxNSidedAlgo() = default;
  VxNSidedAlgo(const VxNSidedAlgo&) = delete;
  VxNSidedAlgo& operator=(const VxNSidedAlgo&) = delete;

  // There is no way back: the sections are then always ordered and oriented into a loop (ends
  // within 0.001) before the builds of three sections and more.
  void setOrientCurvesToMakeALoop() { orientCurvesToMakeALoop = true; }

  // The surface into brep (replaced by a four-sided face; the N-sided faces are added to what it
  // holds, then sewn). allPolylines: true when every section used is a polyline; not written
  // for a single section.
  bool buildSurface(VxIwBrepData& brep, bool& allPolylines) const;
  // The surface as one quad grid (the single face's grid at fixed counts: 0 extra samples per
  // knot interval when every section is a polyline, so that the grid runs through the polyline
  // points, else 4). False, mesh untouched, when the surface cannot be built or is not one face
  // (ask for a face set then); true with the mesh untouched when its face gives no grid.
  bool buildSurface(VxQuadMeshData& mesh) const;
  // The surface face by face as quad grids at the same counts, with texture coordinates over
  // [0, 1]² per face when buildUVs is set: the first face giving a grid replaces the face set's
  // contents, the later ones are appended. Faces giving no grid are skipped; when none gives
  // one the face set keeps what it held. False, face set untouched, when the surface cannot be
  // built.
  bool buildSurface(VxFaceSetData& faceSet, bool buildUVs) const;

  // A new kit curve for the section (the caller's): a polyline's points (degree 1), or the curve
  // made polynomial within 0.001 with its knots as they are. Null when the kit refuses it.
  static IwBSplineCurve* makeSectionCurve(VxNurbsOrPolylineData section);
  // One Coons face from four curves in loop order (side k ends where side k + 1 begins),
  // replacing brep's contents. tangents is empty or holds one entry (may be null) per side. The
  // lists are rearranged in place for the kit (sides and tangents 2 and 3 reversed, order
  // 3, 1, 0, 2, tangents now at 0 and 2 turned round); the curves stay the caller's. codes plays
  // no part. False, brep untouched, for other list sizes or a patch the kit refuses.
  static bool buildFourSidedFace(VxIwBrepData& brep, QsArray<int> codes, float tolerance,
                                 IwTA<IwBSplineCurve*>& curves, IwTA<IwBSplineCurve*>& tangents);

  // The kit's N-sided patch of the sections' curves (the polyline flag is not read) as one grid
  // of (resolution + 1)² points per kit surface. The centre handed to the kit is the mean of the
  // curves' middle points, moved a fifth of the way towards centre when given; the kit steers
  // the patch by centre and normal only when both are given. False, grids untouched, for no
  // section, a curve the kit refuses, resolution below 1 or a patch the kit refuses.
  static bool createNSidedPatch(QsArray<QsArray<QsArray<Vector3f>>>& grids, QsArray<VxNurbsOrPolylineData> sections,
                                int resolution, Vector3f const* centre, Vector3f const* normal);
  // grid[a][b] = the surface at the fractions (a / resolution, b / resolution) of its natural
  // domain. Nothing written for a null surface or resolution below 1.
  static void sampleSurfaceGrid(QsArray<QsArray<Vector3f>>& grid, IwSurface* surface, int resolution);

  // Fills the loop of curves (given in loop order and direction) like buildSurface without
  // tangents, in a working b-rep of brep's tolerance, and merges its faces into brep. False,
  // brep untouched, for no curve, a curve the kit refuses or a patch that fails.
  static bool createAppendBrepFace(VxIwBrepData& brep, QsArray<VxNurbsCurveData> const& curves);
  // The kit's corner blend between surfaces along the curves (curve i lies on surface i), its
  // faces added to brep unsewn. False, brep as it was, for fewer surfaces than curves, a curve or
  // surface the kit refuses, or a blend that fails.
  static bool createCornerBlend(VxIwBrepData& brep, QsArray<VxNurbsCurveData> const& curves,
                                QsArray<VxNurbsSurfaceData> const& surfaces);

  QsArray<VxNurbsOrPolylineData> sections;
  QsArray<VxNurbsCurveData> tangentCurves;
  QsArray<int> tangentFlags;
  QsArray<int> sideCodes;
  float tolerance = 0.001f;
  bool orientCurvesToMakeALoop = false;

private:
  // The tangent curves are in use, and every array holds an entry per section.
  bool tangentsInUse() const;
  // Section j's tangent curve (the caller's), or null.
  IwBSplineCurve* makeTangentCurve(int j) const;
  // The surface into brep and the driver for its grids; false when the surface cannot be built.
  bool buildBrepForGrids(VxIwBrepData& brep, VxTessDriver& driver) const;
};
