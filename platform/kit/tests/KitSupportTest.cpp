/*
 * Checks the small parts that the curves and surfaces rest on: lists, vectors, extents, frames,
 * object kinds, the memory pool and error reports. Most expected values are worked out by hand,
 * while the list with inline storage is compared with std::vector over thousands of random steps.
 * The error sink is state shared by the whole program: a test environment installs a counting sink
 * before the tests and removes it afterwards. A test that installs its own sink has to put the
 * previous one back, or later report counts would be wrong.
 */
#include "platform/kit/IwAxis2Placement.h"
#include "platform/kit/IwContext.h"
#include "platform/kit/IwCurve.h"
#include "platform/kit/IwExtent.h"
#include "platform/kit/IwOs.h"
#include "platform/kit/IwPolyList.h"
#include "platform/kit/IwSurface.h"
#include "platform/kit/IwTA.h"
#include "platform/kit/IwVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

TEST(IwTATest, SizesAddsFindsAndClears) {
  IwTA<int> list;
  list.Add(4);
  list.Add(7);
  list.SetSize(3);
  ASSERT_EQ(list.GetSize(), 3u);
  // Growing by SetSize gives a zeroed item, not an indeterminate one.
  EXPECT_EQ(list[2], 0);
  uint32_t index = 99;
  EXPECT_TRUE(list.FindElement(7, index));
  EXPECT_EQ(index, 1u);
  EXPECT_FALSE(list.FindElement(5, index));
  // A failed search leaves the index alone, so it still holds the earlier hit.
  EXPECT_EQ(index, 1u);
  list.RemoveAll();
  EXPECT_EQ(list.GetSize(), 0u);
}

// The list holding its first items inline against std::vector under random edits, copies and
// moves: the crossings between inline and heap storage (both ways, through moves and
// assignment) are where items would be lost.
TEST(IwPolyListTest, FollowsAVectorThroughEditsCopiesAndMoves) {
  using List = IwPolyList<int, 4>;
  std::mt19937 random(7);
  List list;
  std::vector<int> model;
  // The size is asserted first so that std::equal cannot read past the end of a shorter list. An
  // ASSERT inside a lambda leaves only the lambda, which is why the loop asks HasFailure after
  // each step.
  const auto same = [&](const List& l, const std::vector<int>& m) {
    ASSERT_EQ(l.GetSize(), m.size());
    EXPECT_TRUE(std::equal(m.begin(), m.end(), l.begin()));
  };
  for (int step = 0; step < 4000; ++step) {
    const int value = static_cast<int>(random() % 1000);
    switch (random() % 9) {
      case 0:
      case 1:
      case 2:
        list.Add(value);
        model.push_back(value);
        break;
      case 3:
        if (!model.empty()) {
          const uint32_t at = static_cast<uint32_t>(random() % model.size());
          list.RemoveAt(at);
          model.erase(model.begin() + at);
        }
        break;
      case 4: {
        // Sizes 0 to 9 lie on both sides of the four inline items, so this crosses between the
        // storages in both directions. New items must be zero, as vector::resize makes them.
        const uint32_t n = static_cast<uint32_t>(random() % 10);
        list.SetSize(n);
        model.resize(n);
        break;
      }
      case 5: {
        List copy(list);
        list = std::move(copy);
        // Stricter than the valid but unspecified state the standard library generally promises
        // after a move: the source has to be empty.
        EXPECT_EQ(copy.GetSize(), 0u);
        break;
      }
      case 6: {
        List moved(std::move(list));
        same(moved, model);
        // Copies back into a list that was just moved from, so an emptied list must be fully
        // usable again.
        list = moved;
        break;
      }
      case 7: {
        const std::vector<int> items(random() % 9, value);
        list.Assign(items.data(), static_cast<uint32_t>(items.size()));
        model = items;
        break;
      }
      case 8:
        // An item of its own, added as the list grows.
        if (!model.empty()) {
          // The argument refers to the list's own storage. If Add moves to a larger block, it has
          // to read the item before the old one is given up.
          list.Add(list[0]);
          model.push_back(model[0]);
        }
        break;
    }
    same(list, model);
    if (testing::Test::HasFailure()) FAIL() << "after step " << step;
  }
  uint32_t index = 99;
  // The temporary vector is gone after this statement, so the searches below work only if Assign
  // copied the items. Of the two fives the first is reported.
  list.Assign(std::vector<int>{3, 5, 5}.data(), 3);
  EXPECT_TRUE(list.FindElement(5, index));
  EXPECT_EQ(index, 1u);
  EXPECT_FALSE(list.FindElement(8, index));
  EXPECT_EQ(index, 1u);
}

