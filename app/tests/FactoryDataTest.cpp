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
