/*
 * Tests the unit server: length and angle units, the printing of numbers, drawing scales and
 * conversion factors. The current units, the precision and the scale are static state that the
 * setters change and the printing and conversion calls read. Each test therefore starts from the
 * load-time values, which the fixture puts back afterwards, and sets what it needs before it
 * checks a result. Refused input shows as a setting that kept its earlier value.
 */
#include "kernel/KUnitServer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// Gives a standard string that the expectations can compare with u"" literals.
std::u16string utf16(const KString& s) { return std::u16string(s.data()); }

// Restores the server's load-time state around every test.
class KUnitServerTest : public testing::Test {
protected:
  // The settings outlive a test, so one left behind would change the results of the next. A scale
  // of 100 stands for 1:1.
  void TearDown() override {
    KUnitServer::setUnits(KUnitServer::e_centimeter);
    KUnitServer::setAngularUnits(KUnitServer::e_degree);
    KUnitServer::setPrecision(3);
    KUnitServer::setScale(100.0f);
  }
};

constexpr float kPiF = 3.14159265f;

}  // namespace

// Holds only while the values set in TearDown agree with the server's own initial ones, since
// other tests may run first.
TEST_F(KUnitServerTest, LoadTimeState) {
  EXPECT_EQ(KUnitServer::getUnits(), KUnitServer::e_centimeter);
  EXPECT_EQ(utf16(KUnitServer::getUnitSymbol()), u"cm");
  EXPECT_EQ(utf16(KUnitServer::getUnitRes(KUnitServer::getUnits())), u"unit-cm");
  EXPECT_EQ(utf16(KUnitServer::getAngularUnitSymbol()), u"o");
  EXPECT_EQ(utf16(KUnitServer::getAngularUnitRes(KUnitServer::e_radian)), u"unit-radian");
  EXPECT_EQ(KUnitServer::getNumUnits(), 9);
  EXPECT_EQ(KUnitServer::getNumAngularUnits(), 2);
  EXPECT_EQ(KUnitServer::getPrecision(), 3);
  EXPECT_EQ(utf16(KUnitServer::printWithPrec(1.23456f)), u"1.235");
  EXPECT_EQ(utf16(KUnitServer::getPredefinedScale()), u"1:1");
}

TEST_F(KUnitServerTest, UnitsByKeyOnlyAmongOfferedUnits) {
  // Foot is not the default, so the refused keys below show that the current unit is kept and not
  // reset to centimetres.
  KUnitServer::setUnits(KString(u"unit-foot"));
  EXPECT_EQ(KUnitServer::getUnits(), KUnitServer::e_foot);
  EXPECT_EQ(utf16(KUnitServer::getUnitSymbol()), u"ft");
  KUnitServer::setUnits(KString(u"unit-micron"));  // index 14 is not offered
  EXPECT_EQ(KUnitServer::getUnits(), KUnitServer::e_foot);
  KUnitServer::setUnits(KString(u"UNIT-MM"));  // keys are case-sensitive
  EXPECT_EQ(KUnitServer::getUnits(), KUnitServer::e_foot);
  // Nine units are offered, so 9 is the first index past them. It gives an empty key, as a
  // negative index does.
  EXPECT_EQ(utf16(KUnitServer::getUnitRes(static_cast<KUnitServer::Units>(9))), u"");
  EXPECT_EQ(utf16(KUnitServer::getUnitRes(static_cast<KUnitServer::Units>(-1))), u"");
  EXPECT_EQ(utf16(KUnitServer::getUnitRes(KUnitServer::e_inchNumber)), u"unit-inch-num");

  KUnitServer::setAngularUnits(KString(u"unit-radian"));
  EXPECT_EQ(KUnitServer::getAngularUnits(), KUnitServer::e_radian);
  EXPECT_EQ(utf16(KUnitServer::getAngularUnitSymbol()), u"'");
  // An unknown angular key is ignored as well and leaves radian in force.
  KUnitServer::setAngularUnits(KString(u"unit-grad"));
  EXPECT_EQ(KUnitServer::getAngularUnits(), KUnitServer::e_radian);
  EXPECT_EQ(utf16(KUnitServer::getAngularUnitRes(static_cast<KUnitServer::AngularUnits>(2))), u"");
}

