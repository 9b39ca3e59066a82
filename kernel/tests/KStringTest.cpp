/*
 * Exercises KString and the static helpers of KStringServer through their public calls, comparing
 * results as UTF-8 through the text helper below. Copy construction shares one buffer, so several
 * tests hold a second string next to the edited one and check that it keeps its text. The tests
 * then go through conversions between narrow, wide, UTF-8 and UTF-16 text, comparison, searching,
 * replacing, extraction and number formatting. Null and empty arguments are tried in many places,
 * because the calls do not treat them alike. The tests share no state and can run in any order.
 */
#include "kernel/KString.h"
#include "kernel/KStringServer.h"

#include "core/QsArray.h"

#include <gtest/gtest.h>

namespace {

std::string text(const KString& s) { return s.toUtf8(); }

}  // namespace

TEST(KStringTest, CopiesShareUntilModified) {
  const KString original(u"abc");
  KString copy(original);
  // The cast selects the const overload of data(). The non-const one hands out a writable pointer,
  // so it has to give the string its own buffer first, and the comparison would then fail.
  EXPECT_EQ(static_cast<const KString&>(copy).data(), original.data());

  copy.setChar(0, u'x');
  EXPECT_EQ(text(copy), "xbc");
  EXPECT_EQ(text(original), "abc");

  KString cleared(original);
  cleared.clear();
  EXPECT_TRUE(cleared.isEmpty());
  EXPECT_EQ(text(original), "abc");

  KString emptied(original);
  emptied = u"";
  EXPECT_TRUE(emptied.isEmpty());
  EXPECT_EQ(text(original), "abc");

  KString written;
  written.copy(original);
  // Non-const operator[] returns a writable reference, so merely taking it must already separate
  // the string from the original.
  written[1] = u'Y';
  EXPECT_EQ(text(written), "aYc");
  EXPECT_EQ(text(original), "abc");
}

TEST(KStringTest, EveryModificationLeavesSharersAlone) {
  const KString original(u"a.b.c");
  // The unary plus turns each lambda into a plain function pointer. Without it each lambda has a
  // type of its own and the braced list has no common element type to deduce.
  const auto edits = {
      +[](KString& s) { s.append(u"!"); },           +[](KString& s) { s.prepend(u"!"); },
      +[](KString& s) { s.replaceAll(u".", u"-"); }, +[](KString& s) { s.replaceFirst(u".", u""); },
      +[](KString& s) { s.replaceLast(u".", u""); }, +[](KString& s) { s.setLength(2); },
      +[](KString& s) { s.truncate(1); },            +[](KString& s) { s.reserve(100); s += u"x"; },
      +[](KString& s) { s.setInt(5); },              +[](KString& s) { s.data()[0] = u'z'; },
  };
  // A fresh copy per edit means each edit starts on a shared buffer. The second check shows that
  // the edit took effect, which is why the reserve entry also appends: reserving alone leaves the
  // text equal.
  for (auto edit : edits) {
    KString copy(original);
    edit(copy);
    EXPECT_EQ(text(original), "a.b.c");
    EXPECT_NE(text(copy), "a.b.c");
  }
}

TEST(KStringTest, AssignmentCopiesCharactersInsteadOfSharing) {
  const KString a(u"abc");
  KString b(u"xyz");
  // Unlike the copy constructor, operator= leaves b with a buffer of its own, so the pointers
  // differ even though the text matches.
  b = a;
  EXPECT_EQ(text(b), "abc");
  EXPECT_NE(static_cast<const KString&>(b).data(), a.data());
}

TEST(KStringTest, SourceInsideOwnTextIsReadBeforeItMoves) {
  KString s(u"abcdef");
  // The results below grow to at most 15 units before the last replacement, so 64 reserved units
  // leave room to edit in place, where the source overlaps the text being shifted.
  s.reserve(64);
  s.prepend(s.data() + 3, 3);  // "def" taken from the string itself
  EXPECT_EQ(text(s), "defabcdef");
  s.append(static_cast<const KString&>(s).data(), 3);
  EXPECT_EQ(text(s), "defabcdefdef");
  // Only the first 6 units of s, "defabc", are the replacement. Put in place of "abc" at index 3
  // of "defabcdefdef", they give "def" + "defabc" + "defdef".
  s.replaceFirst(u"abc", 3, static_cast<const KString&>(s).data(), 6);
  EXPECT_EQ(text(s), "defdefabcdefdef");
  // The pattern occurs 4 times in the 15 units, and the replacement is the string itself as it was
  // before the call. That removes 4 * 3 = 12 units and adds 4 * 15 = 60, leaving 63.
  s.replaceAll(u"def", s);
  EXPECT_EQ(text(s).size(), 15u - 12u + 4u * 15u);
}

