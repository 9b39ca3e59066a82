#pragma once

#include "core/Vector2s.h"
#include "applayer/corvane/VxPath.h"

#include <cstdint>

class KCamera;
class VxSceneGraph;

// What a pick found: the object's path, the kind of element (the kernel's selection bits: 1
// point, 2 edge, 4 face, 8 object) and its index (-1 for an object).
struct VxPickResult {
  VxPath path;
  int32_t kind = 0;
  int32_t index = -1;
  float depth = 0.0f;
};

// Picking on the processor in window space. Faces: the first face along the camera's picking
// ray through the pixel (each face-set geometry keeps a box tree for it). Points and edges: the
// nearest within 5 pixels of the cursor, then the nearest in depth. Objects: a face hit, or a
// curve edge within 5 pixels. Only visible links are walked.
class VxScenePick {
public:
  static constexpr float kPixelRadius = 5.0f;

  // kind is one of the selection bits; false when nothing is under the cursor.
  static bool pick(VxSceneGraph& graph, const KCamera& camera, const Vector2s& pixel, int kind,
                   VxPickResult& out);
};
