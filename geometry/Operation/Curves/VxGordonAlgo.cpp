// The polygonal Gordon network: records, the two preparations, the analysis by nearest vertices,
// tapered families and the snap of near-misses.

#include "geometry/Operation/Curves/VxGordonAlgo.h"

#include "geometry/Data/Geometry/VxPolylineData.h"

#include <cfloat>
#include <utility>

// Prepares two crossing families of polylines for the surface build: it takes the curves over,
// finds a crossing for each pair by comparing their vertices, and closes gaps by moving vertices.
// setCurves drives the work and picks one of two preparations, which share the curve arrays and
// the crossing table. In the new one, pole curves must be added before the analysis, because the
// table is sized from the families, and the snap must come after it, because it moves the vertices
// the table names. The old one orders the curves between analysis and snap and adds no pole
// curves.
VxGordonAlgo::VxGordonAlgo() { reset(); }

VxGordonAlgo::~VxGordonAlgo() { reset(); }

void VxGordonAlgo::reset() {
  // Each polyline must come from new and stand only once in the two arrays, because every entry is
  // deleted here.
  for (VxPolylineData* curve : curvesU) delete curve;
  for (VxPolylineData* curve : curvesV) delete curve;
  curvesU.clear();
  curvesV.clear();
  interconnections.clear();
  indicesU.clear();
  indicesV.clear();
  twistScaleU = twistScaleV = 1;
  closedU = closedV = false;
  taperU = taperV = 0;
}

bool VxGordonAlgo::isPointCurve(const VxPolylineData& polyline) {
  const QsArray<Vector3f>& points = polyline.m_points;
  // With no points the loop body never runs, so points[0] is not read and the answer is true.
  for (const Vector3f& p : points)
    if (!p.equalsEps(points[0], 0.00001f)) return false;
  return true;
}

VxPolylineData* VxGordonAlgo::makePointCurve(int count, const Vector3f& point, bool closed) {
  auto* curve = new VxPolylineData;
  curve->m_points.assign(count, point);
  curve->m_closed = closed;
  return curve;
}

int VxGordonAlgo::areTapered(const QsArray<VxPolylineData*>& curves) {
  if (curves.size() < 2 || curves[0]->m_points.empty()) return 0;
  const Vector3f start = curves[0]->m_points.front();
  const Vector3f end = curves[0]->m_points.back();
  int atStart = 1, atEnd = 1;
  for (int k = 1; k < curves.size(); ++k) {
    const QsArray<Vector3f>& points = curves[k]->m_points;
    // A skipped empty curve raises neither count, so a single one is enough to make the result 0.
    if (points.empty()) continue;
    if (points.front().equalsEps(start, 0.00001f) || points.back().equalsEps(start, 0.00001f)) ++atStart;
    if (points.front().equalsEps(end, 0.00001f) || points.back().equalsEps(end, 0.00001f)) ++atEnd;
  }
  // Three curves with one common start and three separate ends give atStart 3 and atEnd 1, hence
  // 1; if they also shared their end, the result would be 17.
  return (atStart == curves.size() ? 1 : 0) + (atEnd == curves.size() ? 16 : 0);
}

namespace {

// An empty family counts as closed, since no curve in it says otherwise.
bool allClosed(const QsArray<VxPolylineData*>& curves) {
  for (const VxPolylineData* curve : curves)
    if (!curve->m_closed) return false;
  return true;
}

}  // namespace

bool VxGordonAlgo::setCurves(QsArray<VxPolylineData*>& newU, QsArray<VxPolylineData*>& newV) {
  if (!curvesU.empty() || !curvesV.empty() || !interconnections.empty()) reset();
  fallBackToOld = false;
  useNewAlgorithm = true;
  const bool prepared = newSetCurves(newU, newV);
  // A failure while ordering stands. Only the early refusal goes on to the old preparation, and it
  // has swapped the arrays back, so newU and newV hold the curves again.
  if (prepared || !fallBackToOld) return prepared;
  useNewAlgorithm = false;
  return oldSetCurves(newU, newV);
}

