#pragma once

#include "geometry/Data/Geometry/VxTypedDataPtr.h"

class MatAff4fBase;

// Receives the objects an operation produces, one at a time: a boolean may give one mesh,
// several pieces, a set of curves or one curve per loop. The holder takes ownership of every
// object it is given and does with it what its caller needs.
//
// Every producer sets m_firstFlag to false and m_secondFlag to true before its first delivery;
// the concrete holder is their reader; both start false.
class VxAlgoResult {
public:
  VxAlgoResult() = default;
  VxAlgoResult(const VxAlgoResult&) = delete;
  VxAlgoResult& operator=(const VxAlgoResult&) = delete;
  virtual ~VxAlgoResult() = default;

  // Takes one result object over.
  virtual void setResult(VxTypedDataPtr data) = 0;

  bool m_firstFlag = false;
  bool m_secondFlag = false;
};

// A holder in front of another that turns surface results into curves: a NURBS b-rep becomes
// one NURBS curve per trimming loop, a mesh one closed polyline per loop in a single polyline set
// (moved by the matrix when one is given); both are then destroyed. Anything else goes on to the
// target unchanged, with the target's first flag cleared. Neither the target nor the matrix is
// owned; both must outlive the holder. Without a target, what arrives is destroyed.
class VxAlgoResultSurfaceToCurve : public VxAlgoResult {
public:
  VxAlgoResultSurfaceToCurve(VxAlgoResult* target, const MatAff4fBase* matrix) : m_target(target), m_matrix(matrix) {}

  void setResult(VxTypedDataPtr data) override;

  VxAlgoResult* m_target;
  const MatAff4fBase* m_matrix;
};
