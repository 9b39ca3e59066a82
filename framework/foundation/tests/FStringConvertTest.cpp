#include "framework/foundation/FStringConvert.h"

#include <gtest/gtest.h>

TEST(FStringConvertTest, KernelTextAndToolkitTextConvertExactly) {
  // Latin, an accent, a BMP ideograph and a character beyond U+FFFF (a surrogate pair in 16 bits).
  const char16_t units[] = u"a\u00e9\u4e2d\U0001F600z";
  const KString kernel(units);
  ASSERT_EQ(kernel.length(), 6);
  const wxString toolkit = toWxString(kernel);
  EXPECT_EQ(toolkit.length(), 5u);
  EXPECT_EQ(toolkit, wxString::FromUTF8("a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z"));
  EXPECT_EQ(toKString(toolkit), kernel);
}

TEST(FStringConvertTest, EmptyAndEmbeddedZeroTexts) {
  EXPECT_TRUE(toWxString(KString()).empty());
  EXPECT_TRUE(toKString(wxString()).isEmpty());
  const wchar_t withZero[] = {L'a', L'\0', L'b'};
  const wxString text(withZero, 3);
  EXPECT_EQ(toKString(text).length(), 3);
  EXPECT_EQ(toWxString(toKString(text)), text);
}

TEST(FStringConvertTest, UnpairedSurrogateKeepsItsValue) {
  const char16_t lone[] = {u'x', char16_t(0xD800), u'y', 0};
  const KString kernel(lone);
  const wxString toolkit = toWxString(kernel);
  ASSERT_EQ(toolkit.length(), 3u);
  EXPECT_EQ(static_cast<int>(toolkit[1].GetValue()), 0xD800);
  EXPECT_EQ(toKString(toolkit), kernel);
}
