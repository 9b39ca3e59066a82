/*
 * Puts leaves of known preferred size into the layouts, gives the layout a position and a size,
 * runs it and compares the rectangles the leaves received. Expected numbers follow from margins,
 * gaps, weights and integer division. Further checks cover the item lists: replacing an occupied
 * place, indices out of range, and removal from both the place and the list. The view layout has
 * its own fixture with five leaves, one more than it has slots.
 */
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FBorderLayout.h"
#include "framework/widgets/FBoxLayout.h"
#include "framework/widgets/FCenterLayout.h"
#include "framework/widgets/FFlowLayout.h"
#include "framework/widgets/FFreeLayout.h"
#include "framework/widgets/FGridLayout.h"
#include "framework/widgets/FProportionalLayout.h"
#include "framework/widgets/FViewLayout.h"

#include "kernel/KRenderManager.h"
#include "kernel/KRenderServer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A leaf with a fixed preferred size that counts its layouts.
class Leaf : public FContainer {
public:
  Leaf(int w, int h) { setPreferredSize(w, h); }
  void layout() override { ++layouts; }
  int layouts = 0;
};

// Compared as a whole, so one failed check shows position and size together.
struct Rect {
  int x, y, w, h;
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Lets the test framework print a rectangle readably when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

// Positions are absolute: a child at the corner of a layout placed at x = 100 reports 100, not 0.
Rect rectOf(const FContainer* c) { return {c->getXPosition(), c->getYPosition(), c->getWidth(), c->getHeight()}; }

// Position and size have to be set before layout(), which places the children from them.
void placeLayout(FLayout* layout, int x, int y, int w, int h) {
  layout->setPosition(x, y);
  layout->setSize(w, h);
  layout->layout();
}

}  // namespace

// ---- Border layout ----------------------------------------------------------------------------