TEST(KStringTest, ConstructionFromNullOrEmpty) {
  // A bare nullptr would be ambiguous between the char16_t and char constructors, hence the casts
  // here and below.
  EXPECT_TRUE(KString(static_cast<const char16_t*>(nullptr)).isEmpty());
  EXPECT_TRUE(KString(u"abc", 0).isEmpty());
  EXPECT_TRUE(KString(static_cast<const char*>(nullptr)).isEmpty());
  EXPECT_EQ(KString(u"abcdef", 3).length(), 3);
  EXPECT_TRUE(KString::KEMPTY_STRING.isEmpty());
  // Even a default-constructed string has a readable terminator, so data() can be passed on
  // without a null check.
  EXPECT_EQ(KString().data()[0], 0);
}

TEST(KStringTest, NarrowTextIsWidenedByteByByte) {
  // Each byte becomes the code unit of the same value. Where char is signed, 0xE9 is negative, and
  // widening it without going through unsigned char would give 0xFFE9.
  const KString s("\xE9t\xE9");
  ASSERT_EQ(s.length(), 3);
  EXPECT_EQ(s[0], 0xE9);
  EXPECT_EQ(s[1], u't');
}

TEST(KStringTest, WideAndUtf8ConversionsAreExact) {
  // Values above 0xFFFF in single elements need a wchar_t of 32 bits; with 16 bits this
  // initializer would not compile.
  const wchar_t wide[] = {L'a', 0xE9, 0x20AC, 0x1F600, 0x10FFFF, 0};
  const KString s(wide);
  // One character beyond U+FFFF takes a surrogate pair.
  ASSERT_EQ(s.length(), 7);
  // 0x1F600 - 0x10000 = 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower ten,
  // 0x200, to 0xDC00.
  EXPECT_EQ(s[3], 0xD83D);
  EXPECT_EQ(s[4], 0xDE00);
  EXPECT_EQ(s.toWide(), std::wstring(wide));

  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";
  EXPECT_EQ(s.toUtf8(), utf8);
  EXPECT_EQ(KString::fromUtf8(utf8.c_str()), s);
  EXPECT_EQ(KString::fromUtf8(utf8.c_str(), 1).length(), 1);

  KString assigned;
  assigned = L"\U0001F600";
  EXPECT_EQ(assigned.length(), 2);
  EXPECT_TRUE(assigned == L"\U0001F600");
  // Both characters start with the surrogate 0xD83D, so the second unit decides: 0xDE00 against
  // 0xDE01.
  EXPECT_EQ(assigned.cmp(L"\U0001F601"), -1);
}

TEST(KStringTest, IllFormedTextBecomesReplacementCharacters) {
  struct Case {
    const char* utf8;
    std::u16string expected;
  };
  // A sequence that begins correctly but stops early yields one U+FFFD for the whole beginning, as
  // with E2 82. Where the second byte can't follow the lead byte, each byte is replaced
  // separately, so ED A0 80 yields three.
  const Case cases[] = {
      {"\xFF", u"\uFFFD"},                 // not a lead byte
      {"\xC0\x80", u"\uFFFD\uFFFD"},       // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xE2\x82", u"\uFFFD"},             // truncated
      {"\xE2\x82x", u"\uFFFDx"},           // cut by an ASCII byte
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) {
    const KString s = KString::fromUtf8(c.utf8);
    EXPECT_EQ(std::u16string(s.data(), s.length()), c.expected) << c.utf8;
  }
  // One past the last code point, U+10FFFF, so no surrogate pair can express it.
  const wchar_t beyond[] = {static_cast<wchar_t>(0x110000), 0};
  EXPECT_EQ(KString(beyond)[0], 0xFFFD);

  // An unpaired surrogate survives the wide round trip and is replaced in UTF-8.
  const KString lone(u"a\xD800z");
  EXPECT_EQ(KString(lone.toWide().c_str()), lone);
  EXPECT_EQ(lone.toUtf8(), "a\xEF\xBF\xBDz");
}