bool VxGordonAlgo::newSetCurves(QsArray<VxPolylineData*>& newU, QsArray<VxPolylineData*>& newV) {
  const int nU = newU.size(), nV = newV.size();
  curvesU.swap(newU);
  curvesV.swap(newV);
  closedU = allClosed(curvesU);
  closedV = allClosed(curvesV);
  // Three closed u-curves crossed by two v-curves stop here: closedU is true and nV is 2. The test
  // counts the caller's curves, before any pole curve is added.
  if ((closedU && nV <= 2) || (closedV && nU <= 2)) {
    fallBackToOld = true;
    curvesU.swap(newU);
    curvesV.swap(newV);
    return false;
  }
  newCheckTaperedCurves();
  // The point-curve step is left off because it looks for pole curves at the first and last index,
  // while newCheckTaperedCurves has just appended them at the end. buildQMs repeats the analysis
  // with that step on, after the ordering.
  if (!newAnalyseGordonNetwork(false)) newAutoSnapGordonNetwork();
  return newOrientAndOrderGordonCurves();
}

bool VxGordonAlgo::oldSetCurves(QsArray<VxPolylineData*>& newU, QsArray<VxPolylineData*>& newV) {
  // The object owns the polylines from here on: the caller keeps no pointer to them.
  curvesU = newU;
  curvesV = newV;
  newU.clear();
  newV.clear();
  closedU = allClosed(curvesU);
  closedV = allClosed(curvesV);
  interconnections.assign(curvesU.size() + 1, QsArray<GA_GORDON_INTER>(curvesV.size() + 1));
  const bool met = oldAnalyseGordonNetwork();
  oldOrientAndOrderGordonCurves();
  if (!met) oldAutoSnapGordonNetwork();
  return true;
}

bool VxGordonAlgo::oldAnalyseGordonNetwork() {
  const int nU = curvesU.size(), nV = curvesV.size();
  // The spare row and column get no record here; buildQMs uses them for the end of the wrapping
  // pieces of closed curves.
  interconnections.assign(nU + 1, QsArray<GA_GORDON_INTER>(nV + 1));
  bool result = true;
  QsArray<Vector3f> crossings;
  Vector3f current(0, 0, 0);
  for (int i = 0; i < nU; ++i)
    for (int j = 0; j < nV; ++j) {
      const QsArray<Vector3f>& a = curvesU[i]->m_points;
      const QsArray<Vector3f>& b = curvesV[j]->m_points;
      float best = FLT_MAX;
      int bestU = -1, bestV = -1;
      QsArray<_PENTA> candidates;
      for (int p = 0; p < a.size(); ++p)
        for (int q = 0; q < b.size(); ++q) {
          const float d = (a[p] - b[q]).norm();
          // A tie replaces the earlier pair, and a candidate must be no farther than the best so
          // far. Distances 0.5, 0.00008, 0.00005 met in that order give two candidates, the last
          // two. An empty curve leaves both indices at -1 and best at FLT_MAX.
          if (best >= d) {
            best = d;
            bestU = p;
            bestV = q;
            if (d <= 0.0001f) candidates.push_back({(a[p] + b[q]) * 0.5f, p, q, i, j});
          }
        }
      // The nearest pair stands unless a candidate replaces it below, so it is also the answer
      // when every candidate point has been used.
      int chosenU = bestU, chosenV = bestV;
      if (candidates.size() == 1) {
        chosenU = candidates[0].indexU;
        chosenV = candidates[0].indexV;
        current = candidates[0].point;
      } else {
        // A pair that touches in several places takes a crossing no earlier pair has used.
        for (const _PENTA& candidate : candidates) {
          bool used = false;
          for (const Vector3f& c : crossings) used = used || candidate.point.equalsEps(c, 0.00001f);
          if (!used) {
            chosenU = candidate.indexU;
            chosenV = candidate.indexV;
            current = candidate.point;
            break;
          }
        }
      }
      GA_GORDON_INTER& record = interconnections[i][j];
      record.uCurve = i;
      record.vCurve = j;
      record.uVertex = chosenU;
      record.vVertex = chosenV;
      record.uParam = float(chosenU);
      record.vParam = float(chosenV);
      record.distance = best;
      // A gap of 0.0005 gives status 2 and is left as it is; a gap of 0.002 gives status 1 and
      // makes the whole analysis return false, which sends the callers to the snap.
      record.status = best <= 0.001f ? 2 : 1;
      if (record.status == 1)
        result = false;
      else
        crossings.push_back(current);
    }
  return result;
}

