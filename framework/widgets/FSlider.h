#pragma once

#include "framework/widgets/FWindow.h"

class FChangeEvent;
class FChangeListener;

// A self-drawn horizontal slider over a floating-point range. The knob's centre runs along a
// track from half the knob width to the width less half the knob width; dragging moves it and
// fires a change event, setValue moves it without one. The value is never clamped to the
// range. The knob image is shared by all sliders and loaded by the first one constructed
// while it exists; without it the knob has width 0 and is not drawn.
class FSlider : public FWindow {
public:
  explicit FSlider(FWindow* parent);
  FSlider(FWindow* parent, double minimum, double maximum, double value, double step);

  // Store only: the knob keeps its place until the next setValue or setSize.
  virtual void setMinimum(double minimum) { m_minimum = minimum; }
  virtual double getMinimum() const { return m_minimum; }
  virtual void setMaximum(double maximum) { m_maximum = maximum; }
  virtual double getMaximum() const { return m_maximum; }
  // Moves the knob and repaints; no event.
  virtual void setValue(double value);
  virtual double getValue() const { return m_value; }
  virtual void setStep(double step) { m_step = step; }
  virtual double getStep() const { return m_step; }
  // Every listener in order, whatever its listening flag.
  virtual void fireStateChanged(FChangeEvent& event);

  bool computePreferredSize(int& w, int& h) override;
  // A computed preferred size stays.
  void invalidatePreferredSize() override {}
  void setSize(int w, int h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

  // Appends; null is ignored, duplicates are kept.
  void addChangeListener(FChangeListener* l) { m_changeListeners.add(l, true); }
  // Removes every entry of l.
  void removeChangeListener(FChangeListener* l) { m_changeListeners.remove(l); }
  int getKnobX() const { return m_knobX; }
  int getTrackStart() const { return m_trackStart; }
  int getTrackEnd() const { return m_trackEnd; }

protected:
  ~FSlider() override = default;

private:
  static void loadImages();
  int knobXForValue(double value) const;
  double valueForKnobX(int x) const;

  double m_minimum = 0;
  double m_maximum = 100;
  double m_value = 50;
  double m_step = 1;
  int m_dragOffset = 0;
  int m_knobX = 0;
  int m_paintedKnobX = 0;
  int m_trackStart = 0;
  int m_trackEnd = 0;
  ListenerList<FChangeListener> m_changeListeners;

  // Shared by all sliders. Only the left end's width and the knob are used.
  static wxImage* m_bgLeftImage;
  static int m_bgLeftImageWidth;
  static wxImage* m_knobImage;
  static BitmapInfo* m_knobImageInfo;
  static int m_knobImageWidth;
  static int m_knobImageHeight;
};