TEST(KStringTest, CompareAsUnsignedCodeUnits) {
  // A null pointer compares like empty text: equal to an empty string and below a non-empty one.
  EXPECT_EQ(KString().cmp(static_cast<const char16_t*>(nullptr)), 0);
  EXPECT_EQ(KString(u"a").cmp(static_cast<const char16_t*>(nullptr)), 1);
  EXPECT_LT(KString(u"ab").cmp(u"abc"), 0);
  EXPECT_GT(KString(u"abc").cmp(u"ab"), 0);
  // 'B' is 0x42 and 'a' is 0x61, so B sorts first by code unit. Ignoring case turns the order
  // around, because b follows a.
  EXPECT_LT(KString(u"B").cmp(u"a"), 0);
  EXPECT_GT(KString(u"B").cmpNoCase(u"a"), 0);
  EXPECT_EQ(KString(u"ABC").cmpNoCase(u"abc"), 0);
  // A code unit above 0x7FFF sorts after ASCII.
  EXPECT_GT(KString(u"\uFFFF").cmp(u"a"), 0);
  EXPECT_TRUE(KString(u"ab") < KString(u"abc"));
  EXPECT_TRUE(KString(u"ab") == u"ab");
  EXPECT_TRUE(KString(u"ab") != u"ac");
  EXPECT_TRUE(KString(u"b") >= u"a");
}

TEST(KStringTest, FindForwardAndBackward) {
  const KString s(u"aXa");
  EXPECT_EQ(s.findNext(u"a", 1), 2);
  EXPECT_EQ(s.findNext(u"a", 3), -1);  // beyond length - pattern length
  // An empty or null pattern is never found by findNext, and contains() below agrees. startWith
  // and endWith differ: they accept an empty text.
  EXPECT_EQ(s.findNext(u""), -1);
  EXPECT_EQ(s.findNext(static_cast<const char16_t*>(nullptr)), -1);
  EXPECT_EQ(s.findPrev(u"a", 0), 0);
  // The backward search looks at index 0 and lower, so the X at index 1 is out of reach.
  EXPECT_EQ(s.findPrev(u"X", 0), -1);
  EXPECT_EQ(s.findLast(u"a"), 2);
  EXPECT_EQ(s.findFirst(KString(u"Xa")), 1);
  EXPECT_EQ(s.findLast(u"aXaa"), -1);
  EXPECT_TRUE(s.contains(KString(u"Xa")));
  EXPECT_FALSE(s.contains(KString()));
  EXPECT_EQ(s.freq(u'a'), 2);
}

TEST(KStringTest, FindAllCountsNonOverlappingOccurrences) {
  const KString s(u"aaaa");
  // After a match the search goes on behind it: "aa" matches at 0, then at 2. The overlapping
  // match at 1 is not counted.
  EXPECT_EQ(s.findAll(u"aa"), 2);
  EXPECT_EQ(s.findAll(u"a"), 4);
  EXPECT_EQ(s.findAll(u""), 0);
  EXPECT_EQ(s.findAll(u"b"), 0);

  // The 7 put in beforehand shows that findAll replaces the contents of the list and does not
  // append to it. A search with an empty pattern also leaves the list empty.
  QsArray<int> positions{7};
  EXPECT_EQ(s.findAll(KString(u"aa"), positions), 2);
  EXPECT_EQ(positions, (QsArray<int>{0, 2}));
  EXPECT_EQ(s.findAll(u"", positions), 0);
  EXPECT_TRUE(positions.empty());
}

TEST(KStringTest, ReplaceAllNonOverlapping) {
  struct Case {
    const char16_t* text;
    const char16_t* pattern;
    const char16_t* replacement;
    int count;
    const char* expected;
  };
  // The rows cover a replacement shorter than the pattern, a longer one, an empty one, a match of
  // the whole text, no match and an empty pattern. The last two report 0 and leave the text as it
  // was.
  const Case cases[] = {
      {u"aaaa", u"aa", u"b", 2, "bb"},
      {u"aaaa", u"aa", u"xyz", 2, "xyzxyz"},
      {u"a.b.c", u".", u"", 2, "abc"},
      {u"abc", u"abc", u"", 1, ""},
      {u"abc", u"x", u"y", 0, "abc"},
      {u"abc", u"", u"y", 0, "abc"},
  };
  for (const Case& c : cases) {
    KString s(c.text);
    EXPECT_EQ(s.replaceAll(c.pattern, c.replacement), c.count);
    EXPECT_EQ(text(s), c.expected);
  }
}

