#pragma once

#include <cstdint>

class KEventSource;

// What happened and who caused it. The id says which kind of event of its class it is (-1
// when not set); the time stamp is free for the firer; a listener sets consumed to stop
// further delivery where the firer honours it. A copy keeps the source and the id only.
class KEvent {
public:
  KEvent() = default;
  KEvent(KEventSource* source, int id) : m_eventSource(source), m_eventId(id) {}
  KEvent(const KEvent& other) : m_eventSource(other.m_eventSource), m_eventId(other.m_eventId) {}
  KEvent& operator=(const KEvent& other);
  virtual ~KEvent() = default;

  KEventSource* getEventSource() const { return m_eventSource; }
  void setEventSource(KEventSource* source) { m_eventSource = source; }
  int getEventId() const { return m_eventId; }
  void setEventId(int id) { m_eventId = id; }
  int32_t getTimeStamp() const { return m_timeStamp; }
  void setTimeStamp(int32_t timeStamp) { m_timeStamp = timeStamp; }
  bool isConsumed() const { return m_consumed; }
  void setConsumed(bool consumed) { m_consumed = consumed; }

private:
  KEventSource* m_eventSource = nullptr;  // not owned
  int32_t m_eventId = -1;
  int32_t m_timeStamp = 0;
  bool m_consumed = false;
};
