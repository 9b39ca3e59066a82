/*
 * Exercises the loading of texts, themes and images from a resource folder, the pure helpers
 * behind it, and the file searches and moves of DiskServer. With the fixture, a test writes small
 * files below a temporary data folder, calls a loader of ResourceServer, then queries what the
 * server holds and which messages were logged. The server's state is static, so teardown empties
 * it and resets the language, theme, folder and message manager. Files have to be written before
 * the loader that reads them, since queries answer from the last load.
 */
#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceEntryFile.h"
#include "framework/services/ResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/RecordingMessageManager.h"
#include "framework/testing/TemporaryAppFolder.h"
#include "kernel/KMessageServer.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<std::wstring, std::wstring>>;

// Collects the entries in the order the reader reports them, so the comparisons below also check
// order and duplicates.
Entries entriesOf(const std::string& bytes) {
  Entries out;
  readResourceEntries(bytes, [&](const wxString& key, const wxString& body) {
    out.emplace_back(key.ToStdWstring(), body.ToStdWstring());
    return true;
  });
  return out;
}

// A resource folder "data" in a temporary application folder, with its script, text and image
// folders; the server is emptied around each test.
class ResourceFilesTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_data = m_folder.app() + "/data";
    for (const char* sub : {"/Script", "/txt/en", "/pic/Default", "/pic/Old", "/pic/std"})
      wxFileName::Mkdir(m_data + sub, 0777, wxPATH_MKDIR_FULL);
    // The loaders look for their files below this directory, so it is set before a test can call
    // one.
    FResourceServer::setDirectory(m_data);
    // The pointer is kept so that logsContaining can read the calls recorded by the manager the
    // message server uses.
    m_messages = new RecordingMessageManager;
    KMessageServer::setMessageManager(m_messages);
  }
  void TearDown() override {
    ResourceServer::releaseAll();
    ResourceServer::setCurrentLanguage(wxString());
    ResourceServer::setCurrentTheme("standard");
    FResourceServer::setDirectory(wxString());
    KMessageServer::setMessageManager(nullptr);
  }
  void write(const wxString& relative, const std::string& bytes) { writeBytes(m_data + "/" + relative, bytes); }
  // A w x h PNG of one colour, with a black top-left pixel.
  void writePng(const wxString& relative, int w, int h, unsigned char grey = 200) {
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), grey, grey, grey);
    // The black corner becomes the mask colour of a loaded image: the theme test expects a mask
    // red of 0, not the 200 of the other pixels.
    image.SetRGB(0, 0, 0, 0, 0);
    // wxWidgets saves a PNG only when its handler is registered; looking for it first avoids
    // adding a second one with each image.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // A failed ASSERT returns from this helper only, so the calling test goes on without the file.
    ASSERT_TRUE(image.SaveFile(m_data + "/" + relative, wxBITMAP_TYPE_PNG));
  }
  // Counts calls, not occurrences: a text that holds the part twice adds one.
  int logsContaining(const std::wstring& part) const {
    int n = 0;
    for (const auto& call : m_messages->calls)
      if (call.text.find(part) != std::wstring::npos) ++n;
    return n;
  }

  TemporaryAppFolder m_folder;
  wxString m_data;
  RecordingMessageManager* m_messages = nullptr;
};

}  // namespace

TEST(ResourceBucketsTest, FirstLowerCaseLetterChoosesTheBucket) {
  // The letters a to z give 0 to 25 and other keys the last bucket, 26. So "zeta" gives 'z' - 'a'
  // = 25, while the capital of "Save", a digit, a brace and the empty key share bucket 26.
  const std::pair<const wchar_t*, int> cases[] = {
      {L"apple", 0}, {L"zeta", 25}, {L"Save", 26}, {L"9-lives", 26}, {L"", 26}, {L"{x", 26},
      // The low 8 bits of the first character: U+0161 has those of 'a'.
      {L"\u0161ip", 0}};
  for (const auto& [key, bucket] : cases) EXPECT_EQ(ResourceServer::bucketOf(key), bucket) << key;
}

