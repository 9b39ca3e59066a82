#pragma once

#include "platform/kit/IwContext.h"
#include "platform/kit/IwStatus.h"
#include "platform/kit/IwTA.h"

#include <cstdint>

class IwBrep;
class IwFace;

// Offsets and shells of b-reps, computed by OpenCASCADE on their shapes (a b-rep whose faces
// share no edges is sewn first) and read back into new b-reps in context that the caller owns.
// The offset runs along the faces' outward normals when side is 1, against them otherwise;
// notSide is accepted as passed. 1001, no b-rep made, when OpenCASCADE fails.
class IwOffsetExecutive {
public:
  static IwStatus OffsetBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side, int32_t notSide,
                             IwBrep*& offset);
  // A hollow solid of the given wall thickness: the listed faces (of brep) are removed and left
  // open; open is accepted as passed.
  static IwStatus ShellBrep(IwContext& context, const IwBrep* brep, double distance, int32_t side, int32_t notSide,
                            int32_t open, const IwTA<IwFace*>& openFaces, IwBrep*& shell);
  // The kit's offsets come back as B-splines already: 1000 when every face and edge of brep is
  // one (as TurnToNURBS), 1001 for a null b-rep.
  static IwStatus ReplaceImplicitOffsets(IwBrep* brep, double tol);
};
