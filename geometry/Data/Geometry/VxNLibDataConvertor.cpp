/*
 * Converts curves, surfaces, nets and knots between the library's float arrays and NLib records of
 * doubles, and evaluates the spline basis on library knots. Curves pass through a kit curve in
 * both directions, while surfaces are sized by surfaceSizes and filled directly. Filling a whole
 * record comes in two forms: with a stack the record is initialized and laid out first, without
 * one it must already hold storage of exactly the right sizes. Sizes in the records are last
 * indices, one less than the counts, and 1000 is the status of success.
 */
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"

#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "geometry/Data/Geometry/VxSMLibDataConvertor.h"
#include "platform/kit/IwCurve.h"

#include <cstring>
#include <memory>
#include <vector>

namespace {

// The kit reads knots as doubles. Short vectors (every usual curve and surface) are converted on
// the stack: the basis is evaluated once per point and direction, and a heap vector would cost
// as much as the basis itself.
class DoubleKnots {
public:
  // Up to 64 knots stay in m_local, and 65 or more go to the heap. The knot vector points into
  // this object's own storage, so the object must stay alive and in place for as long as the
  // result of get() is used.
  explicit DoubleKnots(const QsArray<float>& knots) {
    const int n = knots.size();
    double* out = m_local;
    if (n > kLocal) {
      m_heap.resize(n);
      out = m_heap.data();
    }
    const float* in = knots.begin();
    for (int i = 0; i < n; ++i) out[i] = in[i];
    // The last index, not the count: 8 knots give m = 7, and an empty array gives -1.
    m_vector.m = n - 1;
    m_vector.U = out;
  }
  const knotvector* get() const { return &m_vector; }

private:
  static constexpr int kLocal = 64;
  double m_local[kLocal];
  std::vector<double> m_heap;
  knotvector m_vector;
};

// Must run before a degree is cast to short, where 65539 would wrap to 3 and pass for a usable
// degree.
bool degreeAccepted(int degree) { return degree >= 0 && degree <= NLIB_MAX_DEGREE; }

// The number of points of an (n + 1) × (m + 1) net, or -1 for negative or overflowing sizes.
int64_t netCount(int32_t n, int32_t m) {
  // Both sizes are last indices, so n = 3 and m = 2 make 12 points. The arithmetic is 64-bit
  // because the product of two large 32-bit sizes would overflow; at worst it is 2^62, which fits.
  if (n < 0 || m < 0) return -1;
  return (int64_t(n) + 1) * (int64_t(m) + 1);
}

// The expanded knot count of distinct knots with multiplicities, or -1 when the lists differ or a
// multiplicity is negative.
int64_t expandedCount(const QsArray<float>& knots, const QsArray<int>& multiplicities) {
  // Knots {0, 1} with multiplicities {4, 4} count 8. A multiplicity of 0 is accepted and
  // contributes nothing.
  if (knots.size() != multiplicities.size()) return -1;
  int64_t count = 0;
  for (int k : multiplicities) {
    if (k < 0) return -1;
    count += k;
  }
  return count;
}

// True when the record already holds storage for a curve of source's sizes.
bool holdsCurveStorage(const curve* record, const curve& source) {
  // The sizes must match exactly, as the caller copies whole arrays by the source's counts; a
  // record with more room is refused too.
  return record->pol && record->knt && record->pol->Pw && record->knt->U && record->pol->n == source.pol->n &&
         record->knt->m == source.knt->m;
}

}  // namespace

// ---- Allocation ----

curve* VxNLibDataConvertor::allocate_nurb_curve(int32_t n, short degree, int32_t m, const IwMemPool* pool) {
  return nlib_newCurve(n, degree, m, pool);
}

surface* VxNLibDataConvertor::allocate_nurb_surface(int32_t n, int32_t m, short uDegree, short vDegree, int32_t mu,
                                                    int32_t mv, const IwMemPool* pool) {
  return nlib_newSurface(n, m, uDegree, vDegree, mu, mv, pool);
}

// ---- Records from library curves and surfaces ----

namespace {

// The kit curve of the library curve, or null with the status of the build.
std::unique_ptr<IwBSplineCurve> buildKitCurve(const VxNurbsCurveData& data, int& status) {
  IwBSplineCurve* built = nullptr;
  status = VxSMLibDataConvertor::createIwFromVx(built, data, false, false);
  // Owned before the status is looked at, so a curve handed out by a failed build is released as
  // well.
  std::unique_ptr<IwBSplineCurve> owned(built);
  if (status != 1000) owned.reset();
  return owned;
}

}  // namespace

