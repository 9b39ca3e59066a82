/*
 * Checks small file, font, locale and number format helpers against real files or tables of cases.
 * The file tests create what they need below a TemporaryAppFolder and look at the disk after each
 * operation. The table tests walk an array of inputs and expected answers, naming the current case
 * so that a failure can be traced. Locale lookups are compared by address, while the equality of
 * fonts and locales is tested separately because it leaves some fields out.
 */
#include "framework/foundation/FFile.h"
#include "framework/foundation/FFont.h"
#include "framework/foundation/FFormat.h"
#include "framework/foundation/FLocale.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/intl.h>

#include <string>

namespace {

// The file object closes the file on return, so the content is written before the test goes on.
// Binary mode keeps the bytes as given.
void touch(const wxString& path, const char* text = "x") {
  wxFFile file(path, "wb");
  file.Write(text, std::char_traits<char>::length(text));
}

// The file is closed again on return, so a later rename or remove meets no handle left open here.
std::string contentOf(const wxString& path) {
  wxFFile file(path, "rb");
  wxString text;
  file.ReadAll(&text);
  return text.ToStdString();
}

}  // namespace

TEST(FFileTest, ExistenceOfFilesAndFolders) {
  TemporaryAppFolder folder;
  const wxString file = folder.app() + "/a.txt";
  touch(file);
  EXPECT_FALSE(FFile::exists(""));
  EXPECT_FALSE(FFile::fileExists(""));
  EXPECT_TRUE(FFile::exists(folder.app()));
  // exists accepts a folder as well, fileExists only a file.
  EXPECT_FALSE(FFile::fileExists(folder.app()));
  EXPECT_TRUE(FFile::fileExists(file));
  // The two-part form puts the separator in itself: app() comes without one, as the path built
  // above shows.
  EXPECT_TRUE(FFile::exists(folder.app(), "a.txt"));
  EXPECT_FALSE(FFile::exists(folder.app(), "b.txt"));
}

// Read from the text: only a final separator makes a folder; nothing is looked up on disk.
TEST(FFileTest, DirectoryOrFileFromTheTextAlone) {
  const struct {
    const char* path;
    bool directory;
  } cases[] = {{"/usr/share/", true}, {"/usr/share", false}, {"data/pic/", true},
               {"a.png", false},      {".hidden", false},    {"/no/such/folder/", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FFile::isDirectory(c.path), c.directory);
    // The two answers must be exact opposites, so no text counts as both or as neither.
    EXPECT_EQ(FFile::isFile(c.path), !c.directory);
  }
}

TEST(FFileTest, RenameReplacesTheTargetAndRemoveDeletes) {
  TemporaryAppFolder folder;
  const wxString from = folder.app() + "/from.txt", to = folder.app() + "/to.txt";
  // Different contents tell a replaced target from one that was left alone.
  touch(from, "new");
  touch(to, "old");
  EXPECT_TRUE(FFile::rename(from, to));
  EXPECT_FALSE(FFile::fileExists(from));
  EXPECT_EQ(contentOf(to), "new");
  EXPECT_TRUE(FFile::remove(to));
  EXPECT_FALSE(FFile::exists(to));
  // Both names are gone by now, from by the rename and to by the remove, so each further call
  // reports failure.
  EXPECT_FALSE(FFile::remove(to));
  EXPECT_FALSE(FFile::rename(from, to));
}