TEST(KStringTest, ReplaceFirstAndLast) {
  KString last(u"x-y-z");
  // The result is the index at which the replaced occurrence started, not a count. In "x-y-z" the
  // dashes are at 1 and 3; -1 means nothing was replaced.
  EXPECT_EQ(last.replaceLast(u"-", u"+"), 3);
  EXPECT_EQ(text(last), "x-y+z");
  KString first(u"x-y-z");
  EXPECT_EQ(first.replaceFirst(u"-", u"+"), 1);
  EXPECT_EQ(text(first), "x+y-z");
  EXPECT_EQ(first.replaceFirst(u"?", u"+"), -1);
  EXPECT_EQ(first.replaceFirst(u"", u"+"), -1);
  EXPECT_EQ(text(first), "x+y-z");
  KString grow(u"x-y");
  EXPECT_EQ(grow.replaceFirst(KString(u"-"), KString(u" minus ")), 1);
  EXPECT_EQ(text(grow), "x minus y");
}

TEST(KStringTest, BeforeAndAfter) {
  const KString s(u"a.b.c");
  EXPECT_EQ(text(s.beforeFirst(u".")), "a");
  EXPECT_EQ(text(s.beforeLast(u".")), "a.b");
  EXPECT_EQ(text(s.afterFirst(u".")), "b.c");
  EXPECT_EQ(text(s.afterLast(u".")), "c");
  // When the separator is missing, the before functions return the whole text and the after
  // functions an empty one, so a caller can't tell "not found" from a separator at the very end by
  // afterFirst alone.
  EXPECT_EQ(text(s.beforeFirst(u"/")), "a.b.c");
  EXPECT_EQ(text(s.beforeLast(u"/")), "a.b.c");
  EXPECT_EQ(text(s.afterFirst(u"/")), "");
  EXPECT_EQ(text(s.afterLast(u"/")), "");
}

TEST(KStringTest, Extraction) {
  const KString s(u"abcdef");
  // subString takes a start and an exclusive end, while mid takes a start and a count:
  // subString(1, 3) and mid(1, 2) both give "bc". An end at or before the start gives empty text.
  EXPECT_EQ(text(s.subString(1, 3)), "bc");
  EXPECT_EQ(text(s.subString(3, 3)), "");
  EXPECT_EQ(text(s.subString(4, 2)), "");
  EXPECT_EQ(text(s.mid(4)), "ef");
  EXPECT_EQ(text(s.mid(1, 2)), "bc");
  EXPECT_EQ(text(s.left(2)), "ab");
  EXPECT_EQ(text(s.right(2)), "ef");
}

TEST(KStringTest, StartAndEndWith) {
  const KString s(u"prefix.body");
  KString rest;
  // An empty prefix matches and leaves the whole text as the rest, whereas a null pointer, tried
  // below, does not match at all.
  EXPECT_TRUE(s.startWith(u"", &rest));
  EXPECT_EQ(rest, s);
  EXPECT_TRUE(s.startWith(u"prefix.", &rest));
  EXPECT_EQ(text(rest), "body");
  EXPECT_FALSE(s.startWith(static_cast<const char16_t*>(nullptr)));
  EXPECT_FALSE(s.startWith(u"body"));
  // For endWith the rest is what precedes the suffix.
  EXPECT_TRUE(s.endWith(u".body", &rest));
  EXPECT_EQ(text(rest), "prefix");
  EXPECT_FALSE(s.endWith(u"a longer text than s"));
  EXPECT_FALSE(s.endWith(static_cast<const char16_t*>(nullptr)));
  EXPECT_TRUE(s.endWith(KString()));
}

TEST(KStringTest, LengthChanges) {
  KString s(u"ab");
  // Growing fills the new places with the given character. The resize call below passes none and
  // gets spaces.
  s.setLength(5, u'*');
  EXPECT_EQ(text(s), "ab***");
  s.setLength(1);
  EXPECT_EQ(text(s), "a");
  s.resize(3);
  EXPECT_EQ(text(s), "a  ");
  s.setLength(0);
  EXPECT_TRUE(s.isEmpty());

  KString t(u"abcdef");
  // A length beyond the end is ignored: truncate shortens but doesn't pad, unlike setLength.
  t.truncate(10);
  EXPECT_EQ(text(t), "abcdef");
  t.truncate(2);
  EXPECT_EQ(text(t), "ab");

  KString r(u"ab");
  r.reserve(50);
  EXPECT_EQ(text(r), "ab");
}

TEST(KStringTest, Concatenation) {
  KString s(u"b");
  s.append(u"c").prepend(u"a");
  s += KString(u"d");
  s += u"";
  s.prepend(KString());
  EXPECT_EQ(text(s), "abcd");
  EXPECT_EQ(text(KString(u"x") + u"y"), "xy");
  EXPECT_EQ(text(u"x" + KString(u"y")), "xy");
  // Each count limits the text before it: one unit of "abc" and two of "xyz".
  EXPECT_EQ(text(KString::add(u"abc", 1, u"xyz", 2)), "axy");
  EXPECT_TRUE(KString::add(u"", u"").isEmpty());
}

