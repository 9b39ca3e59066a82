#pragma once

#include "core/Color.h"

#include <cstdint>

// An integer RGBA colour, nominally 0 to 255 a channel, with conversions to and from the float
// Color and to and from HSL (hue in degrees, saturation and lightness in percent). A red, green
// or blue of -1 marks an undefined colour (NULL_COLOR).
class KColor {
public:
  KColor() = default;
  KColor(int r, int g, int b, int a);
  KColor(const KColor& other) = default;
  KColor& operator=(const KColor& other) = default;

  void setRed(int v) { m_red = clampChannel(v); }
  void setGreen(int v) { m_green = clampChannel(v); }
  void setBlue(int v) { m_blue = clampChannel(v); }
  void setAlpha(int v);
  void setRGB(int r, int g, int b);
  void setRGBA(int r, int g, int b, int a);

  int getRed() const { return m_red; }
  int getGreen() const { return m_green; }
  int getBlue() const { return m_blue; }
  int getAlpha() const { return m_alpha; }
  void getRGB(int& r, int& g, int& b) const;
  void getRGBA(int& r, int& g, int& b, int& a) const;

  bool operator==(const KColor& other) const;
  bool operator!=(const KColor& other) const { return !(*this == other); }

  // Channels scaled by 255 and truncated, without clamping; alpha is kept.
  void setColor(const Color& c);
  Color getColor() const;

  void getHSL(float& h, float& s, float& l) const;
  static KColor HSLtoRGB(float h, float s, float l);

  static const KColor BLACK;
  static const KColor WHITE;
  static const KColor RED;
  static const KColor GREEN;
  static const KColor BLUE;
  static const KColor CYAN;
  static const KColor MAGENTA;
  static const KColor YELLOW;
  static const KColor GRAY;
  static const KColor DARK_GRAY;
  static const KColor LIGHT_GRAY;
  static const KColor ORANGE;
  static const KColor PINK;
  static const KColor NULL_COLOR;

protected:
  static int getComponent(float m1, float m2, float h);

private:
  // -1 survives (the undefined marker), other negatives become 0, large values 255.
  static int32_t clampChannel(int v);

  int32_t m_red = 0;
  int32_t m_green = 0;
  int32_t m_blue = 0;
  int32_t m_alpha = 255;
};
