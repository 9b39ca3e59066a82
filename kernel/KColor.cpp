/*
 * Holds colours as integer channels and converts them to and from float colours and hue,
 * saturation and lightness. Results going back to integers are truncated, not rounded, so 127.5
 * becomes 127. Hue is in degrees, saturation and lightness in percent.
 */
#include "kernel/KColor.h"

#include "core/FloatToInt.h"

// DARK_GRAY, LIGHT_GRAY, ORANGE and PINK have always been black; callers compare against these
// values, so they stay as they are.
const KColor KColor::BLACK(0, 0, 0, 255);
const KColor KColor::WHITE(255, 255, 255, 255);
const KColor KColor::RED(255, 0, 0, 255);
const KColor KColor::GREEN(0, 255, 0, 255);
const KColor KColor::BLUE(0, 0, 255, 255);
const KColor KColor::CYAN(0, 255, 255, 255);
const KColor KColor::MAGENTA(255, 0, 255, 255);
const KColor KColor::YELLOW(255, 255, 0, 255);
const KColor KColor::GRAY(122, 122, 122, 255);
const KColor KColor::DARK_GRAY(0, 0, 0, 255);
const KColor KColor::LIGHT_GRAY(0, 0, 0, 255);
const KColor KColor::ORANGE(0, 0, 0, 255);
const KColor KColor::PINK(0, 0, 0, 255);
const KColor KColor::NULL_COLOR(-1, -1, -1, 255);

KColor::KColor(int r, int g, int b, int a) { setRGBA(r, g, b, a); }

// The -1 used by NULL_COLOR passes through unchanged, while 300 becomes 255 and -2 becomes 0.
int32_t KColor::clampChannel(int v) {
  if (v > 255) return 255;
  if (v >= 0 || v == -1) return v;
  return 0;
}

// Unlike in clampChannel, -1 is not kept here: it becomes 0.
void KColor::setAlpha(int v) { m_alpha = v < 0 ? 0 : (v > 255 ? 255 : v); }

void KColor::setRGB(int r, int g, int b) {
  setRed(r);
  setGreen(g);
  setBlue(b);
}

void KColor::setRGBA(int r, int g, int b, int a) {
  setRGB(r, g, b);
  setAlpha(a);
}

void KColor::getRGB(int& r, int& g, int& b) const {
  r = m_red;
  g = m_green;
  b = m_blue;
}

void KColor::getRGBA(int& r, int& g, int& b, int& a) const {
  getRGB(r, g, b);
  a = m_alpha;
}

bool KColor::operator==(const KColor& other) const {
  return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue &&
         m_alpha == other.m_alpha;
}

// Alpha keeps its former value; only the three colour channels are taken from c.
void KColor::setColor(const Color& c) {
  const Vector3f& rgb = c.getColor3f();
  m_red = truncateToInt<int32_t>(rgb.x() * 255.0f);
  m_green = truncateToInt<int32_t>(rgb.y() * 255.0f);
  m_blue = truncateToInt<int32_t>(rgb.z() * 255.0f);
}

Color KColor::getColor() const {
  return Color(m_red / 255.0f, m_green / 255.0f, m_blue / 255.0f, m_alpha / 255.0f);
}

void KColor::getHSL(float& h, float& s, float& l) const {
  const float r = m_red / 255.0f;
  const float g = m_green / 255.0f;
  const float b = m_blue / 255.0f;
  const float maxC = r > g ? (r > b ? r : b) : (g > b ? g : b);
  const float minC = r < g ? (r < b ? r : b) : (g < b ? g : b);
  l = (maxC + minC) / 2.0f;
  // Greys have no hue, and this branch avoids dividing by a difference of 0.
  if (maxC == minC) {
    h = 0.0f;
    s = 0.0f;
  } else {
    const float d = maxC - minC;
    if (maxC == r)
      h = (g - b) / d;
    else if (maxC == g)
      h = (b - r) / d + 2.0f;
    else
      h = (r - g) / d + 4.0f;
    s = l <= 0.5f ? d / (maxC + minC) : d / (2.0f - maxC - minC);
  }
  h *= 60.0f;
  // Magenta gives (0 - 1) / 1 = -1, hence -60 degrees, which wraps to 300.
  if (h < 0.0f) h += 360.0f;
  s *= 100.0f;
  l *= 100.0f;
}

KColor KColor::HSLtoRGB(float h, float s, float l) {
  KColor result;
  const float hh = h / 360.0f;
  const float ss = s / 100.0f;
  const float ll = l / 100.0f;
  if (ss == 0.0f) {
    const int v = truncateToInt<int>(l * 255.0f / 100.0f);
    result.setRGB(v, v, v);
    return result;
  }
  // For h = 0, s = 100, l = 50, m2 is 1 and m1 is 0, so red, looked up at 1/3, gives 255 and
  // green, at 0, gives 0.
  const float m2 = ll < 0.5f ? ll * (1.0f + ss) : ll + ss - ll * ss;
  const float m1 = 2.0f * ll - m2;
  const float third = 0.33333334f;
  result.m_red = getComponent(m1, m2, hh + third);
  result.m_green = getComponent(m1, m2, hh);
  result.m_blue = getComponent(m1, m2, hh - third);
  return result;
}

int KColor::getComponent(float m1, float m2, float h) {
  // A single wrap suffices for hues from 0 to 360, as the caller shifts by a third at most.
  if (h < 0.0f)
    h += 1.0f;
  else if (h > 1.0f)
    h -= 1.0f;
  float v;
  // The component climbs from m1 to m2 in the first sixth, stays flat up to a half and is back at
  // m1 by two thirds.
  if (6.0f * h < 1.0f)
    v = m1 + (m2 - m1) * 6.0f * h;
  else if (2.0f * h < 1.0f)
    v = m2;
  else if (3.0f * h < 2.0f)
    v = m1 + (m2 - m1) * (0.6666667f - h) * 6.0f;
  else
    v = m1;
  return truncateToInt<int>(static_cast<float>(v * 255.0f));
}
