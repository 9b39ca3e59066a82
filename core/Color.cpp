/*
 * Defines the named colour constants and derives new colours from existing ones by mixing, fading
 * or rescaling in HSL. getScaledSL makes the full round trip: RGBtoHSL, a scaling of saturation
 * and lightness, then HSLtoRGB, which evaluates hueToChannel at three positions a third of a turn
 * apart. Both conversions handle greys separately, since a grey has no hue.
 */
#include "core/Color.h"

const Vector3f Color::WHITE(1.0f, 1.0f, 1.0f);
const Vector3f Color::BLACK(0.0f, 0.0f, 0.0f);
const Vector3f Color::RED(1.0f, 0.0f, 0.0f);
const Vector3f Color::GREEN(0.0f, 1.0f, 0.0f);
const Vector3f Color::BLUE(0.0f, 0.0f, 1.0f);
const Vector3f Color::YELLOW(1.0f, 1.0f, 0.0f);
const Vector3f Color::MAGENTA(1.0f, 0.0f, 1.0f);
const Vector3f Color::CYAN(0.0f, 1.0f, 1.0f);
const Vector3f Color::GRAY(0.5f, 0.5f, 0.5f);
const Color Color::NULL_COLOR(-1.0f, -1.0f, -1.0f, -1.0f);

namespace {

// The single-precision thirds: they do not cancel exactly, so hues that should give 0 can give a
// few 1e-7.
constexpr float kOneThird = 1.0f / 3.0f;
constexpr float kTwoThirds = 2.0f / 3.0f;

// One channel of HSL to RGB at hue position t (a fraction of a turn, wrapped once).
float hueToChannel(float m1, float m2, float t) {
  // One wrap is enough for hues from RGBtoHSL: they run from -1/6 to 5/6, so a shift of a third
  // stays within -1/2 to 7/6.
  if (t < 0.0f)
    t = t + 1.0f;
  else if (t > 1.0f)
    t = t - 1.0f;
  const double d = static_cast<double>(m2) - m1;
  // The channel climbs from m1 to m2 over the first sixth of a turn, holds m2 up to a half, falls
  // back by two thirds, then stays at m1. With m1 = 0, m2 = 1 and t = 1/12 the climb gives 0.5.
  if (6.0 * t < 1.0) return static_cast<float>(m1 + d * 6.0 * t);
  if (2.0 * t < 1.0) return m2;
  if (3.0 * t < 2.0)
    return static_cast<float>(m1 + d * (static_cast<double>(kTwoThirds) - t) * 6.0);
  return m1;
}

}  // namespace

// Built from literals rather than WHITE, which may not be constructed yet when another static
// colour is.
Color::Color() : color(1.0f, 1.0f, 1.0f), alpha(1.0f) {}

Color::Color(float r, float g, float b, float a) : color(r, g, b), alpha(a) {}

Color::Color(const Vector3f& rgb, float a) : color(rgb), alpha(a) {}

Color Color::getMixedColor(const Color& a, const Color& b, float wa, float wb) {
  Color out;
  for (int k = 0; k < 3; ++k)
    out.color[k] = static_cast<float>(static_cast<double>(a.color[k]) * wa +
                                      static_cast<double>(b.color[k]) * wb);
  out.alpha =
      static_cast<float>(static_cast<double>(a.alpha) * wa + static_cast<double>(b.alpha) * wb);
  return out;
}

Color Color::getScaledTranspaColor(const Color& c, float s) { return Color(c.color, s * c.alpha); }

Color Color::getScaledSL(const Color& c, float ks, float kl) {
  float hsl[3];
  RGBtoHSL(hsl, c.color.getValue());
  hsl[1] *= ks;
  hsl[2] *= kl;
  Color out(c.color, c.alpha);
  HSLtoRGB(out.color.getValue(), hsl);
  return out;
}

void Color::HSLtoRGB(float* rgb, const float* hsl) {
  const float h = hsl[0];
  const float s = hsl[1];
  const float l = hsl[2];
  if (s == 0.0f) {
    rgb[0] = rgb[1] = rgb[2] = l;
    return;
  }
  // m2 is the largest channel value and m1 the smallest, placed symmetrically about l: l = 0.25
  // with s = 1 gives m2 = 0.5 and m1 = 0.
  const float m2 =
      l < 0.5f ? static_cast<float>(static_cast<double>(l) * (1.0 + s))
               : static_cast<float>(static_cast<double>(l) + s - static_cast<double>(l) * s);
  const float m1 = static_cast<float>(2.0 * l - m2);
  rgb[0] = hueToChannel(m1, m2, h + kOneThird);
  rgb[1] = hueToChannel(m1, m2, h);
  rgb[2] = hueToChannel(m1, m2, h - kOneThird);
}

void Color::RGBtoHSL(float* hsl, const float* rgb) {
  const float r = rgb[0];
  const float g = rgb[1];
  const float b = rgb[2];
  float max = r;
  if (g > max) max = g;
  if (b > max) max = b;
  float min = r;
  if (g < min) min = g;
  if (b < min) min = b;

  const float l = static_cast<float>((static_cast<double>(max) + min) * 0.5);
  hsl[2] = l;
  // Greys must leave here, because d would be 0 and the hue divides by it.
  if (max == min) {
    hsl[0] = hsl[1] = 0.0f;
    return;
  }
  const float d = max - min;
  hsl[1] = l <= 0.5f ? static_cast<float>(d / (static_cast<double>(max) + min))
                     : static_cast<float>(d / (2.0 - max - min));
  double h;
  // The dominant channel selects the part of the colour circle. Ties agree: yellow (1, 1, 0) takes
  // the red branch and gets 1/6, as the green one would give.
  if (max == r)
    h = (static_cast<double>(g) - b) / d / 6.0;
  else if (max == g)
    h = ((static_cast<double>(b) - r) / d + 2.0) / 6.0;
  else
    h = ((static_cast<double>(r) - g) / d + 4.0) / 6.0;
  hsl[0] = static_cast<float>(h);
}
