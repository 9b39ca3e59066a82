#include "app/QuadrelApp.h"
#include "app/QuadrelStartup.h"
#include "framework/services/FDeviceMessage.h"
#include "framework/services/FSpaceMouseServer.h"
#include "framework/services/FTabletServer.h"

#include "framework/services/DiskServer.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>

#include <limits>
#include <vector>

using QuadrelStartup::Placement;

namespace {

wxArrayString args(const std::vector<const char*>& words) {
  wxArrayString result;
  for (const char* word : words) result.Add(word);
  return result;
}

}  // namespace

// A relative name on the command line is the user's: it is taken in the folder the program was
// started in, whatever the working folder becomes afterwards.
TEST(QuadrelStartupTest, FirstInputFileIsMadeAbsoluteInTheStartFolder) {
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel", "scene.qdl"}), "/home/u/work"),
            "/home/u/work/scene.qdl");
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel", "../a/b.qdl"}), "/home/u/work"),
            "/home/u/a/b.qdl");
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel", "/tmp/x.qdl"}), "/home/u/work"),
            "/tmp/x.qdl");
}

// Only the first of several names is taken; none gives nothing.
TEST(QuadrelStartupTest, OnlyTheFirstNameCounts) {
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel", "a.qdl", "b.qdl"}), "/w"), "/w/a.qdl");
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel"}), "/w"), "");
  EXPECT_EQ(QuadrelStartup::firstInputFile(args({"Quadrel", ""}), "/w"), "");
}

// Switches, the program's own ("-kvl", "--brevantlaunch") or unknown, are never input files;
// the first argument that is not a switch is, and after "--" a name starting with "-" is too.
TEST(QuadrelStartupTest, SwitchesAreNotInputFiles) {
  struct Case {
    std::vector<const char*> words;
    const char* file;
  };
  const Case cases[] = {
      {{"Quadrel", "-kvl"}, ""},
      {{"Quadrel", "--brevantlaunch"}, ""},
      {{"Quadrel", "--no-such-switch", "-x"}, ""},
      {{"Quadrel", "-kvl", "scene.qdl"}, "/w/scene.qdl"},
      {{"Quadrel", "scene.qdl", "-kvl"}, "/w/scene.qdl"},
      {{"Quadrel", "--brevantlaunch", "", "b.qdl"}, "/w/b.qdl"},
      {{"Quadrel", "--", "-odd.qdl"}, "/w/-odd.qdl"},
      {{"Quadrel", "-kvl", "--"}, ""},
  };
  for (const Case& c : cases) {
    const wxArrayString words = args(c.words);
    EXPECT_EQ(QuadrelStartup::firstInputFile(words, "/w"), c.file)
        << wxJoin(words, ' ').ToStdString();
  }
}

// Folders differ by case on this system; the same folder spelt with "." or a final separator
// is the same folder.
TEST(QuadrelStartupTest, FolderComparisonKeepsCase) {
  const wxString temp = wxFileName::GetTempDir();
  wxString upper = temp + "/QuadrelCaseTest";
  wxString lower = temp + "/quadrelcasetest";
  wxMkdir(upper);
  wxMkdir(lower);
  EXPECT_TRUE(QuadrelStartup::mustChangeFolder(upper, lower));
  EXPECT_FALSE(QuadrelStartup::mustChangeFolder(upper, upper + "/"));
  EXPECT_FALSE(QuadrelStartup::mustChangeFolder(upper, upper + "/."));
  EXPECT_FALSE(QuadrelStartup::mustChangeFolder(temp + "/no-such-folder-here", lower));
  EXPECT_FALSE(QuadrelStartup::mustChangeFolder("", lower));
  wxRmdir(upper);
  wxRmdir(lower);
}

// The program's folder is the executable's, never the working folder or a bare argv[0].
TEST(QuadrelStartupTest, ProgramFolderIsTheExecutables) {
  EXPECT_EQ(QuadrelStartup::programFolder("Quadrel"), DiskServer::getExecutableDirectory());
  EXPECT_FALSE(QuadrelStartup::programFolder("Quadrel").empty());
}

TEST(QuadrelStartupTest, FramePlacement) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector3f position, size;
    Placement expected;
  };
  const Case cases[] = {
      {"no preferences", Vector3f(), Vector3f(), {10, 20, 1200, 900}},
      {"x 0 means the work area even with y", Vector3f(0, 300, 0), Vector3f(), {10, 20, 1200, 900}},
      {"stored place cut", Vector3f(50.7f, 60.2f, 0), Vector3f(800.9f, 600.1f, 0), {50, 60, 800, 600}},
      {"size x 0 keeps the work area", Vector3f(5, 6, 0), Vector3f(0, 700, 0), {5, 6, 1200, 900}},
      {"not finite", Vector3f(nan, 6, 0), Vector3f(1e30f, nan, 0), {10, 6, 1200, 900}},
      {"negative place kept", Vector3f(-100, -50, 0), Vector3f(), {-100, -50, 1200, 900}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Placement p = QuadrelStartup::framePlacement(10, 20, 1200, 900, c.position, c.size);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
  }
}

// Where the tests run there is neither a tablet nor a six-axis daemon: none is found, so the
// toolkit's own loop runs, and no device takes a message.
TEST(QuadrelStartupTest, NoDeviceIsFoundOrTakesAMessage) {
  FDeviceMessage message;
  message.message = FSpaceMouseServer::kEventMessage;
  EXPECT_FALSE(FTabletServer::build(static_cast<void*>(nullptr)));
  EXPECT_FALSE(FSpaceMouseServer::build(static_cast<void*>(nullptr)));
  EXPECT_FALSE(MyEventLoop::offerToDevices(nullptr));
  EXPECT_FALSE(MyEventLoop::offerToDevices(&message));
}