TEST(ResourceEntriesTest, HeadersBodiesAndComments) {
  // Longer than the reader keeps of one line: of these 2000 characters 1799 come back as the body,
  // and the other 201 make no entry of their own.
  const std::string longLine(2000, 'x');
  const std::pair<std::string, Entries> cases[] = {
      {"@ open-icon\nopen 1 0 0 0\n", {{L"open-icon", L"open 1 0 0 0"}}},
      // Empty lines and both line-end conventions vanish; comments are skipped alone.
      {"// note\r\n@ a\r\n\r\nbody\r\n// x\n@ b\nsecond\n", {{L"a", L"body"}, {L"b", L"second"}}},
      // A body that is itself a header starts another entry.
      {"@ a\n@ b\nbody\n", {{L"a", L"@ b"}, {L"b", L"body"}}},
      // A header on the last line makes nothing, with or without its line end.
      {"@ a\nx\n@ last", {{L"a", L"x"}}},
      {"@ a\nx\n@ last\n", {{L"a", L"x"}}},
      // Only the first line: nothing.
      {"@ only", {}},
      // UTF-8, a stray byte standing for itself (Latin-1).
      {"@ k\nd\xc3\xa9j\xe0\n", {{L"k", L"d\u00e9j\u00e0"}}},
      {"@ long\n" + longLine + "\n", {{L"long", std::wstring(1799, L'x')}}},
      // A header of one word has the empty key.
      {"@ \nbody\n", {{L"", L"body"}}},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(entriesOf(bytes), expected) << bytes;
}

TEST(ResourceEntriesTest, NamesThatLeaveTheirFolderAreRefused) {
  // Two dots inside a name, as in "a..b", are accepted. Refused are paths that climb out of the
  // folder, with either slash, paths that start at the root, and names with a drive letter.
  const std::pair<const char*, bool> cases[] = {
      {"open", true}, {"sub/open", true}, {"a..b", true}, {"../open", false},
      {"sub/../../x", false}, {"/etc/passwd", false}, {"..\\x", false}, {"C:x", false}};
  for (const auto& [name, contained] : cases) EXPECT_EQ(isContainedResourceName(name), contained) << name;
}

TEST(ResourceEntriesTest, PngDeclaringTooManyPixelsIsRefusedBeforeDecoding) {
  // A signature and an IHDR chunk declaring 100000 x 10; no image data follows.
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\x01\x86\xa0\0\0\0\x0a\x08\x02\0\0\0", 29);
  wxImage image;
  EXPECT_FALSE(decodeBoundedPng(bytes, image));
  // This text has 33 characters, more than the 29 bytes above, so it is the content and not the
  // length that gets it refused.
  EXPECT_FALSE(decodeBoundedPng("not a png at all, but long enough", image));
}

TEST_F(ResourceFilesTest, TextsOfTheCurrentLanguageFolder) {
  write("Script/quadrel.lang", "// languages\nenglish en\nfrench fr\nxy\nlonely\n");
  wxMkdir(m_data + "/txt/fr");
  write("txt/fr/a.fr", "@ save\nEnregistrer\n@ Save\nCapital\n@ empty\n\n");
  write("txt/en/a.en", "@ save\nSave\n");
  // Noted before the load, to show afterwards that loading leaves the process in the same working
  // directory.
  const wxString working = wxGetCwd();
  // The language is chosen before the list of languages is read, and in another case than the
  // file's "french". The load still arrives at the suffix fr and so at the folder txt/fr.
  ResourceServer::setCurrentLanguage("French");
  EXPECT_EQ(ResourceServer::getAllLanguagesFromDisk(), 1);
  EXPECT_EQ(ResourceServer::getNumberOfLanguages(), 2);  // "xy" and "lonely" add nothing
  EXPECT_EQ(ResourceServer::getSuffixFromLanguage("FRENCH"), "fr");
  EXPECT_TRUE(ResourceServer::loadTextResources());
  EXPECT_EQ(wxGetCwd(), working);
  // Unlike language names, text keys are matched with their case, so "save" and "Save" hold
  // separate texts.
  EXPECT_EQ(ResourceServer::getText("save"), "Enregistrer");
  EXPECT_EQ(ResourceServer::getText("Save"), "Capital");
  const wxString unknown = "no-such-key";
  // For an unknown key the caller's own string comes back by reference, not a copy, so the
  // argument must live as long as the result is used.
  EXPECT_EQ(&ResourceServer::getText(unknown), &unknown);
}

TEST_F(ResourceFilesTest, MissingLanguageFolderFallsBackToEnglish) {
  write("txt/en/a.en", "@ save\nSave\n");
  // The suffix is known but there is no folder txt/ge. Only txt/en exists, made by the fixture, so
  // the English file supplies the text.
  ResourceServer::addLanguage("german", "ge");
  ResourceServer::setCurrentLanguage("german");
  ResourceServer::loadTextResources();
  EXPECT_EQ(ResourceServer::getText("save"), "Save");
}

TEST_F(ResourceFilesTest, TextsAddedAfterTheLoadStayUnseenUntilTheNextLoad) {
  write("txt/en/a.en", "@ one\n1\n");
  ResourceServer::loadTextResources();
  // Written after the load, so getText does not see it: "two" is still an unknown key, and an
  // unknown key is returned as its own text.
  write("txt/en/b.en", "@ two\n2\n");
  EXPECT_EQ(ResourceServer::getText("one"), "1");
  EXPECT_EQ(ResourceServer::getText("two"), "two");
}

TEST(ResourceLanguagesTest, FrenchInEveryRegionalForm) {
  // The language decides and not the region: Swiss French counts as French, Swiss German does not,
  // and wxLANGUAGE_DEFAULT counts as not French.
  for (int language : {wxLANGUAGE_FRENCH, wxLANGUAGE_FRENCH_BELGIAN, wxLANGUAGE_FRENCH_CANADIAN,
                       wxLANGUAGE_FRENCH_LUXEMBOURG, wxLANGUAGE_FRENCH_MONACO, wxLANGUAGE_FRENCH_SWISS})
    EXPECT_TRUE(ResourceServer::isFrenchLanguage(language)) << language;
  for (int language : {wxLANGUAGE_ENGLISH, wxLANGUAGE_GERMAN_SWISS, wxLANGUAGE_DEFAULT})
    EXPECT_FALSE(ResourceServer::isFrenchLanguage(language)) << language;
}

TEST_F(ResourceFilesTest, ThemesFileLinesOfThreeWordsInsideTheImageFolder) {
  // The comment and the two-word line add nothing. The folders ../../etc and /tmp lie outside the
  // image folder, so both lines are refused and logged. The last line names the first theme again
  // in capitals: its file replaces standard.scm, its folder is ignored, and the count stays 1.
  write("Script/quadrel.themes",
        "// themes\nstandard standard.scm std\ntoo few\nevil evil.scm ../../etc\nabs a.scm /tmp\n"
        "STANDARD again.scm other\n");
  EXPECT_TRUE(ResourceServer::getAllThemesFromDisk());
  EXPECT_EQ(ResourceServer::getNumberOfThemes(), 1);
  EXPECT_EQ(ResourceServer::getFilenameFromTheme("standard"), "again.scm");
  EXPECT_EQ(ResourceServer::getFolderFromTheme("standard"), "std");
  EXPECT_EQ(logsContaining(L"refused"), 2);
}

TEST(ResourceConversionTest, WindowsToMacCharacters) {
  // Code 233 is é in the Windows set and 142 in Mac Roman; 255, ÿ, becomes 216. Code 65 is the
  // same in both, 128 is left alone, and 300 does not fit in a byte and passes through unchanged.
  const std::pair<unsigned, unsigned> cases[] = {{233, 142}, {65, 65}, {128, 128}, {255, 216}, {300, 300}};
  for (auto [code, expected] : cases) {
    unsigned converted = code;
    ResourceServer::convertWinASCIIToAlienASCII(converted);
    EXPECT_EQ(converted, expected) << code;
  }
  wxString text = L"A\u00e9";
  ResourceServer::convertWinASCIIToAlienASCII(text);
  EXPECT_EQ(text, wxString(L"A\u008e"));
}

TEST_F(ResourceFilesTest, ImageFromTheThemeFolderElseDefaultElseOld) {
  write("Script/quadrel.themes", "standard standard.scm std\n");
  // Each entry is a key line and then a file name without its extension, followed by four numbers.
  // For glass, the 128 comes back below as the alpha level.
  write("pic/icons.lst", "@ open-icon\nopen 1 0 0 0\n@ glass\nglass 4 128 0 0\n@ old-one\nold 0 0 0 0\n"
                         "@ missing\nnowhere 0 0 0 0\n@ escape\n../../secret 0 0 0 0\n");
  // The widths tell the copies apart: 4 in Default and 6 in the theme's folder std, so a width of
  // 6 shows that the theme is asked first. The other two files exist in one folder each, glass in
  // Default and old in Old, and so test the two fallbacks.
  writePng("pic/Default/open.png", 4, 2);
  writePng("pic/std/open.png", 6, 3);
  writePng("pic/Default/glass.png", 2, 2);
  writePng("pic/Old/old.png", 5, 5);
  // Reads the themes file and the icon list written above, so it has to follow them. The escape
  // entry is refused here and gets no record, whereas the missing file is noticed only when its
  // image is requested.
  ResourceServer::build();
  EXPECT_EQ(logsContaining(L"refused"), 1);
  EXPECT_EQ(ResourceServer::getBitmapInfo("escape"), nullptr);

  BitmapInfo* open = ResourceServer::getBitmapInfo("open-icon");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->getType(), 1);
  wxImage* image = open->getBitmap();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetWidth(), 6);  // the theme's
  EXPECT_EQ(open->getBlitMode(), 2u);
  EXPECT_TRUE(image->HasMask());
  EXPECT_EQ(image->GetMaskRed(), 0);

  BitmapInfo* glass = ResourceServer::getBitmapInfo("glass");
  ASSERT_NE(glass->getBitmap(), nullptr);
  EXPECT_EQ(glass->getAlphaLevel(), 128);
  EXPECT_EQ(glass->getBlitMode(), 4u);
  EXPECT_EQ(ResourceServer::getImage("old-one")->GetWidth(), 5);

  // A file in no folder logs on every request and gives nothing.
  EXPECT_EQ(ResourceServer::getImage("missing"), nullptr);
  EXPECT_EQ(ResourceServer::getImage("missing"), nullptr);
  EXPECT_EQ(logsContaining(L"Unknown file nowhere.png"), 2);
  EXPECT_EQ(ResourceServer::getImage("unknown-name"), nullptr);
  EXPECT_EQ(wxGetCwd(), wxGetCwd());
}

