#pragma once

#include "framework/widgets/FWindow.h"

// The colour editor's lightness strip: the current hue and saturation from light (top) to dark
// (bottom) with a marker pointing at the chosen lightness (percent). It reports only through
// the window's mouse listeners, after it has taken the new lightness.
class FLightnessWindow : public FWindow {
public:
  explicit FLightnessWindow(FWindow* parent);

  // 30 x 100.
  bool computePreferredSize(int& w, int& h) override;
  void paint(FGraphics& g) override;
  void processMouseEvent(FMouseEvent& e) override;
  void processMouseMotionEvent(FMouseEvent& e) override;

  // Stored as given; the marker follows. No repaint.
  void setLightness(float lightness);
  void setHSL(float h, float s, float l);
  float getLightness() const { return m_lightness; }
  void getHSL(float& h, float& s, float& l) const;
  int getMarkerY() const { return m_markerY; }

protected:
  ~FLightnessWindow() override = default;

private:
  // A position strictly inside the strip becomes the lightness.
  void pick(int y);

  float m_hue = 0;
  float m_saturation = 0;
  float m_lightness = 0;
  int m_markerY = 0;
};
