#pragma once

#include "core/QsArray.h"
#include "core/Vector3f.h"

// Turns a face with holes (an outer loop and up to 31 inner loops, given as point loops plus a
// triangulation of the face) into faces of one loop each. Every triangle edge joining two loops
// not yet joined becomes a bridge (at most one bridge per point); each set of bridged loops is
// walked into one vertex sequence that crosses a bridge, runs round the joined loop and comes
// back over the same bridge. Loops no bridge joins become faces of their own.
//
// loopOffsets: loops + 1 offsets into loopPoints (first 0); trianglePoints: three points per
// triangle, each equal to a loop point. Out: points, the distinct input points (byte-wise
// sorted); faceOffsets (first 0) into vertices, indices into points. False for fewer than one
// or more than 32 loops, a point on two loops, a triangle point on no loop, or a walk that
// cannot close; the outputs may then hold partial results.
bool doOneLoopFaces(const QsArray<int>& loopOffsets, const QsArray<Vector3f>& loopPoints,
                    const QsArray<Vector3f>& trianglePoints, QsArray<int>& faceOffsets, QsArray<int>& vertices,
                    QsArray<Vector3f>& points);