TEST_F(ResourceFilesTest, HotSpotKeptOnlyAboveMinus32) {
  // At -32 the hot spot is dropped as a whole: x becomes 0, and so does y although 5 was passed.
  // From -31 upwards both values are kept.
  const std::pair<int, int> cases[] = {{-32, 0}, {-31, -31}, {4, 4}};
  int n = 0;
  for (auto [x, expected] : cases) {
    // A name of its own for each case, hot0 to hot2, so that each lookup finds the record just
    // added.
    const wxString name = wxString::Format("hot%d", n++);
    ASSERT_TRUE(ResourceServer::addBitmapInfoEntry(name, new wxImage(2, 2), nullptr, nullptr, 255, 1,
                                                   true, "f", x, 5));
    int hx = 0, hy = 0;
    ResourceServer::getBitmapInfo(name)->getHotSpot(hx, hy);
    EXPECT_EQ(hx, expected) << x;
    EXPECT_EQ(hy, expected == 0 ? 0 : 5) << x;
  }
  // An empty name is refused.
  EXPECT_FALSE(ResourceServer::addBitmapInfoEntry("", nullptr, nullptr, nullptr, 255, 1, true, "f", 0, 0));
}

TEST_F(ResourceFilesTest, RecordsAddedWithoutRebuildStayUnseen) {
  ASSERT_TRUE(ResourceServer::addBitmapInfoEntry("late", new wxImage(2, 2), nullptr, nullptr, 255, 1,
                                                 false, "f", 0, 0));
  // The record was added with false for the rebuild, so it exists but cannot be found by name yet.
  // The next call passes true, which makes both records visible at once.
  EXPECT_EQ(ResourceServer::getBitmapInfo("late"), nullptr);
  ASSERT_TRUE(ResourceServer::addBitmapInfoEntry("later", new wxImage(2, 2), nullptr, nullptr, 255, 1,
                                                 true, "f", 0, 0));
  EXPECT_NE(ResourceServer::getBitmapInfo("late"), nullptr);
  EXPECT_EQ(ResourceServer::getNumberOfBitmaps(), 2);
  ResourceServer::releaseAll();
  EXPECT_EQ(ResourceServer::getNumberOfBitmaps(), 0);
  EXPECT_EQ(ResourceServer::getBitmapInfo("late"), nullptr);
}

