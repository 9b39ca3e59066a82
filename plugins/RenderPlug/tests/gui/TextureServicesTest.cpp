// Material textures made, patched and rebuilt from their images; the renderer's own textures;
// the shadow-map unit set-up.

#include "plugins/RenderPlug/tests/gui/TextureFixture.h"
#include "applayer/plugrite/VxRenderSettings.h"

#include "applayer/plugrite/VxRenderSettings.h"

namespace {

// Rows are tightly packed with 4 bytes a texel: for width 256, texel (10, 20) starts at (20 * 256
// + 10) * 4 = 20520. The coordinates are not checked, so they must lie inside the level.
std::array<uint8_t, 4> texel(const std::vector<uint8_t>& rgba, int width, int x, int y) {
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

// Texture environment state belongs to a unit, so this answers for the active one; the tests rely
// on the bind having left its unit active.
GLint envi(GLenum name) {
  GLint value = 0;
  glGetTexEnviv(GL_TEXTURE_ENV, name, &value);
  return value;
}

GLint boundTexture() { return RenderTest::integer(GL_TEXTURE_BINDING_2D); }

}  // namespace

TEST_F(TextureTest, FirstBindMakesOneMipmappedTextureAndLoadsItsMatrix) {
  VxTexture* texture = makeTexture(256, 128, VxSdkImage::RGBA, {10, 20, 30, 255});
  MatAff4f scale;
  scale.setScale(Vector3f(2, 3, 1));
  texture->setTransform(scale);
  VxTextureOGL* mirror = getTextureOGL(texture->getIndexInManager());
  ASSERT_NE(mirror, nullptr);
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE1));
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  const GLuint name = mirror->getTextureId();
  ASSERT_NE(name, VxTextureOGL::kNoTexture);
  EXPECT_EQ(GLuint(boundTexture()), name);
  // Every pixel has alpha 255, so an image with an alpha channel still counts as opaque.
  EXPECT_FALSE(mirror->hasTransparency());
  GLint w = 0, h = 0, w1 = 0, h1 = 0, internal = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
  // Level 1 exists only if mipmaps were made; it halves each side, 256 x 128 to 128 x 64.
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &w1);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_HEIGHT, &h1);
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internal);
  EXPECT_EQ(w, 256);
  EXPECT_EQ(h, 128);
  EXPECT_EQ(w1, 128);
  EXPECT_EQ(h1, 64);
  // The driver may report the format as asked for or as the sized one it chose; 4 is the old
  // component-count form of RGBA.
  EXPECT_TRUE(internal == 4 || internal == GL_RGBA || internal == GL_RGBA8) << internal;
  EXPECT_EQ(envi(GL_TEXTURE_ENV_MODE), GL_COMBINE);
  EXPECT_EQ(envi(GL_COMBINE_RGB), GL_MODULATE);
  float matrix[16];
  glGetFloatv(GL_TEXTURE_MATRIX, matrix);
  // The matrix is stored by columns, so elements 0 and 5 are the x and y scales on the diagonal.
  EXPECT_FLOAT_EQ(matrix[0], 2.0f);
  EXPECT_FLOAT_EQ(matrix[5], 3.0f);

  // A second bind binds the same name and makes nothing.
  glBindTexture(GL_TEXTURE_2D, 0);
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE1));
  EXPECT_EQ(mirror->getTextureId(), name);
  EXPECT_EQ(GLuint(boundTexture()), name);
  GLuint next = 0;
  // Counts on the driver handing out names in sequence: a texture made by the second bind would
  // already have taken name + 1.
  glGenTextures(1, &next);
  EXPECT_EQ(next, name + 1);  // no name was made in between
  glDeleteTextures(1, &next);
}

