#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class QsBoolArray;
class VxPolyhedricData;

// Wraps a flat point set onto a sphere or a cylinder. setPolyhedra takes a normalised copy of the
// points (origin at the minimum corner of their box, the in-plane coordinates divided by radius
// and height) and turns radius and interval into the sphere's or cylinder's; wrap then maps each
// selected point's in-plane coordinates (u, v) through the interval to angles (and a height) and
// writes the new position. Cost linear in the points.
//
// Planes: 1 the points lie in XY (u = x, v = y, third coordinate z), 2 in XZ (u = x, v = z,
// third y), 3 in YZ (u = z, v = y, third x); any other plane moves nothing. Modes: 0 plane (moves
// nothing), 1 sphere, 2 cylinder.
class VxWrapAlgo {
public:
  void setOrigin(const Vector3f& origin) { m_origin = origin; }
  void setRadius(float radius) { m_radius = radius; }
  void setHeight(float height) { m_height = height; }
  void setAltitude(float altitude) { m_altitude = altitude; }
  void setMode(int mode) { m_mode = mode; }
  void setPlane(int plane) { m_plane = plane; }
  // Kept for the callers; the wrapping does not read it.
  void setSeuil(float threshold) { m_threshold = threshold; }
  void setInterval(float i0, float i1, float i2, float i3) {
    m_interval[0] = i0;
    m_interval[1] = i1;
    m_interval[2] = i2;
    m_interval[3] = i3;
  }
  // Reads radius, height, altitude, interval, mode and plane as set before it, so it comes after
  // them. Replaces the origin; modes 1 and 2 halve the radius and scale the interval by 2 pi
  // (first angle) and, for the sphere, pi (second angle) each time it is called. A null selection
  // means every point; a present one moves only its set bits (none set: nothing moves).
  void setPolyhedra(VxPolyhedricData* points, const QsBoolArray* selection);
  void wrap();

private:
  void wrapSphere();
  void wrapCylinder();
  // The work point's in-plane coordinates and third coordinate; false for a plane other than
  // 1, 2 or 3.
  bool planeCoordinates(const Vector3f& w, float& u, float& v, float& t) const;
  bool moves(int i) const;

  VxPolyhedricData* m_points = nullptr;
  const QsBoolArray* m_selection = nullptr;
  QsArray<Vector3f> m_work;
  Vector3f m_origin;
  float m_radius = 0.0f;
  float m_height = 0.0f;
  float m_altitude = 0.0f;
  float m_interval[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  float m_threshold = 0.0f;
  int m_plane = 1;
  int m_mode = 0;
  // Chooses the Mercator-like latitude mapping of the sphere wrap; nothing sets it.
  bool m_latitudeMapping = false;
};
