#pragma once

#include "core/QsArray.h"
#include "core/QsBoolArray.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxNurbsVolumeData.h"

class VxPolyhedricData;
class VxQuadMeshData;
class VxQuadWireData;

// Lattice (free-form) deformation through a NURBS volume, or a NURBS surface for a flat
// selection. NFFDInit builds the base volume (or surface) over the selected points' box and
// finds each selected point's parameters in it by Newton's method; after the lattice moved,
// setBox rebuilds the volume from it and NFFDUpdateCoord evaluates the points at the same
// parameters. Cost: one short Newton solve per selected point.
//
// The parameter list holds three values (u, v, w) per point in volume mode, two (u, v) in
// surface mode; the first is -1 for a point without parameters (unselected, not found, or
// degrees and ranges that make no lattice: a degree below 1 or a range not above its degree).
//
// Axis-or-plane codes of the selection's box (an extent of at most 0.0001 is flat): 1 flat in Z
// (the XY plane), 2 flat in Y (XZ), 3 flat in X (YZ), 4 along X, 5 along Y, 6 along Z, -1 flat in
// none or in all three. Surface mode finds parameters only for codes -1, 1 and 2.
class VxNffdAlgo {
public:
  enum Mode { e_none = 0, e_surface = 1, e_volume = 2 };

  // Keeps the points; copies the selection (null: every point), sized to the points. Dimension
  // -1 computes it from the selection; otherwise 2 chooses surface mode and 3 volume mode.
  void setPolyhedra(VxPolyhedricData* points, const QsBoolArray* selection, int dimension);
  // The selection's dimension (2 surface, 3 volume mode) and its axis-or-plane code.
  void computeDimAxisPlane();
  int computeAxisOrPlane();
  void setDegrees(int u, int v, int w) {
    m_degrees[0] = u, m_degrees[1] = v, m_degrees[2] = w;
  }
  void setRanges(int u, int v, int w) {
    m_ranges[0] = u, m_ranges[1] = v, m_ranges[2] = w;
  }
  // Keeps the lattice (not owned) and rebuilds the volume, or the surface, from it.
  void setBox(VxQuadWireData* lattice);
  void setBox(VxQuadMeshData* lattice);

  void NFFDInit(QsArray<float>& parameters);
  void NFFDParamCoord(QsArray<float>& parameters);
  void NFFDUpdateCoord(VxPolyhedricData& points, const QsArray<float>& parameters);

  int getMode() const { return m_mode; }
  int getAxisOrPlane() const { return m_axisOrPlane; }
  const VxNurbsVolumeData& getVolume() const { return m_volume; }
  const VxNurbsSurfaceData& getSurface() const { return m_surface; }

  // The span of x among the m break points T (m - 1 spans): 0 at or below the first, m - 2 at
  // or above the last, else found by bisection with a 0.001 slack, the span before an interior
  // break point that x equals within 0.0001. -1 for NaN or fewer than two break points.
  static int findSpan(float x, const QsArray<float>& T);

private:
  bool lattice(int directions) const;

  VxPolyhedricData* m_points = nullptr;
  QsBoolArray m_selection;
  VxQuadWireData* m_wire = nullptr;
  VxQuadMeshData* m_mesh = nullptr;
  VxNurbsVolumeData m_volume;
  VxNurbsSurfaceData m_surface;
  int m_mode = e_none;
  int m_axisOrPlane = -1;
  int m_degrees[3] = {2, 2, 2};
  int m_ranges[3] = {3, 3, 3};
};
