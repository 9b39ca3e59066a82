/*
 * Checks the conversion between the library's float arrays and the kit's double-precision NURBS
 * records, in both directions. The first tests evaluate basis functions on plain knot vectors; the
 * later ones build up from allocated records, through point nets and knots, to whole curves and
 * surfaces. A record gets its storage either from a stack passed to the conversion or from an
 * earlier allocation of matching size, and is then read back and compared. Conversions return 1000
 * on success and 1001 when they refuse their input. Sizes handed to the kit side are highest
 * indices, so 3 means four points and 7 means eight knots.
 */
#include "geometry/Data/Geometry/VxNLibDataConvertor.h"

#include <gtest/gtest.h>

#include <limits>

// The span is the index of the knot that starts the interval: knots[2] = 0 <= 0.5 < knots[3] = 1.
// With a single interval the values are the Bernstein ones, (1 - t)^2, 2 t (1 - t) and t^2.
TEST(VxNLibDataConvertorTest, BasisOfAFullKnotVector) {
  const QsArray<float> knots{0, 0, 0, 1, 1, 1};
  double N[3] = {};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.5f, 2, knots, N, span));
  EXPECT_EQ(span, 2);
  EXPECT_DOUBLE_EQ(N[0], 0.25);
  EXPECT_DOUBLE_EQ(N[1], 0.5);
  EXPECT_DOUBLE_EQ(N[2], 0.25);

  // Inner knot 0.5: the span to its right, first value for control point span - degree.
  const QsArray<float> twoSpans{0, 0, 0, 0.5f, 1, 1, 1};
  // Span 3 with degree 2 means that N holds the values of control points 1 to 3. The last one is
  // ((0.75 - 0.5) / (1 - 0.5))^2 = 0.25.
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.75f, 2, twoSpans, N, span));
  EXPECT_EQ(span, 3);
  EXPECT_NEAR(N[0] + N[1] + N[2], 1.0, 1e-12);
  EXPECT_DOUBLE_EQ(N[2], 0.25);
  // The end of a clamped vector falls in the last span and gives the last value 1.
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(1.0f, 2, twoSpans, N, span));
  EXPECT_EQ(span, 3);
  EXPECT_DOUBLE_EQ(N[2], 1.0);
}

// The output is a table of rows: row 0 takes the function values, row 1 the first derivatives.
TEST(VxNLibDataConvertorTest, BasisAndFirstDerivatives) {
  const QsArray<float> knots{0, 0, 0, 1, 1, 1};
  double values[2][3] = {};
  double* ders[2] = {values[0], values[1]};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::dersBasisFuns(0.5f, 2, knots, ders, span));
  EXPECT_EQ(span, 2);
  EXPECT_DOUBLE_EQ(values[0][1], 0.5);
  // Bernstein derivatives at 1/2: -2 (1 - t), 2 - 4 t, 2 t.
  EXPECT_DOUBLE_EQ(values[1][0], -1.0);
  EXPECT_NEAR(values[1][1], 0.0, 1e-15);
  EXPECT_DOUBLE_EQ(values[1][2], 1.0);
}

// Both functions must check everything before they store anything, because callers may hold
// earlier results in the same buffers. The filler values 7 and -5 reveal an early write.
TEST(VxNLibDataConvertorTest, RefusedInputWritesNothing) {
  struct Case {
    const char* what;
    float t;
    int degree;
    QsArray<float> knots;
  };
  const Case cases[] = {
      {"before the knots", -0.1f, 2, {0, 0, 0, 1, 1, 1}},
      {"after the knots", 1.5f, 2, {0, 0, 0, 1, 1, 1}},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 2, {0, 0, 0, 1, 1, 1}},
      {"too few knots", 0.5f, 2, {0, 0, 1, 1}},
      {"no knots", 0.0f, 1, QsArray<float>()},
      {"decreasing knots", 0.5f, 2, {0, 0, 0, 1, 0.2f, 1}},
      {"negative degree", 0.5f, -1, {0, 0, 0, 1, 1, 1}},
      {"degree above the kit's", 0.5f, 40, {0, 0, 0, 1, 1, 1}},
      // Would wrap to degree 1 through a 16-bit short.
      {"degree out of short range", 0.5f, 65537, {0, 0, 1, 1}},
  };
  // The buffers are set up afresh for each case, so a write in one case cannot mask or spoil the
  // next.
  for (const Case& c : cases) {
    double N[4] = {7, 7, 7, 7};
    double values[2][4] = {{7, 7, 7, 7}, {7, 7, 7, 7}};
    double* ders[2] = {values[0], values[1]};
    int32_t span = -5;
    EXPECT_FALSE(VxNLibDataConvertor::basisFuns(c.t, c.degree, c.knots, N, span)) << c.what;
    EXPECT_FALSE(VxNLibDataConvertor::dersBasisFuns(c.t, c.degree, c.knots, ders, span)) << c.what;
    EXPECT_EQ(span, -5) << c.what;
    EXPECT_EQ(N[0], 7) << c.what;
    EXPECT_EQ(values[1][0], 7) << c.what;
  }
}

