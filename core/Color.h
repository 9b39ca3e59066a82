#pragma once

#include "core/Vector3f.h"
#include "core/Vector4f.h"

// RGBA colour with float components, nominally in [0, 1] (nothing clamps them), and the HSL
// conversions used to derive lighter, darker or paler variants of a colour.
class Color {
 public:
  // Opaque white.
  Color();
  Color(float r, float g, float b, float a);
  Color(const Vector3f& rgb, float a);
  Color(const Color&) = default;
  Color& operator=(const Color&) = default;

  const Vector3f& getColor3f() const { return color; }
  float getAlpha() const { return alpha; }
  void setColor3f(const Vector3f& rgb) { color = rgb; }
  void setAlpha(float a) { alpha = a; }
  Vector4f getColor4f() const { return Vector4f(color.x(), color.y(), color.z(), alpha); }

  // a * wa + b * wb, alpha included; the weights are neither normalized nor clamped.
  static Color getMixedColor(const Color& a, const Color& b, float wa, float wb);
  // c with its alpha scaled by s.
  static Color getScaledTranspaColor(const Color& c, float s);
  // c with its saturation scaled by ks and its lightness by kl, through HSL; alpha kept.
  static Color getScaledSL(const Color& c, float ks, float kl);
  // Arrays of three floats. The hue is a fraction of a full turn; RGBtoHSL does not wrap it, so a
  // red-dominant colour with more blue than green gets a small negative hue, which HSLtoRGB takes.
  static void HSLtoRGB(float* rgb, const float* hsl);
  static void RGBtoHSL(float* hsl, const float* rgb);

  static const Vector3f WHITE;
  static const Vector3f BLACK;
  static const Vector3f RED;
  static const Vector3f GREEN;
  static const Vector3f BLUE;
  static const Vector3f YELLOW;
  static const Vector3f MAGENTA;
  static const Vector3f CYAN;
  static const Vector3f GRAY;
  // (-1, -1, -1) with alpha -1: the marker of a colour that is not set.
  static const Color NULL_COLOR;

  Vector3f color;
  float alpha;
};

// Exact comparison of the four components.
inline bool operator==(const Color& a, const Color& b) {
  return a.color.x() == b.color.x() && a.color.y() == b.color.y() && a.color.z() == b.color.z() &&
         a.alpha == b.alpha;
}
