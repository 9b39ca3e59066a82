#include "framework/foundation/FStringConvert.h"

#include <gtest/gtest.h>

#include <string>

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

TEST(FromUtf8OrLatin1Test, WellFormedSequencesDecodeOtherBytesStayLatin1) {
  struct Case {
    std::string bytes;
    std::wstring text;
  };
  const Case cases[] = {
      {"plain", L"plain"},
      {"caf\xC3\xA9", L"caf\u00E9"},
      {"caf\xE9", L"caf\u00E9"},                    // Latin-1 byte
      {"\xE2\x82\xAC 5", L"\u20AC 5"},              // three bytes
      {"\xF0\x9F\x98\x80", L"\U0001F600"},          // four bytes
      {"\xC0\xAF", L"\u00C0\u00AF"},                // overlong: two Latin-1 characters
      {"\xED\xA0\x80", L"\u00ED\u00A0\u0080"},      // a surrogate is not well formed
      {"\xE2\x82", L"\u00E2\u0082"},                // cut short at the end
      {"a\xC3", L"a\u00C3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fromUtf8OrLatin1(c.bytes.data(), c.bytes.size()).ToStdWstring(), c.text) << c.bytes;
}
