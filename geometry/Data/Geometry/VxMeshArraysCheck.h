#pragma once

#include "core/QsArray.h"
#include "core/Vector2f.h"

// Index checks of a mesh given as raw arrays, for code that hands such arrays on to readers that
// trust them (the triangulator, the topology builders).

// True when faces and loops are offsets that stay inside the next array (non-negative and
// non-decreasing) and every slot names one of numPoints points. The all-quad layout (fewer than
// two face offsets, a slot count that is a positive multiple of 4) needs only the slot test.
bool meshIndicesAreSound(const QsArray<int>& faces, const QsArray<int>& loops, const QsArray<int>& vertices,
                         int numPoints);

// True when uvIndices holds one entry per slot (at least numSlots) and each names an entry of uvs.
bool uvIndicesAreSound(const QsArray<Vector2f>& uvs, const QsArray<int>& uvIndices, int numSlots);
