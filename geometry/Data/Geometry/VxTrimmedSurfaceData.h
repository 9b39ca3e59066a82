#pragma once

#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"

// A NURBS surface with trimming loops of parameter-space curves. It has no type of its own: a
// typed pointer to a trimmed surface carries the type of VxNurbsSurfaceData.
class VxTrimmedSurfaceData : public VxNurbsSurfaceData {};
