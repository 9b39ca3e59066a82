#pragma once

class IwCompositeCurve;
class IwCrvOnSurf;
class VxPolylineData;
class VxTrimmingCurveData;
class VxTrimmingLoopData;

// Traces the trimming loop of a trimmed surface as a polyline in space: each curve of the loop
// is sampled on the surface through the kit. The loop is borrowed; its kit form is owned and
// rebuilt by updateCache.
class VxTrimmingLoopAlgo {
public:
  VxTrimmingLoopAlgo() = default;
  VxTrimmingLoopAlgo(const VxTrimmingLoopAlgo&) = delete;
  VxTrimmingLoopAlgo& operator=(const VxTrimmingLoopAlgo&) = delete;
  ~VxTrimmingLoopAlgo();

  void setTrimmingLoop(VxTrimmingLoopData* loop);
  // Rebuilds the kit form of the loop (none when the kit refuses it).
  void updateCache();

  // out becomes the loop traced curve by curve, pointsPerControlPoint × (the curve's control
  // point count) points each; consecutive curves share their end points, so each junction
  // appears twice. Empty without a loop or its kit form.
  void buildCurve(VxPolylineData& out, int pointsPerControlPoint);

  // Appends n points of the curve, evenly spaced in its natural interval from its start to its
  // end (n = 1: the start; n ≤ 0: nothing).
  static void traceTrimmingCurve(VxPolylineData& out, const IwCrvOnSurf& curve, int n);
  static void traceTrimmingCurve(VxPolylineData& out, const VxTrimmingCurveData& curve, int n);

private:
  void releaseCache();

  VxTrimmingLoopData* m_loop = nullptr;
  IwCompositeCurve* m_loopCurve = nullptr;
};