TEST(VxNLibDataConvertorTest, LongKnotVectors) {
  // More knots than the converter keeps on the stack.
  QsArray<float> knots{0, 0, 0, 0};
  // Gives 4 + 99 + 4 = 107 knots, with the inner knot i / 100 at index 3 + i. The parameter 0.505
  // lies between i = 50 and i = 51, hence span 53.
  for (int i = 1; i < 100; ++i) knots.push_back(static_cast<float>(i) / 100);
  knots.insert(knots.vend(), 4, 1.0f);
  double N[4] = {};
  int32_t span = -1;
  ASSERT_TRUE(VxNLibDataConvertor::basisFuns(0.505f, 3, knots, N, span));
  EXPECT_EQ(span, 3 + 50);
  EXPECT_NEAR(N[0] + N[1] + N[2] + N[3], 1.0, 1e-12);
}

// ---- Records, nets and stacks ----

#include "geometry/Data/Geometry/VxNLibStack.h"
#include "geometry/Data/Geometry/VxNurbsCurveData.h"
#include "geometry/Data/Geometry/VxNurbsSurfaceData.h"
#include "platform/kit/IwMemPool.h"
#include "platform/kit/IwOs.h"

#include <cstddef>

namespace {

// Works on char pointers so that the distance is in bytes, whatever the types of the two
// addresses.
std::ptrdiff_t bytesBetween(const void* from, const void* to) {
  return static_cast<const char*>(to) - static_cast<const char*>(from);
}

// Builds a 4 x 4 patch of degree 3 both ways, with u index i running fastest: point (i, j) is at i
// + 4 j. Knots are given as distinct values with multiplicities, here 0 and 1 four times each. The
// weights, if wanted, cycle through 1, 2, 3.
VxNurbsSurfaceData bicubicPatch(bool rational) {
  VxNurbsSurfaceData data;
  VxQuadMeshData& grid = *data.getCVs();
  grid.m_nbColumns = 4;
  grid.m_nbRows = 4;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) grid.m_points.push_back(Vector3f(float(i), float(j), float((i + j) % 3)));
  data.setUDegree(3);
  data.setVDegree(3);
  data.setUKnots(QsArray<float>{0, 1}, QsArray<int>{4, 4});
  data.setVKnots(QsArray<float>{0, 1}, QsArray<int>{4, 4});
  if (rational) {
    QsArray<float> weights;
    for (int k = 0; k < 16; ++k) weights.push_back(1.0f + float(k % 3));
    data.setWeights(weights);
  }
  return data;
}

}  // namespace

// The arguments are the highest point index 3, the degree 3 and the highest knot index 7 = 3 + 3 +
// 1. Since all the pieces lie in one block, a single iwos_Free of the curve releases them.
TEST(VxNLibDataConvertorTest, CurveRecordIsOneBlockInOrder) {
  curve* c = VxNLibDataConvertor::allocate_nurb_curve(3, 3, 7, nullptr);
  ASSERT_NE(c, nullptr);
  // Header, polygon header, knot header, the eight knots, then the four 8-aligned points.
  EXPECT_EQ(bytesBetween(c, c->pol), std::ptrdiff_t(sizeof(curve)));
  EXPECT_EQ(bytesBetween(c, c->knt), std::ptrdiff_t(sizeof(curve) + sizeof(polygon)));
  const std::ptrdiff_t knots = sizeof(curve) + sizeof(polygon) + sizeof(knotvector);
  EXPECT_EQ(bytesBetween(c, c->knt->U), knots);
  EXPECT_EQ(bytesBetween(c, c->pol->Pw), knots + 8 * std::ptrdiff_t(sizeof(double)));
  EXPECT_EQ(reinterpret_cast<uintptr_t>(c->pol->Pw) % 8, 0u);
  EXPECT_EQ(c->pol->n, 3);
  EXPECT_EQ(c->knt->m, 7);
  EXPECT_EQ(c->p, 3);
  EXPECT_EQ(c->pol->Pw[3].w, 0.0);
  iwos_Free(c);
}

