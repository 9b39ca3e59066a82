/*
 * Keeps the current length unit, angular unit, precision and drawing scale as static state, and
 * converts and formats against it. Lookups by key or unit use parallel tables indexed by the enum
 * value. Length factors pass through millimetres: getImportScaleFactor divides two results of
 * getUnitPerMM, and getExportScaleFactor inverts that quotient. Scale text makes a round trip, as
 * setPredefinedScale stores 100 / n and getPredefinedScale recovers n for formatScaleString. The
 * setters only replace the state; numbers a caller already holds are not converted.
 */
#include "kernel/KUnitServer.h"

#include <numbers>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>
#include <string>

// Indexed by Units, like m_unitRes below, so enumerator i, its symbol and its key must keep the
// same position.
const char16_t* const KUnitServer::m_unitSymbol[kUnitTableSize] = {
    u"",    u"mm",  u"cm",  u"m",   u"\"",       u"\"", u"ft", u"mi", u"km", u"uin", u"mil",
    u"yd",  u"Angstrom",    u"nm",  u"um",       u"dm", u"dam", u"hm", u"Gm", u"AU",  u"ly", u"pc"};
const char16_t* const KUnitServer::m_unitRes[kUnitTableSize] = {
    u"unit-none",       u"unit-mm",        u"unit-cm",         u"unit-m",
    u"unit-inch",       u"unit-inch-num",  u"unit-foot",       u"unit-mile",
    u"unit-km",         u"unit-micro-inch", u"unit-mil",       u"unit-yard",
    u"unit-angstrom",   u"unit-nanometer", u"unit-micron",     u"unit-decimeter",
    u"unit-decameter",  u"unit-hectometer", u"unit-gigameter", u"unit-astronomical-unit",
    u"unit-light-year", u"unit-parsec"};
// Ends the offer after index 8, the kilometre; later entries can still be chosen through
// setUnits(Units).
int32_t KUnitServer::m_numUnits = 9;
const char16_t* const KUnitServer::m_angularUnitSymbol[kAngularUnitTableSize] = {u"o", u"'"};
const char16_t* const KUnitServer::m_angularUnitRes[kAngularUnitTableSize] = {u"unit-degree",
                                                                              u"unit-radian"};
int32_t KUnitServer::m_numAngularUnits = 2;

KUnitServer::Units KUnitServer::m_units = KUnitServer::e_centimeter;
KUnitServer::AngularUnits KUnitServer::m_angularUnits = KUnitServer::e_degree;
int32_t KUnitServer::m_precision = 3;
float KUnitServer::m_scale = 100.0f;

