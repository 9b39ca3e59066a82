/*
 * Checks where the resource, documentation and user folders are found and how long an answer is
 * kept. The server stores each folder in static state, and an empty string means it has yet to be
 * looked up, so the fixture empties all three around every test. Each test then makes or removes
 * folders below its own temporary root and asks again.
 */
#include "framework/foundation/FApplication.h"
#include "framework/foundation/Framework.h"
#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/utils.h>

namespace {

class FResourceServerTest : public ::testing::Test {
protected:
  void SetUp() override { clear(); }
  void TearDown() override { clear(); }
  static void clear() {
    FResourceServer::setDirectory(wxString());
    FResourceServer::setDocumentationDirectory(wxString());
    FResourceServer::setUserDirectory(wxString());
  }
  TemporaryAppFolder m_folder;
  // Both are initialised from m_folder, which must therefore stay declared above them.
  const wxString& m_root = m_folder.root();
  const wxString& m_app = m_folder.app();
};

}  // namespace

TEST_F(FResourceServerTest, ResourceFolderBesideTheExecutableWins) {
  EXPECT_EQ(FResourceServer::getDirectory(), wxString());  // searched again next time
  wxMkdir(m_root + "/data");
  // Only the folder one level above the application exists, and the answer keeps its ".."
  // unresolved.
  EXPECT_EQ(FResourceServer::getDirectory(), m_app + "/../data");
  // Without this the stored answer would hide the folder made next, which is to win over the one
  // above.
  FResourceServer::setDirectory(wxString());
  wxMkdir(m_app + "/data");
  EXPECT_EQ(FResourceServer::getDirectory(), m_app + "/data");
  // Once stored, the answer stays.
  wxFileName::Rmdir(m_app + "/data");
  EXPECT_EQ(FResourceServer::getDirectory(), m_app + "/data");
  // These are built from the stored folder name, although the folder itself is no longer on disk.
  EXPECT_EQ(Framework::getDataScriptPath(), m_app + "/data/Script/");
  EXPECT_EQ(Framework::getDataPicPath(), m_app + "/data/pic/");
  EXPECT_EQ(Framework::getUserFontPath(), m_app + "/data/font/");
}

TEST_F(FResourceServerTest, DocumentationFolderKeepsItsFirstValue) {
  FResourceServer::setDirectory("/first");
  EXPECT_EQ(FResourceServer::getDocumentationDirectory(), "/first/doc");
  FResourceServer::setDirectory("/second");
  // The first call stored /first/doc, so moving the resource folder afterwards has no effect on
  // it.
  EXPECT_EQ(FResourceServer::getDocumentationDirectory(), "/first/doc");
  EXPECT_EQ(Framework::getDataDocPath(), "/first/doc");
}

TEST_F(FResourceServerTest, UserFolderIsMadeUnderTheUserDataFolder) {
  const wxString expected = FApplication::getUserDataDirectory() + "/Brevant 3D/Quadrel 2";
  EXPECT_EQ(FResourceServer::getUserDirectory(), expected);
  EXPECT_TRUE(wxDirExists(expected));
  wxFileName::Rmdir(expected);
  // The path is already stored, yet the call makes the missing folder again.
  FResourceServer::getUserDirectory();
  EXPECT_TRUE(wxDirExists(expected));
  // The user data folder is the temporary home's, not the real user's.
  EXPECT_TRUE(FApplication::getUserDataDirectory().StartsWith(wxGetHomeDir()));
  wxFileName::Rmdir(FApplication::getUserDataDirectory() + "/Brevant 3D", wxPATH_RMDIR_RECURSIVE);
}

TEST_F(FResourceServerTest, DocumentationPathIsAbsolute) {
  wxMkdir(m_app + "/data");
  wxFileName path(FResourceServer::getDocumentationPath());
  EXPECT_TRUE(path.IsAbsolute());
  // wxFileName treats the last part as a file name unless the text ends in a separator, so the
  // final slash shows that a folder was given.
  EXPECT_EQ(path.GetFullPath(), m_app + "/data/doc/");
}