TEST(VxNLibDataConvertorTest, SurfaceRecordRowsAndAlignment) {
  // Three and four row pointers: with 4-byte pointers the odd count ends off an 8-byte boundary
  // and needs 4 bytes of padding, the even one does not.
  for (int32_t n : {2, 3}) {
    const int32_t m = 4, mu = n + 3, mv = m + 3;
    surface* s = VxNLibDataConvertor::allocate_nurb_surface(n, m, 2, 2, mu, mv, nullptr);
    ASSERT_NE(s, nullptr);
    const std::ptrdiff_t headers = sizeof(surface) + sizeof(cnet) + 2 * sizeof(knotvector);
    EXPECT_EQ(bytesBetween(s, s->knu->U), headers);
    EXPECT_EQ(bytesBetween(s->knu->U, s->knv->U), std::ptrdiff_t((mu + 1) * sizeof(double)));
    EXPECT_EQ(bytesBetween(s->knv->U, s->net->Pw), std::ptrdiff_t((mv + 1) * sizeof(double)));
    // The points follow the row pointers on an 8-byte boundary, whatever the parity of n.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(s->net->Pw[0]) % 8, 0u);
    EXPECT_LE(bytesBetween(s->net->Pw, s->net->Pw[0]), std::ptrdiff_t((n + 1) * sizeof(cpoint*) + 4));
    // The rows lie back to back, m + 1 points each, so the net can also be walked as one array.
    for (int32_t i = 0; i <= n; ++i) EXPECT_EQ(s->net->Pw[i] - s->net->Pw[0], std::ptrdiff_t(i * (m + 1)));
    iwos_Free(s);
  }
}

TEST(VxNLibDataConvertorTest, AllocatorsRefuseBadCounts) {
  EXPECT_EQ(VxNLibDataConvertor::allocate_nurb_curve(-1, 3, 7, nullptr), nullptr);
  EXPECT_EQ(VxNLibDataConvertor::allocate_nurb_curve(3, 3, -2, nullptr), nullptr);
  EXPECT_EQ(VxNLibDataConvertor::allocate_nurb_surface(2, -1, 2, 2, 5, 5, nullptr), nullptr);
  // The point count alone would be 2^31 times 2^31, so the size must be refused and not wrapped to
  // a small block.
  EXPECT_EQ(VxNLibDataConvertor::allocate_nurb_surface(INT32_MAX, INT32_MAX, 2, 2, 5, 5, nullptr), nullptr);
  // An exhausted pool gives null too.
  IwMemPool small(64);
  EXPECT_EQ(VxNLibDataConvertor::allocate_nurb_curve(3, 3, 7, &small), nullptr);
}

