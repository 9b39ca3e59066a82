#pragma once

#include "core/MultiRefObject.h"
#include "framework/widgets/FWidgetTypes.h"
#include "framework/widgets/ListenerList.h"

class FAdjustmentEvent;
class FAdjustmentListener;

// The value model of a scroll bar: an integer value with range, increments and visible amount,
// and the listeners told when whoever drives the model moves it. The setters only store: the
// value is not clamped to the range and no event is sent.
class FAdjustable : public virtual MultiRefObject {
public:
  explicit FAdjustable(Orientation orientation) : m_orientation(orientation) {}
  FAdjustable(const FAdjustable&) = delete;
  FAdjustable& operator=(const FAdjustable&) = delete;

  virtual void setBlockIncrement(int increment) { m_blockIncrement = increment; }
  virtual int getBlockIncrement() const { return m_blockIncrement; }
  virtual void setUnitIncrement(int increment) { m_unitIncrement = increment; }
  virtual int getUnitIncrement() const { return m_unitIncrement; }
  virtual void setMaximum(int maximum) { m_maximum = maximum; }
  virtual int getMaximum() const { return m_maximum; }
  virtual void setMinimum(int minimum) { m_minimum = minimum; }
  virtual int getMinimum() const { return m_minimum; }
  virtual Orientation getOrientation() const { return m_orientation; }
  virtual void setValue(int value) { m_value = value; }
  virtual int getValue() const { return m_value; }
  // Pixel heights of the knob and of the end images of a drawn bar; a plain model has none.
  virtual int getknobHeight() const { return 0; }
  virtual int getbgBottomImageHeight() const { return 0; }
  virtual void setVisibleAmount(int amount) { m_visibleAmount = amount; }
  virtual int getVisibleAmount() const { return m_visibleAmount; }
  // Null and a listener already listed are ignored.
  virtual void addAdjustmentListener(FAdjustmentListener* l) { m_listeners.add(l, false); }
  virtual void removeAdjustmentListener(FAdjustmentListener* l) { m_listeners.remove(l); }
  virtual void removeAllAdjustmentListeners() { m_listeners.clear(); }
  virtual int getNumberOfAdjustmentListeners() const { return m_listeners.size(); }
  // Null outside the list.
  virtual FAdjustmentListener* getAdjustmentListener(int index) const { return m_listeners.get(index); }
  virtual bool findAdjustmentListener(FAdjustmentListener* l) const { return m_listeners.find(l); }
  // Every listener in order, whatever its listening flag.
  virtual void fireAdjustmentValueChanged(FAdjustmentEvent& event);

protected:
  ~FAdjustable() override = default;

private:
  int m_blockIncrement = 0;
  int m_unitIncrement = 0;
  int m_maximum = 0;
  int m_minimum = 0;
  Orientation m_orientation;
  int m_visibleAmount = 0;
  ListenerList<FAdjustmentListener> m_listeners;
  int m_value = 0;
};
