/*
 * Checks the order in which the queue delivers events and the moment it lets go of each one.
 * Events are reference-counted heap objects, and the traced ones write their id to a vector when
 * deleted, so that vector shows when the last reference went. It is declared before the queue
 * because locals are destroyed in reverse order: a queue that still holds events at the end of a
 * test deletes them while the vector is still there.
 */
#include "framework/foundation/FEventQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An event that records its id when deleted.
class TracedEvent : public FEvent {
public:
  TracedEvent(int id, std::vector<int>* deaths) : FEvent(nullptr, id), m_deaths(deaths) {}
  ~TracedEvent() override { m_deaths->push_back(getId()); }

private:
  std::vector<int>* m_deaths;
};

class RecordingHandler : public FEventHandler {
public:
  void handleEvent(FEvent& event) override {
    delivered.push_back(event.getId());
    // The queue gives up its reference once the handler returns, so an event that is to outlive
    // the call must get its own reference here.
    if (keep) {
      event.ref();
      kept.push_back(&event);
    }
  }
  std::vector<int> delivered;
  // Each pointer carries one reference that the handler does not give back; the test has to call
  // unref() itself.
  std::vector<FEvent*> kept;
  bool keep = false;
};

// Ends only because each sendEvent() removes the event it delivers. The result is everything this
// handler has received so far, not just the events of this call.
std::vector<int> drain(FEventQueue& queue, RecordingHandler& handler) {
  while (queue.hasEvent()) queue.sendEvent(handler);
  return handler.delivered;
}

}  // namespace

TEST(FEventQueueTest, PushAndInsertDecideTheOrder) {
  std::vector<int> deaths;
  FEventQueue queue;
  queue.pushEvent(*new TracedEvent(1, &deaths));
  queue.pushEvent(*new TracedEvent(2, &deaths));
  // Insertion goes to the front: 1 and 2 are queued, then 3 is put before them, giving 3, 1, 2.
  queue.insertEvent(*new TracedEvent(3, &deaths));
  RecordingHandler handler;
  EXPECT_EQ(drain(queue, handler), (std::vector<int>{3, 1, 2}));
  EXPECT_FALSE(queue.hasEvent());
}

TEST(FEventQueueTest, EventKeptByNobodyIsDeletedAfterItsHandler) {
  std::vector<int> deaths;
  FEventQueue queue;
  queue.pushEvent(*new TracedEvent(1, &deaths));
  class CheckingHandler : public FEventHandler {
  public:
    explicit CheckingHandler(std::vector<int>* deaths) : m_deaths(deaths) {}
    // Reads the death list during the call, when it must still be empty. The flag starts false, so
    // the test also fails if the handler is not called.
    void handleEvent(FEvent&) override { aliveDuringCall = m_deaths->empty(); }
    bool aliveDuringCall = false;

  private:
    std::vector<int>* m_deaths;
  } handler(&deaths);
  queue.sendEvent(handler);
  EXPECT_TRUE(handler.aliveDuringCall);
  EXPECT_EQ(deaths, std::vector<int>{1});
}

TEST(FEventQueueTest, EventKeptByTheHandlerSurvives) {
  std::vector<int> deaths;
  FEventQueue queue;
  queue.pushEvent(*new TracedEvent(4, &deaths));
  RecordingHandler handler;
  handler.keep = true;
  queue.sendEvent(handler);
  EXPECT_TRUE(deaths.empty());
  handler.kept[0]->unref();
  EXPECT_EQ(deaths, std::vector<int>{4});
}

TEST(FEventQueueTest, SendOnAnEmptyQueueDoesNothing) {
  FEventQueue queue;
  RecordingHandler handler;
  queue.sendEvent(handler);
  queue.popEvent();
  EXPECT_TRUE(handler.delivered.empty());
}

TEST(FEventQueueTest, PoppingTheOnlyItemEmptiesHeadAndTail) {
  std::vector<int> deaths;
  FEventQueue queue;
  queue.pushEvent(*new TracedEvent(1, &deaths));
  queue.popEvent();
  EXPECT_EQ(queue.getHead(), nullptr);
  EXPECT_EQ(queue.getTail(), nullptr);
  EXPECT_EQ(deaths, std::vector<int>{1});
  // Pushing after the queue ran empty checks that the list starts afresh: the single new item must
  // be both head and tail.
  queue.pushEvent(*new TracedEvent(2, &deaths));
  EXPECT_EQ(queue.getHead(), queue.getTail());
  EXPECT_EQ(queue.getHead()->getEvent()->getId(), 2);
}

TEST(FEventQueueTest, QueueHoldsAReferenceAndReleasesItWhenEmptied) {
  std::vector<int> deaths;
  auto* event = new TracedEvent(5, &deaths);
  event->ref();  // the caller's own reference
  {
    FEventQueue queue;
    queue.pushEvent(*event);
    // The same event is queued twice, so the queue must release it twice. One release too many
    // would delete it inside the block; one too few would leave it alive after the final unref().
    queue.pushEvent(*event);
  }
  EXPECT_TRUE(deaths.empty());
  event->unref();
  EXPECT_EQ(deaths, std::vector<int>{5});
}

TEST(FEventQueueTest, HandlerMayPushFurtherEvents) {
  std::vector<int> deaths;
  FEventQueue queue;
  class ChainingHandler : public FEventHandler {
  public:
    ChainingHandler(FEventQueue* queue, std::vector<int>* deaths) : m_queue(queue), m_deaths(deaths) {}
    void handleEvent(FEvent& event) override {
      order.push_back(event.getId());
      // The push happens while sendEvent() is still running, so the queue must allow changes
      // during delivery. Event 1 pushes 2, 2 pushes 3, and 3 ends the chain.
      if (event.getId() < 3) m_queue->pushEvent(*new TracedEvent(event.getId() + 1, m_deaths));
    }
    std::vector<int> order;

  private:
    FEventQueue* m_queue;
    std::vector<int>* m_deaths;
  } handler(&queue, &deaths);
  queue.pushEvent(*new TracedEvent(1, &deaths));
  while (queue.hasEvent()) queue.sendEvent(handler);
  EXPECT_EQ(handler.order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(deaths, (std::vector<int>{1, 2, 3}));
}

TEST(FEventQueueTest, ItemSetEventTakesTheNewReferenceFirst) {
  std::vector<int> deaths;
  auto* event = new TracedEvent(6, &deaths);
  {
    FEventItem item;
    // From here the item holds the only reference, so releasing the old event before taking the
    // new one would delete it in the next call.
    item.setEvent(*event);
    item.setEvent(*event);  // the same event again stays alive
    EXPECT_TRUE(deaths.empty());
    EXPECT_EQ(item.getEvent(), event);
  }
  EXPECT_EQ(deaths, std::vector<int>{6});
}

TEST(FEventQueueTest, ToolQueueDeliversToolEvents) {
  FToolEventQueue queue;
  class ToolHandler : public FToolEventHandler {
  public:
    void handleToolEvent(FToolEvent& event) override { types.push_back(event.getTypeID()); }
    std::vector<int> types;
  } handler;
  queue.pushEvent(*new FToolKeyEvent);
  queue.pushEvent(*new FToolMouseEvent);
  while (queue.hasEvent()) queue.sendEvent(handler);
  EXPECT_EQ(handler.types, (std::vector<int>{21579, 21581}));
}
