#pragma once

#include "platform/kit/IwVector.h"

#include <cstdint>
#include <vector>

// Ear clipping of one planar loop seen along normal: out receives triangles (three corner
// positions each) that keep the loop's turning sense. Collinear corners are cut last, so that
// a loop of n corners gives n - 2 triangles. Kit-internal.
void iwTriangulateLoop(const std::vector<IwPoint3d>& corners, const IwVector3d& normal, std::vector<uint32_t>& out);
