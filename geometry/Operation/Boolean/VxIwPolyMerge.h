#pragma once

#include <cstdint>

#include "geometry/Data/Geometry/VxFaceSetData.h"
#include "geometry/Data/Geometry/VxPolylineSetData.h"
#include "platform/kit/IwPolyMerge.h"

// The operation of VxIwPolyMerge::ManifoldBoolean: 0 union, 1 intersection, 2 primary minus
// other (the other's faces added reversed), 3 merge, 4 merge keeping the other b-rep, 5 union of
// the touching parts; any other value only splits the operands along their intersection.
using VxIwPolyBooleanOperationType = int32_t;

// The library's own boolean over two polygonal b-reps, on the kit merge's protected steps: the
// faces of both are classified at the common edges (coincident pairs by their normals), the
// primary b-rep loses its discarded faces and gains copies of the other's kept ones, and is
// handed back. The classes of faces and the intersection edges stay readable afterwards.
class VxIwPolyMerge : public IwPolyMerge {
public:
  VxIwPolyMerge(IwContext& context, IwPolyBrep* primary, IwPolyBrep* other, double tolerance, double angle)
      : IwPolyMerge(context, primary, other, tolerance, angle) {}

  // 1000 with result the primary b-rep changed in place; the other b-rep is deleted (type 4:
  // kept). On failure the failing kit call's code, reported through iwos_ErrorMessage with its
  // line; result untouched and both b-reps still held.
  IwStatus ManifoldBoolean(int32_t type, IwPolyBrep*& result) override;

  const VxFaceSetData& getRemovedPrimaryFaces() const { return removedPrimaryFaces; }
  const VxFaceSetData& getKeptPrimaryFaces() const { return keptPrimaryFaces; }
  const VxFaceSetData& getDroppedOtherFaces() const { return droppedOtherFaces; }
  const VxFaceSetData& getAddedOtherFaces() const { return addedOtherFaces; }
  // One open two-point polyline per intersection edge of the primary b-rep.
  const VxPolylineSetData& getIntersectionSegments() const { return intersectionSegments; }

private:
  VxFaceSetData removedPrimaryFaces;
  VxFaceSetData keptPrimaryFaces;
  VxFaceSetData droppedOtherFaces;
  VxFaceSetData addedOtherFaces;
  VxPolylineSetData intersectionSegments;
};
