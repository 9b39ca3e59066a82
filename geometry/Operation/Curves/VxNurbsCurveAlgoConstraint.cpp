// Curves bent to meet point and derivative constraints through the kit's constrained shaping, and
// curve records ordered and oriented end to end into chains and loops.
#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Curves/VxNurbsCurveAlgo.h"
#include "geometry/Operation/Curves/VxNurbsCurveKit.h"
#include "platform/kit/NLibShape.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

// One NaN or infinite component is enough to refuse the vector, so such values never reach the
// shaping call.
bool finiteVector(const Vector3f& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }

// The C-layer inputs of N_shaccb for a list of constraints.
struct ShapingInput {
  // The four lists run in parallel: entry k of each belongs to the k-th constraint added.
  std::vector<double> params;
  std::vector<std::vector<double>> values;
  std::vector<std::vector<int>> orders;
  // Holds the highest index into the matching orders entry, not its length: {0} gives 0 and {0, 1}
  // gives 1.
  std::vector<int> counts;
  // Number of derivative conditions over all constraints, a point with tangent counting as two. It
  // bounds the repeat calls of the shaping.
  int total = 0;

  // o and v must have equal lengths, since v[i] is the vector wanted for derivative order o[i],
  // where 0 is the point and 1 the first derivative.
  void add(double param, const std::vector<int>& o, const std::vector<Vector3f>& v) {
    params.push_back(param);
    orders.push_back(o);
    std::vector<double> flat;
    // Vectors are laid end to end as x, y, z, so a point with a tangent becomes six doubles.
    for (const Vector3f& x : v) flat.insert(flat.end(), {double(x.x()), double(x.y()), double(x.z())});
    values.push_back(flat);
    counts.push_back(int(o.size()) - 1);
    total += int(o.size());
  }
};

// End records of the orientation of records: first and last control points, the input index and
// whether the curve is to be reversed.
struct CurveEnds {
  Vector3f start, end;
  int index = 0;
  // Tells the parity of the flips: a record flipped twice is back in its input direction and is
  // not reversed on output.
  bool flipped = false;

  // Only the noted ends change here. The curve itself is reversed later, by appendOriented, on the
  // output copy.
  void flip() {
    std::swap(start, end);
    flipped = !flipped;
  }
};

// Each axis is tested on its own, so two points may lie up to eps times the square root of 3 apart
// and still match. A NaN coordinate never matches.
bool sameEnd(const Vector3f& a, const Vector3f& b, float eps) {
  return std::fabs(a.x() - b.x()) <= eps && std::fabs(a.y() - b.y()) <= eps && std::fabs(a.z() - b.z()) <= eps;
}

// Ten times wider than kFreeEnds: across a gap of 0.0005 an end counts as free in
// orientOpenCurves, yet chainUp still joins it.
constexpr float kChainEnds = 0.001f;
constexpr float kFreeEnds = 0.0001f;

// The checks both orientations start with; false for bad input. A single curve is appended.
bool prepareOrientation(const QsArray<VxNurbsCurveData>& curves, QsArray<VxNurbsCurveData>& out,
                        const QsArray<VxNurbsCurveData>* companions, QsArray<VxNurbsCurveData>* companionsOut,
                        std::vector<CurveEnds>& ends, bool& done) {
  // Tells the two kinds of true apart: when done is set, the output is already filled and the
  // caller must not chain anything.
  done = false;
  // Companions are looked up by the index of their curve, so there must be exactly one for each
  // and an array to receive them.
  if (curves.empty() || (companions && (!companionsOut || companions->size() != curves.size()))) return false;
  // Tested for every curve before anything is appended, because the first and last control points
  // are read below.
  for (const VxNurbsCurveData& c : curves)
    if (c.getCVs()->getNumPoints() == 0) return false;
  if (curves.size() == 1) {
    out.push_back(curves[0]);
    if (companions) companionsOut->push_back((*companions)[0]);
    done = true;
    return true;
  }
  for (int i = 0; i < curves.size(); ++i) {
    const VxPolylineData& cvs = *curves[i].getCVs();
    // The input index travels with the ends, since chainUp reorders the records while the curves
    // stay where they are.
    ends.push_back({cvs.getPoint(0), cvs.getPoint(cvs.getNumPoints() - 1), i, false});
  }
  return true;
}

