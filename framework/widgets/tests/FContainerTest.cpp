/*
 * Checks how containers report changes to their listeners and how a layout keeps its items and
 * passes size and visibility on to them. A recording listener turns callbacks into a list of
 * names, so a test can compare both which events came and in what order. Its optional hook runs
 * inside the dispatch, which lets a test edit the listener list while the container is still
 * walking it.
 */
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FEventListener.h"
#include "framework/testing/HeldReference.h"
#include "framework/widgets/FContainer.h"
#include "framework/widgets/FLayout.h"
#include "framework/widgets/tests/WidgetTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records the container events it hears as "hidden", "moved", "resized", "shown".
class RecordingContainerListener : public FContainerListener {
public:
  void onContainerHidden(FContainerEvent&) override { heard("hidden"); }
  void onContainerMoved(FContainerEvent&) override { heard("moved"); }
  void onContainerResized(FContainerEvent&) override { heard("resized"); }
  void onContainerShown(FContainerEvent&) override { heard("shown"); }

  std::vector<std::string> events;
  std::function<void()> onEvent;

private:
  // The name is stored before the hook runs, so a listener that removes itself in the hook still
  // shows the event that triggered it.
  void heard(const char* name) {
    events.emplace_back(name);
    if (onEvent) onEvent();
  }
};

}  // namespace

TEST(FContainerTest, PositionAlwaysMovesSizeOnlyWhenChanged) {
  Held<FContainer> c;
  RecordingContainerListener listener;
  c->addContainerListener(&listener);
  // The position is already 0, 0 and still raises an event, whereas the unchanged size below
  // raises none.
  c->setPosition(0, 0);
  c->setSize(0, 0);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"moved"}));
  c->setSize(10, 20);
  c->setVisible(true);
  // Showing a visible container is reported again, so listeners must cope with repeated "shown"
  // events.
  c->setVisible(true);
  c->setVisible(false);
  EXPECT_EQ(listener.events, (std::vector<std::string>{"moved", "resized", "shown", "shown", "hidden"}));
  EXPECT_EQ(c->getWidth(), 10);
  EXPECT_EQ(c->getHeight(), 20);
}

TEST(FContainerTest, SetSizeSizesAndLaysOutTheLayout) {
  Held<FContainer> c;
  auto* layout = new CountingLayout;
  c->setSize(30, 40);
  // The layout takes the container's current size as soon as it is attached, without waiting for
  // the next setSize.
  c->setLayout2(layout);
  EXPECT_EQ(layout->getWidth(), 30);
  EXPECT_EQ(layout->getHeight(), 40);
  c->setSize(50, 60);
  EXPECT_EQ(layout->getWidth(), 50);
  // Only a lower bound is checked, so extra layout passes are allowed.
  EXPECT_GE(layout->layouts, 1);
}

TEST(FContainerTest, PreferredSize) {
  Held<FContainer> c;
  int w = -1;
  int h = -1;
  // A false result does not mean that the outputs were left alone: here both go from -1 to 0, and
  // below they receive the user's 10 x 20.
  EXPECT_FALSE(c->computePreferredSize(w, h));
  EXPECT_EQ(w, 0);
  EXPECT_EQ(h, 0);
  c->setPreferredSize(10, 20);
  EXPECT_FALSE(c->computePreferredSize(w, h));
  EXPECT_EQ(w, 10);
  EXPECT_EQ(h, 20);
  c->invalidatePreferredSize();
  EXPECT_EQ(c->getPreferredWidth(), 10);  // given by the user: kept
  // Once the size no longer counts as the user's, the stored 10 x 20 is still reported, now with
  // true, until the next invalidation clears it to 0.
  c->setUserPreferredSize(false);
  EXPECT_TRUE(c->computePreferredSize(w, h));
  c->invalidatePreferredSize();
  EXPECT_EQ(c->getPreferredWidth(), 0);

  Held<FBlankContainer> blank(7, 9);
  EXPECT_TRUE(blank->computePreferredSize(w, h));
  EXPECT_EQ(w, 7);
  EXPECT_EQ(h, 9);
}

TEST(FContainerTest, ListenersAllowDuplicatesHonourTheFlagAndRemovalTakesAll) {
  Held<FContainer> c;
  RecordingContainerListener a;
  RecordingContainerListener off;
  off.setListeningEnabled(false);
  c->addContainerListener(&a);
  c->addContainerListener(&a);
  c->addContainerListener(&off);
  c->addContainerListener(nullptr);
  // The count is a twice plus the disabled listener; the null was not added. A disabled listener
  // keeps its place and is merely not told.
  EXPECT_EQ(c->getNumberOfContainerListeners(), 3);
  c->setPosition(1, 1);
  EXPECT_EQ(a.events.size(), 2u);
  EXPECT_TRUE(off.events.empty());
  c->removeContainerListener(&a);
  EXPECT_EQ(c->getNumberOfContainerListeners(), 1);
  // Removing a drops both of its entries, so off moves to index 0 and index 1 is out of range,
  // which yields null.
  EXPECT_EQ(c->getContainerListener(0), &off);
  EXPECT_EQ(c->getContainerListener(1), nullptr);
  EXPECT_EQ(c->getContainerListener(-1), nullptr);
}

