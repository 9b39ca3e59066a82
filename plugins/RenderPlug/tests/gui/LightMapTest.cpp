// The light maps the program ships, read through the resource server: one texture per lighting
// mode, made once, and the mesh drawer's sphere-mapped stage shading a surface by where it faces.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>

#include "framework/services/DiskServer.h"
#include "framework/services/FResourceServer.h"
#include "framework/services/ResourceServer.h"
#include "applayer/plugrite/VxRenderSettings.h"

namespace {

// The lighting modes a light map ships for.
constexpr int kLightingModes[] = {0, 1, 2};

wxString lightMapName(int mode) {
  char name[32];
  std::snprintf(name, sizeof name, "lightmap%d", mode);
  return name;
}

// A mode no earlier step of the process left the light map built for, so that the next
// updateLightMapTexture builds again whatever mode it is switched to; the
// light map it leaves is none.
void forgetLightMap() {
  static int unused = 2000;
  VxRenderSettings::setActualLighting(unused++);
  updateLightMapTexture();
}

// The program's resource folder read as the start-up reads it (the toolkit set up for its file
// and image classes); the lighting mode restored after.
class LightMapTest : public TextureTest {
protected:
  void SetUp() override {
    TextureTest::SetUp();
    ASSERT_TRUE(wxInitialize());
    const wxString data = QUADREL_FACTORY_DATA;
    DiskServer::setAppPath(wxFileName(data).GetPath());
    FResourceServer::setDirectory(data);
    ResourceServer::loadBitmapResources();
    m_mode = VxRenderSettings::getActualLighting();
  }
  // No light map is left to the tests that follow.
  void TearDown() override {
    forgetLightMap();
    VxRenderSettings::setActualLighting(m_mode);
    ResourceServer::releaseAll();
    FResourceServer::setDirectory(wxString());
    DiskServer::setAppPath(wxString());
    wxUninitialize();
    TextureTest::TearDown();
  }

private:
  int m_mode = 0;
};

TEST_F(LightMapTest, EveryLightingModeHasItsImageMadeIntoATextureOnce) {
  std::vector<uint8_t> previous;
  forgetLightMap();
  for (const int mode : kLightingModes) {
    SCOPED_TRACE(mode);
    const wxImage* image = ResourceServer::getImage(lightMapName(mode));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(image->IsOk());
    VxRenderSettings::setActualLighting(mode);
    ASSERT_TRUE(updateLightMapTexture());
    const uint32_t name = getLightMapTexture();
    ASSERT_NE(name, VxTextureOGL::kNoTexture);
    // The same mode again keeps the texture.
    EXPECT_TRUE(updateLightMapTexture());
    EXPECT_EQ(getLightMapTexture(), name);

    // Level 0 is the image, its first row first.
    glBindTexture(GL_TEXTURE_2D, name);
    int width = 0, height = 0;
    const std::vector<uint8_t> texels = readTexture(&width, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    ASSERT_EQ(width, image->GetWidth());
    ASSERT_EQ(height, image->GetHeight());
    const unsigned char* colour = image->GetData();
    size_t differing = 0;
    for (size_t p = 0, n = size_t(width) * size_t(height); p < n; ++p)
      for (size_t c = 0; c < 3; ++c) differing += texels[4 * p + c] != colour[3 * p + c];
    EXPECT_EQ(differing, 0u);
    // Each mode lights differently.
    EXPECT_NE(texels, previous);
    previous = texels;
  }
}

// The unit square turned 60 degrees about x so that it faces up (toward the light of mode 0,
// above and in front of the viewer) or down, far in front of the viewer so that the sphere
// mapping sees it head on; unlit, so that the light map alone shades its white.
uint8_t tiltedSquareRed(TexturedSquare& square, float degrees) {
  RenderTest::clearView();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(-16.5 / 32, 47.5 / 32, -16.5 / 32, 47.5 / 32, -1.0, 101.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0, 0, -100);
  glRotatef(degrees, 1, 0, 0);
  square.drawOnce();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  // The square covers x 0 ... 1 and y 0 ... 0.5 of the view: pixels 16 ... 48 and 16 ... 32.
  return RenderTest::pixel(RenderTest::readView(), 32, 24)[0];
}

TEST_F(LightMapTest, LightMapStageBrightensTheSideFacingTheLight) {
  TexturedSquare square(false, false);
  forgetLightMap();
  VxRenderSettings::setActualLighting(0);
  ASSERT_TRUE(updateLightMapTexture());
  ASSERT_NE(getLightMapTexture(), VxTextureOGL::kNoTexture);

  const uint8_t up = tiltedSquareRed(square, -60);
  const uint8_t down = tiltedSquareRed(square, 60);
  EXPECT_GT(up, down + 40) << int(up) << " " << int(down);
  EXPECT_LT(up, 255);
  EXPECT_GT(down, 0);
  EXPECT_TRUE(noTextureTargetEnabled());
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));

  // Without the stage both sides keep the material's white.
  VxRenderObjectTriangleOGL::setTextureFeatures(31 & ~4u);
  EXPECT_EQ(tiltedSquareRed(square, -60), 255);
  EXPECT_EQ(tiltedSquareRed(square, 60), 255);
  VxRenderObjectTriangleOGL::setTextureFeatures(31);
}

}  // namespace