TEST_F(TextureTest, PaintedRectangleIsUploadedAlone) {
  VxTexture* texture = makeTexture(256, 128, VxSdkImage::RGBA, {0, 0, 0, 255});
  VxTextureOGL* mirror = getTextureOGL(texture->getIndexInManager());
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  // Every pixel becomes white, but only the rectangle at (10, 20) of 4 x 4 is reported.
  VxImage* image = texture->getImage();
  const uint32_t time = image->getModificationTime();
  uint8_t* bits = image->editBitmap();
  // Writing all pixels while reporting only 16 makes any larger upload visible: a full rebuild
  // would turn 256 * 128 = 32768 texels white.
  for (int i = 0; i < 256 * 128 * 4; ++i) bits[i] = 255;
  texture->notifyImageRegionChanged(Vector2s(10, 20), Vector2s(4, 4));
  // The image's time must not move, because a newer image leads to a rebuild of the whole texture
  // instead of a patch.
  ASSERT_EQ(image->getModificationTime(), time);
  ASSERT_TRUE(mirror->isModified());
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  EXPECT_FALSE(mirror->isModified());
  int w = 0;
  const std::vector<uint8_t> level0 = readTexture(&w);
  int white = 0;
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool inside = x >= 10 && x < 14 && y >= 20 && y < 24;
      const auto t = texel(level0, w, x, y);
      if (t[0] == 255) ++white;
      if (inside) {
        EXPECT_EQ(t[0], 255) << x << "," << y;
      }
    }
  // Together with the checks inside the rectangle, exactly 4 * 4 white texels means that none
  // outside it changed.
  EXPECT_EQ(white, 16);
}

TEST_F(TextureTest, EditsReportedOutsideTheImageAreCutToIt) {
  VxTexture* texture = makeTexture(8, 8, VxSdkImage::RGB, {0, 0, 0});
  VxTextureOGL* mirror = getTextureOGL(texture->getIndexInManager());
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  uint8_t* bits = texture->getImage()->editBitmap();
  for (int i = 0; i < 8 * 8 * 3; ++i) bits[i] = 200;
  // Reaches over three sides: x from 6 to 105 and y from -3 to 1 are cut to x 6 to 7 and y 0 to 1.
  // Texel (7, 1) is therefore new, while (5, 1) and (7, 2) lie just past the cut and keep 0.
  texture->notifyImageRegionChanged(Vector2s(6, -3), Vector2s(100, 5));
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  EXPECT_FALSE(mirror->isModified());
  int w = 0;
  const std::vector<uint8_t> level0 = readTexture(&w);
  EXPECT_EQ(texel(level0, w, 7, 1)[0], 200);
  EXPECT_EQ(texel(level0, w, 5, 1)[0], 0);
  EXPECT_EQ(texel(level0, w, 7, 2)[0], 0);
  // Entirely outside: nothing to upload, the region is dropped.
  texture->notifyImageRegionChanged(Vector2s(50, 50), Vector2s(2, 2));
  EXPECT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  EXPECT_FALSE(mirror->isModified());
}