// Two points are equal when the sum of their coordinate differences stays within about 1e-12 times
// the largest coordinate plus 1. Near 1e6 that allows roughly 1e-6, so 1e-7 passes and 1e-5 does
// not. For (3, 4) it is about 5e-12, which lies between the last two checks.
TEST(IwVectorTest, PointEqualityIsRelative) {
  struct Case {
    IwVector3d a, b;
    bool equal;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, true},
      {{0, 0, 0}, {0.5e-12, 0, 0}, true},
      {{0, 0, 0}, {2e-12, 0, 0}, false},
      // Differences sum: each below the bound, together above it.
      {{0, 0, 0}, {0.6e-12, 0.6e-12, 0}, false},
      // Scaled by the largest coordinate + 1.
      {{1e6, 0, 0}, {1e6 + 1e-7, 0, 0}, true},
      {{1e6, 0, 0}, {1e6 + 1e-5, 0, 0}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.x() << " " << c.b.x() << " " << c.b.y();
    EXPECT_EQ(c.a != c.b, !c.equal);
  }
  EXPECT_TRUE(IwVector2d(3, 4) == IwVector2d(3, 4 + 1e-13));
  EXPECT_FALSE(IwVector2d(3, 4) == IwVector2d(3, 4 + 1e-10));
}

TEST(IwVectorTest, UnitizeAnglesAndFrames) {
  IwVector3d v(3, 4, 0);
  ASSERT_EQ(v.Unitize(), IW_SUCCESS);
  EXPECT_NEAR(v.Length(), 1.0, 1e-15);
  // A default vector is zero and has no direction, so it cannot be given unit length.
  IwVector3d zero;
  EXPECT_EQ(zero.Unitize(), IW_FAILURE);
  IwVector3d nan(NAN, 0, 0);
  EXPECT_EQ(nan.Unitize(), IW_FAILURE);

  double angle = 0;
  ASSERT_EQ(IwVector3d(1, 0, 0).AngleBetween(IwVector3d(0, 1, 0), angle), IW_SUCCESS);
  EXPECT_NEAR(angle, M_PI / 2, 1e-15);
  // The plain angle between these two is a quarter turn. Counted counter-clockwise about +z, going
  // from +x to -y takes three quarters, hence 1.5 pi.
  ASSERT_EQ(IwVector3d(1, 0, 0).CCWAngleBetween(IwVector3d(0, -1, 0), IwVector3d(0, 0, 1), angle),
            IW_SUCCESS);
  EXPECT_NEAR(angle, 1.5 * M_PI, 1e-15);
  EXPECT_EQ(IwVector3d().AngleBetween(IwVector3d(1, 0, 0), angle), IW_FAILURE);

  IwVector3d x, y, z;
  // The first axis keeps its direction. The second is what remains of (1, 1, 0) without its part
  // along x, which is (0, 1, 0), and the third completes a right-handed frame. A parallel vector
  // such as (-4, 0, 0) leaves nothing, so the last call fails.
  ASSERT_EQ(IwVector3d(2, 0, 0).MakeUnitOrthoVectors(IwVector3d(1, 1, 0), x, y, z), IW_SUCCESS);
  EXPECT_TRUE(x == IwVector3d(1, 0, 0));
  EXPECT_TRUE(y == IwVector3d(0, 1, 0));
  EXPECT_TRUE(z == IwVector3d(0, 0, 1));
  EXPECT_EQ(IwVector3d(2, 0, 0).MakeUnitOrthoVectors(IwVector3d(-4, 0, 0), x, y, z), IW_FAILURE);
}

