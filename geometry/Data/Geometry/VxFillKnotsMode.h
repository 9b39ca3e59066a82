#pragma once

// The knot layouts of the canonical curve constructions (VxNurbsCurveAlgo::fillKnots), for n
// control points and degree d. Any value other than 1 and 3 lays out the uniform vector.
struct VxFillKnotsMode {
  enum e_mode {
    // i / (n + d) for i = 0 ... n + d, each once (unclamped).
    e_uniform = 0,
    // 0, 1/(n - d), ..., 1: multiplicity d + 1 at both ends, 1 inside.
    e_clampedUniform = 1,
    // k = (n - d - 1) / d + 1 Bezier segments sharing their ends: 0, 1/k, ..., 1 with
    // multiplicity d + 1 at both ends and d inside.
    e_bezier = 3
  };
  // The curve algorithms' name of the clamped layout: the same value.
  static constexpr e_mode e_clamped = e_clampedUniform;
};