// Setting by number does not fall back to the earlier unit: after 40 or -3 the symbol is empty, no
// longer "cm" or "o".
TEST_F(KUnitServerTest, UnitOutsideTheTableHasNoSymbol) {
  KUnitServer::setUnits(static_cast<KUnitServer::Units>(40));
  EXPECT_EQ(utf16(KUnitServer::getUnitSymbol()), u"");
  KUnitServer::setAngularUnits(static_cast<KUnitServer::AngularUnits>(-3));
  EXPECT_EQ(utf16(KUnitServer::getAngularUnitSymbol()), u"");
}

TEST_F(KUnitServerTest, PrintWithPrecision) {
  struct Case {
    int precision;
    float x;
    const char16_t* expected;
  };
  // Exact ties go to the even digit: -2.25 with one decimal gives -2.2. The precision -4 acts as
  // 0, so 1.75 prints as 2.
  const Case cases[] = {
      {3, 1.23456f, u"1.235"}, {0, 1.23456f, u"1"}, {1, -2.25f, u"-2.2"}, {2, 1000.0f, u"1000.00"},
      // Out-of-range precisions are clamped: none below 0 decimals, none beyond a float's 149.
      {-4, 1.75f, u"2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precision);
    KUnitServer::setPrecision(c.precision);
    EXPECT_EQ(utf16(KUnitServer::printWithPrec(c.x)), c.expected);
  }
}

TEST_F(KUnitServerTest, HugePrecisionIsClampedAndBounded) {
  KUnitServer::setPrecision(1000000);
  const std::u16string big = utf16(KUnitServer::printWithPrec(3.4e38f));
  // 3.4e38 has 39 digits before the point, then come the point and 149 decimals, 189 characters in
  // all.
  EXPECT_EQ(big.size(), 39u + 1u + 149u);
  // The float nearest to 3.4e38 lies slightly below it, so the exact digits begin with 3399.
  EXPECT_EQ(big.substr(0, 4), u"3399");
  const std::u16string tiny = utf16(KUnitServer::printWithPrec(1e-45f));  // 2^-149, the smallest float
  // Two characters for "0." and then the 149 decimals.
  ASSERT_EQ(tiny.size(), 2u + 149u);
  // 2^-149 equals 5^149 / 10^149, so its last decimal, the 149th, is a 5. Losing a single decimal
  // would lose that digit.
  EXPECT_EQ(tiny.back(), u'5');
}

TEST_F(KUnitServerTest, PredefinedScales) {
  struct Case {
    const char16_t* utf16;
    float scale;
    const char16_t* shown;
  };
  // The stored scale is 100 divided by the number after the colon: "1:50" gives 2 and "1:200"
  // gives 0.5. The text shown is worked out again from the scale, so the space in "1: 25" does not
  // come back.
  const Case cases[] = {
      {u"1:1", 100.0f, u"1:1"}, {u"1:50", 2.0f, u"1:50"}, {u"1:200", 0.5f, u"1:200"}, {u"1: 25", 4.0f, u"1:25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.utf16, c.utf16 + std::char_traits<char16_t>::length(c.utf16)));
    KUnitServer::setPredefinedScale(KString(c.utf16));
    EXPECT_FLOAT_EQ(KUnitServer::getScale(), c.scale);
    EXPECT_EQ(utf16(KUnitServer::getPredefinedScale()), c.shown);
  }
}

// Texts without a number, and 1:0 (an infinite scale), keep the scale.
TEST_F(KUnitServerTest, PredefinedScaleRefusesTextsWithoutAUsableNumber) {
  // The zeros would mean a division by zero, "150" lacks the "1:" in front, and the others have no
  // number right after the colon or the blanks.
  for (const char16_t* bad : {u"1:0", u"1:-0", u"1:", u"150", u"", u"1:x5", u"1:  "}) {
    SCOPED_TRACE(std::string(bad, bad + std::char_traits<char16_t>::length(bad)));
    // Set anew for each text, so that a change made by one cannot affect the check of the next. A
    // scale of 2 shows as 1:50.
    KUnitServer::setScale(2.0f);
    KUnitServer::setPredefinedScale(KString(bad));
    EXPECT_EQ(KUnitServer::getScale(), 2.0f);
    EXPECT_EQ(utf16(KUnitServer::getPredefinedScale()), u"1:50");
  }
}

TEST_F(KUnitServerTest, FormatScaleTruncatesTowardZero) {
  // The fraction is cut off and not rounded: 2.9 gives 2, and -2.9 gives -2 and not -3.
  EXPECT_EQ(utf16(KUnitServer::formatScaleString(2.9f)), u"1:2");
  EXPECT_EQ(utf16(KUnitServer::formatScaleString(-2.9f)), u"1:-2");
  EXPECT_EQ(utf16(KUnitServer::formatScaleString(0.0f)), u"1:0");
  // Beyond the int range (a zero scale gives an infinite ratio) the processor's lowest int.
  EXPECT_EQ(utf16(KUnitServer::formatScaleString(1e20f)), u"1:-2147483648");
  EXPECT_EQ(utf16(KUnitServer::formatScaleString(std::numeric_limits<float>::quiet_NaN())), u"1:-2147483648");
  // 100 / 0 is infinite, so this reaches the same out-of-range case through the stored scale.
  KUnitServer::setScale(0.0f);
  EXPECT_EQ(utf16(KUnitServer::getPredefinedScale()), u"1:-2147483648");
}

TEST_F(KUnitServerTest, MillimetresPerUnit) {
  // The comparison is exact and the value lies just below 304.8, so writing 304.8 here would fail.
  EXPECT_EQ(KUnitServer::getUnitPerMM(KUnitServer::e_foot), 304.79999999999995);
  EXPECT_EQ(KUnitServer::getUnitPerMM(KUnitServer::e_inch), 25.4);
  EXPECT_EQ(KUnitServer::getUnitPerMM(KUnitServer::e_mile), 1609344.0);
  EXPECT_EQ(KUnitServer::getUnitPerMM(KUnitServer::e_yard), 1.0);
  // A value outside the units gives 1.0, which leaves a length unchanged when multiplied.
  EXPECT_EQ(KUnitServer::getUnitPerMM(static_cast<KUnitServer::Units>(99)), 1.0);
}

TEST_F(KUnitServerTest, ImportAndExportFactors) {
  // The current unit is the centimetre: one millimetre is imported as 0.1, and export uses the
  // inverse, 10.
  EXPECT_FLOAT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_millimeter), 0.1f);
  EXPECT_FLOAT_EQ(KUnitServer::getExportScaleFactor(KUnitServer::e_millimeter), 10.0f);
  EXPECT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_meter), 100.0f);
  EXPECT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_centimeter), 1.0f);
  EXPECT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_noUnit), 1.0f);
  // The expected value is divided as a double and then narrowed, because this comparison allows no
  // rounding difference.
  EXPECT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_inch), static_cast<float>(25.4 / 10.0));
  // Having no unit on either side turns scaling off: the factor is 1, even for metres, which gave
  // 100 above.
  KUnitServer::setUnits(KUnitServer::e_noUnit);
  EXPECT_EQ(KUnitServer::getImportScaleFactor(KUnitServer::e_meter), 1.0f);
  EXPECT_EQ(KUnitServer::getExportScaleFactor(KUnitServer::e_kilometer), 1.0f);
}

