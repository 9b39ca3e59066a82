#pragma once

#include "platform/kit/IwExtent.h"
#include "platform/kit/IwVector.h"

#include <utility>
#include <vector>

// Triangle meetings shared by the polygonal booleans and the intersector: the faces of a
// polygonal b-rep cut into triangles, and how two triangles meet, decided on exact
// orientation predicates (the crossing points themselves are placed in floating point).
// Kit-internal.
class IwPolyBrep;
class IwPolyFace;
class IwPolyVertex;

// One triangle of a face, its unit normal and plane.
struct IwPolyTri {
  IwPoint3d p[3];
  const IwPolyVertex* v[3];
  IwVector3d n;  // unit
  double d = 0;  // n · x = d on the plane
  const IwPolyFace* face = nullptr;
  IwExtent3d box;
};

// The triangles of every face (ear clipping, holes bridged to the outer loop); triangles
// without area are left out.
void iwPolyTriangles(const IwPolyBrep& brep, std::vector<IwPolyTri>& out);
// The same for the faces [first, last), appended in their order.
void iwPolyTriangles(const IwPolyFace* const* first, const IwPolyFace* const* last, std::vector<IwPolyTri>& out);

enum class IwPolyMeeting { kNone, kCrossing, kCoplanar };

// How a and b meet: along a segment pq (longer than eps), in one plane, or not at all.
IwPolyMeeting iwPolyMeet(const IwPolyTri& a, const IwPolyTri& b, double eps, IwPoint3d& p, IwPoint3d& q);

// The two coordinates of a plane with normal n seen along it (the largest one dropped).
void iwPlaneAxes(const IwVector3d& n, int& i, int& j);

// Whether two triangles of one plane share more than a point or a side.
bool iwOverlapInPlane(const IwPolyTri& a, const IwPolyTri& b);

inline double iwDistance2(const IwPoint3d& a, const IwPoint3d& b) {
  const IwVector3d d = a - b;
  return d.Dot(d);
}

// The box of the points within grow of p along every axis.
inline IwExtent3d iwBoxAround(const IwPoint3d& p, double grow) {
  const IwVector3d g(grow, grow, grow);
  return IwExtent3d(p - g, p + g);
}