TEST(KStringTest, IsNumber) {
  struct Case {
    const char16_t* text;
    bool number;
  };
  // A sign is accepted only at the front and may stand alone, at least one character is needed,
  // and a decimal point is refused.
  const Case cases[] = {{u"+12", true}, {u"-", true}, {u"42", true},
                        {u"", false},   {u"1.5", false}, {u"1-", false}};
  for (const Case& c : cases) EXPECT_EQ(KString(c.text).isNumber(), c.number) << text(c.text);
}

TEST(KStringTest, SetIntAndSetFloatWriteTheNumber) {
  KString s(u"old text");
  s.setInt(-12);
  EXPECT_EQ(text(s), "-12");
  s.setInt(0);
  EXPECT_EQ(text(s), "0");

  struct Case {
    double value;
    const char* expected;
  };
  // The text is as short as the value permits: no trailing digits for 0.1, no decimal point for
  // -3.0 and an exponent for 1e20.
  const Case cases[] = {{0.1, "0.1"}, {2.5, "2.5"}, {-3.0, "-3"}, {1e20, "1e+20"}};
  for (const Case& c : cases) {
    KString f;
    f.setFloat(c.value);
    EXPECT_EQ(text(f), c.expected);
  }
  // Every double reads back exactly.
  KString third;
  third.setFloat(1.0 / 3.0);
  // The comparison is exact on purpose. Fifteen digits, 0.333333333333333, would read back as a
  // different double.
  EXPECT_EQ(std::stod(third.toUtf8()), 1.0 / 3.0);
}

TEST(KStringTest, ToAsciiPatchIsCachedAndRefreshed) {
  KString s(u"\u00E9\u0100a");
  // Code units that fit into one byte keep their value, so 0xE9 survives; 0x100 doesn't fit and
  // becomes an underscore.
  const char* narrow = s.toAsciiPatch();
  EXPECT_STREQ(narrow, "\xE9_a");
  EXPECT_EQ(s.toAsciiPatch(), narrow);
  // The copy shares the cached narrow text too, hence the same pointer. Appending to s gives s a
  // new narrow text, while the copy keeps the old one.
  const KString shared(s);
  EXPECT_EQ(shared.toAsciiPatch(), narrow);
  s.append(u"b");
  EXPECT_STREQ(s.toAsciiPatch(), "\xE9_ab");
  EXPECT_STREQ(shared.toAsciiPatch(), "\xE9_a");
}

TEST(KStringServerTest, CharacterAndCStringFunctions) {
  EXPECT_TRUE(KStringServer::isSign(u'-'));
  EXPECT_TRUE(KStringServer::isDigit('7'));
  EXPECT_FALSE(KStringServer::isAscii(static_cast<char>(0xE9)));
  EXPECT_TRUE(KStringServer::isAscii(u'\x7F'));
  // Characters are compared as unsigned values, 0xE9 = 233 against 97, so the result doesn't
  // depend on whether char is signed.
  EXPECT_EQ(KStringServer::cmp(static_cast<char>(0xE9), 'a'), 1);
  EXPECT_EQ(KStringServer::length(static_cast<const char16_t*>(nullptr)), 0);

  EXPECT_EQ(KStringServer::compare(static_cast<const char16_t*>(nullptr), nullptr), 0);
  EXPECT_EQ(KStringServer::compare(nullptr, u"a"), -1);
  EXPECT_EQ(KStringServer::compare(u"a", nullptr), 1);
  EXPECT_EQ(KStringServer::compare(u"ab", u"abc"), -1);
  // The limit of 2 ends the comparison before the "c" that decides the call above.
  EXPECT_EQ(KStringServer::compare(u"ab", u"abc", 2), 0);
  EXPECT_EQ(KStringServer::compare("\xE9", "a"), 1);

  // Three characters and the terminator. toAscii and fromAscii receive no buffer size, so the
  // caller must provide the room.
  char narrow[4];
  KStringServer::toAscii(u"\u00E9\u0100z", narrow);
  EXPECT_STREQ(narrow, "\xE9_z");
  char16_t wide[3];
  KStringServer::fromAscii("\xE9z", wide);
  EXPECT_EQ(wide[0], 0xE9);
  EXPECT_EQ(wide[2], 0);
}