TEST(FContainerTest, ListenersEditingTheListMidDispatch) {
  Held<FContainer> c;
  RecordingContainerListener first;
  RecordingContainerListener second;
  RecordingContainerListener third;
  RecordingContainerListener late;
  // The first removes itself and the second and adds a newcomer.
  first.onEvent = [&] {
    c->removeContainerListener(&first);
    c->removeContainerListener(&second);
    c->addContainerListener(&late);
  };
  c->addContainerListener(&first);
  c->addContainerListener(&second);
  c->addContainerListener(&third);
  c->setPosition(1, 2);
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_TRUE(second.events.empty());
  EXPECT_EQ(third.events.size(), 1u);
  EXPECT_TRUE(late.events.empty());
  // The same position is enough for a second event, which now goes to the third and the late
  // listener.
  c->setPosition(1, 2);
  EXPECT_EQ(first.events.size(), 1u);
  EXPECT_EQ(third.events.size(), 2u);
  EXPECT_EQ(late.events.size(), 1u);
}

TEST(FContainerTest, ProcessContainerEventDispatchesByIdentifier) {
  Held<FContainer> c;
  RecordingContainerListener listener;
  c->addContainerListener(&listener);
  // Identifiers 0 to 3 select the four callbacks in the order of the expected list; 4 matches none
  // and is ignored.
  for (int id : {0, 1, 2, 3, 4}) {
    FContainerEvent event(c.get(), id);
    c->processContainerEvent(event);
  }
  EXPECT_EQ(listener.events, (std::vector<std::string>{"hidden", "moved", "resized", "shown"}));
}

TEST(FLayoutTest, AddItemIndices) {
  Held<FLayout> layout;
  // The tag serves as the container's width and height, so the preferred width read back below
  // tells which item sits at an index.
  auto item = [](int tag) {
    auto* c = new FBlankContainer(tag, tag);
    return new FLayoutItem(c, ALIGN_CENTER, FILL_NONE);
  };
  layout->addItem(item(1), -1);  // [1]
  layout->addItem(item(2), 1);   // index == count: [1 2]
  layout->addItem(item(3), 0);   // [3 1 2]
  // A negative index on a filled list inserts at the front instead of appending.
  layout->addItem(item(4), -5);  // [4 3 1 2]
  layout->addItem(item(5), 2);   // [4 3 5 1 2]
  layout->addItem(nullptr, 0);
  std::vector<int> order;
  for (int i = 0; i < layout->getNumberOfItems(); ++i) {
    int w = 0;
    int h = 0;
    layout->getContainer(i)->computePreferredSize(w, h);
    order.push_back(w);
  }
  EXPECT_EQ(order, (std::vector<int>{4, 3, 5, 1, 2}));
  EXPECT_EQ(layout->getNumberOfContainers(), 5);
  EXPECT_EQ(layout->getContainer(-1), nullptr);
  // Index 5 equals the count: valid for inserting, but past the end for reading.
  EXPECT_EQ(layout->getItem(5), nullptr);
}

TEST(FLayoutTest, RemovalDropsReferences) {
  Held<FLayout> layout;
  // The test holds its own reference, so the pointer stays usable after the layout has let go and
  // can be passed to the second remove.
  Held<FBlankContainer> kept(1, 1);
  auto* item = new FLayoutItem(kept.get(), ALIGN_CENTER, FILL_BOTH);
  layout->addItem(item);
  layout->addItem(new FLayoutItem(new FBlankContainer(2, 2), ALIGN_LEFT, FILL_NONE));
  EXPECT_EQ(layout->getItem(kept.get()), item);
  EXPECT_EQ(layout->getItem(static_cast<FContainer*>(nullptr)), nullptr);
  EXPECT_TRUE(layout->remove(kept.get()));
  EXPECT_FALSE(layout->remove(kept.get()));
  EXPECT_FALSE(layout->remove(static_cast<FContainer*>(nullptr)));
  // An index past the end and a null item both change nothing, so the second item is still there
  // to be counted.
  layout->removeItem(7);
  layout->removeItem(static_cast<FLayoutItem*>(nullptr));
  EXPECT_EQ(layout->getNumberOfItems(), 1);
  layout->removeAll();
  EXPECT_EQ(layout->getNumberOfItems(), 0);
}

TEST(FLayoutTest, VisibilityAndPreferredSizeReachTheItems) {
  Held<FLayout> layout;
  Held<FContainer> child;
  child->setPreferredSize(5, 5);
  // Without this the 5 x 5 would count as the user's choice and survive the invalidation below.
  child->setUserPreferredSize(false);
  layout->addItem(new FLayoutItem(child.get(), ALIGN_TOP, FILL_NONE));
  RecordingContainerListener listener;
  child->addContainerListener(&listener);
  layout->setVisible(false);
  EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(listener.events, (std::vector<std::string>{"hidden"}));
  layout->invalidatePreferredSize();
  EXPECT_EQ(child->getPreferredWidth(), 0);
  layout->setLeftMargin(3);
  int top, left, bottom, right;
  layout->getMargin(top, left, bottom, right);
  EXPECT_EQ(left, 3);
  EXPECT_EQ(layout->getLeftMargin(), 3);
}
