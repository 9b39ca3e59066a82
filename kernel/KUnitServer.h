#pragma once

#include "kernel/KString.h"

#include <cstdint>

// The document's length and angular units, the number of decimals shown, and the drawing scale.
// Names each unit by a symbol (shown after values) and a localization key, converts lengths and
// angles between units and formats values and scales as text. Conversion factors express each
// unit in millimetres. Formatting uses shared buffers, so the server is not re-entrant.
class KUnitServer {
public:
  // Length units; only the first m_numUnits are offered and accepted by key.
  enum Units : int32_t {
    e_noUnit = 0,
    e_millimeter,
    e_centimeter,
    e_meter,
    e_inch,
    e_inchNumber,
    e_foot,
    e_mile,
    e_kilometer,
    e_microInch,
    e_mil,
    e_yard,
    e_angstrom,
    e_nanometer,
    e_micron,
    e_decimeter,
    e_decameter,
    e_hectometer,
    e_gigameter,
    e_astronomicalUnit,
    e_lightYear,
    e_parsec
  };
  enum AngularUnits : int32_t { e_degree = 0, e_radian = 1 };

  static constexpr int kUnitTableSize = 22;
  static constexpr int kAngularUnitTableSize = 2;

  static const char16_t* const m_unitSymbol[kUnitTableSize];
  static const char16_t* const m_unitRes[kUnitTableSize];
  static int32_t m_numUnits;
  static const char16_t* const m_angularUnitSymbol[kAngularUnitTableSize];
  static const char16_t* const m_angularUnitRes[kAngularUnitTableSize];
  static int32_t m_numAngularUnits;

  static Units m_units;
  static AngularUnits m_angularUnits;
  static int32_t m_precision;
  // The drawing scale is 1 : (100 / m_scale): 100 stands for 1:1.
  static float m_scale;

  static void setUnits(Units u) { m_units = u; }
  // The first offered unit whose key is exactly key; an unknown key changes nothing.
  static void setUnits(const KString& key);
  static Units getUnits() { return m_units; }
  static int getNumUnits() { return m_numUnits; }
  static KString getUnitSymbol();
  static KString getUnitRes(Units u);

  static void setAngularUnits(AngularUnits a) { m_angularUnits = a; }
  static void setAngularUnits(const KString& key);
  static AngularUnits getAngularUnits() { return m_angularUnits; }
  static int getNumAngularUnits() { return m_numAngularUnits; }
  static KString getAngularUnitSymbol();
  static KString getAngularUnitRes(AngularUnits a);

  static void setPrecision(int precision) { m_precision = precision; }
  static int getPrecision() { return m_precision; }
  // x with getPrecision() decimals ("%.3f"), a point as decimal separator.
  static KString printWithPrec(float x);

  static void setScale(float scale) { m_scale = scale; }
  static float getScale() { return m_scale; }
  // Reads "1:n" with a whole number n other than 0; any other text keeps the scale.
  static void setPredefinedScale(const KString& text);
  static KString getPredefinedScale();
  // "1:" followed by n truncated toward zero.
  static KString formatScaleString(float n);

  static double getUnitPerMM(Units u);
  // Factor that turns a length in unit from into the current unit (1 when either is no unit).
  static float getImportScaleFactor(Units from);
  static float getExportScaleFactor(Units to);
  static float fromAngleToCurUnit(AngularUnits from, float x);
  static float fromCurUnitToAngle(AngularUnits to, float x);
};