int VxNLibDataConvertor::VxToGw(curve* record, const VxNurbsCurveData& data, stacks* stack) {
  if (!record || data.getCVs()->getNumPoints() == 0) return 1001;
  U_inicur(record);
  int status = 1001;
  const std::unique_ptr<IwBSplineCurve> built = buildKitCurve(data, status);
  if (!built) return status;
  // The record needs its own copy, because the kit curve is destroyed when this function returns.
  return U_curcop(static_cast<const IwBSplineCurve&>(*built).GetGwNurbPointer(), record, stack) == 0 ? 1000 : 1001;
}

int VxNLibDataConvertor::VxToGw(curve* record, const VxNurbsCurveData& data) {
  if (!record || data.getCVs()->getNumPoints() == 0) return 1001;
  int status = 1001;
  const std::unique_ptr<IwBSplineCurve> built = buildKitCurve(data, status);
  if (!built) return status;
  const curve& source = *static_cast<const IwBSplineCurve&>(*built).GetGwNurbPointer();
  // Comes before the first write, so a record of the wrong sizes is left untouched.
  if (!holdsCurveStorage(record, source)) return 1001;
  record->p = source.p;
  // The added 1 turns the last index into a count, here and for the control points: m = 7 copies 8
  // knots.
  std::memcpy(record->knt->U, source.knt->U, (size_t(source.knt->m) + 1) * sizeof(double));
  std::memcpy(record->pol->Pw, source.pol->Pw, (size_t(source.pol->n) + 1) * sizeof(cpoint));
  return 1000;
}

namespace {

// Knots and net of the library surface into a record already laid out for its sizes.
int fillSurface(surface* record, const VxNurbsSurfaceData& data) {
  // Relies on the caller having matched the record to surfaceSizes, since the knots are written
  // without a bound of their own. A failure can leave the record partly filled: the knots go in
  // before the net is checked.
  const VxQuadMeshData& grid = *data.getCVs();
  if (VxNLibDataConvertor::VxToGw(record->knu->U, *data.getUKnots(), *data.getUKnotsMult()) != 1000 ||
      VxNLibDataConvertor::VxToGw(record->knv->U, *data.getVKnots(), *data.getVKnotsMult()) != 1000)
    return 1001;
  return VxNLibDataConvertor::VxToGw(record->net->Pw, record->net->n, record->net->m, grid.m_points,
                                     data.getWeights(), true);
}

// The sizes of the library surface's record: last indices of the net and of the expanded knot
// vectors; false when the record's counts disagree.
bool surfaceSizes(const VxNurbsSurfaceData& data, int32_t& n, int32_t& m, int32_t& mu, int32_t& mv) {
  const VxQuadMeshData& grid = *data.getCVs();
  const int64_t uKnots = expandedCount(*data.getUKnots(), *data.getUKnotsMult());
  const int64_t vKnots = expandedCount(*data.getVKnots(), *data.getVKnotsMult());
  // The tests against 1 also catch the -1 of expandedCount, and those against INT32_MAX keep the
  // casts below from truncating. A 4 by 4 net with knots {0, 1} of multiplicities {4, 4} in both
  // directions gives n = m = 3 and mu = mv = 7.
  if (grid.m_nbColumns < 1 || grid.m_nbRows < 1 || uKnots < 1 || vKnots < 1 || uKnots > INT32_MAX ||
      vKnots > INT32_MAX || int64_t(grid.m_nbColumns) * grid.m_nbRows != grid.getNumPoints())
    return false;
  n = grid.m_nbColumns - 1;
  m = grid.m_nbRows - 1;
  mu = int32_t(uKnots - 1);
  mv = int32_t(vKnots - 1);
  return true;
}

}  // namespace

int VxNLibDataConvertor::VxToGw(surface* record, const VxNurbsSurfaceData& data, stacks* stack) {
  if (!record) return 1001;
  int32_t n = 0, m = 0, mu = 0, mv = 0;
  // Checked before the record is initialized, so data with disagreeing counts leaves the record as
  // it was.
  if (!surfaceSizes(data, n, m, mu, mv)) return 1001;
  U_inisur(record);
  // The knot vectors are sized from the expanded counts, which the expanded knots fill exactly.
  if (U_surchk(record, n, m, short(data.getUDegree()), short(data.getVDegree()), mu, mv, "", stack) != 0)
    return 1001;
  return fillSurface(record, data);
}

