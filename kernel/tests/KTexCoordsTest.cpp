/*
 * Checks how KTexCoords holds its reference-counted projector list, and what clear and swap do
 * with it. CountedList increments an external counter in its destructor, which makes the moment of
 * the last release visible.
 */
#include "kernel/KTexCoords.h"

#include <gtest/gtest.h>

namespace {

// A projector list that counts its deaths.
class CountedList : public KProjectorUVList {
public:
  // The counter is not owned and has to outlive the list, so the tests declare it before the
  // holders.
  explicit CountedList(int* deaths) : m_deaths(deaths) {}
  ~CountedList() override { ++*m_deaths; }
  int getNumProjectors() const override { return 0; }
  KProjectorUV* getProjector(int) const override { return nullptr; }
  const QsArray<int>& getFaceProjectors() const override { return m_faces; }
  void reserved() const override {}

private:
  int* m_deaths;
  QsArray<int> m_faces;
};

}  // namespace

TEST(KTexCoordsTest, ProjectorListReferenceFollowsHolders) {
  int deaths = 0;
  auto* list = new CountedList(&deaths);
  // A new list starts without references, so this makes the count 1. It keeps the list alive when
  // coords lets go of it further down.
  list->ref();  // the test's own reference
  {
    KTexCoords coords;
    coords.setProjectorList(list);
    coords.setProjectorList(list);  // the list already held: still one reference
    {
      // The copy takes a reference of its own and returns it at the end of this block.
      KTexCoords copy(coords);
      EXPECT_EQ(copy.getProjectorList(), list);
    }
    coords.setProjectorList(nullptr);
    EXPECT_EQ(coords.getProjectorList(), nullptr);
    coords.setProjectorList(list);
  }
  EXPECT_EQ(deaths, 0);
  list->unref();  // every holder gave its reference back: this is the last
  EXPECT_EQ(deaths, 1);
}

TEST(KTexCoordsTest, ClearKeepsMappingTypeAndList) {
  int deaths = 0;
  auto* list = new CountedList(&deaths);
  KTexCoords coords;
  coords.setProjectorList(list);
  coords.setMappingType(3);
  coords.getIndices().push_back(0);
  coords.getCoords().push_back(Vector2f(0.5f, 0.5f));
  coords.markProjected();
  // Indices, coordinates and the flag read by getFlag2 are reset; the mapping type and the list
  // stay.
  coords.clear();
  EXPECT_TRUE(coords.getIndices().empty());
  EXPECT_TRUE(coords.getCoords().empty());
  EXPECT_FALSE(coords.getFlag2());
  EXPECT_EQ(coords.getMappingType(), 3);
  EXPECT_EQ(coords.getProjectorList(), list);
}

TEST(KTexCoordsTest, SwapMovesListWithoutReferenceChange) {
  int deaths = 0;
  // The test takes no reference here, so the count is 1 once a holds the list. A release too many
  // during the swap would delete it early, and a reference too many would leave deaths at 0.
  auto* list = new CountedList(&deaths);
  {
    KTexCoords a, b;
    a.setProjectorList(list);
    a.setMappingType(2);
    a.swap(b);
    EXPECT_EQ(a.getProjectorList(), nullptr);
    EXPECT_EQ(b.getProjectorList(), list);
    EXPECT_EQ(b.getMappingType(), 2);
  }
  EXPECT_EQ(deaths, 1);  // b released the only reference
}
