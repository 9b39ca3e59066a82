#pragma once

#include "core/MultiRefObject.h"
#include "framework/foundation/FEvent.h"
#include "framework/foundation/FToolEvent.h"

// Receivers of queued events.
class FEventHandler {
public:
  virtual ~FEventHandler() = default;
  virtual void handleEvent(FEvent& event) = 0;
};

class FToolEventHandler {
public:
  virtual ~FToolEventHandler() = default;
  virtual void handleToolEvent(FToolEvent& event) = 0;
};

// One queued event; the item holds one reference on it.
template <class Event>
class FBasicEventItem {
public:
  FBasicEventItem() = default;
  FBasicEventItem(const FBasicEventItem&) = delete;
  FBasicEventItem& operator=(const FBasicEventItem&) = delete;
  ~FBasicEventItem() {
    if (m_event) m_event->unref();
  }

  Event* getEvent() const { return m_event; }
  // Reference on the new event first, then release of the old one: setting the held event
  // again keeps it alive.
  void setEvent(Event& event) {
    event.ref();
    if (m_event) m_event->unref();
    m_event = &event;
  }
  FBasicEventItem* getNext() const { return m_next; }
  void setNext(FBasicEventItem* next) { m_next = next; }

private:
  Event* m_event = nullptr;
  FBasicEventItem* m_next = nullptr;
};

// First in, first out list of events waiting for delivery, each held by one reference. A
// handler may push further events while it runs; the usual loop calls sendEvent while hasEvent.
template <class Event, class Handler, void (Handler::*handle)(Event&)>
class FBasicEventQueue {
public:
  using Item = FBasicEventItem<Event>;

  FBasicEventQueue() = default;
  FBasicEventQueue(const FBasicEventQueue&) = delete;
  FBasicEventQueue& operator=(const FBasicEventQueue&) = delete;
  ~FBasicEventQueue() { popAllEvents(); }

  void pushEvent(Event& event) {
    Item* item = newItem(event);
    if (m_tail)
      m_tail->setNext(item);
    else
      m_head = item;
    m_tail = item;
  }
  void insertEvent(Event& event) {
    Item* item = newItem(event);
    item->setNext(m_head);
    m_head = item;
    if (!m_tail) m_tail = item;
  }
  bool hasEvent() const { return m_head != nullptr; }
  void popEvent() {
    if (!m_head) return;
    Item* item = m_head;
    m_head = item->getNext();
    if (m_tail == item) m_tail = nullptr;
    delete item;
  }
  void popAllEvents() {
    while (m_head) popEvent();
  }
  // Delivers the head event: it is taken out of the queue first and kept alive for the length
  // of the call, then released, which deletes it when nobody else holds it.
  void sendEvent(Handler& handler) {
    if (!m_head) return;
    Event* event = m_head->getEvent();
    MultiRefObject::AutoRefUnref hold(event, MultiRefObject::AutoRefUnref::e_delete);
    popEvent();
    (handler.*handle)(*event);
  }

  const Item* getHead() const { return m_head; }
  const Item* getTail() const { return m_tail; }

private:
  static Item* newItem(Event& event) {
    Item* item = new Item;
    item->setEvent(event);
    return item;
  }

  Item* m_head = nullptr;
  Item* m_tail = nullptr;
};

using FEventItem = FBasicEventItem<FEvent>;
using FEventQueue = FBasicEventQueue<FEvent, FEventHandler, &FEventHandler::handleEvent>;
using FToolEventItem = FBasicEventItem<FToolEvent>;
using FToolEventQueue =
    FBasicEventQueue<FToolEvent, FToolEventHandler, &FToolEventHandler::handleToolEvent>;