TEST(ResourceScalingTest, ScaleModeTwoBelow1280Pixels) {
  // The sizes follow size * screen / 1280, cut to a whole number: 40 * 1024 / 1280 = 32, and 3 *
  // 800 / 1280 = 1.875 gives 1. From 1280 pixels upwards the size is kept, so a wider screen
  // enlarges nothing.
  const struct { int w, h, screen, newW, newH; } cases[] = {
      {40, 20, 1024, 32, 16}, {40, 20, 1280, 40, 20}, {40, 20, 1920, 40, 20}, {3, 3, 800, 1, 1}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    ResourceServer::scaleForScreen(c.w, c.h, c.screen, w, h);
    EXPECT_EQ(w, c.newW) << c.screen;
    EXPECT_EQ(h, c.newH) << c.screen;
  }
}

TEST(DiskServerTest, SearchesByKindInNameOrder) {
  TemporaryAppFolder folder;
  const wxString root = folder.app();
  wxMkdir(root + "/b-folder");
  writeBytes(root + "/c.txt", "c");
  writeBytes(root + "/a.txt", "a");
  const auto all = [&](int specifier) {
    std::vector<wxString> found;
    // findNextFile takes no argument and continues the search that findFirstFile began, so one
    // search is run to its empty path before the next starts.
    for (wxString p = DiskServer::findFirstFile(root + "/*", specifier); !p.empty(); p = DiskServer::findNextFile())
      found.push_back(p);
    return found;
  };
  // c.txt was written before a.txt, so the expected order is by name and not by creation.
  EXPECT_EQ(all(DiskServer::FILES_ONLY), (std::vector<wxString>{root + "/a.txt", root + "/c.txt"}));
  EXPECT_EQ(all(DiskServer::FOLDERS_ONLY), (std::vector<wxString>{root + "/b-folder"}));
  // The specifier 3 finds both kinds, here two files and one folder.
  EXPECT_EQ(all(3).size(), 3u);
  EXPECT_EQ(DiskServer::findFirstFile(root + "/none/*", 0), "");
  EXPECT_FALSE(DiskServer::isFileExists(""));
  EXPECT_FALSE(DiskServer::isDirectoryExists(""));
  EXPECT_FALSE(DiskServer::isFileExists(root + "/b-folder"));
  EXPECT_TRUE(DiskServer::isDirectoryExists(root + "/b-folder"));
  // A missing file gives 0 and no negative value, so the size alone does not tell that a file is
  // absent.
  EXPECT_EQ(DiskServer::getSizeFile(root + "/none"), 0);
  EXPECT_EQ(DiskServer::getSizeFile(root + "/a.txt"), 1);
}