int VxNLibDataConvertor::VxToGw(surface* record, const VxNurbsSurfaceData& data) {
  if (!record) return 1001;
  int32_t n = 0, m = 0, mu = 0, mv = 0;
  if (!surfaceSizes(data, n, m, mu, mv)) return 1001;
  // This form allocates nothing, so every array must be present and of the exact size before the
  // degrees and contents are overwritten.
  if (!record->net || !record->knu || !record->knv || !record->net->Pw || !record->knu->U || !record->knv->U ||
      record->net->n != n || record->net->m != m || record->knu->m != mu || record->knv->m != mv)
    return 1001;
  record->p = short(data.getUDegree());
  record->q = short(data.getVDegree());
  return fillSurface(record, data);
}

// ---- Nets, values and knots ----

int VxNLibDataConvertor::VxToGw(cpoint** rows, int32_t n, int32_t m, const QsArray<Vector3f>& points,
                                const QsArray<float>* weights, bool markNonRational) {
  const int64_t count = netCount(n, m);
  if (!rows || count < 0 || count != points.size()) return 1001;
  // Weights of another length than the points are ignored, and the net is then written as
  // non-rational.
  const bool rational = weights && weights->size() == points.size();
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      // The library's points run fastest along the first index, while the record has one row per
      // first index. With n = 3, the point i = 2, j = 1 is number 2 + 1 * 4 = 6.
      const int64_t k = i + int64_t(j) * (int64_t(n) + 1);
      const Vector3f& p = points[int(k)];
      cpoint& out = rows[i][j];
      if (rational) {
        const double w = (*weights)[int(k)];
        // Records hold weighted coordinates: the point (1, 2, 3) with weight 2 is stored as (2, 4,
        // 6, 2). The overload that reads a net back divides by the weight again.
        out = {w * p.x(), w * p.y(), w * p.z(), w};
      } else {
        out.x = p.x(), out.y = p.y(), out.z = p.z();
        // Without the mark, w keeps whatever the caller had put there.
        if (markNonRational) out.w = NLIB_NONRATIONAL;
      }
    }
  return 1000;
}

int VxNLibDataConvertor::VxToGw(point** rows, int32_t n, int32_t m, const QsArray<Vector3f>& points) {
  const int64_t count = netCount(n, m);
  if (!rows || count < 0 || count != points.size()) return 1001;
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      const Vector3f& p = points[int(i + int64_t(j) * (int64_t(n) + 1))];
      rows[i][j] = {p.x(), p.y(), p.z()};
    }
  return 1000;
}

int VxNLibDataConvertor::VxToGw(double* out, const QsArray<float>& values) {
  // A null target is accepted when there is nothing to write.
  if (!out && !values.empty()) return 1001;
  for (int i = 0; i < values.size(); ++i) out[i] = values[i];
  return 1000;
}

int VxNLibDataConvertor::VxToGw(double* out, const QsArray<float>& knots, const QsArray<int>& multiplicities) {
  // Settles the whole count before the first write, so lists that disagree leave out untouched.
  // The caller must provide that many entries: knots {0, 0.5, 1} with multiplicities {3, 1, 3}
  // write 0, 0, 0, 0.5, 1, 1, 1.
  const int64_t count = expandedCount(knots, multiplicities);
  if (count < 0 || (!out && count > 0)) return 1001;
  for (int i = 0; i < knots.size(); ++i)
    for (int k = 0; k < multiplicities[i]; ++k) *out++ = knots[i];
  return 1000;
}

// ---- Library records from C records ----

int VxNLibDataConvertor::GwToVx(VxNurbsCurveData& data, const curve* record) {
  // The wrapper copies the record, which may live on a work stack.
  IwBSplineCurve wrapper(3, record, 1);
  return VxSMLibDataConvertor::IwToVx(data, wrapper, -1.0f, -1.0f);
}

