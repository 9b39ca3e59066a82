/*
 * Checks the conversions between script values, which hold text, and C++ numbers, vectors and
 * Params. Reading is lenient: a number is taken from the front of the text, unreadable numbers
 * give zero, and null is accepted where tested. The number, vector and string writers return a new
 * object that the caller must delete, while bool2scw hands out shared ones. The Param tests
 * combine both directions and also watch when listeners are told.
 */
#include "framework/foundation/CommandManager.h"
#include "framework/foundation/Param.h"
#include "framework/foundation/ParamListener.h"
#include "framework/foundation/ScriptConversions.h"
#include "framework/testing/ScriptRegistryTest.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <memory>

namespace {

float floatOf(const char* text) {
  const scw_object value(text);
  return scw2float(&value);
}

// Takes ownership and deletes the object on return, so the shared objects of bool2scw must not be
// passed here.
std::string textOf(scw_object* value) {
  std::unique_ptr<scw_object> owned(value);
  return value->text.ToStdString();
}

}  // namespace

TEST(ScriptConversionsTest, OnlyHashTIsTrue) {
  for (const char* text : {"#t"}) {
    const scw_object value(text);
    EXPECT_TRUE(scw2bool(&value)) << text;
    EXPECT_TRUE(scwIsBoolean(&value));
  }
  for (const char* text : {"#T", "#f", "#true", "t", "1", ""}) {
    const scw_object value(text);
    EXPECT_FALSE(scw2bool(&value)) << text;
  }
  EXPECT_FALSE(scw2bool(nullptr));
  EXPECT_FALSE(scwIsBoolean(nullptr));
  // Compared by address: these are the shared objects, not fresh copies, so a caller must not
  // delete them.
  EXPECT_EQ(bool2scw(true), scw_object::getSharedTrue());
  EXPECT_EQ(bool2scw(false), scw_object::getSharedFalse());
}

TEST(ScriptConversionsTest, IntegersAreTheirLeadingNumber) {
  struct Case {
    const char* text;
    int value;
  };
  // Leading blanks and a sign are accepted and reading stops at the first other character, so
  // "3.9" gives 3. Values out of range stop at the int limits instead of wrapping.
  for (const Case& c :
       {Case{"12abc", 12}, Case{"abc", 0}, Case{"-5", -5}, Case{"+7", 7}, Case{"  8", 8},
        Case{"", 0}, Case{"3.9", 3}, Case{"99999999999", INT_MAX}, Case{"-99999999999", INT_MIN}}) {
    const scw_object value(c.text);
    EXPECT_EQ(scw2int(&value), c.value) << c.text;
    // Even scw2long stops at the int limits: 99999999999 gives INT_MAX on platforms whose long
    // could hold it.
    EXPECT_EQ(scw2long(&value), c.value) << c.text;
  }
  EXPECT_EQ(scw2int(nullptr), 0);
}

TEST(ScriptConversionsTest, RealsAreTheirLeadingDecimalNumber) {
  struct Case {
    const char* text;
    float value;
  };
  // Only decimal notation counts: "0x10" yields its leading 0, an exponent without digits is
  // ignored, and a comma ends the number. 1e39 exceeds the largest float, about 3.4e38, and is cut
  // to FLT_MAX.
  for (const Case& c :
       {Case{"2.5x", 2.5f}, Case{".5", 0.5f}, Case{"1e3", 1000.0f}, Case{"1e", 1.0f},
        Case{"-0.25", -0.25f}, Case{"nan", 0.0f}, Case{"inf", 0.0f}, Case{"0x10", 0.0f},
        Case{"abc", 0.0f}, Case{"1e39", FLT_MAX}, Case{"-1e39", -FLT_MAX}, Case{"1,5", 1.0f}})
    EXPECT_EQ(floatOf(c.text), c.value) << c.text;
  const scw_object big("1e300");
  EXPECT_EQ(scw2double(&big), 1e300);
}

