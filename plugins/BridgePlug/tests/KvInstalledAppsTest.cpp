/*
 * Checks how installed companions are found and how one of them is started. Installations come
 * from a settings entry with InstallPath lines and from a list file, whose [installedapplications]
 * section names keys that [applicationpath] maps to folders. Tests write these, put a fake program
 * into the folders and call startCompanionApp(), with a chooser function in place of the dialog.
 * The fake program leaves companion-run.txt behind, which waitForRun() reads back to see what was
 * started.
 */
#include "plugins/BridgePlug/KvInstalledApps.h"

#include "applayer/corvane/VpSelectLoftDialog.h"
#include "framework/foundation/FApplication.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Folders under the test program's temporary home; the settings entry and the installed-
// applications file are removed after each test.
class KvInstalledAppsTest : public ::testing::Test {
protected:
  void TearDown() override {
    // The chooser is shared by the whole program and may capture a test's locals by reference, so
    // it must not outlive the test.
    VpSelectLoftDialog::setChooser(nullptr);
    fs::remove_all(settingsFolder());
    fs::remove(KvInstalledApps::defaultPath());
    fs::remove_all(root());
  }

  static fs::path root() { return fs::path(std::getenv("HOME")) / "installs"; }
  static fs::path settingsFolder() { return fs::path(std::getenv("XDG_CONFIG_HOME")) / "SOFTWARE"; }

  // A folder holding the companion's executable (the fake one), or only a data file.
  static std::string installation(const std::string& name, bool withExecutable = true) {
    fs::path folder = root() / name;
    fs::create_directories(folder);
    // Copying carries over the program's execute permission, while a file written through a stream
    // gets none; the file name is the same either way.
    if (withExecutable)
      fs::copy_file(QUADREL_FAKE_COMPANION, folder / KvInstalledApps::kExecutable,
                    fs::copy_options::overwrite_existing);
    else
      std::ofstream(folder / KvInstalledApps::kExecutable) << "not a program";
    return folder.string();
  }

  static void writeSettings(const std::string& lines) {
    fs::create_directories(settingsFolder() / "Brevant");
    std::ofstream(settingsFolder() / "Brevant" / "Loft3") << lines;
  }

  static void writeInstalls(const std::string& text) {
    fs::path file = KvInstalledApps::defaultPath();
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }
};

TEST_F(KvInstalledAppsTest, KeysAreComparedInLowerCase) {
  const std::string folder = installation("loft4");
  // Section and key names differ in case between list and entries but meet as section.key in lower
  // case. Two installs are listed; the Loft 3 folder does not exist, so the count is 1.
  writeInstalls("[InstalledApplications]\nKvLoftInstalls = kvloft4installdir kvloft3installdir\n"
                "[ApplicationPath]\nKvLoft4InstallDir = " + folder + "\nKvLoft3InstallDir = " +
                root().string() + "/missing\n");
  KvInstalledApps apps("");
  EXPECT_EQ(apps.countLoftInstalls(), 1);
  ASSERT_EQ(apps.getLoftInstallKeys(), std::vector<std::string>{"applicationpath.kvloft4installdir"});
  EXPECT_EQ(apps.getLoftInstalls(), std::vector<wxString>{L"Brevant Loft 4 (32 bits)"});
  EXPECT_EQ(apps.installFolder("applicationpath.kvloft4installdir"), folder);
  EXPECT_EQ(apps.installFolder("applicationpath.kvloft3installdir"), "");
}

TEST_F(KvInstalledAppsTest, ExecutableMustBeAProgram) {
  const std::string folder = installation("data-only", false);
  writeInstalls("[installedapplications]\nkvloftinstalls=kvloft4installdir-64\n"
                "[applicationpath]\nkvloft4installdir-64=" + folder + "\n");
  EXPECT_EQ(KvInstalledApps("").countLoftInstalls(), 0);
  EXPECT_FALSE(KvInstalledApps::holdsExecutable(folder));
  EXPECT_TRUE(KvInstalledApps::holdsExecutable(installation("program")));
}

TEST_F(KvInstalledAppsTest, UnreadableFilesListNothing) {
  // The length is passed because a string built from the bare pointer would end at the first null
  // byte.
  const std::string binary("\x7f" "ELF\0\0[applicationpath]\n\xff\xfe=\x01", 27);
  // A list far larger than a few installations is not read, whatever it holds.
  const std::string huge = "[installedapplications]\nkvloftinstalls=kvloft4installdir\n"
                           "[applicationpath]\nkvloft4installdir=" + installation("loft4") + "\n#" +
                           std::string(2 << 20, 'x') + "\n";
  // Apart from its 2 MiB comment, huge is a valid list with a real installation, so its size alone
  // brings the count to 0.
  for (const std::string& text : {binary, std::string("[unclosed\nkey=value\n"), std::string(), huge}) {
    writeInstalls(text);
    EXPECT_EQ(KvInstalledApps("").countLoftInstalls(), 0);
  }
  EXPECT_EQ(KvInstalledApps(root().string() + "/no-such-file.ini").countLoftInstalls(), 0);
}

