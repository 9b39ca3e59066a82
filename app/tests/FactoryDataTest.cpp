// The resource files the program ships in its resource folder "data" read as the start-up reads
// them: languages, themes, texts of both stores, the named images and the interface description.
#include "framework/services/DiskServer.h"
#include "framework/services/FGUIDescriptionServer.h"
#include "framework/services/FLocalizationServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceServer.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>

TEST(FactoryDataTest, StartUpResourcesRead) {
  const wxString data = QUADREL_FACTORY_DATA;
  DiskServer::setAppPath(wxFileName(data).GetPath());
  FResourceServer::setDirectory(data);

  ResourceServer::setPreferenceThemesFile("quadrel.themes", "standard");
  ResourceServer::build();
  EXPECT_EQ(ResourceServer::getNumberOfThemes(), 1);
  EXPECT_EQ(ResourceServer::getFolderFromTheme("standard"), "Standard");
  ResourceServer::setCurrentLanguage("english");
  EXPECT_EQ(ResourceServer::getAllLanguagesFromDisk(), 1);
  EXPECT_EQ(ResourceServer::getSuffixFromLanguage("french"), "fr");
  ResourceServer::loadTextResources();
  EXPECT_EQ(ResourceServer::getText("quadrel-main-frame"), "Quadrel");
  // The splash screen's picture, our own, from the default image folder.
  const wxImage* splash = ResourceServer::getImage("splash-screen");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(splash->GetWidth(), 400);
  EXPECT_EQ(splash->GetHeight(), 240);

  FLocalizationServer::build();
  EXPECT_TRUE(FLocalizationServer::load());
  EXPECT_EQ(FLocalizationServer::getText("quadrel-main-frame"), "Quadrel");
  FGUIDescriptionServer::build();
  FGUIDescriptionServer::load();
  EXPECT_NE(FGUIDescriptionServer::getApplicationNode("splash-screen"), nullptr);

  FGUIDescriptionServer::destroy();
  FLocalizationServer::destroy();
  ResourceServer::releaseAll();
  FResourceServer::setDirectory(wxString());
  DiskServer::setAppPath(wxString());
}

// The renderer's light maps, one sphere map per lighting mode: square, and brighter where the
// sphere faces up toward the main light than where it faces down. The first row is the bottom of
// the sphere (it goes to OpenGL as is).
TEST(FactoryDataTest, LightMapOfEveryLightingModeIsServed) {
  const wxString data = QUADREL_FACTORY_DATA;
  DiskServer::setAppPath(wxFileName(data).GetPath());
  FResourceServer::setDirectory(data);
  ResourceServer::loadBitmapResources();
  for (const char* name : {"lightmap0", "lightmap1", "lightmap2"}) {
    SCOPED_TRACE(name);
    const wxImage* image = ResourceServer::getImage(name);
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsOk());
    ASSERT_EQ(image->GetWidth(), 128);
    ASSERT_EQ(image->GetHeight(), 128);
    // Normals (0, +-0.57, 0.82): rows 100 and 27 of the middle column.
    EXPECT_GT(image->GetRed(64, 100), image->GetRed(64, 27) + 30);
  }
  EXPECT_EQ(ResourceServer::getImage("lightmap3"), nullptr);
  ResourceServer::releaseAll();
  FResourceServer::setDirectory(wxString());
  DiskServer::setAppPath(wxString());
}
