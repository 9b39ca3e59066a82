/*
 * Exercises a container that holds raw element pointers in insertion order, nulls and repeats
 * included. The first test walks one container through adding, reading, removing by index and by
 * pointer, copying and emptying, each step relying on the contents the previous one left. The
 * second counts destructor runs to show that the deleting variant, unlike plain emptying, destroys
 * the elements.
 */
#include <gtest/gtest.h>

#include "kernel/KPickableElement.h"
#include "kernel/KPickingContainer.h"

TEST(KPickingContainerTest, IndexAccessAndRemoval) {
  KPickableVertexElement a, b, c;
  KPickingContainer box;
  box.addPickableElement(&a);
  box.addPickableElement(nullptr);
  box.addPickableElement(&b);
  box.addPickableElement(&a);
  // The null and the repeated &a each take a slot, so valid indices run from 0 to 3. Index 4 is
  // the first past the end and reads as null, just like the stored null at 1.
  ASSERT_EQ(box.getNumOfPickableElements(), 4u);
  EXPECT_EQ(box.getPickableElement(1u), nullptr);
  EXPECT_EQ(box.getPickableElement(4u), nullptr);
  EXPECT_EQ(box.getPickableElement(5u), nullptr);

  box.removePickableElement(5u);
  EXPECT_EQ(box.getNumOfPickableElements(), 4u);
  box.removePickableElement(&c);  // absent
  EXPECT_EQ(box.getNumOfPickableElements(), 4u);

  // Only the first of repeated entries goes; later ones move up.
  box.removePickableElement(&a);
  ASSERT_EQ(box.getNumOfPickableElements(), 3u);
  EXPECT_EQ(box.getPickableElement(0u), nullptr);
  EXPECT_EQ(box.getPickableElement(1u), &b);
  EXPECT_EQ(box.getPickableElement(2u), &a);

  box.removePickableElement(1u);
  ASSERT_EQ(box.getNumOfPickableElements(), 2u);
  EXPECT_EQ(box.getPickableElement(1u), &a);

  // Copies share the pointers; emptying one leaves the elements and the other alone.
  KPickingContainer copy(box);
  box.removeAllPickablesElements();
  EXPECT_EQ(box.getNumOfPickableElements(), 0u);
  EXPECT_EQ(copy.getPickableElement(1u), &a);
}

namespace {

// Counts its destructions.
class CountedElement : public KPickableVertexElement {
 public:
  explicit CountedElement(int& deaths) : m_deaths(deaths) {}
  ~CountedElement() override { ++m_deaths; }

 private:
  int& m_deaths;
};

}  // namespace

TEST(KPickingContainerTest, DeleteAllDeletesEachElementOnce) {
  int deaths = 0;
  // On the heap because the container deletes them.
  auto* a = new CountedElement(deaths);
  auto* b = new CountedElement(deaths);
  KPickingContainer box;
  box.addPickableElement(a);
  box.addPickableElement(nullptr);
  box.addPickableElement(b);
  box.addPickableElement(a);  // repeated: must not be deleted twice
  box.deleteAllPickablesElements();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(box.getNumOfPickableElements(), 0u);
}