TEST_F(TextureTest, NewerImageRebuildsTheTexture) {
  VxTexture* texture = makeTexture(4, 4, VxSdkImage::RGBA, {255, 0, 0, 255});
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  VxImage* image = new VxImage;
  std::vector<uint8_t> green(2 * 2 * 3, 0);
  // Sets the middle byte of each RGB pixel: bytes 1, 4, 7 and 10 of the 12.
  for (int p = 0; p < 4; ++p) green[size_t(3 * p + 1)] = 255;
  ASSERT_TRUE(image->setBitmap(green.data(), green.size(), 2, 2, VxSdkImage::RGB));
  texture->setImage(image);
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  // The bind brings the texture's time up to the image's, so the two count as being in step again.
  EXPECT_EQ(texture->getModificationTime(), image->getModificationTime());
  int w = 0, h = 0;
  const std::vector<uint8_t> level0 = readTexture(&w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 2);
  // Both size and format differ from the first image, so a patch of the old 4 x 4 texture could
  // not give this; alpha 255 is what OpenGL supplies for RGB data.
  EXPECT_EQ(texel(level0, w, 1, 1), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(TextureTest, TextureWithoutUploadablePixelsBindsItsEmptyName) {
  VxTexture* grey = makeTexture(4, 4, VxSdkImage::GREY, {7});
  VxTextureOGL* mirror = getTextureOGL(grey->getIndexInManager());
  glEnable(GL_TEXTURE_2D);
  // The first bind fails and switches the target off, yet leaves a texture name behind. The second
  // succeeds with that same name, although level 0 still has no image and so reads back as zero
  // bytes.
  EXPECT_FALSE(bindTexture(grey, 0, GL_TEXTURE0));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  const GLuint name = mirror->getTextureId();
  EXPECT_NE(name, VxTextureOGL::kNoTexture);
  EXPECT_TRUE(bindTexture(grey, 0, GL_TEXTURE0));
  EXPECT_EQ(mirror->getTextureId(), name);
  EXPECT_EQ(readTexture().size(), 0u);
}

TEST_F(TextureTest, UnusableTexturesAreNotBound) {
  VxTexture* hidden = makeTexture(2, 2, VxSdkImage::RGB, {1, 2, 3});
  hidden->setVisible(false);
  VxTexture* unknown = new VxTexture;  // in no server: no mirror
  // No server holds this texture, so the test keeps its own reference and drops it at the end.
  unknown->ref();
  VxTexture* missing = new VxTexture;
  VxTextureServer::add(missing);
  EXPECT_FALSE(missing->loadImage("/nonexistent/texture.png"));
  // The cast gives the null entry the same type as the others, which the braced list needs to have
  // its element type deduced.
  for (VxTexture* texture : {static_cast<VxTexture*>(nullptr), hidden, unknown, missing}) {
    // Unit 2 starts with the target on and unit 0 active, so the checks below hold only if the
    // refused bind itself selects unit 2 and switches its target off.
    glActiveTexture(GL_TEXTURE2);
    glEnable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_FALSE(bindTexture(texture, 0, GL_TEXTURE2));
    EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
  unknown->unref();
}

TEST_F(TextureTest, BumpChannelUploadsANormalMap) {
  VxTexture* bump = makeTexture(8, 8, VxSdkImage::RGBA, {90, 90, 90, 100});
  bump->setBump(true);
  VxTexture* colour = new VxTexture;
  colour->setBump(true);
  // Two textures share one image, so the differing texels below come from the channel each is
  // bound on, not from the pixels.
  colour->setImage(bump->getImage());
  VxTextureServer::add(colour);
  ASSERT_TRUE(bindTexture(bump, kBumpChannel, GL_TEXTURE0));
  EXPECT_FALSE(isTextureTransparent(bump));
  int w = 0;
  std::vector<uint8_t> level0 = readTexture(&w);
  // A flat image gives the normal (0, 0, 1) everywhere. With a component n stored as (n + 1) *
  // 127, 0 becomes 127 and 1 becomes 254. The corner (0, 7) shows that the border of the image
  // gives no false slope.
  EXPECT_EQ(texel(level0, w, 3, 3), (std::array<uint8_t, 4>{127, 127, 254, 0}));
  EXPECT_EQ(texel(level0, w, 0, 7), (std::array<uint8_t, 4>{127, 127, 254, 0}));
  // The same image on the colour channel is uploaded as it is.
  ASSERT_TRUE(bindTexture(colour, 0, GL_TEXTURE0));
  EXPECT_TRUE(isTextureTransparent(colour));
  level0 = readTexture(&w);
  EXPECT_EQ(texel(level0, w, 3, 3), (std::array<uint8_t, 4>{90, 90, 90, 100}));
  // A painted bump region becomes normals with alpha 255.
  uint8_t* bits = bump->getImage()->editBitmap();
  // Byte (3 * 8 + 4) * 4 = 112 is the red of pixel (4, 3), raised from 90 to 190. Only (3, 3) is
  // reported below, so its normal has to take account of a neighbour outside the region.
  bits[(3 * 8 + 4) * 4] = 190;  // a bump right of (3, 3)
  bump->notifyImageRegionChanged(Vector2s(3, 3), Vector2s(1, 1));
  ASSERT_TRUE(bindTexture(bump, kBumpChannel, GL_TEXTURE0));
  level0 = readTexture(&w);
  const auto t = texel(level0, w, 3, 3);
  // The height rises towards +x, so the normal leans to -x and its red falls below the flat 127.
  EXPECT_LT(t[0], 127);
  EXPECT_EQ(t[3], 255);
  // Outside the reported region, so it keeps alpha 0 from the first upload; a full rebuild would
  // not leave the two alphas different.
  EXPECT_EQ(texel(level0, w, 4, 4)[3], 0);
}

TEST_F(TextureTest, WrapModesMapToOpenGL) {
  struct Case {
    int32_t mode;
    GLint wrap;
  };
  // Modes 1 to 3 each have their own OpenGL wrap; 0 and the out-of-range 7 both come out as
  // GL_CLAMP.
  for (const Case c : {Case{1, GL_CLAMP_TO_EDGE}, Case{2, GL_CLAMP_TO_BORDER}, Case{3, GL_REPEAT},
                       Case{0, GL_CLAMP}, Case{7, GL_CLAMP}}) {
    VxTexture* texture = makeTexture(2, 2, VxSdkImage::RGB, {1, 2, 3});
    // The t mode stays at 3 while s varies, so a mix-up of the two axes would show.
    texture->setWrapModes(c.mode, 3);
    ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
    GLint s = 0, t = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &s);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &t);
    EXPECT_EQ(s, c.wrap) << c.mode;
    EXPECT_EQ(t, GL_REPEAT);
  }
}

TEST_F(TextureTest, CubeMapTexelsAreTheirDirections) {
  const uint32_t cube = getNormalizationCubeMap();
  // A second call has to return the same name rather than make another cube map.
  EXPECT_EQ(getNormalizationCubeMap(), cube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  std::vector<uint8_t> face(32 * 32 * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_Z, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
  const auto at = [&](int row, int column) {
    const size_t i = (size_t(row) * 32 + size_t(column)) * 3;
    return std::array<uint8_t, 3>{face[i], face[i + 1], face[i + 2]};
  };
  // The texel centre at index 15 of 32 is (15.5 / 16) - 1 = -0.03125. On the +Z face columns run
  // along +x and rows along -y, so the direction is about (-0.031, 0.031, 1), stored as n * 127 +
  // 127 rounded: 123, 131, 254.
  EXPECT_EQ(at(15, 15), (std::array<uint8_t, 3>{123, 131, 254}));
  glGetTexImage(GL_TEXTURE_CUBE_MAP_POSITIVE_X, 0, GL_RGB, GL_UNSIGNED_BYTE, face.data());
  // On the +X face columns run along -z and rows along -y. Index 16 is at +0.03125, so y and z are
  // both slightly negative and give 123.
  EXPECT_EQ(at(16, 16), (std::array<uint8_t, 3>{254, 123, 123}));
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
}

TEST_F(TextureTest, OwnTexturesAreMadeOnce) {
  const uint32_t black = getBlackTexture();
  EXPECT_EQ(getBlackTexture(), black);
  glBindTexture(GL_TEXTURE_2D, black);
  // Four bytes in all: the black texture is a single opaque texel.
  EXPECT_EQ(readTexture(), (std::vector<uint8_t>{0, 0, 0, 255}));
  // A mode without light-map image: no light map, asked once per lighting mode. A mode no
  // earlier draw of the process asked for (a scene drawn before has asked for its own, and the
  // test may run more than once).
  static int unasked = 1000;
  // The lighting mode is global, so it is kept here and put back at the end for the tests that
  // follow.
  const int mode = VxRenderSettings::getActualLighting();
  VxRenderSettings::setActualLighting(unasked++);
  // The first request for a new mode returns false and the repeat returns true, though there is
  // still no light map: true here does not mean that a texture exists, which is why the name is
  // checked as well.
  EXPECT_FALSE(updateLightMapTexture());
  EXPECT_TRUE(updateLightMapTexture());
  EXPECT_EQ(getLightMapTexture(), VxTextureOGL::kNoTexture);
  VxRenderSettings::setActualLighting(mode);
}

TEST_F(TextureTest, ShadowMapUnitIsTheOneUndone) {
  setShadowMapping(false, 64, false);
  EXPECT_FALSE(bindShadowMap(GL_TEXTURE1));
  setShadowMapping(true, 64, true);
  // Switching shadow mapping on prepares no unit by itself, so there is nothing to undo until
  // bindShadowMap has succeeded.
  EXPECT_FALSE(unbindShadowMap());  // no unit set up yet
  ASSERT_NE(getShadowMapTexture(), VxTextureOGL::kNoTexture);
  ASSERT_TRUE(bindShadowMap(GL_TEXTURE1));
  EXPECT_EQ(envi(GL_TEXTURE_ENV_MODE), GL_COMBINE);
  EXPECT_EQ(envi(GL_COMBINE_RGB), GL_INTERPOLATE);
  // Q is generated along with the other coordinates, as a projected texture divides by it.
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_GEN_Q));
  // Moves away from the shadow unit, so that unbindShadowMap has to find unit 1 from what the bind
  // remembered and not from the active unit.
  glActiveTexture(GL_TEXTURE0);
  ASSERT_TRUE(unbindShadowMap());
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  // Hard shadows: the comparison times the colour.
  setShadowMapping(true, 64, false);
  // Another unit than before, to show that the remembered one is replaced by each bind.
  ASSERT_TRUE(bindShadowMap(GL_TEXTURE2));
  EXPECT_EQ(envi(GL_COMBINE_RGB), GL_MODULATE);
  ASSERT_TRUE(unbindShadowMap());
  EXPECT_EQ(integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_Q));
  // Switches shadow mapping off again, as the setting is not held by the fixture and would outlast
  // this test.
  setShadowMapping(false, 64, false);
  EXPECT_FALSE(bindShadowMap(GL_TEXTURE1));
  glActiveTexture(GL_TEXTURE0);
}

