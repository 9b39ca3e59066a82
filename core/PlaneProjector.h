#pragma once

#include "core/Plane.h"
#include "core/Projector.h"

// Projects a line onto a plane: the point where it crosses the plane.
class PlaneProjector : public Projector {
 public:
  // The plane z = 0.
  PlaneProjector() = default;

  void setPlane(const Plane& p) { m_plane = p; }

  // True exactly when the line crosses the plane in a single point, written to out; a line
  // parallel to the plane or lying in it gives false.
  bool project(Vector3f& out, const QsLine& line) override;

 private:
  Plane m_plane;
};
