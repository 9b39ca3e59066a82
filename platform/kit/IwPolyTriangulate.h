#pragma once

#include "platform/kit/IwVector.h"

#include <cstdint>
#include <vector>

// Ear clipping of one planar loop seen along normal: out receives triangles (three corner
// positions each) that keep the loop's turning sense. Collinear corners are cut last, so that
// a loop of n corners gives n - 2 triangles. Kit-internal.
void iwTriangulateLoop(const std::vector<IwPoint3d>& corners, const IwVector3d& normal, std::vector<uint32_t>& out);

// The same for a face with holes: corners holds the loops one after the other (the outer loop
// first, holes turning the other way), loopStarts the position of each loop's first corner.
// Every hole is bridged to a corner it sees (of the outer loop or of a hole bridged before),
// and the joined loop is ear-clipped; out's positions are positions in corners.
void iwTriangulateLoops(const std::vector<IwPoint3d>& corners, const std::vector<uint32_t>& loopStarts,
                        const IwVector3d& normal, std::vector<uint32_t>& out);