TEST(VxNLibDataConvertorTest, HomogeneousNets) {
  // A 3 x 2 grid: u index i, v index j at i + 3 j.
  QsArray<Vector3f> points;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) points.push_back(Vector3f(float(i), float(j), 1.0f));
  // The net is indexed [u][v], while the library array runs through u first. The conversion
  // therefore transposes, and the tests pick off-diagonal points such as (2, 1) to catch a swap.
  cpoint storage[3][2] = {};
  cpoint* rows[3] = {storage[0], storage[1], storage[2]};

  // Five weights for six points count as no weights: the call succeeds, the coordinates stay
  // unscaled and the slots get the non-rational marker.
  const QsArray<float> five{1, 2, 3, 4, 5};
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(rows, 2, 1, points, &five, true), 1000);
  EXPECT_EQ(storage[2][1].w, NLIB_NONRATIONAL);
  EXPECT_EQ(storage[2][1].x, 2.0);

  const QsArray<float> six{1, 2, 3, 4, 5, 6};
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(rows, 2, 1, points, &six, true), 1000);
  // Point (2, 1) is library point 5, weight 6.
  EXPECT_EQ(storage[2][1].x, 12.0);
  // Homogeneous coordinates are stored multiplied by the weight, so (2, 1, 1) with weight 6
  // becomes (12, 6, 6, 6).
  EXPECT_EQ(storage[2][1].y, 6.0);
  EXPECT_EQ(storage[2][1].w, 6.0);

  // Without the mark the weight slots stay as they were.
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(rows, 2, 1, points, nullptr, false), 1000);
  // The 6 is left from the previous conversion, while x is overwritten with the unscaled 2.
  EXPECT_EQ(storage[2][1].w, 6.0);
  EXPECT_EQ(storage[2][1].x, 2.0);

  // A count that differs from the net is refused.
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(rows, 2, 2, points, nullptr, true), 1001);

  // Reading back: weight 2 over (2, 4, 6) is (1, 2, 3); the marker reads as weight 1.
  storage[0][0] = {2, 4, 6, 2};
  storage[1][0] = {7, 8, 9, NLIB_NONRATIONAL};
  QsArray<Vector3f> back;
  QsArray<float> weights;
  ASSERT_EQ(VxNLibDataConvertor::GwToVx(back, &weights, rows, 2, 1), 1000);
  ASSERT_EQ(back.size(), 6);
  EXPECT_EQ(back[0], Vector3f(1, 2, 3));
  EXPECT_EQ(weights[0], 2.0f);
  EXPECT_EQ(back[1], Vector3f(7, 8, 9));
  EXPECT_EQ(weights[1], 1.0f);

  // Plain nets map the same way.
  point plain[3][2] = {};
  point* plainRows[3] = {plain[0], plain[1], plain[2]};
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(plainRows, 2, 1, points), 1000);
  EXPECT_EQ(plain[1][1].y, 1.0);
  // Highest indices 1 and 1 describe four points, but six are given.
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(plainRows, 1, 1, points), 1001);
  QsArray<Vector3f> plainBack;
  ASSERT_EQ(VxNLibDataConvertor::GwToVx(plainBack, plainRows, 2, 1), 1000);
  EXPECT_EQ(plainBack, points);
}

// Each distinct knot is written as often as its multiplicity says. The call gets no length for the
// output, so the caller must provide room for the sum of the multiplicities, here 4 + 4 = 8.
TEST(VxNLibDataConvertorTest, KnotsAndValues) {
  double out[8] = {};
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(out, QsArray<float>{0, 1}, QsArray<int>{4, 4}), 1000);
  const double expected[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(out[i], expected[i]);
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(out, QsArray<float>{0, 1}, QsArray<int>{4}), 1001);
  // A negative multiplicity is refused although the two lists have equal length.
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(out, QsArray<float>{0, 1}, QsArray<int>{4, -1}), 1001);

  QsArray<float> values;
  ASSERT_EQ(VxNLibDataConvertor::GwToVx(values, out, 7), 1000);
  EXPECT_EQ(values.size(), 8);
  EXPECT_EQ(values[5], 1.0f);
  EXPECT_EQ(VxNLibDataConvertor::findSpan(QsArray<float>{0, 0, 0, 0.5f, 1, 1, 1}, 0.75f, 2), 3);
  EXPECT_EQ(VxNLibDataConvertor::findSpan(QsArray<float>{0, 0, 0, 1, 1, 1}, 2.0f, 2), -1);
}

// A record filled with a stack keeps its points and knots in that stack's memory, so the stack
// must outlive each use of the record. That is why freeStack comes last here.
TEST(VxNLibDataConvertorTest, CurveRecordsOnStacksAndInPlace) {
  VxNurbsCurveData data;
  data.setDegree(3);
  data.getCVs()->m_points = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
  *data.getKnots() = {0, 1};
  *data.getKnotsMult() = {4, 4};
  *data.getWeights() = {1, 2, 2, 1};

  VxNLibStack stack;
  curve record;
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(&record, data, stack.getStack()), 1000);
  EXPECT_EQ(record.p, 3);
  EXPECT_EQ(record.pol->n, 3);
  EXPECT_EQ(record.pol->Pw[1].x, 2.0);
  EXPECT_EQ(record.pol->Pw[1].w, 2.0);
  VxNurbsCurveData back;
  ASSERT_EQ(VxNLibDataConvertor::GwToVx(back, &record), 1000);
  EXPECT_EQ(back.getCVs()->m_points, data.getCVs()->m_points);
  EXPECT_EQ(*back.getWeights(), *data.getWeights());
  // The curve comes back with its repeated knots merged into the distinct values 0 and 1.
  EXPECT_EQ(*back.getKnots(), *data.getKnots());

  // Without a stack the record must bring its own storage of the right sizes.
  curve* allocated = VxNLibDataConvertor::allocate_nurb_curve(3, 3, 7, nullptr);
  ASSERT_EQ(VxNLibDataConvertor::VxToGw(allocated, data), 1000);
  EXPECT_EQ(allocated->pol->Pw[2].z, 2.0);
  EXPECT_EQ(allocated->knt->U[4], 1.0);
  iwos_Free(allocated);
  curve bare;
  // Sets the pointers to null, so the conversion can tell that there is no storage to write into.
  U_inicur(&bare);
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(&bare, data), 1001);
  EXPECT_EQ(bare.pol, nullptr);

  // A curve without control points leaves the record untouched.
  curve untouched = record;
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(&untouched, VxNurbsCurveData(), stack.getStack()), 1001);
  EXPECT_EQ(untouched.pol, record.pol);
  EXPECT_EQ(VxNLibDataConvertor::GwToVx(back, nullptr), 1001);

  // Freeing gives up the memory behind the record, yet the object can still hand out a stack
  // afterwards.
  stack.freeStack();
  EXPECT_NE(stack.getStack(), nullptr);
}

