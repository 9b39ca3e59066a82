#pragma once

#include "core/QsArray.h"

class KCamera;
class KRect2D;
class MatAff4fBase;
class VxFaceSetData;

// Finding, for a redraw of part of a view, the faces of a mesh seen in a screen rectangle. Each
// face is one block; a face is taken when the window box of its points (moved by transform and
// projected by camera) meets rect (window pixels, bounds included). The blocks taken are
// appended to blocks as (first, end) pairs, runs of consecutive blocks merged into one pair.
// An empty rectangle or no camera appends nothing.

// Blocks numbered by face.
void getVisibleFaceBlocsInRect(const VxFaceSetData& data, const KRect2D& rect, const KCamera* camera,
                               const MatAff4fBase& transform, QsArray<int>& blocks);

// The blocks of one domain, numbered as a triangle primitive sorted by domain numbers them:
// the faces of the domains before it first, then its own in face order. domainsByFace gives
// each face's domain (-1: hidden, no block); faces beyond it have none.
void getDomainFaceBlocsInRect(const VxFaceSetData& data, const QsArray<int>& domainsByFace, int domain,
                              const KRect2D& rect, const KCamera* camera, const MatAff4fBase& transform,
                              QsArray<int>& blocks);