// Rows of an RGB image one pixel wide are 3 bytes, not a multiple of four: they are uploaded as
// they are packed, and no byte past the bitmap is read.
TEST_F(TextureTest, OddWidthRowsAreReadTightlyPacked) {
  std::vector<uint8_t> pixels;
  // Pixel p is (10p, 100 + p, 200 - p), so pixel 3 is (30, 103, 197). No two rows are alike, and a
  // shifted read shows at once: with rows padded to 4 bytes, row 1 would start at byte 4 and have
  // 101 as its red.
  for (int p = 0; p < 4; ++p)
    for (uint8_t b : {uint8_t(10 * p), uint8_t(100 + p), uint8_t(200 - p)}) pixels.push_back(b);
  VxTexture* texture = makeTexture(1, 4, VxSdkImage::RGB, pixels);
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  int w = 0, h = 0;
  std::vector<uint8_t> level0 = readTexture(&w, &h);
  ASSERT_EQ(w, 1);
  ASSERT_EQ(h, 4);
  EXPECT_EQ(texel(level0, w, 0, 3), (std::array<uint8_t, 4>{30, 103, 197, 255}));
  EXPECT_EQ(texel(level0, w, 0, 1), (std::array<uint8_t, 4>{10, 101, 199, 255}));
  // A patch of the last two rows.
  uint8_t* bits = texture->getImage()->editBitmap();
  // Bytes 6 and 9 are the reds of rows 2 and 3; green and blue keep their values, so the patch
  // must also start at the right byte of the bitmap.
  bits[2 * 3] = 7;
  bits[3 * 3] = 9;
  texture->notifyImageRegionChanged(Vector2s(0, 2), Vector2s(1, 2));
  ASSERT_TRUE(bindTexture(texture, 0, GL_TEXTURE0));
  level0 = readTexture(&w);
  EXPECT_EQ(texel(level0, w, 0, 2), (std::array<uint8_t, 4>{7, 102, 198, 255}));
  EXPECT_EQ(texel(level0, w, 0, 3), (std::array<uint8_t, 4>{9, 103, 197, 255}));
  // The upload has to leave the unpack alignment at OpenGL's default of 4, since other uploads
  // share that state.
  EXPECT_EQ(integer(GL_UNPACK_ALIGNMENT), 4);
}