// Each position from the first on takes, among the records after it, the first whose start (as
// it is) or end (flipped) meets the chain's end within 0.001; for a loop, at the first position
// also one whose end (both flipped) or start (the first flipped) meets the first record's start.
// False when a position finds none.
bool chainUp(std::vector<CurveEnds>& ends, bool loop) {
  const size_t n = ends.size();
  // At the top of each pass records 0 to b are placed and joined end to end, and the pass fills
  // position b + 1.
  for (size_t b = 0; b + 1 < n; ++b) {
    const Vector3f chainEnd = ends[b].end;
    size_t found = n;
    for (size_t j = b + 1; j < n && found == n; ++j) {
      // The start is tried before the end, so a record that fits both ways keeps its direction.
      if (sameEnd(ends[j].start, chainEnd, kChainEnds)) {
        found = j;
      } else if (sameEnd(ends[j].end, chainEnd, kChainEnds)) {
        ends[j].flip(), found = j;
      } else if (loop && b == 0 && sameEnd(ends[j].end, ends[0].start, kChainEnds)) {
        // With the first record running A to B and this one C to A, both turn: B to A, then A to
        // C. This is open only at b == 0, because later the first record's end already carries a
        // neighbour.
        ends[0].flip(), ends[j].flip(), found = j;
      } else if (loop && b == 0 && sameEnd(ends[j].start, ends[0].start, kChainEnds)) {
        // With the first record running A to B and this one A to C, turning the first alone gives
        // B to A, then A to C.
        ends[0].flip(), found = j;
      }
    }
    // The search never goes back on an earlier choice, so the input order decides where several
    // curves meet in one point. The records may already be partly reordered and flipped here, and
    // the callers drop them.
    if (found == n) return false;
    // The record that stood at b + 1 moves to the found place and stays among the candidates.
    std::swap(ends[b + 1], ends[found]);
  }
  return true;
}

// Appends in chain order without clearing the outputs. A companion takes the same place and the
// same reversal as its curve, which keeps the pairs together.
void appendOriented(const QsArray<VxNurbsCurveData>& curves, QsArray<VxNurbsCurveData>& out,
                    const QsArray<VxNurbsCurveData>* companions, QsArray<VxNurbsCurveData>* companionsOut,
                    const std::vector<CurveEnds>& ends) {
  for (const CurveEnds& e : ends) {
    out.push_back(curves[e.index]);
    if (e.flipped) VxNurbsCurveAlgo::reverseParametrization(out.back());
    if (!companions) continue;
    companionsOut->push_back((*companions)[e.index]);
    if (e.flipped) VxNurbsCurveAlgo::reverseParametrization(companionsOut->back());
  }
}

}  // namespace

// Compares a with b, not with zero. Equal values and NaN give false.
bool isPositive(float a, float b) { return a > b; }

// Shapes the curve by offsets: unless the constraints already are displacements, each target is
// turned into its difference from the curve's present value. The other overloads all end up here.
int VxNurbsCurveAlgo::constraintBasedCurveModif(IwBSplineCurve* curve, const QsArray<ModifConstraint>& constraints,
                                                bool displacements, bool iterate) {
  if (!curve || curve->GetNumberControlPoints() == 0 || constraints.empty()) return IW_FAILURE;
  const IwExtent1d natural = curve->GetNaturalInterval();
  for (const ModifConstraint& c : constraints) {
    // Type 0 fixes the point, 1 the first derivative and 2 both. Both vectors must be finite
    // whatever the type, so a point constraint with a NaN tangent is refused.
    if (c.m_type < 0 || c.m_type > 2 || !std::isfinite(c.m_param) || c.m_param < natural.GetMin() ||
        c.m_param > natural.GetMax() || !finiteVector(c.m_point) || !finiteVector(c.m_tangent))
      return IW_FAILURE;
  }
  // This copy is overwritten with the curve's own values at the same parameters. Its order stays
  // that of constraints, so index k pairs target and present value.
  QsArray<ModifConstraint> current = constraints;
  if (!displacements && getTangentCurveInfo(current, curve) != IW_SUCCESS) return IW_FAILURE;
  ShapingInput input;
  for (int k = 0; k < constraints.size(); ++k) {
    const ModifConstraint& c = constraints[k];
    // A target x of 5 where the curve now has 3 gives a displacement of 2.
    const Vector3f point = displacements ? c.m_point : c.m_point - current[k].m_point;
    const Vector3f tangent = displacements ? c.m_tangent : c.m_tangent - current[k].m_tangent;
    if (c.m_type == 0) input.add(c.m_param, {0}, {point});
    if (c.m_type == 1) input.add(c.m_param, {1}, {tangent});
    if (c.m_type == 2) input.add(c.m_param, {0, 1}, {point, tangent});
  }
  // The kit works on a copy, so that a failure leaves the curve as it was.
  const VxKitCurvePtr work = vxKitCopyOf(*curve);
  if (!work) return IW_FAILURE;
  auto* record = work->GetGwNurbPointer();
  // pol->n is the highest control point index, so a curve with four points has n = 3 and gets four
  // flags.
  std::vector<int> movable(size_t(record->pol->n) + 1, 1);
  std::vector<double*> values;
  std::vector<int*> orders;
  // These pointers lead into input's own arrays, so input must stay alive and unchanged through
  // every N_shaccb call below.
  for (size_t k = 0; k < input.params.size(); ++k) values.push_back(input.values[k].data()), orders.push_back(input.orders[k].data());
  VxNLibStack stack;
  shaccb_result result{};
  int status = 0;
  // The highest index again, not the number of constraints.
  const int32_t last = int32_t(input.params.size()) - 1;
  if (N_shaccb(record, input.params.data(), last, movable.data(), values.data(), orders.data(), input.counts.data(), 1,
               &result, &status, stack.getStack()) != 0)
    return IW_FAILURE;
  if (iterate) {
    // Repeats while status stays 0, with 2 in place of the first call's 1. One constraint of type
    // 2 has total 2 and so gets at most five repeats.
    for (int calls = 0; status == 0 && calls < input.total + 3; ++calls)
      if (N_shaccb(record, input.params.data(), last, movable.data(), values.data(), orders.data(), input.counts.data(),
                   2, &result, &status, stack.getStack()) != 0)
        return IW_FAILURE;
  }
  // A status still 0 means failure, also after the single call made without iterate.
  if (status == 0) return IW_FAILURE;
  // The caller's curve is first changed here, after every other step has succeeded.
  return curve->SetFromGwNurb(3, record) == IW_SUCCESS ? IW_SUCCESS : IW_FAILURE;
}

