#include "fonts/FGFontFamily.h"
#include "fonts/FGFontManager.h"
#include "geometry/Data/Geometry/VxSolidaneGlobals.h"
#include "geometry/Operation/Text/VxFontManager.h"

#include <gtest/gtest.h>

namespace {

class VxFontManagerTest : public ::testing::Test {
protected:
  void TearDown() override { VxSolidaneGlobals::destroyFontManager(); }
};

TEST_F(VxFontManagerTest, TheLibraryBuildsOneManagerOnFirstUseAndRebuildsItAfterShutDown) {
  VxFontManager* first = VxSolidaneGlobals::getFontManager();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(VxSolidaneGlobals::getFontManager(), first);
  EXPECT_TRUE(VxSolidaneGlobals::buildFontManager());
  EXPECT_EQ(VxSolidaneGlobals::getFontManager(), first);

  VxSolidaneGlobals::destroyFontManager();
  VxSolidaneGlobals::destroyFontManager();  // twice is harmless
  EXPECT_NE(VxSolidaneGlobals::getFontManager(), nullptr);
}

TEST_F(VxFontManagerTest, ItsOutlineManagerListsTheInstalledFamilies) {
  VxFontManager* manager = VxSolidaneGlobals::getFontManager();
  ASSERT_NE(manager, nullptr);
  FGFontManager* outlines = manager->getFGFontManager();
  ASSERT_NE(outlines, nullptr);
  // The test configuration installs the DejaVu fonts.
  ASSERT_GT(outlines->getNumberOfFontFamilies(), 0);
  EXPECT_NE(outlines->getFontFamily(KString("DejaVu Sans")), nullptr);
}

}  // namespace