TEST(FBorderLayoutTest, ALonelyFillingCentreTakesTheInnerAreaWithoutGaps) {
  Held<FBorderLayout> layout(7, 9);
  // Margins come in the order top, left, bottom, right. The centre therefore starts at 100 + 4 and
  // 200 + 3 and measures 300 - 4 - 6 = 290 by 150 - 3 - 5 = 142. The gaps of 7 and 9 do not count,
  // as there is no neighbour to keep apart.
  layout->setMargin(3, 4, 5, 6);
  Held<Leaf> centre(10, 10);
  layout->addContainer(centre.get(), FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  placeLayout(layout.get(), 100, 200, 300, 150);
  EXPECT_EQ(rectOf(centre.get()), (Rect{104, 203, 290, 142}));
}

TEST(FBorderLayoutTest, ANorthChildOfHeightZeroTakesNoGap) {
  Held<FBorderLayout> layout(5, 8);
  Held<Leaf> north(30, 0);
  Held<Leaf> centre(10, 10);
  layout->addContainer(north.get(), FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
  layout->addContainer(centre.get(), FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  placeLayout(layout.get(), 0, 0, 100, 100);
  // A north child without height gives up its gap as well, so the centre gets the full area
  // instead of losing 8.
  EXPECT_EQ(rectOf(centre.get()), (Rect{0, 0, 100, 100}));
  north->setPreferredSize(30, 12);
  // The child's new size is announced to the layout by hand before the second pass. Then 12 + 8 =
  // 20 goes to the north and its gap, and 80 is left for the centre.
  layout->invalidatePreferredSize();
  layout->layout();
  EXPECT_EQ(rectOf(north.get()), (Rect{0, 0, 100, 12}));
  EXPECT_EQ(rectOf(centre.get()), (Rect{0, 20, 100, 80}));
}

TEST(FBorderLayoutTest, RegionsAroundTheCentreWithGaps) {
  Held<FBorderLayout> layout(4, 6);
  Held<Leaf> north(20, 10);
  Held<Leaf> south(20, 12);
  Held<Leaf> west(15, 30);
  Held<Leaf> east(25, 30);
  Held<Leaf> centre(5, 5);
  layout->addContainer(north.get(), FBorderLayout::BORDER_NORTH, ALIGN_LEFT, FILL_NONE);
  layout->addContainer(south.get(), FBorderLayout::BORDER_SOUTH, ALIGN_CENTER, FILL_HORIZONTAL);
  layout->addContainer(west.get(), FBorderLayout::BORDER_WEST, ALIGN_TOP, FILL_VERTICAL);
  layout->addContainer(east.get(), FBorderLayout::BORDER_EAST, ALIGN_BOTTOM, FILL_NONE);
  layout->addContainer(centre.get(), FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  int w = 0;
  int h = 0;
  layout->computePreferredSize(w, h);
  // West, east and centre stand side by side with two gaps of 4, which makes 53. The north and
  // south children, 20 wide, fit within that and do not widen it.
  EXPECT_EQ(w, 15 + 25 + 5 + 2 * 4);
  EXPECT_EQ(h, 30 + 10 + 12 + 2 * 6);
  placeLayout(layout.get(), 10, 20, 201, 101);
  EXPECT_EQ(rectOf(north.get()), (Rect{10, 20, 20, 10}));
  // The south child sits on the lower edge: 20 + 101 - 12 = 109. It fills horizontally and so
  // spans all 201, while the north child keeps its 20.
  EXPECT_EQ(rectOf(south.get()), (Rect{10, 109, 201, 12}));
  // Middle band: top 20 + 10 + 6 = 36, height 101 - 16 - 18 = 67.
  EXPECT_EQ(rectOf(west.get()), (Rect{10, 36, 15, 67}));
  // The east child's own alignment holds: bottom of the band.
  EXPECT_EQ(rectOf(east.get()), (Rect{186, 73, 25, 30}));
  // Starts after the west child and one gap: 10 + 15 + 4 = 29.
  EXPECT_EQ(rectOf(centre.get()), (Rect{29, 36, 201 - 15 - 4 - 25 - 4, 67}));
}

TEST(FBorderLayoutTest, TheLonelyCentreReadsAllThirteenAlignments) {
  struct Case {
    Alignment alignment;
    int x, y;
  };
  // Inner area 100 x 60 at (0, 0); the child is 10 x 20.
  const Case cases[] = {
      {ALIGN_BOTTOM, 45, 40},        {ALIGN_BOTTOM_LEFT, 0, 40},  {ALIGN_BOTTOM_RIGHT, 90, 40},
      {ALIGN_CENTER, 45, 20},        {ALIGN_CENTER_BOTTOM, 45, 40}, {ALIGN_CENTER_LEFT, 0, 20},
      {ALIGN_CENTER_RIGHT, 90, 20},  {ALIGN_CENTER_TOP, 45, 0},   {ALIGN_LEFT, 0, 20},
      {ALIGN_RIGHT, 90, 20},         {ALIGN_TOP, 45, 0},          {ALIGN_TOP_LEFT, 0, 0},
      {ALIGN_TOP_RIGHT, 90, 0},
  };
  // A one-sided alignment is centred on the other axis: ALIGN_LEFT gives x = 0 and y = 30 - 10 =
  // 20. The forms ALIGN_CENTER_LEFT and ALIGN_LEFT therefore agree, as do ALIGN_CENTER_TOP and
  // ALIGN_TOP.
  for (const Case& c : cases) {
    Held<FBorderLayout> layout(3, 3);
    Held<Leaf> centre(10, 20);
    layout->addContainer(centre.get(), FBorderLayout::BORDER_CENTER, c.alignment, FILL_NONE);
    placeLayout(layout.get(), 0, 0, 100, 60);
    EXPECT_EQ(rectOf(centre.get()), (Rect{c.x, c.y, 10, 20})) << "alignment " << c.alignment;
  }
}

TEST(FBorderLayoutTest, ASecondContainerReplacesTheRegionsFirst) {
  Held<FBorderLayout> layout(0, 0);
  Held<Leaf> first(10, 10);
  Held<Leaf> second(10, 10);
  layout->addContainer(first.get(), FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_NONE);
  // The same region again: the first child leaves the item list too, so the count stays at one.
  layout->addContainer(second.get(), FBorderLayout::BORDER_WEST, ALIGN_CENTER, FILL_NONE);
  EXPECT_EQ(layout->getNumberOfItems(), 1);
  EXPECT_EQ(layout->getContainer(FBorderLayout::BORDER_WEST), second.get());
  layout->removeItem(0);  // by index the region empties too
  EXPECT_EQ(layout->getContainer(FBorderLayout::BORDER_WEST), nullptr);
  // A region value out of range still enters the child in the item list, but no region refers to
  // it. Asking for that region gives null, and removing by an invalid region changes nothing.
  layout->addContainer(first.get(), static_cast<FBorderLayout::BorderRegion>(7), ALIGN_CENTER, FILL_NONE);
  EXPECT_EQ(layout->getNumberOfItems(), 1);
  EXPECT_EQ(layout->getContainer(static_cast<FBorderLayout::BorderRegion>(7)), nullptr);
  layout->removeContainer(static_cast<FBorderLayout::BorderRegion>(-1));
  EXPECT_EQ(layout->getNumberOfItems(), 1);
}

TEST(FBorderLayoutTest, AUserPreferredSizeIsReportedAsItIs) {
  Held<FBorderLayout> layout(0, 0);
  Held<Leaf> centre(10, 10);
  layout->addContainer(centre.get(), FBorderLayout::BORDER_CENTER, ALIGN_CENTER, FILL_BOTH);
  // A size set by the user wins over the 10 x 10 that the child would ask for.
  layout->setPreferredSize(77, 66);
  int w = 0;
  int h = 0;
  EXPECT_TRUE(layout->computePreferredSize(w, h));
  EXPECT_EQ(w, 77);
  EXPECT_EQ(h, 66);
}

TEST(FBorderLayoutTest, VisibilityReachesTheRegions) {
  Held<FBorderLayout> layout(0, 0);
  Held<Leaf> north(10, 10);
  layout->addContainer(north.get(), FBorderLayout::BORDER_NORTH, ALIGN_CENTER, FILL_BOTH);
  // Hiding the layout hides its children, and showing it brings them back.
  layout->setVisible(false);
  EXPECT_FALSE(north->isVisible());
  layout->setVisible(true);
  EXPECT_TRUE(north->isVisible());
}

// ---- Box layout -------------------------------------------------------------------------------

TEST(FBoxLayoutTest, AtItsPreferredSizeNothingIsDistributed) {
  Held<FBoxLayout> box(HORIZONTAL, 2);
  Held<Leaf> a(10, 5);
  Held<Leaf> b(20, 8);
  box->addContainer(a.get(), ALIGN_CENTER, FILL_HORIZONTAL, 1);
  box->addContainer(b.get(), ALIGN_CENTER, FILL_HORIZONTAL, 2);
  int w = 0;
  int h = 0;
  box->computePreferredSize(w, h);
  // Widths add up with the spacing, 10 + 2 + 20, while the height is that of the tallest child.
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 8);
  placeLayout(box.get(), 0, 0, 32, 8);
  // The halves are rounded separately: 4 - 2 = 2, where halving the difference 8 - 5 would give 1.
  EXPECT_EQ(rectOf(a.get()), (Rect{0, 2, 10, 5}));  // half 8 - half 5
  EXPECT_EQ(rectOf(b.get()), (Rect{12, 0, 20, 8}));
}

TEST(FBoxLayoutTest, ExtraSpaceTenWithWeightsOneAndTwoGrowsByThreeAndSix) {
  Held<FBoxLayout> box(HORIZONTAL, 2);
  Held<Leaf> a(10, 5);
  Held<Leaf> b(20, 8);
  box->addContainer(a.get(), ALIGN_CENTER, FILL_BOTH, 1);
  box->addContainer(b.get(), ALIGN_CENTER, FILL_BOTH, 2);
  // The width of 42 exceeds the preferred 32 by 10. Shared over 1 + 2 parts, the unit is 10 / 3 =
  // 3, so the children grow by 3 and 6 and one pixel stays unassigned. The second child starts at
  // 5 + 13 + 2 = 20.
  placeLayout(box.get(), 5, 7, 42, 30);
  EXPECT_EQ(rectOf(a.get()), (Rect{5, 7, 13, 30}));
  EXPECT_EQ(rectOf(b.get()), (Rect{20, 7, 26, 30}));
}

TEST(FBoxLayoutTest, AChildThatDoesNotFillSitsAlignedInItsLargerSlot) {
  struct Case {
    Alignment alignment;
    int y;  // vertical box: the slot is 10 + 6 high
  };
  for (const Case& c : {Case{ALIGN_TOP, 0}, Case{ALIGN_BOTTOM, 6}, Case{ALIGN_CENTER, 3}}) {
    Held<FBoxLayout> box(VERTICAL, 0);
    box->setMargin(0, 4, 0, 6);
    Held<Leaf> a(10, 10);
    Held<Leaf> b(10, 10);
    box->addContainer(a.get(), c.alignment, FILL_NONE, 1);
    box->addContainer(b.get(), ALIGN_RIGHT, FILL_HORIZONTAL, 0);
    // The height of 26 leaves 6 beyond the two children. All of it goes to the first, whose weight
    // is 1, so its slot is 16 high and the second starts at 16.
    placeLayout(box.get(), 0, 0, 50, 26);
    EXPECT_EQ(rectOf(a.get()).y, c.y) << c.alignment;
    // Vertical alignments centre the child across the box: the left margin of 4 plus half of the
    // inner 40, less half of 10.
    EXPECT_EQ(rectOf(a.get()).x, 4 + 20 - 5);
    // Filling horizontally takes the whole inner width of 50 - 4 - 6 = 40, so the right alignment
    // has no visible effect.
    EXPECT_EQ(rectOf(b.get()), (Rect{4, 16, 40, 10}));
  }
}

TEST(FBoxLayoutTest, BlanksTakeTheirSizeAlongTheAxis) {
  Held<FBoxLayout> box(VERTICAL, 0);
  // A blank is a child like the others: it holds index 0 and pushes the next child down by its 12.
  box->addBlank(12, 0);
  Held<Leaf> a(10, 10);
  box->addContainer(a.get(), ALIGN_CENTER, FILL_NONE, 0);
  placeLayout(box.get(), 0, 0, 40, 40);
  EXPECT_EQ(rectOf(a.get()).y, 12);
  EXPECT_TRUE(box->getContainer(0)->isNewLayoutSystem());
}

TEST(FLineLayoutsTest, AnEmptyLayoutPrefersItsMarginsAlone) {
  Held<FBoxLayout> box(HORIZONTAL, 5);
  Held<FFlowLayout> flow(VERTICAL, ALIGN_CENTER, 5);
  Held<FProportionalLayout> proportional(HORIZONTAL, 5);
  for (FLayout* layout : std::vector<FLayout*>{box.get(), flow.get(), proportional.get()}) {
    // Left and right make 2 + 4 = 6, top and bottom 1 + 3 = 4. The spacing of 5 separates
    // children, so without children it adds nothing. An empty layout still reports that it has a
    // size.
    layout->setMargin(1, 2, 3, 4);
    int w = -1;
    int h = -1;
    EXPECT_TRUE(layout->computePreferredSize(w, h));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 4);
  }
}

// ---- Flow, free, centre, proportional and grid layouts ----------------------------------------

TEST(FFlowLayoutTest, TheBlockIsAlignedAndChildrenKeepTheirSize) {
  Held<FFlowLayout> flow(HORIZONTAL, ALIGN_RIGHT, 3);
  Held<Leaf> a(10, 6);
  Held<Leaf> b(20, 10);
  flow->addContainer(a.get(), ALIGN_BOTTOM);
  flow->addContainer(b.get(), ALIGN_TOP);
  // The block is 10 + 3 + 20 = 33 wide and ends at the right edge, so it starts at 67 and the
  // second child at 67 + 10 + 3 = 80. Across the row the children align on their own: the first
  // touches the bottom at 40 - 6 = 34.
  placeLayout(flow.get(), 0, 0, 100, 40);
  EXPECT_EQ(rectOf(a.get()), (Rect{67, 34, 10, 6}));
  EXPECT_EQ(rectOf(b.get()), (Rect{80, 0, 20, 10}));
  Held<Leaf> c(5, 5);
  flow->replaceContainer(0, c.get());
  // An index past the end changes nothing.
  flow->replaceContainer(5, a.get());
  EXPECT_EQ(flow->getContainer(0), c.get());
}

TEST(FFreeLayoutTest, FillingHorizontallyReachesTheRightEdge) {
  Held<FFreeLayout> free;
  free->setMargin(5, 5, 5, 5);
  Held<Leaf> a(10, 6);
  Held<Leaf> b(10, 6);
  free->addContainer(a.get(), 4, 8, FILL_HORIZONTAL);
  free->addContainer(b.get(), 20, 1, FILL_BOTH);
  int w = 0;
  int h = 0;
  free->computePreferredSize(w, h);
  // The farthest right edge is 20 + 10 and the lowest edge 8 + 6; the margins add 10 to both.
  EXPECT_EQ(w, 40);
  EXPECT_EQ(h, 24);
  placeLayout(free.get(), 100, 50, 80, 30);
  // Offsets count from the layout's corner, not from inside the margin. Filling stretches the
  // child to the outer right edge, 180 - 104 = 76, with no margin taken off.
  EXPECT_EQ(rectOf(a.get()), (Rect{104, 58, 76, 6}));
  // FILL_BOTH does not stretch here: the child keeps its preferred 10 x 6.
  EXPECT_EQ(rectOf(b.get()), (Rect{120, 51, 10, 6}));
  // Odd starting values show that asking for a container the layout does not hold leaves both
  // outputs untouched.
  int x = -7;
  int y = -9;
  Held<Leaf> stranger(1, 1);
  free->getContainerRelativePosition(stranger.get(), x, y);
  EXPECT_EQ(x, -7);
  EXPECT_EQ(y, -9);
  free->setContainerRelativePosition(b.get(), 3, 4);
  free->getContainerRelativePosition(b.get(), x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST(FCenterLayoutTest, TheMiddleIsCentredOnTheWholeBox) {
  Held<FCenterLayout> centre(HORIZONTAL, 2);
  centre->setMargin(1, 3, 1, 5);
  Held<Leaf> start(10, 4);
  Held<Leaf> middle(20, 8);
  Held<Leaf> end(10, 4);
  centre->addContainer(start.get(), FCenterLayout::CENTER_START);
  centre->addContainer(middle.get(), FCenterLayout::CENTER_MIDDLE);
  centre->addContainer(end.get(), FCenterLayout::CENTER_END);
  int w = 0;
  int h = 0;
  centre->computePreferredSize(w, h);
  // The children's widths make 40, two gaps of 2 add 4, and the left and right margins add 3 + 5.
  EXPECT_EQ(w, 40 + 4 + 8);
  EXPECT_EQ(h, 8 + 2);
  placeLayout(centre.get(), 0, 0, 108, 20);
  // The middle child is centred on the whole 108, margins included: 54 - 10 = 44. Its height is 20
  // less the margins of 1 above and below.
  EXPECT_EQ(rectOf(middle.get()), (Rect{44, 1, 20, 18}));
  // The width of both sides comes from half the inner width: (108 - 8) / 2 = 50, less the gap of 2
  // and half the middle child, 10, which gives 38.
  EXPECT_EQ(rectOf(start.get()), (Rect{3, 1, 50 - 2 - 10, 18}));
  EXPECT_EQ(rectOf(end.get()), (Rect{66, 1, 50 - 10 - 2, 18}));
}

TEST(FCenterLayoutTest, ItemsLeaveTheRegionAndTheList) {
  Held<FCenterLayout> centre(VERTICAL, 0);
  Held<Leaf> a(10, 4);
  Held<Leaf> b(10, 4);
  centre->addContainer(a.get(), FCenterLayout::CENTER_START);
  // The second child in a region takes the first one's place in the list as well. Removing it by
  // pointer empties region and list together.
  centre->addContainer(b.get(), FCenterLayout::CENTER_START);
  EXPECT_EQ(centre->getNumberOfItems(), 1);
  EXPECT_EQ(centre->getContainer(FCenterLayout::CENTER_START), b.get());
  centre->remove(b.get());
  EXPECT_EQ(centre->getNumberOfItems(), 0);
  EXPECT_EQ(centre->getContainer(FCenterLayout::CENTER_START), nullptr);
}

TEST(FProportionalLayoutTest, HorizontalSideBySideAndVerticalStacked) {
  for (Orientation orientation : {HORIZONTAL, VERTICAL}) {
    Held<FProportionalLayout> layout(orientation, 4);
    Held<Leaf> fixed(10, 10);
    Held<Leaf> one(1, 1);
    Held<Leaf> two(1, 1);
    // Weight 0 keeps the preferred size; children with a weight share what is left and ignore
    // their own.
    layout->addContainer(fixed.get(), 0);
    layout->addContainer(one.get(), 1);
    layout->addContainer(two.get(), 2);
    // Across the axis the children fill the full 110. Along it, 92 / 3 is cut to 30, so the
    // weights give 30 and 60 and two pixels remain at the end.
    placeLayout(layout.get(), 0, 0, 110, 110);
    // 110 - 10 - 2 * 4 = 92 over 3 parts: unit 30.
    if (orientation == HORIZONTAL) {
      EXPECT_EQ(rectOf(fixed.get()), (Rect{0, 0, 10, 110}));
      EXPECT_EQ(rectOf(one.get()), (Rect{14, 0, 30, 110}));
      EXPECT_EQ(rectOf(two.get()), (Rect{48, 0, 60, 110}));
    } else {
      EXPECT_EQ(rectOf(fixed.get()), (Rect{0, 0, 110, 10}));
      EXPECT_EQ(rectOf(one.get()), (Rect{0, 14, 110, 30}));
      EXPECT_EQ(rectOf(two.get()), (Rect{0, 48, 110, 60}));
    }
  }
}

TEST(FGridLayoutTest, ChildrenFillCellsOfTheLargestChildRowByRow) {
  Held<FGridLayout> grid(2, 3, 4, 6);
  std::vector<Held<Leaf>*> leaves;
  // The last leaf is the largest and sets the cell for all of them: 20 x 12.
  for (int i = 0; i < 5; ++i) leaves.push_back(new Held<Leaf>(i == 4 ? 20 : 10, i == 4 ? 12 : 8));
  for (int i = 0; i < 5; ++i) grid->addContainer(leaves[i]->get(), ALIGN_TOP_LEFT, i == 0 ? FILL_BOTH : FILL_NONE);
  int w = 0;
  int h = 0;
  grid->computePreferredSize(w, h);
  EXPECT_EQ(w, 3 * 20 + 2 * 4);
  EXPECT_EQ(h, 2 * 12 + 6);
  placeLayout(grid.get(), 0, 0, w, h);
  // Filled both ways, the leaf grows from 10 x 8 to the whole cell.
  EXPECT_EQ(rectOf(leaves[0]->get()), (Rect{0, 0, 20, 12}));
  // The cell tests know only left, right, top and bottom: top-left is centred both ways.
  EXPECT_EQ(rectOf(leaves[2]->get()), (Rect{53, 2, 10, 8}));
  // The second row starts at 12 + 6 = 18, and centring adds 2.
  EXPECT_EQ(rectOf(leaves[3]->get()).y, 18 + 2);
  EXPECT_EQ(rectOf(leaves[4]->get()), (Rect{24, 18, 20, 12}));
  for (auto* leaf : leaves) delete leaf;
}

// ---- View layout ------------------------------------------------------------------------------

namespace {

class FViewLayoutTest : public ::testing::Test {
protected:
  FViewLayoutTest() {
    for (int i = 0; i < 5; ++i) views.push_back(new Held<Leaf>(50, 40));
  }
  // The layout lets go of its children before their holders are deleted.
  ~FViewLayoutTest() override {
    layout.get()->removeAll();
    for (auto* view : views) delete view;
  }
  Leaf* view(int i) { return views[static_cast<size_t>(i)]->get(); }
  // View i goes to slot i, which leaves the fifth view spare.
  void fill() {
    for (int i = 0; i < 4; ++i) layout->addContainer(view(i), i);
  }

  Held<FViewLayout> layout{FViewLayout::SPLIT_FOUR};
  std::vector<Held<Leaf>*> views;
};

}  // namespace

TEST_F(FViewLayoutTest, SplitFourAtAnOddWidthLeavesTheLastColumnUncovered) {
  fill();
  // Half of 801 is cut to 400, and both columns use that, so they end at 800.
  placeLayout(layout.get(), 0, 0, 801, 600);
  EXPECT_EQ(rectOf(view(0)), (Rect{0, 0, 400, 300}));
  EXPECT_EQ(rectOf(view(1)), (Rect{400, 0, 400, 300}));
  EXPECT_EQ(rectOf(view(2)), (Rect{0, 300, 400, 300}));
  EXPECT_EQ(rectOf(view(3)), (Rect{400, 300, 400, 300}));
}

TEST_F(FViewLayoutTest, EveryModePlacesItsSlots) {
  fill();
  layout->setMargin(10, 20, 30, 40);
  layout->setPosition(100, 200);
  layout->setSize(460, 240);  // inner 400 x 200 at (120, 210): a 200, b 100
  struct Case {
    FViewLayout::SplitMode mode;
    std::vector<int> shown;
    std::vector<Rect> rects;
  };
  // Slots 0 to 3 run top left, top right, bottom left, bottom right. In the three-view modes one
  // view takes two quarters and the slot it covers is hidden: SPLIT_BOTTOM stretches slot 0 over
  // the top row and hides slot 1.
  const Case cases[] = {
      {FViewLayout::SPLIT_BOTTOM, {0, 2, 3}, {{120, 210, 400, 100}, {120, 310, 200, 100}, {320, 310, 200, 100}}},
      {FViewLayout::SPLIT_LEFT, {0, 1, 2}, {{120, 210, 200, 100}, {320, 210, 200, 200}, {120, 310, 200, 100}}},
      {FViewLayout::SPLIT_RIGHT, {0, 1, 3}, {{120, 210, 200, 200}, {320, 210, 200, 100}, {320, 310, 200, 100}}},
      {FViewLayout::SPLIT_SINGLE, {0}, {{120, 210, 400, 200}}},
      {FViewLayout::SPLIT_TOP, {0, 1, 2}, {{120, 210, 200, 100}, {320, 210, 200, 100}, {120, 310, 400, 100}}},
      {FViewLayout::SPLIT_VERTICAL, {0, 1}, {{120, 210, 200, 200}, {320, 210, 200, 200}}},
  };
  for (const Case& c : cases) {
    // Setting the mode is enough to place the children; no call to layout() follows.
    layout->setSplitMode(c.mode);
    for (size_t i = 0; i < c.shown.size(); ++i)
      EXPECT_EQ(rectOf(view(c.shown[i])), c.rects[i]) << "mode " << c.mode << " slot " << c.shown[i];
    for (int slot = 0; slot < 4; ++slot) {
      const bool shown = std::find(c.shown.begin(), c.shown.end(), slot) != c.shown.end();
      EXPECT_EQ(view(slot)->isVisible(), shown) << "mode " << c.mode << " slot " << slot;
    }
  }
  // Going back to four views shows again those that earlier modes had hidden.
  layout->setSplitMode(FViewLayout::SPLIT_FOUR);
  for (int slot = 0; slot < 4; ++slot) EXPECT_TRUE(view(slot)->isVisible());
  layout->setVisible(false);
  for (int slot = 0; slot < 4; ++slot) EXPECT_FALSE(view(slot)->isVisible());
}

TEST_F(FViewLayoutTest, AFifthViewTakesNoSlotAndAnOccupiedSlotIsReplaced) {
  fill();
  // With all slots taken, a view added without a slot number is listed but gets no rectangle.
  layout->addContainer(view(4), -1);
  EXPECT_EQ(layout->getNumberOfItems(), 5);
  placeLayout(layout.get(), 0, 0, 200, 100);
  EXPECT_EQ(rectOf(view(4)), (Rect{0, 0, 0, 0}));
  layout->removeContainer(view(4));  // in no slot: stays listed
  EXPECT_EQ(layout->getNumberOfItems(), 5);
  // remove() works on the list, so it also takes out a view that has no slot.
  layout->remove(view(4));
  // The view that held slot 2 leaves the list, so the count stays at four.
  layout->addContainer(view(4), 2);
  EXPECT_EQ(layout->getNumberOfItems(), 4);
  EXPECT_EQ(layout->getSlotContainer(2), view(4));
  EXPECT_EQ(layout->getItem(view(2)), nullptr);
  // Slot 9 does not exist, and the view is not even listed, unlike one added with -1.
  layout->addContainer(view(2), 9);
  EXPECT_EQ(layout->getNumberOfItems(), 4);
}

TEST_F(FViewLayoutTest, AViewWithoutSlotNumberTakesTheFirstEmptySlot) {
  layout->addContainer(view(0), 1);
  // Slot 1 is occupied, so the next two views go to 0 and then 2, skipping it.
  layout->addContainer(view(1), -1);
  layout->addContainer(view(2), -1);
  EXPECT_EQ(layout->getSlotContainer(0), view(1));
  EXPECT_EQ(layout->getSlotContainer(2), view(2));
  // A view that has a slot leaves both the slot and the list.
  layout->removeContainer(view(1));
  EXPECT_EQ(layout->getSlotContainer(0), nullptr);
  EXPECT_EQ(layout->getNumberOfItems(), 2);
}

TEST_F(FViewLayoutTest, ChangingTheModeRedrawsTheViews) {
  struct CountingManager : KRenderManager {
    void render() override { ++renders; }
    int renders = 0;
  };
  auto* manager = new CountingManager;  // the server holds the reference
  KRenderServer::setCurrentManager(manager);
  fill();
  layout->setSplitMode(FViewLayout::SPLIT_SINGLE);
  // The count includes the four additions, so filling the layout and changing the mode cost one
  // render in total.
  EXPECT_EQ(manager->renders, 1);
  // The manager and the render flag are shared by the whole process, so both are reset for later
  // tests. The counter has to be read before this, since the server holds the reference.
  KRenderServer::setCurrentManager(nullptr);
  KRenderServer::setRenderRequired(false);
}