bool VxGordonAlgo::newAnalyseGordonNetwork(bool fixPointCurves) {
  const bool met = oldAnalyseGordonNetwork();
  if (!met || !fixPointCurves) return met;
  const int nU = curvesU.size(), nV = curvesV.size();
  if (nU > 0 && nV > 0) {
    // The vertices of a point-curve coincide, so distance cannot tell its crossings apart. Giving
    // v-curve j the vertex j makes the crossings advance by one, so that each piece between
    // neighbours has two points.
    if (isPointCurve(*curvesU[0]) && (taperV & 1))
      for (int j = 0; j < nV; ++j) interconnections[0][j].uVertex = j, interconnections[0][j].uParam = float(j);
    if (isPointCurve(*curvesU[nU - 1]) && (taperV & 16))
      for (int j = 0; j < nV; ++j)
        interconnections[nU - 1][j].uVertex = j, interconnections[nU - 1][j].uParam = float(j);
    if (isPointCurve(*curvesV[0]) && (taperU & 1))
      for (int i = 0; i < nU; ++i) interconnections[i][0].vVertex = i, interconnections[i][0].vParam = float(i);
    if (isPointCurve(*curvesV[nV - 1]) && (taperU & 16))
      for (int i = 0; i < nU; ++i)
        interconnections[i][nV - 1].vVertex = i, interconnections[i][nV - 1].vParam = float(i);
  }
  return met;
}

bool VxGordonAlgo::newCheckTaperedCurves() {
  const int nU = curvesU.size();
  if (!closedU) taperU = areTapered(curvesU);
  if (nU > 0 && !curvesU[0]->m_points.empty()) {
    // The common end of the u-curves becomes a curve of the other family, with one point per
    // u-curve. It takes closedV so that a closed family stays closed throughout.
    if (taperU & 1) curvesV.push_back(makePointCurve(nU, curvesU[0]->m_points.front(), closedV));
    if (taperU & 16) curvesV.push_back(makePointCurve(nU, curvesU[0]->m_points.back(), closedV));
  }
  // curvesV may have grown by now, so the point-curves just added must touch the common end too,
  // and nV below counts them.
  if (!closedV) taperV = areTapered(curvesV);
  const int nV = curvesV.size();
  if (nV > 0 && !curvesV[0]->m_points.empty()) {
    if (taperV & 1) curvesU.push_back(makePointCurve(nV, curvesV[0]->m_points.front(), closedU));
    if (taperV & 16) curvesU.push_back(makePointCurve(nV, curvesV[0]->m_points.back(), closedU));
  }
  return true;
}

void VxGordonAlgo::oldAutoSnapGordonNetwork() {
  const int nU = curvesU.size(), nV = curvesV.size();
  for (int i = 0; i < nU && i < interconnections.size(); ++i)
    for (int j = 0; j < nV && j < interconnections[i].size(); ++j) {
      const GA_GORDON_INTER& record = interconnections[i][j];
      // Status 1 has the low bit set and status 2 has not, so pairs that already meet keep their
      // vertices.
      if (!(record.status & 1)) continue;
      QsArray<Vector3f>& a = curvesU[i]->m_points;
      QsArray<Vector3f>& b = curvesV[j]->m_points;
      // A pair with an empty curve has no vertex to move.
      if (record.uVertex < 0 || record.uVertex >= a.size() || record.vVertex < 0 || record.vVertex >= b.size())
        continue;
      // Each curve gives way by half the gap: vertices at x = 0 and x = 0.2 both move to 0.1. The
      // record keeps its status and distance from the analysis.
      const Vector3f middle = (a[record.uVertex] + b[record.vVertex]) * 0.5f;
      a[record.uVertex] = middle;
      b[record.vVertex] = middle;
    }
}

bool VxGordonAlgo::newAutoSnapGordonNetwork() {
  oldAutoSnapGordonNetwork();
  return true;
}

bool VxGordonAlgo::computeClosure(bool& u, bool& v) const {
  if (curvesU.empty() || curvesV.empty()) return false;
  u = curvesU[0]->m_closed;
  // A family that mixes open and closed curves gives false, and by then u, or both outputs, may
  // already be written.
  for (const VxPolylineData* curve : curvesU)
    if (curve->m_closed != u) return false;
  v = curvesV[0]->m_closed;
  for (const VxPolylineData* curve : curvesV)
    if (curve->m_closed != v) return false;
  return true;
}