TEST(ScriptConversionsTest, VectorsNeedTheirMark) {
  struct Case {
    const char* text;
    Vector3f expected;
  };
  // A value that no readable case produces, so a target left alone can be told from one set to
  // zero.
  const Vector3f untouched(7, 8, 9);
  for (const Case& c :
       {Case{"#3(1 2 3)", Vector3f(1, 2, 3)}, Case{"#3(4)", Vector3f(4, 4, 4)},
        Case{"#3(5 6)", Vector3f(5, 5, 5)}, Case{"#3( -1.5  2e1 0)", Vector3f(-1.5f, 20, 0)},
        Case{"1 2 3", untouched}, Case{"#3(x)", untouched}, Case{"", untouched}}) {
    Vector3f v = untouched;
    const scw_object value(c.text);
    // The result is true even when nothing was read, so callers cannot use it to detect a bad
    // text.
    EXPECT_TRUE(scw2v3f(v, &value));
    EXPECT_EQ(v, c.expected) << c.text;
  }
}

TEST(ScriptConversionsTest, NumbersToTexts) {
  EXPECT_EQ(textOf(int2scw(-42)), "-42");
  EXPECT_EQ(textOf(long2scw(7)), "7");
  EXPECT_EQ(textOf(float2scw(1.5f)), "1.500000");
  // Doubles come out in a short form, while floats have six fixed decimals.
  EXPECT_EQ(textOf(double2scw(0.1)), "0.1");
  EXPECT_EQ(textOf(double2scw(1e20)), "1e+20");
  EXPECT_EQ(textOf(v3f2scw(Vector3f(1, -2, 0.5f))), "1.000000 -2.000000 0.500000");
  EXPECT_EQ(textOf(string2scw("a b")), "a b");
  EXPECT_EQ(scriptGeneralText(3.4028235e38f, 8), "3.4028235e+38");
}

TEST(ScriptConversionsTest, ParamValuesBothWays) {
  Param size("size", Param::e_int, "", 0);
  size.intSetConfig(3, 1, true, 0, 10, 1);
  Param colour("colour", Param::e_v3f, "", 0);
  colour.v3fSetConfig(Vector3f(1, 1, 1), 1, "X", "Y", "Z", false, Vector3f(), Vector3f(),
                      Vector3f());
  CountingListener listener;
  listener.startListening(&size);

  const scw_object twenty("20");
  // Through the whole value: outside the bounds is taken as it is.
  EXPECT_TRUE(scw2param(&size, &twenty));
  EXPECT_EQ(size.getIntValue(), 20);
  EXPECT_EQ(listener.changes, 1);
  // The second argument selects the current value with 0 and the default with 1.
  EXPECT_EQ(textOf(param2scw(&size, 0)), "20");
  EXPECT_EQ(textOf(param2scw(&size, 1)), "3");

  const scw_object five("5");
  setDefaultFromScw(&size, &five);
  EXPECT_EQ(size.getDefaultValue().getIntValue(), 5);
  // Changing the default does not notify: the count is still the 1 from scw2param.
  EXPECT_EQ(listener.changes, 1);

  const scw_object vector("#3(1 2 3)");
  EXPECT_TRUE(scw2param(&colour, &vector));
  EXPECT_EQ(colour.getV3fValue(), Vector3f(1, 2, 3));
  // A text without the mark reads as the zero vector.
  EXPECT_TRUE(scw2param(&colour, &five));
  // The colour does not keep (1, 2, 3), although scw2v3f alone leaves its target untouched for
  // such a text.
  EXPECT_EQ(colour.getV3fValue(), Vector3f());

  EXPECT_FALSE(scw2param(nullptr, &five));
  EXPECT_EQ(param2scw(nullptr, 0), nullptr);
  setDefaultFromScw(nullptr, &five);
}

TEST(ScriptConversionsTest, ValuesHaveNoLists) {
  const scw_object value("(a b)");
  EXPECT_EQ(scw_car(&value), nullptr);
  EXPECT_EQ(scw_cdr(&value), nullptr);
  EXPECT_EQ(scw_list_length(&value), 0);
  // True for a text that has no elements to walk, so scwIsList does not promise a usable scw_car
  // or scw_cdr.
  EXPECT_TRUE(scwIsList(&value));
  EXPECT_EQ(scw2string(&value), "(a b)");
}