// Pattern by pattern in the motif's order, each in name order whatever order the files were
// made in; folders are not listed, the list is appended to and a file matching both patterns
// comes twice.
TEST(FFileTest, ListsAppendsEachPatternsMatchesInNameOrder) {
  TemporaryAppFolder folder;
  // Made out of name order on purpose. "ab.png.jpg" has .png only in the middle, so it fits *.jpg
  // alone, and "note.txt" fits neither pattern.
  for (const char* name : {"c.png", "a.png", "b.jpg", "a.jpg", "ab.png.jpg", "note.txt"})
    touch(folder.app() + "/" + name);
  // A folder whose name fits the first pattern, to show that it is left out.
  wxMkdir(folder.app() + "/dir.png");
  QsArray<wxString> out;
  out.push_back("kept");
  FFile::lists(FFilenameFilter(folder.app(), "*.png;*.jpg"), out);
  std::vector<std::string> names;
  for (const wxString& path : out) names.push_back(path.AfterLast('/').ToStdString());
  // After the entry already there, *.png gives a and c, then *.jpg gives a, ab and b; one sort
  // over everything would put a.jpg before a.png.
  const std::vector<std::string> expected = {"kept", "a.png", "c.png", "a.jpg", "ab.png.jpg",
                                             "b.jpg"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(FFilenameFilter(folder.app(), "*.png").getFilter(), folder.app() + "/*.png");
  // A folder that does not exist lists nothing.
  FFile::lists(FFilenameFilter(folder.app() + "/none", "*"), out);
  EXPECT_EQ(out.size(), expected.size());
}

TEST(FFontTest, StyleKeepsBoldAndItalicAndEqualityIgnoresSize) {
  // Style 7 is binary 111 and only the two low bits stay: 7 & 3 = 3, bold and italic.
  const FFont font("Arial", 7, 12);
  EXPECT_EQ(font.getStyle(), 3);
  EXPECT_TRUE(font.isBold());
  EXPECT_TRUE(font.isItalic());
  EXPECT_EQ(font, FFont("Arial", 3, 20));
  // The family name is compared with regard to case; the size plays no part, as 12 against 20
  // above shows.
  EXPECT_NE(font, FFont("arial", 3, 12));
  EXPECT_EQ(FFont("", 0, 14), FFont::NULL_FONT);
}

// The toolkit's language codes of 3.2 are matched by meaning: every regional form of a table
// language finds it, other languages and the two special codes find UNKNOWN.
TEST(FLocaleTest, SystemLanguagesMapByMeaning) {
  // The last two rows are numbers that are no language code at all; they must give UNKNOWN too, so
  // the lookup has to cope with any int.
  const struct {
    int language;
    const FLocale* locale;
  } cases[] = {{wxLANGUAGE_ENGLISH_UK, &FLocale::ENGLISH},
               {wxLANGUAGE_ENGLISH, &FLocale::ENGLISH},
               {wxLANGUAGE_ENGLISH_INDIA, &FLocale::ENGLISH},
               {wxLANGUAGE_CHINESE_TRADITIONAL, &FLocale::CHINESE},
               {wxLANGUAGE_CHINESE_SINGAPORE, &FLocale::CHINESE},
               {wxLANGUAGE_FRENCH_CANADIAN, &FLocale::FRENCH},
               {wxLANGUAGE_GERMAN_SWISS, &FLocale::GERMAN},
               {wxLANGUAGE_GERMAN_LIECHTENSTEIN, &FLocale::GERMAN},
               {wxLANGUAGE_ITALIAN_SWISS, &FLocale::ITALIAN},
               {wxLANGUAGE_JAPANESE, &FLocale::JAPANESE},
               {wxLANGUAGE_SPANISH_MEXICAN, &FLocale::SPANISH},
               {wxLANGUAGE_SPANISH_US, &FLocale::SPANISH},
               {wxLANGUAGE_PORTUGUESE, &FLocale::UNKNOWN},
               {wxLANGUAGE_GEORGIAN, &FLocale::UNKNOWN},
               {wxLANGUAGE_DEFAULT, &FLocale::UNKNOWN},
               {wxLANGUAGE_UNKNOWN, &FLocale::UNKNOWN},
               {-5, &FLocale::UNKNOWN},
               {1000000, &FLocale::UNKNOWN}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // Compared by address, because == looks only at language and country and would accept a
    // separate object.
    EXPECT_EQ(&FLocale::getLocaleForSystemLanguage(c.language), c.locale);
  }
}

TEST(FLocaleTest, TableCodesAndLookupByDisplayLanguage) {
  // The table's code for German is "ge", not the "de" of ISO 639.
  EXPECT_EQ(FLocale::GERMAN.getLanguage(), "ge");
  EXPECT_EQ(FLocale::JAPANESE.getCountry(), "JP");
  EXPECT_EQ(&FLocale::getLocaleByDisplayLanguageId("locale-german"), &FLocale::GERMAN);
  // The lookup respects case, and a miss gives UNKNOWN.
  EXPECT_EQ(&FLocale::getLocaleByDisplayLanguageId("LOCALE-GERMAN"), &FLocale::UNKNOWN);
  EXPECT_EQ(&FLocale::getLocaleByDisplayLanguageId(""), &FLocale::UNKNOWN);
  // Equality is language and country only.
  EXPECT_EQ(FLocale("fr", "FR", "other", "ids"), FLocale::FRENCH);
  // Built from a language alone, it lacks the country FR and so differs.
  EXPECT_NE(FLocale("fr"), FLocale::FRENCH);
  // The argument decides whose country is named, not the object called: ENGLISH asked about
  // SPANISH answers Spain.
  EXPECT_EQ(FLocale::ENGLISH.getDisplayCountryId(FLocale::SPANISH), "locale-spain");
}

TEST(FFloatFormatTest, ValidTextsAndTheLeadingPoint) {
  auto* format = new FFloatFormat;
  format->ref();
  // Only a point with no digit before it is changed: a 0 goes in after the optional minus, so
  // "-.25" becomes "-0.25". Unfinished input such as "-" or "1." is valid, so that a number can be
  // typed step by step.
  const struct {
    const char* text;
    bool valid;
    const char* formatted;  // null: format leaves it unchanged and answers false
  } cases[] = {{"-", true, nullptr},     {".", true, "0."},       {"-.", true, "-0."},
               {".5", true, "0.5"},      {"-.25", true, "-0.25"}, {"1.", true, nullptr},
               {"12.5", true, nullptr},  {"", false, nullptr},    {"1.2.3", false, nullptr},
               {"1-2", false, nullptr},  {"1e5", false, nullptr}, {" 1", false, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format->isValid(wxString(c.text)), c.valid);
    wxString text = c.text;
    EXPECT_EQ(format->format(text), c.formatted != nullptr);
    EXPECT_EQ(text, c.formatted ? c.formatted : c.text);
  }
  // The int overload judges one typed character on its own, without regard to its place in the
  // text.
  for (int character : {'0', '9', '-', '.'}) EXPECT_TRUE(format->isValid(character));
  for (int character : {'e', '+', ' ', ','}) EXPECT_FALSE(format->isValid(character));
  format->unref();
}

TEST(FIntegerFormatTest, BoundsAndTextsBeyondThirtyTwoBits) {
  auto* format = new FIntegerFormat;
  format->ref();
  for (const char* text : {"0", "-7", "99999999999999999999", "-"})
    EXPECT_TRUE(format->isValid(wxString(text))) << text << " without bounds";
  // With bounds the value counts: "05" is 5 and passes, 0 and 11 fall outside, and a lone "-",
  // valid without bounds, is now refused.
  format->setMinimum(1);
  format->setMaximum(10);
  const struct {
    const char* text;
    bool valid;
  } cases[] = {{"1", true},  {"10", true}, {"05", true},         {"0", false},
               {"11", false}, {"-", false}, {"", false},          {"1.0", false},
               {"1-", false}, {"+5", false}, {"99999999999", false}, {"-99999999999", false}};
  for (const auto& c : cases) EXPECT_EQ(format->isValid(wxString(c.text)), c.valid) << c.text;
  // Beyond 32 bits the value counts as the range's end, which bounds at that end accept.
  auto* wide = new FIntegerFormat;
  wide->ref();
  // Equal bounds leave one accepted value. 4294967296000 is 1000 times 2^32, so cutting it to 32
  // bits would give 0 and a refusal; held at the range's end it gives 2147483647 and passes.
  wide->setMaximum(2147483647);
  wide->setMinimum(2147483647);
  EXPECT_TRUE(wide->isValid(wxString("4294967296000")));
  EXPECT_FALSE(wide->isValid(wxString("2147483646")));
  wxString text = "12";
  EXPECT_FALSE(format->format(text));
  // The character check does not look at the bounds: minus is accepted although 1 to 10 has no
  // negative number.
  int minus = '-';
  EXPECT_TRUE(format->isValid(minus));
  int point = '.';
  EXPECT_FALSE(format->isValid(point));
  wide->unref();
  format->unref();
}
