#pragma once

#include "kernel/KEvent.h"
#include "kernel/KEventListener.h"

class KSelection;

// The selection mode changed; carries the new mode. No source; the id is KEvent's default.
class KSelectionModeEvent : public KEvent {
public:
  // Carries the server's current mode.
  KSelectionModeEvent();
  explicit KSelectionModeEvent(int mode) : m_selectionMode(mode) {}
  KSelectionModeEvent(const KSelectionModeEvent&) = default;
  KSelectionModeEvent& operator=(const KSelectionModeEvent& other) {
    KEvent::operator=(other);
    m_selectionMode = other.m_selectionMode;
    return *this;
  }

  int getSelectionMode() const { return m_selectionMode; }
  void setSelectionMode(int mode) { m_selectionMode = mode; }

private:
  int m_selectionMode;
};

// The selection changed; its source is the selection's event-source part.
class KSelectionEvent : public KEvent {
public:
  KSelectionEvent() = default;
  explicit KSelectionEvent(KSelection* selection);

  // The selection that fired the event, or null.
  KSelection* getSelection() const;
};

// Told when the selection mode changes; does nothing by default.
class KSelectionModeListener : public virtual KEventListener {
public:
  virtual void onSelectionModeChanged(KSelectionModeEvent&) {}
};