int VxNLibDataConvertor::GwToVx(VxNurbsSurfaceData& data, const surface* record) {
  // Checked first because the pointers of the record are followed below without further tests.
  if (!nlib_isValidSurface(record)) return 1001;
  const cnet& net = *record->net;
  data.setUDegree(record->p);
  data.setVDegree(record->q);
  QsArray<float> uKnots, vKnots;
  GwToVx(uKnots, record->knu->U, record->knu->m);
  GwToVx(vKnots, record->knv->U, record->knv->m);
  // Repeated knots are not merged: each entry of the record becomes a knot of multiplicity 1, so
  // 0, 0, 1, 1 comes back as four knots. The expanded count stays the same, which is what
  // surfaceSizes works from.
  data.setUKnots(uKnots, QsArray<int>(uKnots.size(), 1));
  data.setVKnots(vKnots, QsArray<int>(vKnots.size(), 1));
  VxQuadMeshData& grid = *data.getCVs();
  grid.m_nbColumns = net.n + 1;
  grid.m_nbRows = net.m + 1;
  GwToVx(grid.m_points, data.getWeights(), net.Pw, net.n, net.m);
  return 1000;
}

int VxNLibDataConvertor::GwToVx(QsArray<Vector3f>& points, QsArray<float>* weights, const cpoint* const* rows,
                                int32_t n, int32_t m) {
  const int64_t count = netCount(n, m);
  // The arrays are indexed by int, so a net with more points than that is refused before anything
  // is resized.
  if (!rows || count < 0 || count > INT32_MAX) return 1001;
  points.resize(int(count));
  if (weights) weights->assign(size_t(count), 0.0f);
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      const int k = int(i + int64_t(j) * (int64_t(n) + 1));
      const cpoint& P = rows[i][j];
      // The mark is not a weight and must not be divided by. A marked point is taken as it stands
      // and gets weight 1, while (2, 4, 6, 2) becomes the point (1, 2, 3) with weight 2.
      const bool marked = P.w == NLIB_NONRATIONAL;
      const double w = marked ? 1.0 : P.w;
      points[k] = marked ? Vector3f(float(P.x), float(P.y), float(P.z))
                         : Vector3f(float(P.x / w), float(P.y / w), float(P.z / w));
      if (weights) (*weights)[k] = float(w);
    }
  return 1000;
}

int VxNLibDataConvertor::GwToVx(QsArray<Vector3f>& points, const point* const* rows, int32_t n, int32_t m) {
  const int64_t count = netCount(n, m);
  if (!rows || count < 0 || count > INT32_MAX) return 1001;
  points.resize(int(count));
  for (int32_t i = 0; i <= n; ++i)
    for (int32_t j = 0; j <= m; ++j) {
      const point& P = rows[i][j];
      // The same numbering as in the other net conversions, first index fastest, so a net written
      // out and read back keeps its order.
      points[int(i + int64_t(j) * (int64_t(n) + 1))] = Vector3f(float(P.x), float(P.y), float(P.z));
    }
  return 1000;
}

int VxNLibDataConvertor::GwToVx(QsArray<float>& values, const double* in, int m) {
  // m is the last index, so -1 stands for an empty input, which may be null and empties values.
  if (m < -1 || (!in && m >= 0)) return 1001;
  values.resize(m + 1);
  for (int i = 0; i <= m; ++i) values[i] = float(in[i]);
  return 1000;
}

// ---- Basis ----

bool VxNLibDataConvertor::basisFuns(float t, int degree, const QsArray<float>& knots, double* values, int32_t& span) {
  // A refused degree returns before values and span are touched. For an accepted one, values needs
  // room for degree + 1 numbers, the count of basis functions that can be nonzero on one span.
  if (!degreeAccepted(degree)) return false;
  const DoubleKnots U(knots);
  return N_kntalb(U.get(), static_cast<short>(degree), t, 1, values, &span) == 0;
}

bool VxNLibDataConvertor::dersBasisFuns(float t, int degree, const QsArray<float>& knots, double** ders,
                                        int32_t& span) {
  if (!degreeAccepted(degree)) return false;
  // The knots are converted anew on each call, so nothing is kept between calls and the library's
  // array may change in between.
  const DoubleKnots U(knots);
  return N_kntadb(U.get(), static_cast<short>(degree), t, 1, 1, ders, &span) == 0;
}

// A refused degree and a failed search both give -1, so the caller must test for it before using
// the result as an index.
int32_t VxNLibDataConvertor::findSpan(const QsArray<float>& knots, float t, int degree) {
  if (!degreeAccepted(degree)) return -1;
  const DoubleKnots U(knots);
  int32_t span = -1;
  return N_kntfsp(U.get(), static_cast<short>(degree), t, 1, &span) == 0 ? span : -1;
}
