#pragma once

#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwAxis2Placement;
class IwBSplineCurve;
class IwFace;
class IwRegion;

// Primitive faces made in a region of a b-rep.
class IwPrimitiveCreation {
public:
  explicit IwPrimitiveCreation(IwRegion* region) : m_region(region) {}

  // The tube of the given radius around curve (a B-spline), one face on a B-spline surface
  // within tol of it (OpenCASCADE's pipe by a circle), u around the circle and v along the curve;
  // the ends stay open; the face's normal points into the tube (callers turn it). The face is
  // appended to sideFaces; the cap lists are left as they were, the two options are accepted as
  // passed. 1001, nothing made, for no region, a radius that is not positive and finite, or when
  // OpenCASCADE fails.
  IwStatus CreatePipeSweep(double radius, const IwBSplineCurve& curve, double tol, int32_t option1, int32_t option2,
                           IwTA<IwFace*>* sideFaces, IwTA<IwFace*>* startFaces, IwTA<IwFace*>* endFaces);

  // Closed solids (IwPrimitiveSolids.cpp), built in the canonical frame and placed by the
  // placement (origin, x and y axes, z = x × y); angles in degrees. The faces lie on exact
  // rational B-spline surfaces, are sewn with the b-rep's tolerance and turned outwards. Sizes
  // that are not positive and finite, sweeps the solid does not take, or a region without b-rep
  // give 1001 with nothing added.
  // One face: u down the meridian from the pole on z, v around z; a seam and two poles. Whole
  // turns (0 to 360) only.
  IwStatus CreateSphere(double radius, double startDeg, double endDeg, const IwAxis2Placement& placement);
  // The side from radius r1 at z = 0 to r2 at z = height (a negative height builds below), with
  // a planar disc for each end of non-zero radius, turned about z from startDeg to endDeg (0 <
  // endDeg − startDeg <= 360, finite). A partial turn has sectors for discs and is closed by a
  // planar face at each end angle between the axis and the side (a triangle where a radius is
  // 0).
  IwStatus CreateCone(double height, double r1, double r2, double startDeg, double endDeg,
                      const IwAxis2Placement& placement);
  // Six planar faces from the origin to (x, y, z).
  IwStatus CreateBox(double x, double y, double z, const IwAxis2Placement& placement);

private:
  IwRegion* m_region;
};
