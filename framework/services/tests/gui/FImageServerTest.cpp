/*
 * Loads an image list from a temporary application folder and checks which picture file each id
 * ends up with. The one-pixel files differ in their red value, so reading that value back tells
 * which folder was used. The highlighted and disabled forms are then derived from the loaded
 * images, and the static folder settings are emptied at the end so that they do not reach later
 * tests.
 */
#include "core/Color.h"
#include "framework/foundation/FImage.h"
#include "framework/services/FImageServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/testing/FileBytes.h"
#include "framework/testing/TemporaryAppFolder.h"

#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace {

// A failed ASSERT_TRUE leaves this helper but not the calling test, which carries on without the
// file. The PNG handler must be registered before the call.
void writePng(const wxString& path, unsigned char r, unsigned char g, unsigned char b) {
  wxImage image(1, 1);
  image.SetRGB(0, 0, r, g, b);
  ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
}

}  // namespace

TEST(FImageServerTest, ListsFoldersAndForms) {
  TemporaryAppFolder folder;
  const wxString pic = folder.app() + "/data/pic";
  wxFileName::Mkdir(pic + "/Default", 0777, wxPATH_MKDIR_FULL);
  wxFileName::Mkdir(pic + "/Standard", 0777, wxPATH_MKDIR_FULL);
  FResourceServer::setDirectory(folder.app() + "/data");
  wxInitAllImageHandlers();
  writePng(pic + "/Default/both.png", 20, 20, 20);
  writePng(pic + "/Standard/both.png", 1, 1, 1);
  writePng(pic + "/Standard/theme.png", 255, 255, 255);
  // Mixes all three line ends, CR LF, lone CR and lone LF, and puts an empty line between two
  // entries.
  writeBytes(pic + "/a.lst", "@ both\r\nboth 0 0 0 0\r\n\n@ theme\rtheme 0 0 0 0\n@ gone\nnowhere 0 0 0 0\n"
                             "@ after\nboth 0 0 0 0\n");
  // Loading still answers true although the list breaks off at the missing picture.
  EXPECT_TRUE(FImageServer::load());

  FImage* both = FImageServer::getImage("both");
  ASSERT_NE(both, nullptr);
  EXPECT_EQ(both->getId(), "both");
  // Registered with the application folder although the theme folder has it too.
  EXPECT_EQ(both->getBitmap()->ConvertToImage().GetRed(0, 0), 20);
  ASSERT_NE(FImageServer::getImage("theme"), nullptr);
  // The list stops at the first file in neither folder.
  EXPECT_EQ(FImageServer::getImage("after"), nullptr);
  EXPECT_EQ(FImageServer::getImage(""), nullptr);

  FImage* light = FImageServer::generateHighlightedImage(both);
  ASSERT_NE(light, nullptr);
  // The highlighted form is made once; asking again gives the same object.
  EXPECT_EQ(FImageServer::generateHighlightedImage(both), light);
  EXPECT_EQ(light->getBitmap()->ConvertToImage().GetRed(0, 0), 60);
  FImage* grey = FImageServer::generateDisabledImage(FImageServer::getImage("theme"), Color(0, 0, 0, 1));
  ASSERT_NE(grey, nullptr);
  // White mixed half and half with the black passed in: 255 / 2 = 127, rounded down.
  EXPECT_EQ(grey->getBitmap()->ConvertToImage().GetRed(0, 0), 127);
  grey->ref();
  grey->unref();

  FImageServer::clear();
  FImageServer::setDirectory(wxString());
  FImageServer::setApplicationDirectory(wxString());
  FImageServer::setThemeDirectory(wxString());
  FResourceServer::setDirectory(wxString());
}
