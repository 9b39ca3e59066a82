#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"
#include "fonts/FGCharacter2D.h"
#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"

class VxPolylineData;
class VxQuadMeshData;

// The geometry kept with one glyph outline, as the outline's cache: the glyph's contours as
// closed NURBS curves (one per contour, in contour order, filled once by the font manager; a
// contour without points has an empty curve), their polylines at the last tessellation, and the
// face set of the last build: a flat face with one loop per contour, or a solid letter swept
// along the contours with a profile and capped at both ends.
//
// Units are the outline's: the cell height of a font selected at the default size is 1.
class VxCharacter2DCache : public FGCharacter2DCache {
public:
  VxCharacter2DCache() = default;
  ~VxCharacter2DCache() override = default;

  // Builds the face set at tesselation points per span of every curve (the polylines are
  // sampled again only when the tessellation changes). Polylines of fewer than three points are
  // left out. Without profile: one face of one loop per polyline, vertex i being point i, nothing
  // merged (no polyline: an empty face set); true.
  // With a profile: the profile swept along every polyline (translated frames, the path closed),
  // the grids' quads, a cap face over the first points of the rows (the front contours) and one
  // over their last points in reverse order, coincident points merged; false, face set as it was,
  // when there is no polyline to sweep. bevel asks the caps' edges to be rounded: this build
  // cannot round them yet, so it keeps the sharp solid and answers false.
  // A tessellation below 1 or a profile of fewer than two points: false, nothing changed.
  virtual bool build(int tesselation, VxPolylineData* profile, bool bevel);
  // Empties the face set; curves, polylines and tessellation stay. True.
  virtual bool clear();
  int getTesselation() const { return m_tesselation; }

  const VxFaceSetData& getFaces() const { return m_faces; }
  QsArray<VxNurbsCurveData>& getNurbsCurves() { return m_nurbsCurves; }
  const QsArray<VxNurbsCurveData>& getNurbsCurves() const { return m_nurbsCurves; }
  const QsArray<QsArray<Vector3f>>& getPolylines() const { return m_polylines; }

  // Appends the quads of a grid to faces, its points after faces' points (point (r, c) of the
  // grid at s + r C + c, s the points faces had): (c, c + 1, c + 1 + C, c + C) per cell, the
  // closing quad of each row pair when the rows are closed, the quads from the last row back to
  // the first when the columns are closed, and with both the corner quad. A grid whose point
  // count is not its rows times columns adds nothing.
  static void addGridFaces(VxFaceSetData& faces, const VxQuadMeshData& grid);

private:
  void samplePolylines(int tesselation);
  void buildFlat();
  bool buildSwept(const VxPolylineData& profile);

  VxFaceSetData m_faces;
  QsArray<VxNurbsCurveData> m_nurbsCurves;
  QsArray<QsArray<Vector3f>> m_polylines;
  int m_tesselation = -1;
};
