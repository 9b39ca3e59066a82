#pragma once

#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBSplineCurve;
class IwFace;
class IwRegion;

// Primitive faces made in a region of a b-rep.
class IwPrimitiveCreation {
public:
  explicit IwPrimitiveCreation(IwRegion* region) : m_region(region) {}

  // The tube of the given radius around curve (a B-spline), one face on a B-spline surface
  // within tol of it (OpenCASCADE's pipe by a circle), u around the circle and v along the curve;
  // the ends stay open. The face is appended to sideFaces; the cap lists are left as they were,
  // the two options are accepted as passed. 1001, nothing made, for no region, a radius that is
  // not positive and finite, or when OpenCASCADE fails.
  IwStatus CreatePipeSweep(double radius, const IwBSplineCurve& curve, double tol, int32_t option1, int32_t option2,
                           IwTA<IwFace*>* sideFaces, IwTA<IwFace*>* startFaces, IwTA<IwFace*>* endFaces);

private:
  IwRegion* m_region;
};