// Shapes a kit curve made from the record, which is written back only when the shaping succeeded.
int VxNurbsCurveAlgo::constraintBasedCurveModif(VxNurbsCurveData& record, const QsArray<ModifConstraint>& constraints,
                                                bool displacements, bool iterate) {
  const VxKitCurvePtr curve = vxKitCurveOf(record);
  if (!curve) return IW_FAILURE;
  const int status = constraintBasedCurveModif(curve.get(), constraints, displacements, iterate);
  if (status != IW_SUCCESS) return status;
  return vxWriteBack(record, *curve) ? IW_SUCCESS : IW_FAILURE;
}

int VxNurbsCurveAlgo::constraintBasedCurveModif(IwBSplineCurve* curve, const ModifConstraint& constraint,
                                                bool displacements, bool iterate) {
  return constraintBasedCurveModif(curve, QsArray<ModifConstraint>{constraint}, displacements, iterate);
}

int VxNurbsCurveAlgo::constraintBasedCurveModif(VxNurbsCurveData& curve, const ModifConstraint& constraint,
                                                bool displacements, bool iterate) {
  return constraintBasedCurveModif(curve, QsArray<ModifConstraint>{constraint}, displacements, iterate);
}

// curves is taken by value, so appending to out does not disturb the list being read.
bool VxNurbsCurveAlgo::orientCurvesToMakeLoop(QsArray<VxNurbsCurveData> curves, QsArray<VxNurbsCurveData>& out,
                                              QsArray<VxNurbsCurveData>* companions,
                                              QsArray<VxNurbsCurveData>* companionsOut) {
  std::vector<CurveEnds> ends;
  bool done = false;
  if (!prepareOrientation(curves, out, companions, companionsOut, ends, done)) return false;
  if (done) return true;
  // Nothing has been appended to out yet, so a chain that breaks leaves the outputs as they were.
  if (!chainUp(ends, true)) return false;
  appendOriented(curves, out, companions, companionsOut, ends);
  return true;
}

// Looks for a curve with one free end, turns it so that this end leads, and chains the others
// behind it.
bool VxNurbsCurveAlgo::orientOpenCurves(QsArray<VxNurbsCurveData> curves, QsArray<VxNurbsCurveData>& out,
                                        QsArray<VxNurbsCurveData>* companions,
                                        QsArray<VxNurbsCurveData>* companionsOut) {
  std::vector<CurveEnds> ends;
  bool done = false;
  if (!prepareOrientation(curves, out, companions, companionsOut, ends, done)) return false;
  if (done) return true;
  const size_t n = ends.size();
  // A curve's own ends are left out of the test, so a curve closed on itself but touching no other
  // has two free ends.
  auto isFree = [&](size_t i, const Vector3f& p) {
    for (size_t j = 0; j < n; ++j)
      if (j != i && (sameEnd(p, ends[j].start, kFreeEnds) || sameEnd(p, ends[j].end, kFreeEnds))) return false;
    return true;
  };
  size_t first = n;
  for (size_t i = 0; i < n && first == n; ++i) {
    const bool startFree = isFree(i, ends[i].start), endFree = isFree(i, ends[i].end);
    // A curve with both ends free touches no other, and so cannot belong to a chain of two or
    // more.
    if (startFree && endFree) return false;
    if (startFree) first = i;
    // Turned so that the free end becomes the start of the whole chain.
    if (endFree) ends[i].flip(), first = i;
  }
  // With no free end anywhere the curves are handled as a loop. No record has been flipped and
  // nothing appended at this point, so the loop form starts afresh from curves.
  if (first == n) return orientCurvesToMakeLoop(curves, out, companions, companionsOut);
  // The leading record must be at position 0 before chaining, and with loop false chainUp never
  // flips it, so the free end stays in front.
  std::swap(ends[0], ends[first]);
  if (!chainUp(ends, false)) return false;
  appendOriented(curves, out, companions, companionsOut, ends);
  return true;
}
