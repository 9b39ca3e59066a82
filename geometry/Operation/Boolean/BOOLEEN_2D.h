#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

class VxPolylineData;
class VxPolylineSetData;
struct PLINE;
struct POLYAREA;

// The planar polygon boolean on polyline sets. Every polyline is taken as a closed polygon in
// the x-y plane and becomes an area of its own (counter-clockwise whatever its direction; one
// that crosses itself, has fewer than three distinct points or no area is dropped). Both
// boundaries are cut at their crossings, every edge is labelled inside, outside or shared with
// respect to the other polygon, and the result contours are gathered by walking labelled edges.
// Results: outer contours counter-clockwise, holes clockwise, each hole after the innermost
// outer contour holding it; the cut gives open pieces that meet at the crossings.
class BOOLEEN_2D {
public:
  // Operation codes: 0 union, 1 intersection, 2 difference a - b, 3 exclusive or, 4 cut.
  // result is rewritten only when the boolean gives something; an input without a valid
  // polyline, a code outside 0-4 or an intersection that cannot be resolved leave it as it was.
  static void booleanCurves(VxPolylineSetData& result, const VxPolylineSetData& a,
                            const VxPolylineSetData& b, int op);
  // Whether the points [begin, end), taken as a closed polygon in the x-y plane, enclose an area
  // the boolean takes part with: false when they cross themselves, have fewer than three
  // distinct points or no area.
  static bool enclosesArea(const Vector3f* begin, const Vector3f* end);

private:
  // Always 0; *result is null when nothing results or the crossings could not be resolved.
  static int poly_Boolean(const POLYAREA* a, const POLYAREA* b, POLYAREA** result, int op);
  // poly_Boolean on rings of valid areas that the call may cut and label in place.
  static void booleanInPlace(POLYAREA* a, POLYAREA* b, POLYAREA** result, int op);
  // Null for a code outside 0-4 or when the first area of a or b is not valid.
  static POLYAREA* SchutteClipPoly(POLYAREA* a, POLYAREA* b, int op);

  static POLYAREA* VxPolylineData_2_POLYAREA(const VxPolylineData& polyline);
  static POLYAREA* pointsToArea(const Vector3f* begin, const Vector3f* end);
  static POLYAREA* VxPolylineSetData_2_POLYAREA(const VxPolylineSetData& set);
  // The same conversion over any point sequence: first(object) is the first position,
  // next(position) the following one, end(object) the one after the last; get writes x, y, z.
  static POLYAREA* TYPE_2_POLYAREA(void* object, void* (*first)(void*), void* (*next)(void*),
                                   void* (*end)(void*),
                                   void (*get)(float* const point, void* position));
  static void PLINE_2_POINT3D(PLINE* contour, QsArray<Vector3f>& points);
  static void PLINE_2_VxPolylineData(PLINE* contour, VxPolylineData& polyline);
  static void POLYAREA_2_VxPolylineSetData(const POLYAREA* ring, VxPolylineSetData& set);
};
