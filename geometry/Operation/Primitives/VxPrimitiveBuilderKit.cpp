/*
 * Turns primitive parameters into kit geometry and hands the result back in the application's
 * records. The curve and surface builders pass a kit stack and an initialised record to one kit
 * call, and VxNLibDataConvertor then carries the filled record into the caller's object. The b-rep
 * builders share makeKitSolid, which works on a copy of the caller's b-rep, runs the creation call
 * it was given and swaps the copy in at the end. Kit status codes become bool on the way, and full
 * sweeps are passed to the kit in degrees.
 */
#include "geometry/Data/Geometry/VxIwBrepData.h"
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Operation/Primitives/VxPrimitiveBuilder.h"
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwBrep.h"
#include "platform/kit/IwPrimitiveCreation.h"
#include "platform/kit/NLibPrimitives.h"

#include <cmath>

// The primitives the kit's C layer builds: spiral, cone or cylinder side, ellipsoid.

bool VxPrimitiveBuilder::makeHelix(VxNurbsCurveData& curve, float radius1, float radius2, float startAngle,
                                   float endAngle, float pitch, int count, float value) {
  // Only an exact zero is refused, before the curve is touched; a negative radius goes on and
  // loses its sign in the kit call.
  if (radius1 == 0.0f) return false;
  VxNLibStack stack;
  ::curve record;
  U_inicur(&record);
  int flag = 0;
  double valueD = value;
  // The turn count keeps its sign, unlike pitch and radii: angles from 0 to 12.566 give 2 turns,
  // the same angles exchanged give -2.
  const double turns = (static_cast<double>(endAngle) - startAngle) / 6.283185308;
  if (N_appcSpiral(std::fabs(pitch), std::fabs(radius1), std::fabs(radius2), turns, count, &flag, &valueD, &record,
                   stack.getStack()) != 0)
    return false;
  return VxNLibDataConvertor::GwToVx(curve, &record) == 1000;
}

bool VxPrimitiveBuilder::makeNurbsConeCylinder(VxNurbsSurfaceData& surface, float radius1, float radius2,
                                               float height, bool, bool) {
  // The stack must stay in scope until the conversion has read the record that the kit filled with
  // it.
  VxNLibStack stack;
  ::surface record;
  U_inisur(&record);
  const point origin = {0.0, 0.0, 0.0};
  const point x = {1.0, 0.0, 0.0};
  const point y = {0.0, 1.0, 0.0};
  if (N_cmsccp(&origin, &x, &y, radius1, radius2, 0.0, 360.0, height, 2, 1, &record, stack.getStack()) != 0)
    return false;
  return VxNLibDataConvertor::GwToVx(surface, &record) == 1000;
}

// A zero semi-axis erases the control points (the surface cannot be made). The kit's other
// failures (a semi-axis that is not a number) leave the surface as it was and give false.
bool VxPrimitiveBuilder::makeNurbsEllipsoid(VxNurbsSurfaceData& surface, float a, float b, float c, const Vector3f&) {
  if (a == 0.0f || b == 0.0f || c == 0.0f) {
    surface.getCVs()->m_points.clear();
    return false;
  }
  VxNLibStack stack;
  ::surface record;
  U_inisur(&record);
  if (N_cmsell(a, b, c, 0.0, 180.0, 360.0, 2, 2, &record, stack.getStack()) != 0) return false;
  if (VxNLibDataConvertor::GwToVx(surface, &record) != 1000) return false;
  // The 360 degree sweep closes the rows, while the columns run over 180 degrees from pole to pole
  // and stay open, so the fills go on the up and down ends.
  VxQuadMeshClosure& closure = surface.getCVs()->m_closure;
  closure.closeRows();
  closure.openColumns();
  closure.setDownFilled();
  closure.setUpFilled();
  closure.setRightEmpty();
  closure.setLeftEmpty();
  return true;
}

namespace {

// The kit solid made in a copy of the record's b-rep, in its first region, and exchanged in
// only when the kit succeeded: a failure leaves the record as it was.
template <class Make>
bool makeKitSolid(VxIwBrepData& brep, const IwVector3d& xAxis, const IwVector3d& yAxis, Make make) {
  if (!brep.getIwBrep()) return false;
  VxIwBrepData work(brep);
  IwTA<IwRegion*> regions;
  work.getIwBrep()->GetRegions(regions);
  if (regions.GetSize() == 0) return false;
  IwAxis2Placement placement;
  if (placement.SetCanonical(IwVector3d(0, 0, 0), xAxis, yAxis) != IW_SUCCESS) return false;
  // The region belongs to the copy, so whatever a failing creation leaves behind is dropped with
  // work.
  IwPrimitiveCreation creation(regions[0]);
  if (make(creation, placement) != IW_SUCCESS) return false;
  brep.swapData(work);
  return true;
}

}  // namespace

bool VxPrimitiveBuilder::makeNurbsConeCylinder(VxIwBrepData& brep, float radius1, float radius2, float height, bool,
                                               bool) {
  return makeKitSolid(brep, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                      [&](IwPrimitiveCreation& c, const IwAxis2Placement& p) {
                        return c.CreateCone(height, radius1, radius2, 0.0, 360.0, p);
                      });
}

bool VxPrimitiveBuilder::makeBrepCube(VxIwBrepData& brep, const Vector3f& size) {
  return makeKitSolid(brep, IwVector3d(1, 0, 0), IwVector3d(0, 1, 0),
                      [&](IwPrimitiveCreation& c, const IwAxis2Placement& p) {
                        return c.CreateBox(size[0], size[1], size[2], p);
                      });
}

bool VxPrimitiveBuilder::makeBrepSphere(VxIwBrepData& brep, double radius, const Vector3f&) {
  // These axes are the usual ones turned a quarter about Z: (0, 1, 0) x (-1, 0, 0) is still (0, 0,
  // 1), so the placement keeps Z as its third axis like the other solids.
  return makeKitSolid(brep, IwVector3d(0, 1, 0), IwVector3d(-1, 0, 0),
                      [&](IwPrimitiveCreation& c, const IwAxis2Placement& p) {
                        return c.CreateSphere(radius, 0.0, 360.0, p);
                      });
}