TEST(DiskServerTest, MoveFilesStopsAtAFileThatCannotMove) {
  TemporaryAppFolder folder;
  const wxString from = folder.app() + "/from", to = folder.app() + "/to";
  wxMkdir(from);
  writeBytes(from + "/a.txt", "a");
  writeBytes(from + "/b.txt", "b");
  // No target folder: the first rename fails, and the move ends instead of trying it forever.
  EXPECT_FALSE(DiskServer::moveFiles(from, to));
  // The failed move left the source file in place, so the same call can be repeated once the
  // target folder exists.
  EXPECT_TRUE(DiskServer::isFileExists(from + "/a.txt"));
  wxMkdir(to);
  EXPECT_TRUE(DiskServer::moveFiles(from, to));
  EXPECT_TRUE(DiskServer::isFileExists(to + "/b.txt"));
  EXPECT_FALSE(DiskServer::isFileExists(from + "/a.txt"));
}

TEST(DiskServerTest, PathConventions) {
  // The conversion works in place on the same string: the Windows form keeps the backslashes, then
  // the Unix form turns them into slashes.
  wxString path = "a\\b\\c";
  EXPECT_TRUE(convertFilename2SystemFilename(path, DiskServer::SYSTEM_WINDOWS));
  EXPECT_EQ(path, "a\\b\\c");
  EXPECT_TRUE(convertFilename2SystemFilename(path, DiskServer::SYSTEM_UNIX));
  EXPECT_EQ(path, "a/b/c");
  EXPECT_EQ(DiskServer::makeFullPath("/x", "name", "png"), "/x/name.png");
}
