#pragma once

#include "core/Vector3f.h"

#include <cstdint>

// One crossing of a u-curve and a v-curve of a Gordon network, shared by the polygonal and the
// NURBS Gordon surfaces. A new record names no curve and no vertex.
struct GA_GORDON_INTER {
  // 2: the curves come within the network's tolerance; 1: they stay apart (bit 0 set).
  int16_t status = 0;
  // The smallest distance found between the two curves.
  double distance = 0;
  // The curves' indices in their families when the record was made (-1 once the old ordering
  // has renumbered the table).
  int32_t uCurve = -1;
  int32_t vCurve = -1;
  // Polyline point indices of the crossing (polygonal networks; -1 for a curve without points).
  int32_t uVertex = -1;
  int32_t vVertex = -1;
  // The crossing's parameters on the u-curve and on the v-curve (a polyline's point index as a
  // float).
  float uParam = 0;
  float vParam = 0;
  // The nearest points on the first and second curve of the distance query (the NURBS network).
  Vector3f firstPoint{0, 0, 0};
  Vector3f secondPoint{0, 0, 0};
};