namespace {

constexpr int kTextBufferSize = 4096;
char s_precisionFormat[kTextBufferSize];
char s_precisionText[kTextBufferSize];
char s_scaleText[kTextBufferSize];

// A float has at most 149 decimals (its smallest step is 2^-149); more would only be zeros.
constexpr int kMaxPrecision = 149;


// Truncates toward zero like the processor's conversion: values outside the int range (and NaN)
// give the lowest int instead of being undefined.
int32_t truncateToInt(float n) {
  // The range test is negated because comparisons with NaN are false, which sends NaN here too. As
  // a float the lower bound rounds to -2^31, so -2^31 itself also takes this branch and gets the
  // value the cast would give.
  if (!(n > -2147483649.0f && n < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(n);
}

}  // namespace

void KUnitServer::setUnits(const KString& key) {
  // m_numUnits can be written from outside, so the table size bounds the loop as well.
  for (int i = 0; i < m_numUnits && i < kUnitTableSize; ++i) {
    if (key.cmp(m_unitRes[i]) == 0) {
      m_units = static_cast<Units>(i);
      return;
    }
  }
}

KString KUnitServer::getUnitSymbol() {
  // The current unit is the caller's to keep inside the table; one outside has no symbol.
  if (m_units < 0 || m_units >= kUnitTableSize) return KString();
  return KString(m_unitSymbol[m_units]);
}

KString KUnitServer::getUnitRes(Units u) {
  // Stricter than getUnitSymbol: e_yard (11) has a symbol there but no key here, since only 9
  // units are offered.
  if (u < 0 || u >= m_numUnits || u >= kUnitTableSize) return KString();
  return KString(m_unitRes[u]);
}

void KUnitServer::setAngularUnits(const KString& key) {
  for (int i = 0; i < m_numAngularUnits && i < kAngularUnitTableSize; ++i) {
    if (key.cmp(m_angularUnitRes[i]) == 0) {
      m_angularUnits = static_cast<AngularUnits>(i);
      return;
    }
  }
}

KString KUnitServer::getAngularUnitSymbol() {
  if (m_angularUnits < 0 || m_angularUnits >= kAngularUnitTableSize) return KString();
  return KString(m_angularUnitSymbol[m_angularUnits]);
}

KString KUnitServer::getAngularUnitRes(AngularUnits a) {
  if (a < 0 || a >= m_numAngularUnits || a >= kAngularUnitTableSize) return KString();
  return KString(m_angularUnitRes[a]);
}

KString KUnitServer::printWithPrec(float x) {
  int precision = m_precision;
  if (precision < 0) precision = 0;
  if (precision > kMaxPrecision) precision = kMaxPrecision;
  // Builds the format first, "%.3f" for precision 3, then applies it: 2.5 becomes "2.500". The
  // limits act on the local copy and leave m_precision alone.
  std::snprintf(s_precisionFormat, kTextBufferSize, "%%.%df", precision);
  std::snprintf(s_precisionText, kTextBufferSize, s_precisionFormat, static_cast<double>(x));
  return KString(s_precisionText);
}

void KUnitServer::setPredefinedScale(const KString& text) {
  const std::wstring number = text.afterFirst(u":").toWide();
  long n = 0;
  // No number after the colon, or 1:0 (an infinite scale), is refused: the scale stays.
  if (std::swscanf(number.c_str(), L"%ld", &n) != 1 || n == 0) return;
  // "1:50" stores 2, from which getPredefinedScale gets 100 / 2 = 50 again.
  m_scale = static_cast<float>(100.0 / static_cast<double>(n));
}

KString KUnitServer::getPredefinedScale() { return formatScaleString(100.0f / m_scale); }

KString KUnitServer::formatScaleString(float n) {
  std::snprintf(s_scaleText, kTextBufferSize, "1:%d", truncateToInt(n));
  return KString(s_scaleText);
}

// The result is millimetres per unit, not units per millimetre: 10 for a centimetre.
double KUnitServer::getUnitPerMM(Units u) {
  switch (u) {
    case e_centimeter:
      return 10.0;
    case e_meter:
      return 1000.0;
    case e_inch:
    case e_inchNumber:
      return 25.4;
    case e_foot:
      // 12 inches as computed in double: 304.79999999999995, not 304.8.
      return 12.0 * 25.4;
    case e_mile:
      return 1609344.0;
    case e_kilometer:
      return 1000000.0;
    default:
      return 1.0;
  }
}

float KUnitServer::getImportScaleFactor(Units from) {
  if (from == m_units || from == e_noUnit || m_units == e_noUnit) return 1.0f;
  // From inches into centimetres: 25.4 / 10 = 2.54.
  return static_cast<float>(getUnitPerMM(from) / getUnitPerMM(m_units));
}

float KUnitServer::getExportScaleFactor(Units to) {
  // With centimetres current, exporting to inches gives 1 / 2.54, about 0.3937.
  return static_cast<float>(1.0 / static_cast<double>(getImportScaleFactor(to)));
}

float KUnitServer::fromAngleToCurUnit(AngularUnits from, float x) {
  if (from == m_angularUnits) return x;
  // There are two angular units, so a degree source that differs from the current unit means
  // radians are current: 180 becomes about 3.14159.
  if (from == e_degree) return static_cast<float>(static_cast<double>(x) * std::numbers::pi / 180.0);
  if (from == e_radian) return static_cast<float>(static_cast<double>(x) * 180.0 / std::numbers::pi);
  return x;
}

float KUnitServer::fromCurUnitToAngle(AngularUnits to, float x) {
  if (to == m_angularUnits) return x;
  // Mirror of fromAngleToCurUnit: here the target selects the formula, and a radian target means x
  // is in degrees.
  if (to == e_radian) return static_cast<float>(static_cast<double>(x) * std::numbers::pi / 180.0);
  if (to == e_degree) return static_cast<float>(static_cast<double>(x) * 180.0 / std::numbers::pi);
  return x;
}