TEST(IwExtentTest, EmptyUnionEvaluateInversion) {
  IwExtent1d e;
  EXPECT_TRUE(e.IsEmpty());
  // Empty is held as a minimum above the maximum, so the first value added replaces both ends with
  // no special case.
  EXPECT_EQ(e.GetMin(), 1e20);
  EXPECT_EQ(e.GetMax(), -1e20);
  e.Union(2.0);
  e.Union(6.0);
  EXPECT_EQ(e.GetSize(), 4.0);
  // Over [2, 6], 0.25 gives 2 + 0.25 * 4 = 3, and Inversion goes back: (5 - 2) / 4 = 0.75. These
  // numbers are exact in binary, so no tolerance is needed.
  EXPECT_EQ(e.Evaluate(0.25), 3.0);
  EXPECT_EQ(e.Inversion(5.0), 0.75);

  IwExtent2d uv(IwVector2d(0, 10), IwVector2d(2, 20));
  EXPECT_TRUE(uv.Evaluate(0.5, 0.5) == IwVector2d(1, 15));

  IwExtent3d box;
  EXPECT_TRUE(box.IsEmpty());
  box.AddPoint(IwVector3d(1, -1, 0));
  box.AddPoint(IwVector3d(-2, 3, 5));
  EXPECT_TRUE(box.GetMin() == IwVector3d(-2, -1, 0));
  EXPECT_TRUE(box.GetMax() == IwVector3d(1, 3, 5));
}

TEST(IwAxis2PlacementTest, FrameIsRightHandedAndOrthonormal) {
  IwAxis2Placement frame;
  ASSERT_EQ(frame.SetCanonical(IwVector3d(1, 2, 3), IwVector3d(0, 2, 0), IwVector3d(1, 1, 0)),
            IW_SUCCESS);
  // X is (0, 2, 0) made unit, Y is (1, 1, 0) without its part along X, and Z is X cross Y, which
  // points down here.
  EXPECT_TRUE(frame.GetXAxis() == IwVector3d(0, 1, 0));
  EXPECT_TRUE(frame.GetYAxis() == IwVector3d(1, 0, 0));
  EXPECT_TRUE(frame.GetZAxis() == IwVector3d(0, 0, -1));
  EXPECT_TRUE(frame.ToGlobal(IwVector3d(1, 0, 0)) == IwVector3d(1, 3, 3));
  EXPECT_EQ(frame.SetCanonical(IwVector3d(), IwVector3d(1, 0, 0), IwVector3d(2, 0, 0)),
            IW_FAILURE);
  // The refused call was given another origin; the old one shows that the frame is unchanged on
  // failure.
  EXPECT_TRUE(frame.GetOrigin() == IwVector3d(1, 2, 3));
}

// An object answers to its own kind and to the kinds it derives from, but a curve never to a
// surface's number or the reverse.
TEST(IwObjectTest, KindsIncludeTheirBases) {
  IwBSplineCurve c;
  IwBSplineSurface s;
  EXPECT_TRUE(c.IsKindOf(14033));
  EXPECT_TRUE(c.IsKindOf(IW_KIND_CURVE));
  EXPECT_TRUE(c.IsKindOf(IW_KIND_OBJECT));
  EXPECT_FALSE(c.IsKindOf(15002));
  EXPECT_TRUE(s.IsKindOf(15002));
  EXPECT_TRUE(s.IsKindOf(IW_KIND_SURFACE));
  EXPECT_FALSE(s.IsKindOf(15014));
  EXPECT_FALSE(s.IsKindOf(14033));
}