TEST_F(KvInstalledAppsTest, LabelsByEdition) {
  EXPECT_EQ(KvInstalledApps::labelOf("applicationpath.kvloft3installdir"), L"Brevant Loft 3 (32 bits)");
  EXPECT_EQ(KvInstalledApps::labelOf("applicationpath.kvloft4installdir-64"),
            L"Brevant Loft 4 (64 bits)");
  EXPECT_EQ(KvInstalledApps::labelOf("applicationpath.kvloft4installdir"), L"Brevant Loft 4 (32 bits)");
  EXPECT_EQ(KvInstalledApps::labelOf("applicationpath.kvloft5"), L"");
}

std::string waitForRun(const std::string& folder) {
  const fs::path run = fs::path(folder) / "companion-run.txt";
  // The companion runs as a process of its own, so its file appears later. The wait ends after
  // 1000 rounds of 20 ms, about 20 seconds; then the open fails and the caller compares against
  // empty text.
  for (int i = 0; i < 1000 && !fs::exists(run); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(run);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(KvInstalledAppsTest, OnlyThe32BitEntryStartsWithoutDialog) {
  const std::string folder = installation("loft3");
  // Written on Windows: the line ends in a carriage return.
  writeSettings("InstallPath=" + folder + "\r\n");
  VpSelectLoftDialog::setChooser([](const std::vector<wxString>&, int&) {
    ADD_FAILURE() << "no choice to make";
    return 1;
  });
  // A single 32-bit setting starts without a question. A carriage return kept in the path would
  // name a folder that does not exist.
  ASSERT_TRUE(startCompanionApp());
  EXPECT_EQ(waitForRun(folder), "-qdrbridge\n" + fs::canonical(folder).string() + "\n");
}

TEST_F(KvInstalledAppsTest, ChoiceListsTheSettingsFirst) {
  const std::string loft3 = installation("loft3");
  const std::string loft3x64 = installation("loft3-64");
  const std::string loft4 = installation("loft4");
  writeSettings("InstallPath-64=" + loft3x64 + "\nInstallPath=" + loft3 + "\n");
  writeInstalls("[installedapplications]\nkvloftinstalls=kvloft4installdir\n[applicationpath]\n"
                "kvloft4installdir=" + loft4 + "\n");
  std::vector<wxString> shown;
  // Returning 0 accepts the index in selected, here 2, the third label and so Loft 4; returning 1
  // cancels.
  VpSelectLoftDialog::setChooser([&](const std::vector<wxString>& labels, int& selected) {
    shown = labels;
    selected = 2;
    return 0;
  });
  ASSERT_TRUE(startCompanionApp());
  // The settings name the 64-bit folder first, yet the 32-bit entry leads, and the list file's
  // entry follows both.
  EXPECT_EQ(shown, (std::vector<wxString>{L"Brevant Loft 3 (32 bits)", L"Brevant Loft 3 (64 bits)",
                                          L"Brevant Loft 4 (32 bits)"}));
  EXPECT_EQ(waitForRun(loft4), "-qdrbridge\n" + fs::canonical(loft4).string() + "\n");

  // A cancelled choice starts nothing.
  fs::remove(fs::path(loft3) / "companion-run.txt");
  VpSelectLoftDialog::setChooser([](const std::vector<wxString>&, int& selected) {
    // The index still points at a valid entry, so the return value alone cancels.
    selected = 0;
    return 1;
  });
  EXPECT_FALSE(startCompanionApp());
}

TEST_F(KvInstalledAppsTest, SettingWithoutProgramStillCountsTowardsTheChoice) {
  // The setting's folder holds no program, so its label is left out, yet the chooser is still
  // asked with Loft 4 as the one choice.
  const std::string empty = installation("empty", false);
  const std::string loft4 = installation("loft4");
  writeSettings("InstallPath=" + empty + "\n");
  writeInstalls("[installedapplications]\nkvloftinstalls=kvloft4installdir\n[applicationpath]\n"
                "kvloft4installdir=" + loft4 + "\n");
  std::vector<wxString> shown;
  VpSelectLoftDialog::setChooser([&](const std::vector<wxString>& labels, int&) {
    shown = labels;
    return 1;
  });
  EXPECT_FALSE(startCompanionApp());
  EXPECT_EQ(shown, std::vector<wxString>{L"Brevant Loft 4 (32 bits)"});
}

TEST_F(KvInstalledAppsTest, NothingFoundStartsNothing) { EXPECT_FALSE(startCompanionApp()); }

}  // namespace