TEST(VxNLibDataConvertorTest, SurfaceRecordsHoldExpandedKnots) {
  for (bool rational : {false, true}) {
    SCOPED_TRACE(rational);
    const VxNurbsSurfaceData data = bicubicPatch(rational);
    VxNLibStack stack;
    surface record;
    // Two distinct knots per direction expand to eight: the vectors are sized for all of them.
    ASSERT_EQ(VxNLibDataConvertor::VxToGw(&record, data, stack.getStack()), 1000);
    ASSERT_EQ(record.knu->m, 7);
    ASSERT_EQ(record.knv->m, 7);
    EXPECT_EQ(record.knu->U[3], 0.0);
    EXPECT_EQ(record.knv->U[4], 1.0);
    EXPECT_EQ(record.net->n, 3);
    // Row i is u index i: library point (2, 1) is at 2 + 4.
    const Vector3f& p = data.getCVs()->m_points[6];
    // Weight 6 is 1 + 6 % 3 = 1, so x is 2 in both passes and the w slot is what differs: 1 or the
    // marker.
    const double w = rational ? (*data.getWeights())[6] : 1.0;
    EXPECT_EQ(record.net->Pw[2][1].x, w * p.x());
    EXPECT_EQ(record.net->Pw[2][1].w, rational ? w : NLIB_NONRATIONAL);

    VxNurbsSurfaceData back;
    ASSERT_EQ(VxNLibDataConvertor::GwToVx(back, &record), 1000);
    // Unlike the curve, a surface comes back with all eight knots listed, each with multiplicity
    // 1.
    EXPECT_EQ(back.getUKnots()->size(), 8);
    EXPECT_EQ(*back.getUKnotsMult(), QsArray<int>(8, 1));
    EXPECT_EQ(back.getCVs()->m_nbColumns, 4);
    // Compared with a tolerance, since the points were multiplied by their weights and divided
    // again.
    for (int k = 0; k < 16; ++k) EXPECT_NEAR((back.getCVs()->m_points[k] - data.getCVs()->m_points[k]).norm(), 0, 1e-6);

    // In place, into an allocated record of the same sizes.
    surface* allocated = VxNLibDataConvertor::allocate_nurb_surface(3, 3, 3, 3, 7, 7, nullptr);
    ASSERT_EQ(VxNLibDataConvertor::VxToGw(allocated, data), 1000);
    EXPECT_EQ(allocated->knu->U[7], 1.0);
    EXPECT_EQ(allocated->net->Pw[2][1].x, record.net->Pw[2][1].x);
    iwos_Free(allocated);
  }

  // Counts that disagree are refused before anything is written.
  VxNurbsSurfaceData bad = bicubicPatch(false);
  // Two knot values but one multiplicity.
  bad.setUKnots(QsArray<float>{0, 1}, QsArray<int>{4});
  VxNLibStack stack;
  surface record;
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(&record, bad, stack.getStack()), 1001);
  bad = bicubicPatch(false);
  // Four columns by five rows call for 20 points, while the grid still holds 16.
  bad.getCVs()->m_nbRows = 5;
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(&record, bad, stack.getStack()), 1001);
  surface empty;
  U_inisur(&empty);
  EXPECT_EQ(VxNLibDataConvertor::VxToGw(&empty, bicubicPatch(false)), 1001);
}
