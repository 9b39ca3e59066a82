#pragma once

#include "core/Vector2s.h"
#include "core/Vector3f.h"
#include "kernel/KCamera.h"

// Makes camera a 200 x 200 orthographic view looking down -Z with Y up, ten world units each
// side of the centre (0, 0): ten pixels a unit.
inline void setTopViewCamera(KCamera& camera) {
  camera.setViewportSize(Vector2s(200, 200));
  camera.adjustViewRatio(Vector2s(200, 200));
  camera.setViewMode(KCamera::e_orthographic);
  camera.setViewing(Vector3f(0, 0, 50), Vector3f(0, 0, -1), Vector3f(0, 1, 0));
  camera.setOrthoViewSize(10.0f);
}