TEST_F(KUnitServerTest, AngleConversions) {
  // The first argument names the other unit, while the current one, here degrees, is implied. The
  // two functions are inverses: pi radians become 180 degrees and back.
  EXPECT_FLOAT_EQ(KUnitServer::fromAngleToCurUnit(KUnitServer::e_radian, kPiF), 180.0f);
  EXPECT_FLOAT_EQ(KUnitServer::fromCurUnitToAngle(KUnitServer::e_radian, 180.0f), kPiF);
  EXPECT_EQ(KUnitServer::fromAngleToCurUnit(KUnitServer::e_degree, 90.0f), 90.0f);
  // An unknown angular unit leaves the value as it is, as does converting a unit to itself.
  EXPECT_EQ(KUnitServer::fromAngleToCurUnit(static_cast<KUnitServer::AngularUnits>(5), 90.0f), 90.0f);
  // With radians current, the same calls convert the other way round.
  KUnitServer::setAngularUnits(KUnitServer::e_radian);
  EXPECT_FLOAT_EQ(KUnitServer::fromAngleToCurUnit(KUnitServer::e_degree, 180.0f), kPiF);
  EXPECT_FLOAT_EQ(KUnitServer::fromCurUnitToAngle(KUnitServer::e_degree, kPiF), 180.0f);
  EXPECT_EQ(KUnitServer::fromCurUnitToAngle(KUnitServer::e_radian, 2.0f), 2.0f);
}