TEST(IwMemPoolTest, ZeroedAlignedBlocksAndExhaustion) {
  IwContext context;
  IwMemPool& pool = context.GetMemPool();
  auto* block = static_cast<unsigned char*>(iwos_Calloc(3, 40, &pool));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(block[i], 0);
  // The pool counts the bytes asked for, 3 * 40, with no padding or bookkeeping added.
  EXPECT_EQ(pool.GetBytesInUse(), 120u);

  pool.SetLimit(200);
  EXPECT_EQ(iwos_Calloc(1, 100, &pool), nullptr);  // 120 + 100 passes the limit
  // 120 + 80 = 200 meets the limit exactly, which is still allowed.
  void* fits = iwos_Calloc(1, 80, &pool);
  EXPECT_NE(fits, nullptr);
  // iwos_Free is not told the pool, yet the count must drop to zero, so a block has to lead back
  // to the pool it came from.
  iwos_Free(fits);
  iwos_Free(block);
  EXPECT_EQ(pool.GetBytesInUse(), 0u);

  // Sizes that overflow give null instead of a short block.
  EXPECT_EQ(iwos_Calloc(SIZE_MAX / 2, 3), nullptr);
  // This product fits in size_t, so checking the multiplication alone would not catch it.
  EXPECT_EQ(iwos_Calloc(SIZE_MAX, 1), nullptr);
  iwos_Free(nullptr);
}

namespace {

std::string g_reported;

// The sink is a plain function pointer without user data, so the text goes to a global. Null
// strings become empty ones, because building a std::string from a null pointer is undefined.
void capture(int32_t code, const char* file, int32_t line, const char* text) {
  g_reported = std::to_string(code) + "|" + (file ? file : "") + "|" + std::to_string(line) +
               "|" + (text ? text : "");
}

}  // namespace

namespace {

// The refusal tests provoke many reports; they are counted here instead of printed.
int g_reports = 0;

void quiet(int32_t, const char*, int32_t, const char*) { ++g_reports; }

class QuietKitReports : public testing::Environment {
public:
  void SetUp() override { iwos_SetErrorSink(&quiet); }
  void TearDown() override { iwos_SetErrorSink(nullptr); }
};

// Registration happens during static initialisation, before the tests run, and the variable exists
// only to trigger it. GoogleTest owns the environment and deletes it, so nothing here may.
const testing::Environment* const g_quiet = testing::AddGlobalTestEnvironment(new QuietKitReports);

}  // namespace

TEST(IwOsTest, RefusedInputIsReported) {
  IwContext context;
  IwBSplineCurve curve;
  IwTA<IwVector3d> points;
  IwTA<uint32_t> mults;
  IwTA<double> knots;
  // The counter runs over the whole program, so only the difference counts: exactly one report for
  // each refused call.
  const int before = g_reports;
  EXPECT_EQ(curve.SetCanonical(3, 3, points, 5, mults, knots, 1, nullptr, nullptr), IW_FAILURE);
  EXPECT_EQ(g_reports, before + 1);
  IwBSplineSurface surface;
  EXPECT_EQ(surface.SetCanonical(3, 3, points, 9, mults, mults, knots, knots, 1, nullptr),
            IW_FAILURE);
  EXPECT_EQ(g_reports, before + 2);
}

// The installed sink must get the four values unchanged, and installing a sink returns the one it
// replaces. The checks are EXPECTs, so a mismatch does not stop the last line from restoring the
// counting sink.
TEST(IwOsTest, ErrorMessagesGoToTheInstalledSink) {
  const IwErrorSink previous = iwos_SetErrorSink(&capture);
  iwos_ErrorMessage(1001, "VxSample", 42, "bad curve");
  EXPECT_EQ(g_reported, "1001|VxSample|42|bad curve");
  iwos_ErrorMessage(1001, nullptr, 0, nullptr);
  EXPECT_EQ(g_reported, "1001||0|");
  EXPECT_EQ(iwos_SetErrorSink(previous), &capture);
}

// The object is created with the context's operator new but deleted with a plain delete through a
// base pointer, and both must work together. The context is declared first and so outlives the
// object.
TEST(IwContextTest, ContextNewGivesDeletableObjects) {
  IwContext context;
  IwBSplineCurve* c = new (context) IwBSplineCurve(3);
  IwObject* object = c;
  EXPECT_TRUE(object->IsKindOf(14033));
  delete object;
}
